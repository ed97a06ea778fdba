// A prepared SQLite statement owned by one object, reused across executions.
//
// Statements are prepared once (per cursor) and reset after every use, so no statement keeps
// a read transaction open between engine calls: other processes can write while a cursor is
// idle. StatementUse resets on scope exit, also when a step throws.
// Threads: like its connection, used by one thread at a time (the API lock).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Statement {
 public:
  // Prepares `sql` on db; failures throw as ThrowSqliteFailure naming `path`.
  Statement(sqlite3* db, const char* sql, std::string_view path);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void BindInt(int index, int64_t value);
  // Binds `size` bytes as a blob; the bytes must stay valid until the statement is reset.
  void BindBlob(int index, const void* data, size_t size);
  void BindText(int index, std::string_view text);

  // Steps once: true when a row is available, false when the statement is done.
  bool Step();
  // Steps to completion, expecting no rows.
  void Run();
  // Runs to completion and resets, without throwing; false when SQLite reported a failure.
  bool TryRun();
  // Runs as Run() and returns the number of rows the statement changed.
  int RunCountingChanges();
  void Reset();

  int64_t ColumnInt(int column) const;
  // The bytes of a blob or text column, valid until the next step or reset.
  std::string_view ColumnBytes(int column) const;
  bool ColumnIsNull(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  std::string path_;
};

// Resets a statement when the scope ends.
class StatementUse {
 public:
  explicit StatementUse(Statement& statement) : statement_(statement) {}
  ~StatementUse() { statement_.Reset(); }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  Statement* operator->() { return &statement_; }

 private:
  Statement& statement_;
};

// Executes SQL text without results (schema statements, pragmas); throws on failure.
void ExecuteSql(sqlite3* db, const char* sql, std::string_view path);

}  // namespace engine
