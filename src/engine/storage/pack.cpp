#include "engine/storage/pack.h"

#include "engine/storage/engine_settings.h"
#include "engine/storage/sqlite_statement.h"
#include "engine/storage/sqlite_transaction.h"

namespace engine {

namespace {

// New numbers are first stored negated so that no renumbered row meets an old number.
constexpr const char* kPackSteps =
    "CREATE TEMP TABLE pack_numbers(old INTEGER PRIMARY KEY, new INTEGER NOT NULL);"
    "INSERT INTO pack_numbers(old, new)"
    " SELECT recno, row_number() OVER (ORDER BY recno) FROM records WHERE deleted = 0;"
    "DELETE FROM blobs WHERE recno NOT IN (SELECT old FROM pack_numbers);"
    "DELETE FROM records WHERE deleted <> 0;"
    "UPDATE records SET recno = -(SELECT new FROM pack_numbers WHERE old = recno);"
    "UPDATE records SET recno = -recno;"
    "UPDATE blobs SET recno = -(SELECT new FROM pack_numbers WHERE old = recno);"
    "UPDATE blobs SET recno = -recno;";

}  // namespace

void PackTableFile(TableFile& file, const std::function<void()>& renumbered) {
  {
    WriteTransaction transaction(file);
    ExecuteSql(file.Db(), kPackSteps, file.Path());
    file.ForgetHeldState();
    renumbered();
    ExecuteSql(file.Db(), "DROP TABLE temp.pack_numbers", file.Path());
    transaction.Commit();
  }
  NoteWrite();
  // Inside a connection transaction (connection_files.h) SQLite cannot vacuum; the free pages
  // are reused by later writes and given back by the next pack outside a transaction.
  if (sqlite3_get_autocommit(file.Db()) != 0) ExecuteSql(file.Db(), "VACUUM", file.Path());
}

}  // namespace engine
