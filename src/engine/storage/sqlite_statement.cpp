/*
 * Wraps one prepared SQLite statement with checked binds, steps and column reads; any failing call
 * becomes the engine's error through CheckSqlite or ThrowSqliteFailure. ExecuteSql does the same
 * for unprepared SQL text.
 */
#include "engine/storage/sqlite_statement.h"

#include "engine/storage/sqlite_failure.h"

namespace engine {

// SQLITE_PREPARE_PERSISTENT marks the statement as long-lived and reused. A failed prepare throws
// from the constructor.
Statement::Statement(sqlite3* db, const char* sql, std::string_view path) : db_(db), path_(path) {
  CheckSqlite(db_,
              sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr),
              path_);
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

void Statement::BindInt(int index, int64_t value) {
  CheckSqlite(db_, sqlite3_bind_int64(statement_, index, value), path_);
}

void Statement::BindBlob(int index, const void* data, size_t size) {
  // An empty blob binds a non-null empty pointer, so the column gets a zero-length blob rather
  // than NULL. With SQLITE_STATIC, the caller's bytes must stay alive until the statement is reset
  // or rebound.
  CheckSqlite(db_,
              sqlite3_bind_blob64(statement_, index, size == 0 ? "" : data, size, SQLITE_STATIC),
              path_);
}

void Statement::BindText(int index, std::string_view text) {
  CheckSqlite(
      db_,
      sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8),
      path_);
}

bool Statement::Step() {
  const int status = sqlite3_step(statement_);
  if (status == SQLITE_ROW) return true;
  if (status == SQLITE_DONE) return false;
  // The statement is reset before throwing, so a failed statement is not left mid-step.
  sqlite3_reset(statement_);
  ThrowSqliteFailure(db_, status, path_);
}

void Statement::Run() {
  while (Step()) {
  }
}

// Steps to the end and resets in every case, reporting failure as false instead of throwing.
bool Statement::TryRun() {
  int status = SQLITE_ROW;
  while (status == SQLITE_ROW)
    status = sqlite3_step(statement_);
  sqlite3_reset(statement_);
  return status == SQLITE_DONE;
}

// sqlite3_changes counts the rows changed by the connection's most recent completed INSERT, UPDATE
// or DELETE.
int Statement::RunCountingChanges() {
  Run();
  return sqlite3_changes(db_);
}

void Statement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

int64_t Statement::ColumnInt(int column) const {
  return sqlite3_column_int64(statement_, column);
}

// A NULL column or a zero-length blob gives an empty view; any view is valid only until the next
// step or reset.
std::string_view Statement::ColumnBytes(int column) const {
  const void* data = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return data == nullptr ? std::string_view()
                         : std::string_view(static_cast<const char*>(data), size);
}

bool Statement::ColumnIsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

void ExecuteSql(sqlite3* db, const char* sql, std::string_view path) {
  CheckSqlite(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), path);
}

}  // namespace engine
