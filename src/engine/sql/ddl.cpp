/*
 * Carries out SQL definition statements. Each one first resolves the named table to a dictionary
 * entry or to a file path, then refuses to run inside a transaction. The change itself is made
 * either directly on the table files under exclusive locks or through the engine's own C calls,
 * whose failures are rethrown. Afterwards the session forgets or reloads the file and a structure
 * change is counted, so older prepared statements must be prepared again. DefinedTable carries the
 * resolved table between these steps, and OpenedTable holds an engine table handle for as long as
 * an index is being created.
 */
#include "engine/sql/ddl.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/dictionary_properties.h"
#include "engine/dictionary/dictionary_table_access.h"
#include "engine/dictionary/dictionary_tables.h"
#include "engine/dictionary/table_field_changes.h"
#include "engine/index/index_file.h"
#include "engine/index/index_stamps.h"
#include "engine/sql/engine_calls.h"
#include "engine/sql/sql_errors.h"
#include "engine/sql/structure_generations.h"
#include "engine/sql/table_rebuild.h"
#include "engine/sql/transaction.h"
#include "engine/storage/lock_manager.h"
#include "engine/storage/sqlite_transaction.h"
#include "engine/storage/table_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text_case.h"

namespace engine {

namespace {

// A table a definition names: its file, and its dictionary entry when it has one.
struct DefinedTable {
  std::string path;
  DictionaryConnection* dictionary = nullptr;  // set for a dictionary table
  // Set only together with dictionary. When it is empty, path was resolved as a plain file.
  std::optional<ObjectId> entry;
};

// A name containing either kind of slash is treated as a path and is never looked up in the
// dictionary.
bool HasSeparator(std::string_view name) {
  return name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos;
}

std::string FilePathFor(const Connection& connection, const std::string& name,
                        const TableOpenOptions& options) {
  std::string file = name;
  // For example, "orders" becomes "orders.dbf" for NTX or CDX tables and "orders.adt" for every
  // other type, including the default. A name that already has an extension is kept as written.
  if (platform::ExtensionOf(file).empty()) {
    file +=
        options.tableType == ADS_TABLE_NTX || options.tableType == ADS_TABLE_CDX ? ".dbf" : ".adt";
  }
  return connection.ResolvePath(file);
}

// The dictionary table named `name`, when the connection is a dictionary connection and has
// one; changing it needs the administrator.
DefinedTable DictionaryTable(Connection& connection, const std::string& name) {
  DefinedTable table;
  auto* bound = dynamic_cast<DictionaryConnection*>(&connection);
  // On a connection without a dictionary, or for a path-like name, returns a table with no entry,
  // so the caller falls back to a file.
  if (bound == nullptr || HasSeparator(name)) return table;
  const std::optional<ObjectId> entry = FindObject(bound->File(), ADS_OBJECT_TABLE, name);
  if (!entry) return table;
  // The administrator check applies only once an entry is found. A name that is missing from the
  // dictionary is not checked here.
  bound->RequireAdministrative();
  table.dictionary = bound;
  table.entry = entry;
  table.path = TableFilePath(bound->File(), *entry);
  return table;
}

DefinedTable ExistingTable(const StatementContext& context, const std::string& name) {
  std::shared_ptr<Connection> connection = FindConnection(context.connection);
  DefinedTable table = DictionaryTable(*connection, name);
  if (table.entry) return table;
  // Resolved with the statement's table type, as in FilePathFor. A missing file fails with
  // kSqlUnknownTable and not with a file error.
  table.path = FilePathFor(*connection, name, context.tables);
  if (!platform::FileExists(table.path)) FailSql(kSqlUnknownTable, "no table named " + name);
  return table;
}

// Table definitions are not part of transactions: refused while the connection has one, and
// on a file that takes part in another connection's.
void RequireNoTransaction(const StatementContext& context, const std::string& path) {
  // This connection's own active transaction is checked first. After that, a file enlisted in any
  // other transaction is refused.
  if (ConnectionTransaction::Of(context.connection)->IsActive()) {
    FailSql(kSqlNotAllowed, "table and index definitions are not allowed in a transaction");
  }
  if (IsFileInTransaction(path)) Fail(ADS_E_TABLE_IN_USE, path + " takes part in a transaction");
}

void NoteChanged(const StatementContext& context, const std::string& path) {
  context.session.ForgetFile(path);
  NoteStructureChange(path);
}

}  // namespace

void RunCreateTable(const StatementContext& context, const CreateTableStatement& statement) {
  std::shared_ptr<Connection> connection = FindConnection(context.connection);
  // The default table type creates an ADT table.
  const uint16_t type = context.tables.tableType == ADS_TABLE_DEFAULT
                            ? static_cast<uint16_t>(ADS_TABLE_ADT)
                            : context.tables.tableType;
  const std::string path = FilePathFor(*connection, statement.table, context.tables);
  RequireNoTransaction(context, path);
  const std::string folder = platform::FolderPart(path);
  // An empty folder part skips the check. A folder that does not exist fails before any file is
  // created.
  if (!folder.empty() && !platform::FolderExists(folder)) Fail(ADS_E_PATH_NOT_FOUND, folder);
  RequireCreatableTable(*connection, path);
  const RecordLayout layout(static_cast<TableType>(type), statement.columns);
  // Strings are stored as OEM only when the statement's options ask for it, and as ANSI otherwise.
  TableFile::Create(path, layout,
                    context.tables.charType == ADS_CHARS_OEM ? kOemChars : kAnsiChars);
  BindCreatedTable(*connection, path, type);
  NoteChanged(context, path);
}

void RunAlterTable(const StatementContext& context, const AlterTableStatement& statement) {
  const DefinedTable table = ExistingTable(context, statement.table);
  RequireNoTransaction(context, table.path);
  // The session drops what it holds for the file before the file is opened and rebuilt.
  context.session.ForgetFile(table.path);
  std::optional<std::string> password;
  // Only a dictionary table gets a password. Any other table passes none.
  if (table.dictionary != nullptr) password = TablePassword(table.dictionary->File());
  // The opened file is a temporary that is destroyed at the end of this statement, so it is closed
  // again before the rebuild begins.
  const RecordLayout layout =
      AlteredLayout(TableFile::Open(table.path, true, false)->Layout(), statement.actions);
  // The tags dropped with removed fields are returned so that the dictionary entry can be brought
  // in line afterwards.
  const std::vector<std::string> droppedTags =
      RebuildTableFile(table.path, statement.table, layout, password);
  // The structure change is noted before the dictionary is updated. The session already forgot the
  // file above, so NoteChanged is not needed here.
  NoteStructureChange(table.path);
  if (table.dictionary != nullptr) {
    RecordTableFields(table.dictionary->File(), *table.entry, layout, droppedTags);
  }
}

void RunDropTable(const StatementContext& context, const DropTableStatement& statement) {
  const DefinedTable table = ExistingTable(context, statement.table);
  RequireNoTransaction(context, table.path);
  context.session.ForgetFile(table.path);
  if (table.dictionary != nullptr) {
    // The dictionary call removes the entry and its files. A failure comes back as the EngineError
    // that call raised.
    CheckEngineCall(AdsDDRemoveTable(context.connection, statement.table.c_str(), 1));
  } else {
    // Held exclusively while it goes, so nobody has it open.
    const TableLocks exclusiveUse(table.path, statement.table, false, true);
    // The file is deleted while the exclusive lock is still held. On failure the message carries
    // the system error text.
    if (unlink(table.path.c_str()) != 0) {
      Fail(ADS_E_FILE_OPERATION, "cannot delete " + table.path + " (" + std::strerror(errno) + ")");
    }
  }
  NoteStructureChange(table.path);
}

namespace {

// A table opened through the statement's connection for the length of one definition.
class OpenedTable {
 public:
  // If the open fails, CheckEngineCall throws out of the constructor, so the destructor never
  // closes a handle that was not opened.
  OpenedTable(const StatementContext& context, const std::string& name) {
    CheckEngineCall(AdsOpenTable(context.connection, name.c_str(), nullptr, ADS_TABLE_DEFAULT, 0,
                                 ADS_LOCKING_PROPRIETARY, ADS_RIGHTS_CHECK, 0, &handle_));
  }
  // Closes the handle on every way out of the scope that owns the object, exceptions included.
  ~OpenedTable() { AdsCloseTable(handle_); }
  OpenedTable(const OpenedTable&) = delete;
  OpenedTable& operator=(const OpenedTable&) = delete;

