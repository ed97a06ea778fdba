// Turning a failed SQLite call into the engine's error.
//
// SQLite's result codes map onto the engine's: a file that is not a database gives
// ADS_E_NOT_A_TABLE, a damaged one ADS_E_TABLE_DAMAGED, a file or folder the process may not
// write ADS_E_TABLE_READ_ONLY, a lock held too long by another process ADS_E_TABLE_BUSY, a full
// disk or an I/O error ADS_E_FILE_OPERATION; anything else is an internal error. The text names
// the table file and SQLite's own message. Thread-safe: reads only the given connection.
#pragma once

#include <sqlite3.h>

#include <string_view>

namespace engine {

// Throws the engine error for SQLite result `status` of an operation on `db` (may be null)
// about the table file `path`. REQUIRES: status is a failure.
[[noreturn]] void ThrowSqliteFailure(sqlite3* db, int status, std::string_view path);

// Returns when status is SQLITE_OK or SQLITE_DONE, else throws as ThrowSqliteFailure.
inline void CheckSqlite(sqlite3* db, int status, std::string_view path) {
  if (status != SQLITE_OK && status != SQLITE_DONE) ThrowSqliteFailure(db, status, path);
}

}  // namespace engine
