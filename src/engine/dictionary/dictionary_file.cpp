/*
 * Opens, creates and validates dictionary files as SQLite databases, and wraps write transactions
 * on them. Create builds the schema, a fresh sealing key and the caller's content under a
 * per-process temporary name inside one transaction, hard-links the finished file to its final
 * name and reopens it through Open. Open checks the application id, format version, integrity and
 * required tables before configuring the connection and loading dictionary_info into the sealer
 * and the seal-texts flag. DictionaryTransaction begins on construction and rolls back in its
 * destructor unless Commit succeeded first.
 */
#include "engine/dictionary/dictionary_file.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <set>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/storage/sqlite_failure.h"
#include "platform/files.h"
#include "platform/path_resolution.h"
#include "platform/paths.h"

namespace engine {

namespace {

constexpr int64_t kApplicationId = 0x44424431;       // "DBD1"
constexpr int64_t kTableApplicationId = 0x44425431;  // "DBT1", the table files'
constexpr int64_t kFormatVersion = 1;
// A connection that meets another connection's lock retries for up to ten seconds before SQLite
// reports it busy.
constexpr int kBusyTimeoutMilliseconds = 10000;

// Runs as one script inside the creation transaction. The unique indexes use ifnull(parent, 0) and
// ifnull(object, 0) because SQLite treats NULLs as distinct in a unique index, so top-level names
// and kind-wide grants would otherwise never collide. The final insert makes the database object,
// id 1 and kind 0.
constexpr const char* kSchema =
    "PRAGMA application_id = 1145193521;"
    "PRAGMA user_version = 1;"
    "CREATE TABLE dictionary_info(name TEXT PRIMARY KEY, value) WITHOUT ROWID;"
    "CREATE TABLE objects(id INTEGER PRIMARY KEY, kind INTEGER NOT NULL,"
    " namespace INTEGER NOT NULL, parent INTEGER REFERENCES objects(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL);"
    "CREATE UNIQUE INDEX object_names ON objects(namespace, ifnull(parent, 0),"
    " name COLLATE NOCASE);"
    "CREATE INDEX object_children ON objects(parent);"
    "CREATE TABLE properties(object INTEGER NOT NULL REFERENCES objects(id) ON DELETE CASCADE,"
    " id INTEGER NOT NULL, value NOT NULL, PRIMARY KEY(object, id)) WITHOUT ROWID;"
    "CREATE TABLE memberships(user INTEGER NOT NULL REFERENCES objects(id) ON DELETE CASCADE,"
    " user_group INTEGER NOT NULL REFERENCES objects(id) ON DELETE CASCADE,"
    " PRIMARY KEY(user, user_group)) WITHOUT ROWID;"
    "CREATE INDEX group_members ON memberships(user_group);"
    "CREATE TABLE permissions(grantee INTEGER NOT NULL REFERENCES objects(id) ON DELETE CASCADE,"
    " kind INTEGER NOT NULL, object INTEGER REFERENCES objects(id) ON DELETE CASCADE,"
    " bits INTEGER NOT NULL);"
    "CREATE UNIQUE INDEX permission_keys ON permissions(grantee, kind, ifnull(object, 0));"
    "CREATE INDEX permission_objects ON permissions(object);"
    "CREATE TABLE object_references(object INTEGER NOT NULL REFERENCES objects(id)"
    " ON DELETE CASCADE, role INTEGER NOT NULL,"
    " target INTEGER NOT NULL REFERENCES objects(id) ON DELETE RESTRICT,"
    " PRIMARY KEY(object, role)) WITHOUT ROWID;"
    "CREATE INDEX reference_targets ON object_references(target);"
    "INSERT INTO objects(id, kind, namespace, parent, name) VALUES (1, 0, 0, NULL, '');";

// Keeps the application_id literal written by kSchema equal to the value Validate compares
// against.
static_assert(kApplicationId == 1145193521);

// Validate erases each table it finds from a copy of this set, and any name left over is reported
// as missing.
const std::set<std::string> kRequiredTables = {
    "dictionary_info", "objects", "properties", "memberships", "permissions", "object_references"};

sqlite3* OpenConnection(const std::string& path, int flags) {
  sqlite3* db = nullptr;
  const int status = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (status != SQLITE_OK) {
    // sqlite3_open_v2 can return a handle even when it fails, and that handle's message is more
    // specific than the status text. sqlite3_close_v2 also accepts null.
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(status);
    sqlite3_close_v2(db);
    Fail(status == SQLITE_CANTOPEN ? ADS_E_FILE_OPERATION : ADS_E_INTERNAL,
         path + " (" + message + ")");
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
  // Makes this connection report extended codes such as SQLITE_BUSY_SNAPSHOT instead of only the
  // primary code.
  sqlite3_extended_result_codes(db, 1);
  return db;
}

void Configure(sqlite3* db, const std::string& path) {
  // SQLite leaves foreign keys off on every new connection, so each connection must turn them on
  // for the ON DELETE CASCADE and RESTRICT clauses to act.
  ExecuteSql(db, "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL;", path);
}

std::string TemporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  // The process id and a process-wide counter keep concurrent creators apart, for example
  // "/d/db.add.creating-4711-0" followed by "...-4711-1".
  return path + ".creating-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

int64_t PragmaNumber(sqlite3* db, const char* sql, const std::string& path) {
  Statement pragma(db, sql, path);
  StatementUse use(pragma);
  return use->Step() ? use->ColumnInt(0) : 0;
}

// The one prepared statement is used twice, and the inner block ends the first use before the
// second binds it again.
void WriteInfo(sqlite3* db, const std::string& path, bool sealTexts) {
  Statement info(db, "INSERT INTO dictionary_info VALUES (?, ?)", path);
  const std::string key = SecretSealer::NewKey();
  {
    StatementUse use(info);
    use->BindText(1, "sealing_key");
    use->BindBlob(2, key.data(), key.size());
    use->Run();
  }
  StatementUse use(info);
  use->BindText(1, "seal_texts");
  use->BindInt(2, sealTexts ? 1 : 0);
  use->Run();
}

}  // namespace

DictionaryFile::DictionaryFile(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

DictionaryFile::~DictionaryFile() {
  sqlite3_close_v2(db_);
}

std::string DictionaryFile::Folder() const {
  std::string folder = platform::FolderPart(path_);
  // FolderPart keeps its trailing separator. It is dropped unless the folder is the root alone, so
  // "/data/" becomes "/data" while "/" stays as it is.
  if (folder.size() > 1) folder.pop_back();
  return folder;
}

std::string DictionaryFile::AbsolutePath(std::string_view path) const {
  // A path that starts with a separator is resolved as given. Anything else, including an empty
  // path, is first joined to the dictionary's folder.
  if (!path.empty() && platform::IsPathSeparator(path.front())) return platform::ResolvePath(path);
  return platform::ResolvePath(platform::JoinPath(Folder(), path));
}

std::string DictionaryFile::RecordedPath(const std::string& absolute) const {
  const std::string folder = Folder() + platform::kPathSeparator;
  // Only paths that begin with the folder plus a separator are shortened. For a dictionary in
  // /data, "/data/t.adt" is recorded as "t.adt", while "/database/t.adt" is not cut and stays
  // absolute.
  return absolute.starts_with(folder) ? absolute.substr(folder.size()) : absolute;
}

std::unique_ptr<DictionaryFile> DictionaryFile::Create(
    const std::string& path, bool sealTexts, const std::function<void(DictionaryFile&)>& populate) {
  if (!platform::FolderExists(platform::FolderPart(path))) {
    Fail(ADS_E_PATH_NOT_FOUND, platform::FolderPart(path));
  }
  if (platform::PathExists(path)) Fail(ADS_E_TABLE_EXISTS, path);
  const std::string temporary = TemporaryNameFor(path);
  try {
    {
      auto file = std::unique_ptr<DictionaryFile>(new DictionaryFile(
          OpenConnection(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), temporary));
      Configure(file->db_, temporary);
      DictionaryTransaction transaction(*file);
      ExecuteSql(file->db_, kSchema, temporary);
      WriteInfo(file->db_, temporary, sealTexts);
      file->LoadInfo();
      populate(*file);
      transaction.Commit();
    }
    // Unlike rename, link fails with EEXIST when the name appeared after the check above, so an
    // existing file is never replaced.
    if (link(temporary.c_str(), path.c_str()) != 0) {
      const int error = errno;
      Fail(error == EEXIST ? ADS_E_TABLE_EXISTS : ADS_E_FILE_OPERATION,
           path + (error == EEXIST ? std::string() : " (" + std::string(strerror(error)) + ")"));
    }
  } catch (...) {
    // Removes the partial temporary file and any rollback journal beside it, then rethrows.
    unlink(temporary.c_str());
    unlink((temporary + "-journal").c_str());
    throw;
  }
  // The finished file now has two names. Dropping the temporary name leaves only the final one,
  // which Open then validates like any other file.
  unlink(temporary.c_str());
  return Open(path);
}

std::unique_ptr<DictionaryFile> DictionaryFile::Open(const std::string& path) {
  if (!platform::FileExists(path)) Fail(ADS_E_PATH_NOT_FOUND, path);
  auto file = std::unique_ptr<DictionaryFile>(
      new DictionaryFile(OpenConnection(path, SQLITE_OPEN_READWRITE), path));
  file->Validate();
  Configure(file->db_, path);
  file->LoadInfo();
  return file;
}

void DictionaryFile::Validate() {
  const int64_t applicationId = PragmaNumber(db_, "PRAGMA application_id", path_);
  // A table file of this engine gets its own message. Both checks run before Configure and
  // LoadInfo, so nothing is read from a foreign file's tables.
  if (applicationId == kTableApplicationId) {
    Fail(ADS_E_NOT_A_TABLE, path_ + " is a table file, not a data dictionary");
  }
  if (applicationId != kApplicationId) {
    Fail(ADS_E_NOT_A_TABLE, path_ + " is not a data dictionary of this engine");
  }
  const int64_t version = PragmaNumber(db_, "PRAGMA user_version", path_);
  if (version != kFormatVersion) {
    Fail(ADS_E_TABLE_DAMAGED,
         path_ + " has the unknown dictionary format " + std::to_string(version));
  }
  Statement check(db_, "PRAGMA quick_check", path_);
  {
    StatementUse use(check);
    // quick_check yields a single "ok" row for a sound file. Otherwise its first row describes the
    // first problem found, and that text goes into the error.
    if (!use->Step() || use->ColumnBytes(0) != "ok") {
      Fail(ADS_E_TABLE_DAMAGED, path_ + " (" + std::string(use->ColumnBytes(0)) + ")");
    }
  }
  std::set<std::string> missing = kRequiredTables;
  Statement tables(db_, "SELECT name FROM sqlite_schema WHERE type = 'table'", path_);
  StatementUse use(tables);
  while (use->Step())
    missing.erase(std::string(use->ColumnBytes(0)));
  if (!missing.empty()) {
    // std::set is ordered, so the alphabetically first missing table is the one named.
    Fail(ADS_E_TABLE_DAMAGED, path_ + " lacks its table " + *missing.begin());
  }
}

void DictionaryFile::LoadInfo() {
  Statement info(db_, "SELECT value FROM dictionary_info WHERE name = ?", path_);
  {
    StatementUse use(info);
    use->BindText(1, "sealing_key");
    if (!use->Step()) Fail(ADS_E_TABLE_DAMAGED, path_ + " lacks its sealing key");
    sealer_ = std::make_unique<SecretSealer>(use->ColumnBytes(0));
  }
  StatementUse use(info);
  use->BindText(1, "seal_texts");
  // A missing seal_texts row reads as false, whereas a missing sealing key counts as damage.
  seal_texts_ = use->Step() && use->ColumnInt(0) != 0;
}

DictionaryTransaction::DictionaryTransaction(DictionaryFile& file) : file_(file) {
  // IMMEDIATE waits up to the busy timeout for another writer instead of failing at the first
  // write.
  ExecuteSql(file_.Db(), "BEGIN IMMEDIATE", file_.Path());
}

DictionaryTransaction::~DictionaryTransaction() {
  // The destructor must not throw, so the result of the rollback is ignored.
  if (open_) sqlite3_exec(file_.Db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void DictionaryTransaction::Commit() {
  ExecuteSql(file_.Db(), "COMMIT", file_.Path());
  // open_ is cleared only after COMMIT succeeds, so a commit that throws still leaves the
  // destructor to roll back.
  open_ = false;
}

}  // namespace engine
