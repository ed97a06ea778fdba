/*
 * Runs one parsed transaction statement by calling the matching client transaction function on the
 * statement's connection and passing its result to CheckEngineCall; only the two savepoint kinds
 * use the statement's savepoint name.
 */
#include "engine/sql/transaction_statements.h"

#include "client_engine.h"
#include "engine/sql/engine_calls.h"

namespace engine {

void RunTransactionStatement(const StatementContext& context,
                             const TransactionStatement& statement) {
  // Taken once before the switch, and it stays valid only while `statement.savepoint` is left
  // unchanged; BEGIN, COMMIT and ROLLBACK never read it.
  const char* savepoint = statement.savepoint.c_str();
  switch (statement.kind) {
    case TransactionStatement::kBegin:
      CheckEngineCall(AdsBeginTransaction(context.connection));
      return;
    case TransactionStatement::kCommit:
      CheckEngineCall(AdsCommitTransaction(context.connection));
      return;
    case TransactionStatement::kRollback:
      CheckEngineCall(AdsRollbackTransaction(context.connection));
      return;
    case TransactionStatement::kSavepoint:
      CheckEngineCall(AdsCreateSavepoint(context.connection, savepoint, 0));
      return;
    case TransactionStatement::kRollbackToSavepoint:
      CheckEngineCall(AdsRollbackTransaction80(context.connection, savepoint, 0));
      return;
  }
}

}  // namespace engine
