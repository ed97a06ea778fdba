// Helpers for SQL tests through the C interface: statements closed with their scope, running
// text and reading the rows of the cursor it gives, failing the test when the engine refuses a
// call that should succeed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client_engine.h"
#include "engine_test_support.h"

namespace sqltest {

using Rows = std::vector<std::vector<std::string>>;

// A statement on a connection, closed when the object goes.
class Statement {
 public:
  explicit Statement(AdsHandle connection);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  AdsHandle handle() const { return handle_; }

 private:
  AdsHandle handle_ = 0;
};

// A cursor closed when the object goes.
class Cursor {
 public:
  explicit Cursor(AdsHandle handle) : handle_(handle) {}
  ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  AdsHandle handle() const { return handle_; }

 private:
  AdsHandle handle_;
};

// Runs `sql` on a new statement and returns the engine's result (a cursor is closed); after a
// failure the thread's last error is the run's.
uint32_t Execute(AdsHandle connection, const std::string& sql);

// Runs `sql`, expecting success, and returns the rows of its cursor (field texts without
// leading and trailing blanks); no rows when it gives no cursor.
Rows Query(AdsHandle connection, const std::string& sql);

// The rows of a cursor from its top, field texts without leading and trailing blanks.
Rows ReadRows(AdsHandle cursor);

// The field names of a cursor.
std::vector<std::string> ColumnNames(AdsHandle cursor);

// The rows changed by the statement's last run; -1 when it has no count (5117).
int64_t RowsChanged(AdsHandle statement);

}  // namespace sqltest
