// The transaction statements of SQL (BEGIN TRANSACTION, COMMIT, ROLLBACK, SAVEPOINT name,
// ROLLBACK TO SAVEPOINT name): they act on the statement's connection exactly as
// AdsBeginTransaction, AdsCommitTransaction, AdsRollbackTransaction, AdsCreateSavepoint and
// AdsRollbackTransaction80 do. Threads: under the API lock.
#pragma once

#include "engine/sql/engine_statement.h"
#include "engine/sql/statement_context.h"

namespace engine {

void RunTransactionStatement(const StatementContext& context,
                             const TransactionStatement& statement);

}  // namespace engine
