/*
 * Opens, checks, creates and edits the SQLite files that hold index tags, all through the table
 * file's connection. An extra file is attached under its own schema and verified by its
 * application id, format version and stored table identity. Any failure detaches it again. A new
 * extra file is written under a temporary name and then linked into place, so a half-written file
 * never appears at the final path. Tag rows, key tables and the data version are then read and
 * written with SQL qualified by the schema, inside the caller's transaction.
 */
#include "engine/index/index_file.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/index/key_table.h"
#include "engine/storage/sqlite_failure.h"
#include "engine/storage/sqlite_statement.h"
#include "platform/files.h"

namespace engine {

namespace {

// Verify rejects a file whose application_id or user_version differs from these.
constexpr int64_t kIndexApplicationId = 0x44424931;  // "DBI1"
constexpr int64_t kIndexFormatVersion = 1;

// Shared by WriteEmptyIndexFile and AddTag, so a tag list created with a new file and one created
// later with the first structural tag have the same columns.
constexpr const char* kTagListColumns =
    "(number INTEGER PRIMARY KEY, name TEXT NOT NULL, expression TEXT NOT NULL,"
    " condition TEXT NOT NULL, options INTEGER NOT NULL)";

// Gives 0 when the statement yields no row; HasTagList reads that 0 as "absent".
int64_t ReadInt(sqlite3* db, const std::string& sql, std::string_view path) {
  Statement statement(db, sql.c_str(), path);
  StatementUse use(statement);
  return use->Step() ? use->ColumnInt(0) : 0;
}

// The process id and a process-wide atomic counter keep names apart across processes and across
// creations within one process, e.g. "x.creating-4711-0", then "x.creating-4711-1".
std::string TemporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".creating-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

void WriteEmptyIndexFile(sqlite3* db, const std::string& path, std::string_view tableIdentity,
                         int64_t dataVersion) {
  const std::string schema =
      "PRAGMA application_id = " + std::to_string(kIndexApplicationId) +
      "; PRAGMA user_version = " + std::to_string(kIndexFormatVersion) +
      "; CREATE TABLE index_info(name TEXT PRIMARY KEY, value) WITHOUT ROWID;"
      " CREATE TABLE index_tags" +
      kTagListColumns + ";";
  ExecuteSql(db, schema.c_str(), path);
  Statement info(db, "INSERT INTO index_info VALUES ('table_identity', ?1), ('data_version', ?2)",
                 path);
  StatementUse use(info);
  use->BindBlob(1, tableIdentity.data(), tableIdentity.size());
  use->BindInt(2, dataVersion);
  use->Run();
}

// Publishes the finished file under its final name without replacing anything there.
void Publish(const std::string& temporary, const std::string& path) {
  // link fails with EEXIST when the path already exists, unlike rename, which would replace the
  // file. So a file that appears between CreateExtra's check and this call is kept, and the
  // temporary goes away either way.
  if (link(temporary.c_str(), path.c_str()) == 0) {
    unlink(temporary.c_str());
    return;
  }
  // Saved first, since unlink may overwrite errno.
  const int error = errno;
  unlink(temporary.c_str());
  if (error == EEXIST) Fail(ADS_E_TABLE_EXISTS, path);
  Fail(ADS_E_FILE_OPERATION, path + " (" + std::strerror(error) + ")");
}

}  // namespace

// The structural index attaches nothing: it uses schema "main" and the table's own path, so the
// destructor detaches nothing for it.
IndexFile::IndexFile(TableFile& table) : table_(table), path_(table.Path()), schema_("main") {}

IndexFile::IndexFile(TableFile& table, std::string path, std::string schema,
                     std::string_view tableIdentity)
    : table_(table), path_(std::move(path)), schema_(std::move(schema)) {
  // Checked first because ATTACH of a missing path would create a new empty database there.
  if (!platform::FileExists(path_)) Fail(ADS_E_PATH_NOT_FOUND, path_);
  const std::string attach = "ATTACH DATABASE ?1 AS " + schema_;
  {
    Statement statement(table_.Db(), attach.c_str(), path_);
    StatementUse use(statement);
    use->BindText(1, path_);
    use->Run();
  }
  // A throwing constructor runs no destructor, so the schema is detached here and the failure
  // passed on; nothing stays attached.
  try {
    Verify(tableIdentity);
  } catch (...) {
    const std::string detach = "DETACH DATABASE " + schema_;
    sqlite3_exec(table_.Db(), detach.c_str(), nullptr, nullptr, nullptr);
    throw;
  }
}

IndexFile::~IndexFile() {
  // The cached statements on the schema are finalized before DETACH, which fails while statements
  // on that schema are open.
  read_version_.reset();
  write_version_.reset();
  if (IsStructural()) return;
  const std::string detach = "DETACH DATABASE " + schema_;
  sqlite3_exec(table_.Db(), detach.c_str(), nullptr, nullptr, nullptr);
}

// Checks in order: application id, format version, then the table identity. A missing identity row
// counts as a mismatch, like a different identity.
void IndexFile::Verify(std::string_view tableIdentity) {
  sqlite3* db = table_.Db();
  if (ReadInt(db, "PRAGMA " + schema_ + ".application_id", path_) != kIndexApplicationId) {
    Fail(ADS_E_NOT_A_TABLE, path_ + " is not an index file");
  }
  if (ReadInt(db, "PRAGMA " + schema_ + ".user_version", path_) != kIndexFormatVersion) {
    Fail(ADS_E_NOT_A_TABLE, path_ + " (unknown index file format version)");
  }
  const std::string sql = "SELECT value FROM " + schema_ + ".index_info WHERE name = ?1";
  Statement statement(db, sql.c_str(), path_);
  StatementUse use(statement);
  use->BindText(1, "table_identity");
  if (!use->Step() || use->ColumnBytes(0) != tableIdentity) {
    Fail(ADS_E_INDEX_FILE_MISMATCH, path_ + " indexes another table than " + table_.Path());
  }
}

void IndexFile::CreateExtra(const std::string& path, std::string_view tableIdentity,
                            int64_t dataVersion) {
  // Only an early check; the link in Publish is what keeps an existing file from being replaced.
  if (platform::PathExists(path)) Fail(ADS_E_TABLE_EXISTS, path);
  const std::string temporary = TemporaryNameFor(path);
  sqlite3* db = nullptr;
  const int status =
      sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  try {
    if (status != SQLITE_OK) ThrowSqliteFailure(db, status, path);
    WriteEmptyIndexFile(db, temporary, tableIdentity, dataVersion);
  } catch (...) {
    // sqlite3_open_v2 can give a handle even when it fails, and closing a null handle does
    // nothing, so the close is needed and harmless here.
    sqlite3_close_v2(db);
    unlink(temporary.c_str());
    // SQLite's rollback journal may be left beside the temporary file.
    unlink((temporary + "-journal").c_str());
    throw;
  }
  // Closed before publishing, so the file is complete when it appears under path.
  sqlite3_close_v2(db);
  Publish(temporary, path);
}

// Looks the table up in this schema's sqlite_schema; the structural index lacks it until its first
// tag.
bool IndexFile::HasTagList() {
  const std::string sql =
      "SELECT 1 FROM " + schema_ + ".sqlite_schema WHERE type = 'table' AND name = 'index_tags'";
  return ReadInt(table_.Db(), sql, path_) == 1;
}

std::vector<StoredTag> IndexFile::ReadTags() {
  std::vector<StoredTag> tags;
  if (!HasTagList()) return tags;
  // Numbers are rowids, and each new one is above every existing number, so ordering by number
  // gives creation order.
  const std::string sql = "SELECT number, name, expression, condition, options FROM " + schema_ +
                          ".index_tags ORDER BY number";
  Statement statement(table_.Db(), sql.c_str(), path_);
  StatementUse use(statement);
  while (use->Step()) {
    StoredTag tag;
    tag.number = use->ColumnInt(0);
    tag.definition.name = std::string(use->ColumnBytes(1));
    tag.definition.expression = std::string(use->ColumnBytes(2));
    tag.definition.condition = std::string(use->ColumnBytes(3));
    tag.definition.options = static_cast<uint32_t>(use->ColumnInt(4));
    tags.push_back(std::move(tag));
  }
  return tags;
}

int64_t IndexFile::AddTag(const TagDefinition& definition) {
  if (!HasTagList()) {
    // Created here only for the structural index before its first tag; an extra file gets it when
    // written.
    const std::string create = "CREATE TABLE " + schema_ + ".index_tags" + kTagListColumns;
    ExecuteSql(table_.Db(), create.c_str(), path_);
  }
  const std::string insert = "INSERT INTO " + schema_ +
                             ".index_tags(name, expression, condition, options)"
                             " VALUES (?1, ?2, ?3, ?4)";
  {
    Statement statement(table_.Db(), insert.c_str(), path_);
    StatementUse use(statement);
    use->BindText(1, definition.name);
    use->BindText(2, definition.expression);
    use->BindText(3, definition.condition);
    use->BindInt(4, definition.options);
    use->Run();
  }
  // The connection's last rowid is the number just assigned. It is read right after the insert,
  // before any other insert on this connection.
  const int64_t number = sqlite3_last_insert_rowid(table_.Db());
  KeyTable::Create(table_.Db(), path_, KeyTableName(number));
  return number;
}

void IndexFile::RemoveTag(int64_t number) {
  // The key table is dropped first, then the tag's row.
  const std::string drop = "DROP TABLE " + KeyTableName(number);
  ExecuteSql(table_.Db(), drop.c_str(), path_);
  const std::string remove =
      "DELETE FROM " + schema_ + ".index_tags WHERE number = " + std::to_string(number);
  ExecuteSql(table_.Db(), remove.c_str(), path_);
}

std::string IndexFile::KeyTableName(int64_t number) const {
  return schema_ + ".keys_" + std::to_string(number);
}

// Gives 0 when the data_version row is missing. The statement is prepared once and reused, since
// every write of a table with extra files reads it.
std::optional<int64_t> IndexFile::DataVersion() {
  if (IsStructural()) return std::nullopt;
  if (read_version_ == nullptr) {
    const std::string sql =
        "SELECT value FROM " + schema_ + ".index_info WHERE name = 'data_version'";
    read_version_ = std::make_unique<Statement>(table_.Db(), sql.c_str(), path_);
  }
  StatementUse use(*read_version_);
  return use->Step() ? use->ColumnInt(0) : 0;
}

void IndexFile::SetDataVersion(int64_t version) {
  if (write_version_ == nullptr) {
    const std::string sql =
        "UPDATE " + schema_ + ".index_info SET value = ?1 WHERE name = 'data_version'";
    write_version_ = std::make_unique<Statement>(table_.Db(), sql.c_str(), path_);
  }
  StatementUse use(*write_version_);
  use->BindInt(1, version);
  use->Run();
}

// page_size is read per schema, so an attached file reports its own page size.
uint32_t IndexFile::PageSize() {
  return static_cast<uint32_t>(ReadInt(table_.Db(), "PRAGMA " + schema_ + ".page_size", path_));
}

}  // namespace engine
