#include "engine/storage/sqlite_transaction.h"

#include "engine/storage/sqlite_statement.h"

namespace engine {

WriteTransaction::WriteTransaction(sqlite3* db, std::string_view path) : db_(db), path_(path) {
  ExecuteSql(db_, "BEGIN IMMEDIATE", path_);
}

WriteTransaction::~WriteTransaction() {
  if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriteTransaction::Commit() {
  ExecuteSql(db_, "COMMIT", path_);
  open_ = false;
}

}  // namespace engine
