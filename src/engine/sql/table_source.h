// An engine table as SQL statements of one connection see it.
//
// A table source stands behind one virtual table of a connection's SQL session
// (virtual_table.h): the table's file, whether it is a dictionary table, how its cursors open,
// and the fields it had when it was declared to SQLite. Each cursor of a dictionary table is
// opened with what the dictionary gives at that moment (the user's rights, the table password),
// so changes of rights and passwords reach the next cursor opened. Scans and changes take cursors
// from the source and give them back, so that a statement run again does not open the table again:
// idle cursors stay open until the session lets them go (ReleaseIdle), and while they are open the
// table counts as open, as it does for any cursor (an exclusive open elsewhere is refused).
//
// The single-field indexes of the table, as they were when it was declared or last reloaded,
// let scans look up the records that equality and range conditions admit (virtual_table.h);
// an index dropped since is simply not used.
//
// A source goes stale when its file's structure changes (structure_generations.h); statements
// prepared over it then fail with ADS_E_SQL_PREPARE_AGAIN, and the session declares the table
// afresh for the next prepare.
//
// Threads: used under the API lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client_engine.h"
#include "engine/storage/record_layout.h"
#include "engine/storage/table_cursor.h"

namespace engine {

class TableSource {
 public:
  // Opens a first cursor on the table file `path` (checking that it opens: in use, rights,
  // password) and takes its fields as the declared ones. `name` is the table's name in SQL;
  // `dictionary` is the connection whose dictionary has the table under that name, or 0 for a
  // free table.
  TableSource(std::string name, std::string path, AdsHandle dictionary, CursorOptions options);
  TableSource(const TableSource&) = delete;
  TableSource& operator=(const TableSource&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }
  const RecordLayout& Layout() const { return layout_; }
  // The name of a tag of the table's structural index whose key is exactly column `column`
  // (ascending, without condition, holding every record), or null: equality and range
  // conditions on the column can be answered from it.
  const std::string* IndexOf(size_t column) const;
  // Reads the table's indexes again (after an index was made or dropped).
  void ReloadIndexes();
  CharType Chars() const { return options_.charType; }

  // A cursor on the table, idle or newly opened, positioned nowhere in particular. Fails as
  // opening a table does, and with ADS_E_SQL_PREPARE_AGAIN when the file's fields are not the
  // declared ones any more.
  std::unique_ptr<TableCursor> Acquire();
  // Gives a cursor back for reuse. REQUIRES: it has no pending change.
  void Release(std::unique_ptr<TableCursor> cursor);
  // Closes the idle cursors, except those that keep locks of records changed in the
  // connection's transaction, which stay until it ends.
  void ReleaseIdle();

  // False once the file's structure changed after the source was made, or the session dropped
  // the source.
  bool IsCurrent() const;
  void Retire() { retired_ = true; }

 private:
  TableSource(std::string name, std::string path, AdsHandle dictionary, CursorOptions options,
              std::unique_ptr<TableCursor> first);
  std::unique_ptr<TableCursor> Open() const;

  std::string name_;
  std::string path_;
  AdsHandle dictionary_;
  CursorOptions options_;
  uint64_t generation_;
  std::vector<std::unique_ptr<TableCursor>> idle_;
  RecordLayout layout_;
  std::vector<std::optional<std::string>> column_indexes_;
  bool retired_ = false;
};

}  // namespace engine
