/*
 * Prepares and runs statement text that may hold several statements. Prepare splits the text,
 * numbers parameter markers across all its parts, and parses each part either as an engine
 * statement or as a query or data change, which the connection's SqlSession prepares. Queries that
 * follow a part defining tables are prepared only when they first run, since their tables may not
 * exist yet. Execute refuses to run if any prepared query's tables have changed, runs the parts in
 * order, and returns the cursor of the last part that gave one. SQLite results are read into a
 * ResultSet behind a static cursor, except a lone "SELECT * FROM table" under a live cursor kind,
 * which gets a live cursor.
 */
#include "engine/sql/statement.h"

#include "engine/core/engine_error.h"
#include "engine/sql/ddl.h"
#include "engine/sql/engine_statement_parser.h"
#include "engine/sql/result_cursor.h"
#include "engine/sql/script_splitter.h"
#include "engine/sql/sql_errors.h"
#include "engine/sql/sql_types.h"
#include "engine/sql/sqlite_errors.h"
#include "engine/sql/statement_context.h"
#include "engine/sql/system_procedures.h"
#include "engine/sql/transaction.h"
#include "engine/sql/transaction_statements.h"

namespace engine {

namespace {

// Queries and data changes, the statements SQLite runs, begin with one of these.
void RequireQuery(const std::vector<SqlToken>& tokens) {
  // Only the first token decides, so a statement opening with "(" passes as well.
  const SqlToken& first = tokens.front();
  for (const char* keyword : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "VALUES"}) {
    if (first.IsKeyword(keyword)) return;
  }
  if (first.IsSymbol("(")) return;
  FailSql(kSqlNotAllowed, "statements beginning with \"" + first.text + "\" are not supported");
}

// The text SQLite prepares: every marker becomes "?n", its place in the statement, so that a
// name used twice is two parameters, as the engine counts them.
std::string SqliteText(const std::string& text, const std::vector<SqlToken>& tokens) {
  // E.g. "SELECT * FROM t WHERE a = :x OR b = :x" becomes "... a = ?1 OR b = ?2"; the text between
  // markers is copied unchanged, with `copied` marking where the last copy ended.
  std::string result;
  size_t copied = 0;
  size_t number = 0;
  for (const SqlToken& token : tokens) {
    if (token.kind != SqlTokenKind::kParameter) continue;
    result.append(text, copied, token.offset - copied);
    result += "?" + std::to_string(++number);
    copied = token.offset + token.length;
  }
  result.append(text, copied, std::string::npos);
  return result;
}

// Every engine statement except procedure calls and transaction statements makes, alters or drops
// tables or indexes, so queries after one wait to be prepared.
bool DefinesTables(const EngineStatement& statement) {
  return !std::holds_alternative<ExecuteProcedure>(statement) &&
         !std::holds_alternative<TransactionStatement>(statement);
}

// The table of "SELECT * FROM table", or nothing.
std::optional<std::string> SelectAllFrom(const std::vector<SqlToken>& tokens) {
  // Exactly four tokens are accepted; anything longer, such as a WHERE clause, gets a static
  // result instead.
  if (tokens.size() != 4 || !tokens[0].IsKeyword("SELECT") || !tokens[1].IsSymbol("*") ||
      !tokens[2].IsKeyword("FROM") || !tokens[3].IsName()) {
    return std::nullopt;
  }
  return tokens[3].text;
}

// The index is 1-based; SQLITE_TRANSIENT makes SQLite copy the text or bytes, so the value need
// not outlive the call.
void Bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
  struct Visitor {
    sqlite3_stmt* statement;
    int index;
    int operator()(std::monostate) const { return sqlite3_bind_null(statement, index); }
    int operator()(int64_t number) const { return sqlite3_bind_int64(statement, index, number); }
    int operator()(double number) const { return sqlite3_bind_double(statement, index, number); }
    int operator()(const std::string& text) const {
      return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
    }
    int operator()(const SqlBytes& bytes) const {
      return sqlite3_bind_blob64(statement, index, bytes.bytes.data(), bytes.bytes.size(),
                                 SQLITE_TRANSIENT);
    }
  };
  if (std::visit(Visitor{statement, index}, value) != SQLITE_OK) {
    FailSql(kSqlParameter, "parameter " + std::to_string(index) + " cannot be bound");
  }
}

