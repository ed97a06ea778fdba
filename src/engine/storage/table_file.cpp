/*
 * Creates, opens and validates the single SQLite database that holds a table, and serves its
 * table_info properties. Create writes the schema and field definitions into a temporary file and
 * then hard-links it to its final name. Open checks the application id, format version and stored
 * properties, then prepares reusable statements for properties and transaction control. Property
 * reads, and the highest record number, are cached only while this connection holds a write
 * transaction. SQLite's commit and rollback hooks, a rollback request, or the caller clear that
 * cache through ForgetHeldState.
 */
#include "engine/storage/table_file.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/storage/sqlite_failure.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace engine {

namespace {

// Must match the application_id that kSchema writes as a decimal literal; the static_assert below
// ties the two together.
constexpr int64_t kApplicationId = 0x44425431;  // "DBT1"
constexpr int64_t kFormatVersion = 1;
// Another connection's lock is waited on for up to ten seconds before a statement fails as busy.
constexpr int kBusyTimeoutMilliseconds = 10000;
// How much of a table file SQLite reads through a memory mapping (see table_file.h).
constexpr const char* kMapTableFile = "PRAGMA mmap_size = 268435456";

constexpr const char* kSchema =
    "PRAGMA application_id = 1145197617;"
    "PRAGMA user_version = 1;"
    "CREATE TABLE table_info(name TEXT PRIMARY KEY, value) WITHOUT ROWID;"
    "CREATE TABLE fields(number INTEGER PRIMARY KEY, name TEXT NOT NULL, type INTEGER NOT NULL,"
    " length INTEGER NOT NULL, decimals INTEGER NOT NULL);"
    "CREATE TABLE records(recno INTEGER PRIMARY KEY, deleted INTEGER NOT NULL,"
    " image BLOB NOT NULL);"
    "CREATE TABLE blobs(recno INTEGER NOT NULL, field INTEGER NOT NULL, value BLOB NOT NULL,"
    " PRIMARY KEY(recno, field)) WITHOUT ROWID;";

static_assert(kApplicationId == 1145197617);

// Opens a connection in SQLite's no-mutex mode, since each TableFile is used by one thread at a
// time. A missing or unopenable file is reported as ADS_E_FILE_OPERATION; any other open failure
// is reported as ADS_E_INTERNAL.
sqlite3* OpenConnection(const std::string& path, int flags) {
  sqlite3* db = nullptr;
  const int status = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (status != SQLITE_OK) {
    // sqlite3_open_v2 may return a handle even when it fails. The message comes from that handle
    // when there is one, otherwise from the status code, and the handle is then closed.
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(status);
    sqlite3_close_v2(db);
    Fail(status == SQLITE_CANTOPEN ? ADS_E_FILE_OPERATION : ADS_E_INTERNAL,
         path + " (" + message + ")");
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
  // Extended result codes give the failure reports the more specific SQLite error.
  sqlite3_extended_result_codes(db, 1);
  return db;
}

// The process id together with a process-wide counter keeps names distinct across processes and
// across concurrent creations in this process, for example "t.tbl.creating-4242-0".
std::string TemporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".creating-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

void WriteDefinition(sqlite3* db, const std::string& path, const RecordLayout& layout,
                     CharType charType) {
  // The schema runs outside the transaction that follows, which holds only the row inserts.
  ExecuteSql(db, kSchema, path);
  // A failure leaves a temporary file that the caller removes, so no rollback is needed.
  ExecuteSql(db, "BEGIN", path);
  Statement field(db, "INSERT INTO fields VALUES (?, ?, ?, ?, ?)", path);
  for (size_t i = 0; i < layout.FieldCount(); ++i) {
    const FieldDescriptor& descriptor = layout.Field(i);
    StatementUse use(field);
    // Field numbers start at 1 and follow the layout's order; Load reads them back ORDER BY
    // number.
    use->BindInt(1, static_cast<int64_t>(i + 1));
    use->BindText(2, descriptor.name);
    use->BindInt(3, descriptor.type);
    use->BindInt(4, descriptor.length);
    use->BindInt(5, descriptor.decimals);
    use->Run();
  }
  Statement info(db, "INSERT INTO table_info VALUES (?, ?)", path);
  // A new table starts with both the auto-increment counter and the row version at 0.
  const std::pair<const char*, int64_t> properties[] = {{"table_type", layout.Type()},
                                                        {"char_type", charType},
                                                        {"last_autoinc", 0},
                                                        {"row_version", 0}};
  for (const auto& [name, value] : properties) {
    StatementUse use(info);
    use->BindText(1, name);
    use->BindInt(2, value);
    use->Run();
  }
  ExecuteSql(db, "COMMIT", path);
}

// Publishes the finished file under its final name without ever replacing an existing one.
void PublishFile(const std::string& temporary, const std::string& path) {
  // link fails with EEXIST when the final name exists, so an existing file is never replaced.
  // After a successful link only the temporary name is removed.
  if (link(temporary.c_str(), path.c_str()) == 0) {
    unlink(temporary.c_str());
    return;
  }
  // errno is saved before unlink, which may overwrite it.
  const int error = errno;
  unlink(temporary.c_str());
  if (error == EEXIST) Fail(ADS_E_TABLE_EXISTS, path);
  Fail(ADS_E_FILE_OPERATION, path + " (" + std::strerror(error) + ")");
}

void RemoveTemporaryFiles(const std::string& temporary) {
  unlink(temporary.c_str());
  // Also removes the rollback journal that SQLite may leave beside the temporary file.
  unlink((temporary + "-journal").c_str());
}

}  // namespace

void TableFile::Create(const std::string& path, const RecordLayout& layout, CharType charType) {
  // This early check gives a clear error; PublishFile still refuses if the name appears
  // afterwards.
  if (platform::PathExists(path)) Fail(ADS_E_TABLE_EXISTS, path);
  const std::string folder = platform::FolderPart(path);
  // Only permission or read-only file-system errors are reported here. Other access failures fall
  // through to the open, which reports them itself.
  if (access(folder.empty() ? "." : folder.c_str(), W_OK) != 0 &&
      (errno == EACCES || errno == EROFS)) {
    Fail(ADS_E_TABLE_READ_ONLY, "the folder of " + path + " cannot be written");
  }
  const std::string temporary = TemporaryNameFor(path);
  sqlite3* db = OpenConnection(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  try {
    WriteDefinition(db, temporary, layout, charType);
  } catch (...) {
    sqlite3_close_v2(db);
    RemoveTemporaryFiles(temporary);
    throw;
  }
  // The connection is closed before publishing, so the linked file is complete and no handle to it
  // stays open.
  sqlite3_close_v2(db);
  PublishFile(temporary, path);
}

std::unique_ptr<TableFile> TableFile::Open(const std::string& path, bool readOnly, bool exclusive) {
  if (!platform::FileExists(path)) Fail(ADS_E_PATH_NOT_FOUND, path);
  sqlite3* db = OpenConnection(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
  std::unique_ptr<TableFile> file(new TableFile(db, path));
  // Exclusive locking mode keeps the file lock once it is taken instead of releasing it after each
  // transaction.
  if (exclusive) ExecuteSql(db, "PRAGMA locking_mode = EXCLUSIVE", path);
  ExecuteSql(db, kMapTableFile, path);
  file->Load();
  return file;
}

// The hooks clear the held-span cache at every commit and rollback, including ones run by SQL
// outside TransactionStatement.
TableFile::TableFile(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {
  sqlite3_commit_hook(db_, ForgetOnCommit, this);
  sqlite3_rollback_hook(db_, ForgetOnRollback, this);
}

int TableFile::ForgetOnCommit(void* file) {
  static_cast<TableFile*>(file)->ForgetHeldState();
  return 0;  // let the commit go ahead
}

void TableFile::ForgetOnRollback(void* file) {
  static_cast<TableFile*>(file)->ForgetHeldState();
}

TableFile::~TableFile() {
  // The prepared statements are finalised before the close, so the connection closes at once
  // rather than staying open until its statements are gone.
  read_property_.reset();
  write_property_.reset();
  remove_property_.reset();
  for (auto& statement : transaction_)
    statement.reset();
  sqlite3_close_v2(db_);
}

// sqlite3_db_readonly returns 1 only for a read-only main database, so an error result of -1
// counts as writable.
bool TableFile::IsReadOnly() const {
  return sqlite3_db_readonly(db_, "main") == 1;
}

// Validates the file, then prepares the statements used for its whole life. Any mismatch is
// reported as ADS_E_NOT_A_TABLE or ADS_E_TABLE_DAMAGED.
void TableFile::Load() {
  {
    Statement identity(db_, "PRAGMA application_id", path_);
    StatementUse use(identity);
    // The application id is checked first, so a foreign SQLite database is refused before any of
    // its tables are queried.
    if (!use->Step() || use->ColumnInt(0) != kApplicationId) {
      Fail(ADS_E_NOT_A_TABLE, path_);
    }
  }
  {
    Statement version(db_, "PRAGMA user_version", path_);
    StatementUse use(version);
    if (!use->Step() || use->ColumnInt(0) != kFormatVersion) {
      Fail(ADS_E_NOT_A_TABLE, path_ + " (unknown format version)");
    }
  }
  read_property_ =
      std::make_unique<Statement>(db_, "SELECT value FROM table_info WHERE name = ?", path_);
  write_property_ = std::make_unique<Statement>(
      db_, "INSERT OR REPLACE INTO table_info(name, value) VALUES (?, ?)", path_);
  remove_property_ =
      std::make_unique<Statement>(db_, "DELETE FROM table_info WHERE name = ?", path_);
  // Transaction statements are prepared once and indexed by TransactionStep, so every transaction
  // reuses them.
  transaction_[kBegin] = std::make_unique<Statement>(db_, "BEGIN IMMEDIATE", path_);
  transaction_[kCommit] = std::make_unique<Statement>(db_, "COMMIT", path_);
  transaction_[kRollback] = std::make_unique<Statement>(db_, "ROLLBACK", path_);
  transaction_[kSavepoint] = std::make_unique<Statement>(db_, "SAVEPOINT engine_write", path_);
  transaction_[kRelease] = std::make_unique<Statement>(db_, "RELEASE engine_write", path_);
  transaction_[kRollbackTo] = std::make_unique<Statement>(db_, "ROLLBACK TO engine_write", path_);
  transaction_[kBeginRead] = std::make_unique<Statement>(db_, "BEGIN DEFERRED", path_);
  // These reads run outside any write transaction, so they bypass the held-span cache.
  const std::optional<int64_t> type = IntProperty("table_type");
  const std::optional<int64_t> chars = IntProperty("char_type");
  // table_type must lie within kNtxTable to kAdtTable, and char_type must be exactly ANSI or OEM;
  // otherwise the file counts as damaged.
  if (!type || *type < kNtxTable || *type > kAdtTable || !chars ||
      (*chars != kAnsiChars && *chars != kOemChars)) {
    Fail(ADS_E_TABLE_DAMAGED, path_ + " (table properties missing)");
  }
  char_type_ = static_cast<CharType>(*chars);
  std::vector<FieldDescriptor> fields;
  Statement read(db_, "SELECT name, type, length, decimals FROM fields ORDER BY number", path_);
  StatementUse use(read);
  while (use->Step()) {
    FieldDescriptor field;
    field.name = std::string(use->ColumnBytes(0));
    field.type = static_cast<uint16_t>(use->ColumnInt(1));
    field.length = static_cast<uint32_t>(use->ColumnInt(2));
    field.decimals = static_cast<uint16_t>(use->ColumnInt(3));
    fields.push_back(std::move(field));
  }
  // RecordLayout's own validation errors are reported as table damage, with their text appended to
  // the path.
  try {
    layout_ = std::make_unique<RecordLayout>(static_cast<TableType>(*type), std::move(fields));
  } catch (const EngineError& error) {
    Fail(ADS_E_TABLE_DAMAGED, path_ + " (" + error.what() + ")");
  }
}

Statement& TableFile::TransactionStatement(TransactionStep step) {
  // A rollback, including a rollback to the savepoint, can undo changes made in the span. The
  // cache is therefore dropped before the statement is handed out.
  if (step == kRollback || step == kRollbackTo) ForgetHeldState();
  return *transaction_[step];
}

bool TableFile::IsHeld() const {
  // Only a write transaction counts as held; a read transaction started with BEGIN DEFERRED does
  // not enable caching.
  return sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE;
}

void TableFile::ForgetHeldState() {
  held_ints_.clear();
  held_bytes_.clear();
  held_last_recno_.reset();
}

// Example: in a held span the first call runs read() and gets 120. Later calls in the span return
// 120 without calling it. Outside a span read() runs every time.
int64_t TableFile::LastRecordNumber(const std::function<int64_t()>& read) {
  const bool held = IsHeld();
  if (held && held_last_recno_) return *held_last_recno_;
  const int64_t last = read();
  if (held) held_last_recno_ = last;
  return last;
}

template <typename Known>
void TableFile::ForgetProperty(Known& known, std::string_view name) {
  const auto entry = known.find(name);
  if (entry != known.end()) known.erase(entry);
}

// The number is only raised when it is already known. Example: known 120, adding 121 gives 121,
// while adding 50 keeps 120. When nothing is known yet, the next LastRecordNumber reads it.
void TableFile::NoteRecordAdded(int64_t recno) {
  if (held_last_recno_ && recno > *held_last_recno_) held_last_recno_ = recno;
}

// Absence is cached as well (an empty optional), so a missing property is queried only once per
// held span. A NULL value reads as absent.
std::optional<int64_t> TableFile::IntProperty(const char* name) {
  const bool held = IsHeld();
  if (held) {
    const auto known = held_ints_.find(std::string_view(name));
    if (known != held_ints_.end()) return known->second;
  }
  std::optional<int64_t> value;
  {
    StatementUse use(*read_property_);
    use->BindText(1, name);
    if (use->Step() && !use->ColumnIsNull(0)) value = use->ColumnInt(0);
  }
  if (held) held_ints_.insert_or_assign(name, value);
  return value;
}

// Same caching rules as IntProperty, but the value is returned as raw bytes.
std::optional<std::string> TableFile::BytesProperty(const char* name) {
  const bool held = IsHeld();
  if (held) {
    const auto known = held_bytes_.find(std::string_view(name));
    if (known != held_bytes_.end()) return known->second;
  }
  std::optional<std::string> value;
  {
    StatementUse use(*read_property_);
    use->BindText(1, name);
    if (use->Step() && !use->ColumnIsNull(0)) value = std::string(use->ColumnBytes(0));
  }
  if (held) held_bytes_.insert_or_assign(name, value);
  return value;
}

// The row is written first, so if the write throws the cache is left as it was.
void TableFile::SetIntProperty(const char* name, int64_t value) {
  {
    StatementUse use(*write_property_);
    use->BindText(1, name);
    use->BindInt(2, value);
    use->Run();
  }
  // A name is cached as at most one kind. Writing it as an integer drops any bytes entry of the
  // same name.
  ForgetProperty(held_bytes_, name);
  if (IsHeld()) held_ints_.insert_or_assign(name, value);
}

// An empty value deletes the row, and the cache then records the property as absent.
void TableFile::SetBytesProperty(const char* name, std::optional<std::string_view> value) {
  if (!value) {
    StatementUse use(*remove_property_);
    use->BindText(1, name);
    use->Run();
  } else {
    StatementUse use(*write_property_);
    use->BindText(1, name);
    use->BindBlob(2, value->data(), value->size());
    use->Run();
  }
  ForgetProperty(held_ints_, name);
  if (IsHeld()) {
    held_bytes_.insert_or_assign(name, value ? std::optional<std::string>(*value) : std::nullopt);
  }
}

}  // namespace engine
