/*
 * Maps a SQLite result code onto an engine error code and throws it with the file path and
 * SQLite's message.
 */
#include "engine/storage/sqlite_failure.h"

#include <string>

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {

uint32_t EngineCodeFor(int status) {
  // Masking with 0xFF reduces an extended result code to its primary code; for example,
  // SQLITE_IOERR_WRITE maps as SQLITE_IOERR.
  switch (status & 0xFF) {
    case SQLITE_NOTADB:
      return ADS_E_NOT_A_TABLE;
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return ADS_E_TABLE_DAMAGED;
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return ADS_E_TABLE_READ_ONLY;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ADS_E_TABLE_BUSY;
    case SQLITE_NOMEM:
      return ADS_E_OUT_OF_MEMORY;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
      return ADS_E_FILE_OPERATION;
    default:
      return ADS_E_INTERNAL;
  }
}

}  // namespace

void ThrowSqliteFailure(sqlite3* db, int status, std::string_view path) {
  // With a connection, this is its latest error text; without one, it is the generic text for the
  // status.
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(status);
  Fail(EngineCodeFor(status), std::string(path) + " (" + message + ")");
}

}  // namespace engine