// Reads the current row's column by its storage class; text length comes from
// sqlite3_column_bytes, so embedded zero bytes are kept.
SqlValue ColumnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return static_cast<int64_t>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, column);
    case SQLITE_TEXT:
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                         static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    case SQLITE_BLOB: {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
      // An empty blob can come back as a null pointer, which is why "" is used then.
      return SqlBytes{std::string(data == nullptr ? "" : data,
                                  static_cast<size_t>(sqlite3_column_bytes(statement, column)))};
    }
    default:
      return std::monostate{};
  }
}

// SQLite gives a declared type only for a result column taken straight from a table column;
// expressions, and types this engine does not know, leave `declared` empty.
std::vector<ResultColumn> ResultColumns(sqlite3_stmt* statement) {
  std::vector<ResultColumn> columns;
  for (int i = 0; i < sqlite3_column_count(statement); ++i) {
    ResultColumn column;
    const char* name = sqlite3_column_name(statement, i);
    column.name = name != nullptr ? name : "";
    if (const char* declared = sqlite3_column_decltype(statement, i)) {
      column.declared = FieldFromDeclaredType(declared);
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

// Resets a SQLite statement when the scope ends, so it holds no table open between runs.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  // Runs on every exit from StepQuery, including a throw.
  ~ResetOnExit() { sqlite3_reset(statement_); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// Lets the session's scans read through `snapshot` while it lives.
class SnapshotUse {
 public:
  SnapshotUse(SqlSession& session, ReadSnapshot* snapshot) : session_(session) {
    session_.SetSnapshot(snapshot);
  }
  // Clearing the pointer ensures the session never keeps a snapshot beyond the ReadSnapshot that
  // RunQuery declares on its stack.
  ~SnapshotUse() { session_.SetSnapshot(nullptr); }
  SnapshotUse(const SnapshotUse&) = delete;
  SnapshotUse& operator=(const SnapshotUse&) = delete;

 private:
  SqlSession& session_;
};

}  // namespace

// Back to the unprepared state; clearing parts_ destroys their PreparedQuery objects, while
// last_static_ is kept for reuse by later runs.
void SqlStatement::Retire() {
  parts_.clear();
  prepared_ = false;
  stale_ = false;
  runs_since_prepare_ = 0;
  rows_changed_.reset();
  last_autoinc_ = 0;
  parameters_.Reset({});
}

void SqlStatement::Prepare(std::string_view text) {
  // Retiring first means a Prepare that throws leaves the statement unprepared, not holding the
  // previous text.
  Retire();
  SqlSession::Of(connection_).ReleaseIdleCursors();
  std::vector<ScriptStatement> script = SplitScript(text);
  if (script.empty()) FailSql(kSqlSyntax, "the statement is empty");
  std::vector<Part> parts;
  std::vector<std::string> markers;
  bool tablesDefinedBefore = false;
  for (ScriptStatement& statement : script) {
    Part part;
    // Parameters are numbered across the script: parts with two markers and one marker get
    // firstParameter 0 and 2.
    part.firstParameter = markers.size();
    for (std::string& name : MarkerNames(statement.tokens))
      markers.push_back(std::move(name));
    part.parameterCount = markers.size() - part.firstParameter;
    part.engine = ParseEngineStatement(statement.tokens);
    part.text = std::move(statement.text);
    part.tokens = std::move(statement.tokens);
    if (part.engine) {
      // Once any part defines tables, every later query waits until it runs.
      tablesDefinedBefore = tablesDefinedBefore || DefinesTables(*part.engine);
    } else {
      // The kind check runs even for deferred queries, so a refused statement fails here rather
      // than at run time.
      RequireQuery(part.tokens);
      if (!tablesDefinedBefore) PrepareQuery(part);
    }
    parts.push_back(std::move(part));
  }
  // Stored only after every part parsed and prepared, so a failure above leaves parts_ empty.
  parts_ = std::move(parts);
  parameters_.Reset(std::move(markers));
  prepared_ = true;
  // Preparing read the tables' fields; they stay closed until the statement runs.
  SqlSession::Of(connection_).ReleaseIdleCursors();
}

void SqlStatement::PrepareQuery(Part& part) {
  part.query =
      SqlSession::Of(connection_).Prepare(SqliteText(part.text, part.tokens), options_.Tables());
}

// stale_ stays set until the next Prepare, so after one outdated query every run fails with
// ADS_E_SQL_PREPARE_AGAIN; deferred queries (no PreparedQuery yet) are not checked.
std::shared_ptr<TableCursor> SqlStatement::Execute() {
  if (!prepared_) FailSql(kSqlSyntax, "no statement has been prepared");
  for (const Part& part : parts_) {
    if (part.query != nullptr && !part.query->IsCurrent()) stale_ = true;
  }
  if (stale_) {
    Fail(ADS_E_SQL_PREPARE_AGAIN, "a table of the statement changed since it was prepared");
  }
  SqlSession& session = SqlSession::Of(connection_);
  // Counted before running, so the first run sees 1 both in the catch and after the loop.
  ++runs_since_prepare_;
  rows_changed_.reset();
  last_autoinc_ = 0;
  std::shared_ptr<TableCursor> cursor;
  try {
    for (Part& part : parts_) {
      std::shared_ptr<TableCursor> given = RunPart(part);
      // The last part that yields rows wins, e.g. "INSERT ...; SELECT ..." returns the SELECT's
      // rows.
      if (given != nullptr) cursor = std::move(given);
    }
  } catch (...) {
    if (runs_since_prepare_ == 1) session.ReleaseIdleCursors();
    throw;
  }
  // A statement run once lets its tables go; one run again keeps them open for the next run.
  if (runs_since_prepare_ == 1) session.ReleaseIdleCursors();
  if (cursor != nullptr) cursor->GotoTop();
  return cursor;
}

std::shared_ptr<TableCursor> SqlStatement::RunPart(Part& part) {
  if (part.engine) return RunEngineStatement(part);
  // A deferred query is prepared at its first run, after earlier parts made its tables, and then
  // stays prepared.
  if (part.query == nullptr) PrepareQuery(part);
  return RunQuery(part);
}

std::shared_ptr<TableCursor> SqlStatement::RunQuery(Part& part) {
  // Only a single-part statement may get a live cursor; when LiveCursorFor returns null (not the
  // plain form, or a view), it falls through to the static path.
  if (options_.cursorKind == ADS_CURSOR_LIVE && parts_.size() == 1) {
    if (std::shared_ptr<TableCursor> live = LiveCursorFor(part)) return live;
  }
  SqlSession& session = SqlSession::Of(connection_);
  // Resets the session counters, so Changes() below counts this part only.
  session.BeginRun();
  const bool readOnly = sqlite3_stmt_readonly(part.query->Statement()) != 0;
  // A statement that changes nothing has nothing to undo, so it needs no scope of its own; it
  // reads each table in one read transaction.
  std::optional<StatementScope> scope;
  if (!readOnly) scope.emplace(connection_);
  std::optional<ResultSet> rows;
  {
    ReadSnapshot snapshot;
    // Only read-only statements read through a snapshot; a data change's scans run with none.
    SnapshotUse use(session, readOnly ? &snapshot : nullptr);
    rows = StepQuery(part);
  }
  // Reached only if stepping did not throw.
  if (scope) scope->Complete();
  if (!readOnly) {
    // Summed over the parts: two updates changing 3 and 2 rows give 5; it stays empty when no part
    // changes data, and last_autoinc_ keeps the last nonzero value.
    rows_changed_ = rows_changed_.value_or(0) + session.Changes();
    if (session.LastAutoIncrement() != 0) last_autoinc_ = session.LastAutoIncrement();
  }
  // Statements without result columns give no cursor.
  if (!rows) return nullptr;
  return StaticCursorFor(*rows);
}

std::shared_ptr<TableCursor> SqlStatement::StaticCursorFor(const ResultSet& rows) {
  // Only the statement holds the last cursor once the caller closed its handle.
  if (last_static_ != nullptr && last_static_.use_count() == 1 && last_static_->CanTake(rows)) {
    last_static_->TakeRows(rows);
    return last_static_;
  }
  last_static_ = std::make_shared<StaticCursor>(rows);
  return last_static_;
}

std::optional<ResultSet> SqlStatement::StepQuery(Part& part) {
  sqlite3_stmt* statement = part.query->Statement();
  SqlSession& session = SqlSession::Of(connection_);
  ResetOnExit reset(statement);
  sqlite3_clear_bindings(statement);
  for (size_t i = 0; i < part.parameterCount; ++i) {
    // Each part binds its own markers as ?1..?n, read from the shared list starting at its
    // firstParameter, matching the numbering SqliteText gave.
    Bind(statement, static_cast<int>(i + 1), parameters_.Value(part.firstParameter + i));
  }
  const int columns = sqlite3_column_count(statement);
  std::optional<ResultSet> result;
  // Data changes still step to completion, but their rows are not kept.
  if (columns > 0) result = ResultSet{ResultColumns(statement), {}};
  for (;;) {
    const int status = sqlite3_step(statement);
    if (status == SQLITE_DONE) break;
    if (status != SQLITE_ROW) {
      // The message is copied first, as sqlite3_reset may replace the connection's error message.
      const std::string message = sqlite3_errmsg(sqlite3_db_handle(statement));
      sqlite3_reset(statement);
      // A failure kept from a virtual-table callback takes precedence, so the engine's own error
      // code reaches the caller instead of SQLite's message.
      session.RethrowFailure();
      // An interrupt caused by the time limit gets a message naming the limit; any other interrupt
      // goes through FailFromSqlite.
      if (status == SQLITE_INTERRUPT && session.LimitReached()) {
        FailSql(kSqlStatementLimit, "the statement ran longer than the connection's limit of " +
                                        std::to_string(session.StatementLimit()) + " seconds");
      }
      FailFromSqlite(message);
    }
    if (!result) continue;
    std::vector<SqlValue>& row = result->rows.emplace_back();
    row.reserve(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i)
      row.push_back(ColumnValue(statement, i));
  }
  // Also reports a callback failure that SQLite did not turn into a step error.
  session.RethrowFailure();
  return result;
}

std::shared_ptr<TableCursor> SqlStatement::LiveCursorFor(const Part& part) {
  const std::optional<std::string> table = SelectAllFrom(part.tokens);
  if (!table) return nullptr;
  // Returns null for a view, so the caller builds a static result.
  return SqlSession::Of(connection_).OpenLiveCursor(*table, options_.Tables());
}

std::shared_ptr<TableCursor> SqlStatement::RunEngineStatement(const Part& part) {
  // The context carries part.firstParameter, so an engine statement reads its own markers from the
  // shared parameter list.
  const StatementContext context{connection_, SqlSession::Of(connection_), options_.Tables(),
                                 parameters_, part.firstParameter};
  struct Visitor {
    SqlStatement& statement;
    const StatementContext& context;
    std::shared_ptr<TableCursor> operator()(const ExecuteProcedure& call) const {
      std::optional<ResultSet> rows = RunSystemProcedure(context, call);
      // Procedures that return rows reuse the static cursor just as queries do.
      return rows ? statement.StaticCursorFor(*rows) : nullptr;
    }
    std::shared_ptr<TableCursor> operator()(const CreateTableStatement& statement) const {
      RunCreateTable(context, statement);
      return nullptr;
    }
    std::shared_ptr<TableCursor> operator()(const AlterTableStatement& statement) const {
      RunAlterTable(context, statement);
      return nullptr;
    }
    std::shared_ptr<TableCursor> operator()(const DropTableStatement& statement) const {
      RunDropTable(context, statement);
      return nullptr;
    }
    std::shared_ptr<TableCursor> operator()(const CreateIndexStatement& statement) const {
      RunCreateIndex(context, statement);
      return nullptr;
    }
    std::shared_ptr<TableCursor> operator()(const DropIndexStatement& statement) const {
      RunDropIndex(context, statement);
      return nullptr;
    }
    std::shared_ptr<TableCursor> operator()(const TransactionStatement& statement) const {
      RunTransactionStatement(context, statement);
      return nullptr;
    }
  };
  return std::visit(Visitor{*this, context}, *part.engine);
}

SqlStatement& FindStatement(AdsHandle handle) {
  SqlStatement* statement =
      HandleTable::Instance().Find<SqlStatement>(handle, {ADS_HANDLE_STATEMENT}).get();
  if (statement == nullptr) {
    // Thrown for a handle that is unknown or is not a statement.
    Fail(ADS_E_INVALID_STATEMENT, "not a statement handle: " + std::to_string(handle));
  }
  return *statement;
}

}  // namespace engine
