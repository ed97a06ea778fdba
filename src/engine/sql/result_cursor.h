// Static cursors: the rows of a statement's result, copied out so that they stay as they
// were whatever happens to the tables afterwards.
//
// The rows are written into a table file of their own (an ADT table laid out by
// result_set.h) in the process's temporary folder, and the cursor is an ordinary table cursor
// on it, opened read-only, so every navigation, field, bookmark, filter and index call works on
// it as on a table; changes are refused (ADS_E_TABLE_READ_ONLY) and record locks too
// (ADS_E_STATIC_CURSOR_LOCK, at the C interface). Record numbers are the rows' places in the
// result, 1..n. The file goes when the cursor goes.
//
// Reuse: a statement run again and again (the usual way of a prepared query) would otherwise
// make a file per run. A static cursor whose handle was closed, that carries no filter and no
// index, and whose fields fit the next result takes that result in place of the old rows
// (TakeRows), so the next run costs a rewrite of the rows, not a new file.
//
// Threads: used under the API lock.
#pragma once

#include <memory>
#include <string>

#include "engine/sql/result_set.h"
#include "engine/storage/blob_store.h"
#include "engine/storage/record_store.h"
#include "engine/storage/table_cursor.h"
#include "engine/storage/table_file.h"

namespace engine {

// The result file under a static cursor: made and written with the first rows, kept open for
// writing later rows, removed when it goes. The file is private: one SQLite connection in
// exclusive locking mode serves both the writes and the cursor's reads (the cursor gets it
// through CursorOptions::files), and writes do not wait for the disk, as the file lives only
// as long as its cursor.
class ResultFile {
 public:
  explicit ResultFile(const ResultSet& result);
  ~ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  const std::string& ResultPath() const { return path_; }
  // The options of the cursor on the file: exclusive, read-only, reading through the file's
  // connection.
  CursorOptions ReaderOptions() const;
  // Replaces the rows of the file by those of `result`, in one transaction.
  // REQUIRES: the result's layout is the file's.
  void WriteRows(const ResultSet& result);

 private:
  struct Writer;
  class SharedConnection;

  std::string path_;
  std::unique_ptr<Writer> writer_;
  std::shared_ptr<SharedConnection> shared_;
};

// The result file is a base listed before the cursor, so it is written before the cursor
// opens it and removed after the cursor has closed it.
class StaticCursor : private ResultFile, public TableCursor {
 public:
  explicit StaticCursor(const ResultSet& result);

  // Whether the cursor can take `result` in place of its rows: its fields are the ones the
  // result needs, and no filter or index was given it.
  bool CanTake(const ResultSet& result);
  // Takes the rows of `result` and stands before the first one. REQUIRES: CanTake(result).
  void TakeRows(const ResultSet& result);
};

// True when `cursor` is a static cursor.
bool IsStaticCursor(const TableCursor& cursor);

}  // namespace engine
