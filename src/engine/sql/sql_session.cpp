/*
 * Runs a connection's SQL in a private in-memory SQLite database whose tables are declared lazily.
 * Prepare compiles a statement under an authorizer. When SQLite reports a missing table, the name
 * is looked up among the bound dictionary's views and tables, or else as a free table file. It is
 * then declared as a temp view or as a virtual table backed by a TableSource, and the statement is
 * prepared again. sources_ holds the declared tables by id, and ids_by_name_ finds that id by
 * upper-cased name; the id is what the virtual table module receives. BeginRun resets the per-run
 * counters and deadline, and NoteFailure keeps the first failure until RethrowFailure raises it.
 */
#include "engine/sql/sql_session.h"

#include <strings.h>

#include <algorithm>
#include <set>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/object_properties.h"
#include "engine/dictionary/rights.h"
#include "engine/sql/sql_errors.h"
#include "engine/sql/sqlite_errors.h"
#include "engine/sql/transaction.h"
#include "engine/sql/virtual_table.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text_case.h"

namespace engine {

namespace {

// Bounds the declare-and-prepare-again loop: a statement naming more tables than this is
// refused rather than looping.
constexpr int kMostDeclaredTables = 64;
// How many SQLite virtual machine steps run between two looks at the time limit.
constexpr int kStepsBetweenLimitChecks = 1000;

// Names are compared without regard to ASCII case, as SQLite compares them.
std::string Upper(std::string_view text) {
  // Only ASCII letters change case; every other byte is kept as it is.
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// Doubles every double quote, so a"b becomes "a""b" and any name can be placed into SQL text as
// one identifier.
std::string QuotedName(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

// A name with a path separator is treated as a file path and is never looked up as a dictionary
// object.
bool HasSeparator(std::string_view name) {
  return name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos;
}

// What the authorizer saw while a statement was prepared: the tables it reads or changes.
struct AuthorizerLog {
  std::vector<std::string> tables;
};

// Lets through what queries and data changes need and refuses everything else.
int Authorize(void* data, int action, const char* first, const char*, const char*, const char*) {
  // `data` is the log that AuthorizerScope installs with the authorizer.
  auto& log = *static_cast<AuthorizerLog*>(data);
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
      // Null names and SQLite's own "sqlite_" tables (in any case) are refused. Every allowed read
      // or change logs its table, once per column read, so the log can repeat names, and
      // SourcesNamed removes the repeats.
      if (first == nullptr || strncasecmp(first, "sqlite_", 7) == 0) return SQLITE_DENY;
      log.tables.emplace_back(first);
      return SQLITE_OK;
    default:
      return SQLITE_DENY;
  }
}

// Installs the authorizer for the scope of one user statement's prepare.
class AuthorizerScope {
 public:
  AuthorizerScope(sqlite3* db, AuthorizerLog& log) : db_(db) {
    sqlite3_set_authorizer(db_, Authorize, &log);
  }
  // Removing the authorizer when the scope ends lets the session's own CREATE and DROP statements
  // run, which the authorizer would deny.
  ~AuthorizerScope() { sqlite3_set_authorizer(db_, nullptr, nullptr); }
  AuthorizerScope(const AuthorizerScope&) = delete;
  AuthorizerScope& operator=(const AuthorizerScope&) = delete;

 private:
  sqlite3* db_;
};

int LimitHandler(void* data) {
  // A nonzero return makes SQLite interrupt the running statement.
  return static_cast<SqlSession*>(data)->LimitReached() ? 1 : 0;
}

// The table name in SQLite's "no such table: [schema.]NAME", or nothing.
std::optional<std::string> MissingTable(std::string_view message) {
  constexpr std::string_view kPrefix = "no such table: ";
  if (message.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  std::string_view name = message.substr(kPrefix.size());
  for (std::string_view schema : {"main.", "temp."}) {
    // A schema prefix is dropped only when a name follows it. For example, "no such table:
    // main.ORDERS" gives "ORDERS".
    if (name.size() > schema.size() &&
        platform::EqualsIgnoreCase(name.substr(0, schema.size()), schema)) {
      name.remove_prefix(schema.size());
    }
  }
  return std::string(name);
}

}  // namespace

// ---- PreparedQuery ------------------------------------------------------------------------

PreparedQuery::PreparedQuery(sqlite3_stmt* statement,
                             std::vector<std::shared_ptr<TableSource>> tables)
    : statement_(statement), tables_(std::move(tables)) {}

PreparedQuery::~PreparedQuery() {
  // The query owns its statement and finalizes it exactly once, here.
  sqlite3_finalize(statement_);
}

bool PreparedQuery::IsCurrent() const {
  // A query that reads no engine tables is always current.
  return std::all_of(tables_.begin(), tables_.end(),
                     [](const std::shared_ptr<TableSource>& table) { return table->IsCurrent(); });
}

// ---- SqlSession ------------------------------------------------------------------------------

SqlSession::SqlSession(AdsHandle connection) : connection_(connection) {
  const int status = sqlite3_open_v2(
      ":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (status != SQLITE_OK) {
    // Even a failed open can leave a handle to release, so it is closed before Fail throws.
    sqlite3_close_v2(db_);
    Fail(ADS_E_INTERNAL, "cannot open the SQL session");
  }
  // Defensive mode and disabled extension loading limit what SQL text can do to the database.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  // The module receives this session so that it can find sources by id.
  RegisterEngineTableModule(db_, *this);
}

SqlSession::~SqlSession() {
  sources_.clear();
  sqlite3_close_v2(db_);
}

SqlSession& SqlSession::Of(AdsHandle connection) {
  // There is one session per connection, kept as an extension of that connection.
  return FindConnection(connection)->Extension<SqlSession>(connection);
}

void SqlSession::Execute(const std::string& sql) {
  char* message = nullptr;
  // sqlite3_exec may run several statements. Its message is copied and freed with sqlite3_free
  // before FailFromSqlite throws.
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message != nullptr ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    FailFromSqlite(text);
  }
}

std::unique_ptr<PreparedQuery> SqlSession::Prepare(std::string_view sql,
                                                   const TableOpenOptions& options) {
  // Views whose dictionary definition changed or vanished are dropped first, so naming them again
  // declares the current definition.
  DropChangedViews();
  std::set<std::string> declared;
  // Each round returns, fails, declares one more table or forgets stale ones. kMostDeclaredTables
  // + 1 rounds bound all of these together.
  for (int round = 0; round <= kMostDeclaredTables; ++round) {
    AuthorizerLog log;
    sqlite3_stmt* statement = nullptr;
    int status;
    {
      AuthorizerScope scope(db_, log);
      // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept and reused.
      status = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                  SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    }
    if (status == SQLITE_OK) {
      // SQLITE_OK with no statement means the text held only blanks or comments.
      if (statement == nullptr) FailSql(kSqlSyntax, "the statement is empty");
      auto prepared = std::make_unique<PreparedQuery>(statement, SourcesNamed(log.tables));
      if (prepared->IsCurrent()) return prepared;
      // A table changed structure since it was declared: declare it afresh.
      std::vector<std::string> stale;
      for (const auto& [id, source] : sources_) {
        if (!source->IsCurrent()) stale.push_back(source->Path());
      }
      // The stale statement is finalized before ForgetFile drops the virtual tables it was
      // prepared over.
      prepared.reset();
      for (const std::string& path : stale)
        ForgetFile(path);
      // In the next round, SQLite reports the forgotten tables as missing, so they are declared
      // again with fresh sources.
      continue;
    }
    const std::string message = sqlite3_errmsg(db_);
    const std::optional<std::string> missing = MissingTable(message);
    if (!missing) FailFromSqlite(message);
    // The `declared` set stops the loop from declaring the same name over and over: a name still
    // missing after being declared once, or one that Lookup cannot resolve, is unknown.
    if (!declared.insert(Upper(*missing)).second || !DeclareTable(*missing, options)) {
      FailSql(kSqlUnknownTable, "no table or view named " + *missing);
    }
  }
  FailSql(kSqlNotAllowed, "the statement names too many tables");
}

std::vector<std::shared_ptr<TableSource>> SqlSession::SourcesNamed(
    const std::vector<std::string>& names) {
  std::vector<std::shared_ptr<TableSource>> tables;
  for (const std::string& name : names) {
    const auto found = ids_by_name_.find(Upper(name));
    // Names without a declared source, such as declared views, are skipped.
    if (found == ids_by_name_.end()) continue;
    std::shared_ptr<TableSource> source = sources_.at(found->second);
    // Repeats are removed while the order of first appearance is kept.
    if (std::find(tables.begin(), tables.end(), source) == tables.end()) {
      tables.push_back(std::move(source));
    }
  }
  return tables;
}

std::string SqlSession::FreeTablePath(const std::string& name,
                                      const TableOpenOptions& options) const {
  std::string file = name;
  if (platform::ExtensionOf(file).empty()) {
    // A name without an extension gets ".dbf" for NTX or CDX tables and ".adt" otherwise. For
    // example, "orders" becomes "orders.adt".
    file +=
        options.tableType == ADS_TABLE_NTX || options.tableType == ADS_TABLE_CDX ? ".dbf" : ".adt";
  }
  const std::string path = FindConnection(connection_)->ResolvePath(file);
  // An empty result means no such file, which Lookup tests for.
  return platform::FileExists(path) ? path : std::string();
}

std::optional<SqlSession::NamedObject> SqlSession::Lookup(const std::string& name,
                                                          const TableOpenOptions& options) const {
  std::shared_ptr<Connection> connection = FindConnection(connection_);
  NamedObject object;
  auto* bound = dynamic_cast<DictionaryConnection*>(connection.get());
  // The dictionary is searched only for a dictionary-bound connection and a plain name, and a view
  // is found before a table of the same name.
  if (bound != nullptr && !HasSeparator(name)) {
    const DictionaryFile& file = bound->File();
    if (const std::optional<ObjectId> view = FindObject(file, ADS_OBJECT_VIEW, name)) {
      // A view without read permission throws instead of returning nothing, so the caller sees why
      // the name failed.
      if ((EffectivePermissions(file, bound->User(), ADS_OBJECT_VIEW, *view) &
           ADS_PERMISSION_READ) == 0) {
        Fail(ADS_E_PERMISSION_DENIED, "view " + name);
      }
      // A view without statement text gets an empty statement.
      object.viewStatement = ReadText(file, *view, ADS_DD_VIEW_STATEMENT).value_or("");
      return object;
    }
    if (FindObject(file, ADS_OBJECT_TABLE, name)) {
      object.dictionary = FindDictionaryTable(*connection, name);
      object.path = object.dictionary->path;
    }
  }
  // Names the dictionary does not hold fall back to a free table file next to the connection's
  // path.
  if (object.path.empty()) object.path = FreeTablePath(name, options);
  if (object.path.empty()) return std::nullopt;
  object.cursorOptions.alias = name;
  object.cursorOptions.files = ConnectionTransaction::Of(connection_);
  // An explicit character type counts only for free tables opened with a nonzero charType.
  object.cursorOptions.charTypeGiven = options.charType != 0 && !object.dictionary;
  // Any character type other than OEM means ANSI.
  object.cursorOptions.charType = options.charType == ADS_CHARS_OEM ? kOemChars : kAnsiChars;
  return object;
}

bool SqlSession::DeclareTable(const std::string& name, const TableOpenOptions& options) {
  std::optional<NamedObject> object = Lookup(name, options);
  if (!object) return false;
  if (object->viewStatement) {
    Execute("CREATE TEMP VIEW " + QuotedName(name) + " AS " + *object->viewStatement);
    // The statement is kept so that DropChangedViews can tell when the dictionary's definition
    // changes.
    declared_views_[Upper(name)] = {name, *object->viewStatement};
    return true;
  }
  auto source = std::make_shared<TableSource>(
      name, object->path, object->dictionary ? connection_ : 0, object->cursorOptions);
  // Each declaration takes the next id, which the CREATE statement passes to the module as its
  // argument.
  const int64_t id = next_id_++;
  sources_[id] = source;
  ids_by_name_[Upper(name)] = id;
  try {
    Execute("CREATE VIRTUAL TABLE temp." + QuotedName(name) + " USING " + kEngineTableModule + "(" +
            std::to_string(id) + ")");
  } catch (...) {
    // If SQLite refuses the table, the registration is undone, so no source is left without its
    // virtual table.
    sources_.erase(id);
    ids_by_name_.erase(Upper(name));
    throw;
  }
  return true;
}

void SqlSession::DropChangedViews() {
  for (auto view = declared_views_.begin(); view != declared_views_.end();) {
    const auto& [name, statement] = view->second;
    if (ViewStands(name, statement)) {
      ++view;
      continue;
    }
    // Should SQLite refuse (a statement over it still running), the view stays as it was.
    const std::string drop = "DROP VIEW IF EXISTS temp." + QuotedName(name);
    // A view that cannot be dropped keeps its entry and is checked again at the next Prepare.
    if (sqlite3_exec(db_, drop.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      ++view;
      continue;
    }
    view = declared_views_.erase(view);
  }
}

bool SqlSession::ViewStands(const std::string& name, const std::string& statement) const {
  try {
    // Default open options are used, because a view's lookup does not depend on them.
    const std::optional<NamedObject> object = Lookup(name, TableOpenOptions{});
    return object && object->viewStatement == statement;
  } catch (const EngineError&) {
    // Read rights withdrawn: the view goes, and naming it again reports why.
    return false;
  }
}

std::shared_ptr<TableCursor> SqlSession::OpenLiveCursor(const std::string& name,
                                                        const TableOpenOptions& options) {
  std::optional<NamedObject> object = Lookup(name, options);
  if (!object) FailSql(kSqlUnknownTable, "no table or view named " + name);
  // Views have no cursor, so callers get nullptr for them.
  if (object->viewStatement) return nullptr;
  auto cursor = std::make_shared<TableCursor>(object->path, name, object->cursorOptions);
  // Dictionary tables also get their dictionary settings attached to the cursor.
  if (object->dictionary) AttachDictionaryTable(*cursor, *object->dictionary);
  return cursor;
}

std::shared_ptr<TableSource> SqlSession::SourceById(int64_t id) const {
  const auto found = sources_.find(id);
  return found == sources_.end() ? nullptr : found->second;
}

void SqlSession::ReleaseIdleCursors() {
  // Every declared source is asked to release its idle cursors.
  for (const auto& [id, source] : sources_)
    source->ReleaseIdle();
}

void SqlSession::ReloadIndexes(const std::string& path) {
  for (const auto& [id, source] : sources_) {
    // Paths are compared as exact strings.
    if (source->Path() == path) source->ReloadIndexes();
  }
}

void SqlSession::ForgetFile(const std::string& path) {
  for (auto entry = sources_.begin(); entry != sources_.end();) {
    // A copy of the pointer keeps the source alive after the map entry is erased, for Name()
    // below.
    const std::shared_ptr<TableSource> source = entry->second;
    if (source->Path() != path) {
      ++entry;
      continue;
    }
    // The source is retired before its table is dropped, so statements prepared over it stop
    // counting as current.
    source->Retire();
    source->ReleaseIdle();
    ids_by_name_.erase(Upper(source->Name()));
    entry = sources_.erase(entry);
    // The virtual table goes; statements prepared over it see the retired source first.
    sqlite3_exec(db_, ("DROP TABLE IF EXISTS temp." + QuotedName(source->Name())).c_str(), nullptr,
                 nullptr, nullptr);
  }
}

void SqlSession::BeginRun() {
  failure_ = nullptr;
  changes_ = 0;
  last_autoinc_ = 0;
  // The deadline is computed only when a limit is set. With no limit, LimitReached is false
  // whatever deadline_ holds.
  if (limit_seconds_ != 0) {
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(limit_seconds_);
  }
}

void SqlSession::NoteFailure(std::exception_ptr failure) {
  // Only the first failure is kept and later ones are dropped.
  if (failure_ == nullptr) failure_ = std::move(failure);
}

void SqlSession::RethrowFailure() {
  if (failure_ == nullptr) return;
  std::exception_ptr failure = std::move(failure_);
  // The stored failure is cleared before the rethrow, so the next run starts without it.
  failure_ = nullptr;
  std::rethrow_exception(failure);
}

void SqlSession::SetStatementLimit(uint32_t seconds) {
  limit_seconds_ = seconds;
  // LimitHandler runs every kStepsBetweenLimitChecks virtual machine steps, and 0 seconds removes
  // the handler. The deadline itself is set only by BeginRun.
  sqlite3_progress_handler(db_, seconds == 0 ? 0 : kStepsBetweenLimitChecks,
                           seconds == 0 ? nullptr : LimitHandler, this);
}

bool SqlSession::LimitReached() const {
  // Uses the steady clock, so changes to the wall clock do not shorten or stretch the limit.
  return limit_seconds_ != 0 && std::chrono::steady_clock::now() > deadline_;
}

}  // namespace engine