  AdsHandle Handle() const { return handle_; }

 private:
  AdsHandle handle_ = 0;
};

// Joins the column names with semicolons, one segment per column. For example, columns a and b
// give "a;b".
std::string IndexKeyText(const CreateIndexStatement& statement) {
  std::string expression;
  for (const IndexColumn& column : statement.columns) {
    if (!expression.empty()) expression += ";";
    expression += column.name;
  }
  return expression;
}

// Every column must share one direction. For example, 2 descending columns out of 3 are refused,
// while 3 out of 3 add ADS_INDEX_DESCENDING.
uint32_t IndexOptions(const CreateIndexStatement& statement) {
  size_t descending = 0;
  for (const IndexColumn& column : statement.columns)
    descending += column.descending ? 1 : 0;
  if (descending != 0 && descending != statement.columns.size()) {
    FailSql(kSqlNotAllowed, "an index orders all its columns ascending or all descending");
  }
  uint32_t options = 0;
  if (statement.unique) options |= ADS_INDEX_UNIQUE;
  if (descending != 0) options |= ADS_INDEX_DESCENDING;
  return options;
}

// Removes the tag `tag` of the table's structural index while the table is held exclusively.
void DropStructuralTag(const std::string& path, const std::string& tableName,
                       const std::string& tag) {
  // The exclusive lock is taken before the file is opened and held until the function returns,
  // including on the not-found path.
  const TableLocks exclusiveUse(path, tableName, false, true);
  const std::unique_ptr<TableFile> file = TableFile::Open(path, false, false);
  IndexFile structural(*file);
  for (const StoredTag& stored : structural.ReadTags()) {
    // Tag names are compared without regard to case, and only the first match is removed.
    if (!platform::EqualsIgnoreCase(stored.definition.name, tag)) continue;
    // The removal and the index generation bump are committed together, after both steps have run.
    WriteTransaction transaction(*file);
    structural.RemoveTag(stored.number);
    BumpIndexGeneration(*file);
    transaction.Commit();
    return;
  }
  // Reached only when no stored tag matched the name.
  Fail(ADS_E_INDEX_NOT_FOUND, "table " + tableName + " has no index " + tag);
}

}  // namespace

void RunCreateIndex(const StatementContext& context, const CreateIndexStatement& statement) {
  const DefinedTable table = ExistingTable(context, statement.table);
  RequireNoTransaction(context, table.path);
  {
    // A dictionary table is opened by its name and any other table by its path. The inner block
    // closes the table before the indexes are reloaded.
    const OpenedTable opened(context, table.entry ? statement.table : table.path);
    CheckEngineCall(AdsCreateIndex(opened.Handle(), nullptr, statement.index.c_str(),
                                   IndexKeyText(statement).c_str(), nullptr,
                                   IndexOptions(statement), nullptr));
  }
  // The session reloads the file's indexes so that its handles see the new tag.
  context.session.ReloadIndexes(table.path);
}

void RunDropIndex(const StatementContext& context, const DropIndexStatement& statement) {
  const DefinedTable table = ExistingTable(context, statement.table);
  RequireNoTransaction(context, table.path);
  // The session's own idle cursors must not keep the table open.
  context.session.ReleaseIdleCursors();
  // A dictionary table's index goes through the dictionary call. A plain table has its structural
  // tag removed directly.
  if (table.dictionary != nullptr) {
    CheckEngineCall(
        AdsDDDeleteIndex(context.connection, statement.table.c_str(), statement.index.c_str()));
  } else {
    DropStructuralTag(table.path, statement.table, statement.index);
  }
  context.session.ReloadIndexes(table.path);
}

}  // namespace engine
