// An SQL statement: the engine object behind a statement handle.
//
// A statement belongs to a connection (its handle is a child of the connection's, and the
// cursors it gives are children of its own). Its text is a script of one or more statements
// (script_splitter.h); preparing parses each: the engine's own statements
// (engine_statement_parser.h) are kept parsed, queries and data changes are prepared in the
// connection's SQL session (sql_session.h) -- at once when nothing before them in the script
// defines tables, else right before they run. Running executes them in order; the first failure
// stops the script with its error.
//
// Results. A statement that returns rows gives a cursor: a static one (result_cursor.h) unless
// a live one was asked for and the statement is "SELECT * FROM table", which gives a cursor on
// the table itself. In a script, the cursor is the one the last statement that returned rows
// gave. The cursor stands on its first row. The rows inserted, updated and deleted by the script's
// data changes are counted; a run without data changes has no count.
//
// Prepare again. A table used by a prepared query whose structure changed afterwards makes
// the statement fail with ADS_E_SQL_PREPARE_AGAIN on every run until it is prepared again.
//
// Threads: used under the API lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client_engine.h"
#include "engine/api/handle_table.h"
#include "engine/sql/engine_statement.h"
#include "engine/sql/result_cursor.h"
#include "engine/sql/result_set.h"
#include "engine/sql/sql_lexer.h"
#include "engine/sql/sql_session.h"
#include "engine/sql/statement_parameters.h"
#include "engine/storage/table_cursor.h"

namespace engine {

// The options of AdsStmtSet…, AdsStmtConstrainUpdates and AdsStmtReadAllColumns.
struct StatementOptions {
  uint16_t tableType = ADS_TABLE_ADT;
  uint16_t charType = 0;  // 0: each table's own
  uint16_t lockType = ADS_LOCKING_PROPRIETARY;
  uint16_t rights = ADS_RIGHTS_CHECK;
  uint16_t cursorKind = ADS_CURSOR_READ_ONLY;
  uint16_t constrain = ADS_UNCONSTRAINED_UPDATES;
  uint16_t columns = ADS_READ_SELECTED_COLUMNS;

  TableOpenOptions Tables() const { return TableOpenOptions{tableType, charType}; }
};

class SqlStatement : public HandleObject {
 public:
  explicit SqlStatement(AdsHandle connection) : connection_(connection) {}
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  AdsHandle ConnectionHandle() const { return connection_; }
  StatementOptions& Options() { return options_; }
  StatementParameters& Parameters() { return parameters_; }

  // Prepares `text`, dropping the earlier text, its bindings and its count. ADS_E_SQL for
  // text that does not parse or names unknown tables or columns; the statement is then
  // without text.
  void Prepare(std::string_view text);

  // Runs the prepared text with its bindings; returns the cursor of its rows, or nullptr.
  // ADS_E_SQL for a statement without text, a parameter without value or a failure while it
  // runs, ADS_E_SQL_PREPARE_AGAIN, and the engine's own codes from the tables.
  std::shared_ptr<TableCursor> Execute();

  // Rows changed by the last run's data changes; nothing when it ran none.
  std::optional<int64_t> RowsChanged() const { return rows_changed_; }
  // The auto-increment value the last run's last insert gave; 0 when none.
  int64_t LastAutoIncrement() const { return last_autoinc_; }

 private:
  struct Part {
    std::string text;
    std::vector<SqlToken> tokens;
    size_t firstParameter = 0;
    size_t parameterCount = 0;
    std::optional<EngineStatement> engine;
    std::unique_ptr<PreparedQuery> query;  // prepared SQLite form of a query or data change
  };

  void PrepareQuery(Part& part);
  std::shared_ptr<TableCursor> RunPart(Part& part);
  std::shared_ptr<TableCursor> RunQuery(Part& part);
  std::optional<ResultSet> StepQuery(Part& part);
  std::shared_ptr<TableCursor> RunEngineStatement(const Part& part);
  std::shared_ptr<TableCursor> LiveCursorFor(const Part& part);
  std::shared_ptr<TableCursor> StaticCursorFor(const ResultSet& rows);
  void Retire();

  AdsHandle connection_;
  StatementOptions options_;
  StatementParameters parameters_;
  std::vector<Part> parts_;
  bool prepared_ = false;
  bool stale_ = false;
  int runs_since_prepare_ = 0;
  std::optional<int64_t> rows_changed_;
  int64_t last_autoinc_ = 0;
  // The last static cursor a run gave, taken again for the next result once its handle is
  // closed (result_cursor.h).
  std::shared_ptr<StaticCursor> last_static_;
};

// The statement of a live statement handle; ADS_E_INVALID_STATEMENT otherwise.
SqlStatement& FindStatement(AdsHandle handle);

}  // namespace engine
