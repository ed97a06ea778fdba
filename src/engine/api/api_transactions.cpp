// Entry points for connection transactions and savepoints (sql/transaction.h).
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/core/engine_error.h"
#include "engine/sql/transaction.h"

namespace {

// The savepoint calls take no options, and any nonzero value fails with ADS_E_INVALID_ARGUMENT.
void RequireNoOptions(uint32_t options) {
  if (options != 0) engine::Fail(ADS_E_INVALID_ARGUMENT, "options must be 0");
}

}  // namespace

extern "C" {

uint32_t AdsBeginTransaction(AdsHandle connection) {
  // Each transaction call goes to the connection's own transaction object, fetched through
  // ConnectionTransaction::Of.
  return engine::RunApiCall([&] { engine::ConnectionTransaction::Of(connection)->Begin(); });
}

uint32_t AdsCommitTransaction(AdsHandle connection) {
  return engine::RunApiCall([&] { engine::ConnectionTransaction::Of(connection)->Commit(); });
}

uint32_t AdsRollbackTransaction(AdsHandle connection) {
  return engine::RunApiCall([&] { engine::ConnectionTransaction::Of(connection)->Rollback(); });
}

uint32_t AdsCreateSavepoint(AdsHandle connection, const char* name, uint32_t options) {
  return engine::RunApiCall([&] {
    auto transaction = engine::ConnectionTransaction::Of(connection);
    // The transaction is fetched before the options are checked, so an unknown connection is
    // reported ahead of a bad option.
    RequireNoOptions(options);
    // A null name reaches CreateSavepoint as empty text.
    transaction->CreateSavepoint(engine::TextOrEmpty(name));
  });
}

uint32_t AdsRollbackTransaction80(AdsHandle connection, const char* savepoint, uint32_t options) {
  return engine::RunApiCall([&] {
    auto transaction = engine::ConnectionTransaction::Of(connection);
    RequireNoOptions(options);
    const std::string name = engine::TextOrEmpty(savepoint);
    // A null or empty savepoint name rolls back the whole transaction, just as
    // AdsRollbackTransaction does.
    if (name.empty()) {
      transaction->Rollback();
    } else {
      transaction->RollbackToSavepoint(name);
    }
  });
}

}  // extern "C"
