// The SQLite side of one connection: where its queries and data changes run.
//
// A session is an in-memory SQLite database that belongs to a connection (it is the
// connection's extension, connection.h, so it lives exactly as long). The engine's tables
// that statements name appear in it as virtual tables over the engine's own table layer
// (virtual_table.h), declared the first time a statement names them: SQLite reports an
// unknown table while preparing, the session looks the name up -- on a dictionary connection
// among the dictionary's tables and views first, then as a free table file in the
// connection's folder (the statement's table type gives a name without extension its
// extension) -- declares it, and prepares again. A dictionary view becomes a temporary SQLite
// view of its statement, whose own tables are found the same way. Before each statement is
// prepared, the declared views are checked against the dictionary: one that was changed or
// removed, or that the user may no longer read, is dropped, so the statement declares it afresh
// or fails as naming it now does (statements prepared over it before then fail when run).
//
// Only queries and data changes reach SQLite: statements are prepared under an authorizer
// that refuses everything else (attaching files, pragmas, SQLite's own tables and schema), so
// SQL text cannot reach anything but the engine's tables.
//
// Failures inside virtual-table callbacks are engine errors (a lock, a permission, a value
// that does not fit); SQLite only learns that the call failed, and the session keeps the
// first such error so that the statement reports it with its own code.
//
// Threads: used under the API lock.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/connection.h"
#include "engine/dictionary/dictionary_table_access.h"
#include "engine/sql/read_snapshot.h"
#include "engine/sql/table_source.h"

namespace engine {

// How a statement opens the tables it names (the AdsStmtSetTable… options).
struct TableOpenOptions {
  uint16_t tableType = 3;  // ADS_TABLE_ADT: the extension of free-table names without one
  uint16_t charType = 0;   // 0: each table's own character type
};

// One prepared SQLite statement with the engine tables it uses.
class PreparedQuery {
 public:
  PreparedQuery(sqlite3_stmt* statement, std::vector<std::shared_ptr<TableSource>> tables);
  ~PreparedQuery();
  PreparedQuery(const PreparedQuery&) = delete;
  PreparedQuery& operator=(const PreparedQuery&) = delete;

  sqlite3_stmt* Statement() const { return statement_; }
  // True when every table it uses still has the structure it was prepared with.
  bool IsCurrent() const;

 private:
  sqlite3_stmt* statement_;
  std::vector<std::shared_ptr<TableSource>> tables_;
};

class SqlSession : public ConnectionExtension {
 public:
  explicit SqlSession(AdsHandle connection);
  ~SqlSession() override;
  SqlSession(const SqlSession&) = delete;
  SqlSession& operator=(const SqlSession&) = delete;

  // The session of `connection` (a live connection handle), made on first use.
  static SqlSession& Of(AdsHandle connection);

  AdsHandle ConnectionHandle() const { return connection_; }

  // Prepares one query or data change, declaring the tables and views it names. ADS_E_SQL for
  // text that SQLite does not accept, an unknown table, view or column, or a statement that
  // is not a query or data change; the engine's own codes for tables that do not open
  // (ADS_E_PERMISSION_DENIED, ADS_E_TABLE_IN_USE, ...).
  std::unique_ptr<PreparedQuery> Prepare(std::string_view sql, const TableOpenOptions& options);

  // A live cursor on the table `name` (named as in statements) for "SELECT * FROM name", or
  // nullptr when the name is a view. ADS_E_SQL (kSqlUnknownTable) when it names nothing; fails
  // as opening a table does.
  std::shared_ptr<TableCursor> OpenLiveCursor(const std::string& name,
                                              const TableOpenOptions& options);

  // The source of the virtual table made with `id` (virtual_table.h), or nullptr.
  std::shared_ptr<TableSource> SourceById(int64_t id) const;

  // Closes the idle cursors of every table (see table_source.h).
  void ReleaseIdleCursors();
  // Reads again the indexes of the tables declared for the file `path` (after an index of it
  // was made or dropped), so that statements prepared from now on use them.
  void ReloadIndexes(const std::string& path);
  // Drops the tables declared for the file `path`, closing their cursors, so that the next
  // statement declares them afresh (after the file's structure changed or before it changes).
  void ForgetFile(const std::string& path);

  // ---- the statement that runs now
  // Starts a run: clears the counters and the kept failure, and arms the time limit.
  void BeginRun();
  // The snapshot the running statement's scans read through (read_snapshot.h), or null.
  ReadSnapshot* Snapshot() const { return snapshot_; }
  void SetSnapshot(ReadSnapshot* snapshot) { snapshot_ = snapshot; }
  // Keeps a failure of a virtual-table callback (the first of a run).
  void NoteFailure(std::exception_ptr failure);
  // Throws the kept failure, if any.
  void RethrowFailure();
  // Rows inserted, updated or deleted during the run, and the last auto-increment value an
  // insert of the run received (0 when none).
  void CountChange() { ++changes_; }
  int64_t Changes() const { return changes_; }
  void NoteAutoIncrement(int64_t value) { last_autoinc_ = value; }
  int64_t LastAutoIncrement() const { return last_autoinc_; }

  // The longest time in seconds a statement of this connection may run (0: no limit).
  void SetStatementLimit(uint32_t seconds);
  uint32_t StatementLimit() const { return limit_seconds_; }
  // True when the running statement has passed the limit (SQLite's progress handler asks).
  bool LimitReached() const;

 private:
  // What a name in a statement stands for: a dictionary view, or a table file.
  struct NamedObject {
    std::optional<std::string> viewStatement;
    std::string path;
    std::optional<DictionaryTableAccess> dictionary;
    CursorOptions cursorOptions;
  };

  void Execute(const std::string& sql);
  std::optional<NamedObject> Lookup(const std::string& name, const TableOpenOptions& options) const;
  bool DeclareTable(const std::string& name, const TableOpenOptions& options);
  // Drops the declared views that no longer stand as declared (see the header comment).
  void DropChangedViews();
  // Whether the view `name` is still readable by the user with the statement `statement`.
  bool ViewStands(const std::string& name, const std::string& statement) const;
  std::vector<std::shared_ptr<TableSource>> SourcesNamed(const std::vector<std::string>& names);
  std::string FreeTablePath(const std::string& name, const TableOpenOptions& options) const;

  AdsHandle connection_;
  sqlite3* db_ = nullptr;
  int64_t next_id_ = 1;
  std::map<int64_t, std::shared_ptr<TableSource>> sources_;
  std::map<std::string, int64_t> ids_by_name_;  // upper-case name -> id
  // The views declared: upper-case name -> the name as declared and its statement.
  std::map<std::string, std::pair<std::string, std::string>> declared_views_;

  ReadSnapshot* snapshot_ = nullptr;
  std::exception_ptr failure_;
  int64_t changes_ = 0;
  int64_t last_autoinc_ = 0;
  uint32_t limit_seconds_ = 0;
  std::chrono::steady_clock::time_point deadline_{};
};

}  // namespace engine
