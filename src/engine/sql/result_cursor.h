// Static cursors: the rows of a statement's result, copied out so that they stay as they
// were whatever happens to the tables afterwards.
//
// The rows are written into a table file of their own (an ADT table laid out by
// result_set.h) in the process's temporary folder, and the cursor is an ordinary table cursor
// on it, opened exclusively and read-only, so every navigation, field, bookmark, filter and
// index call works on it as on a table; changes are refused (ADS_E_TABLE_READ_ONLY) and record
// locks too (ADS_E_STATIC_CURSOR_LOCK, at the C interface). The file goes when the cursor
// closes. Record numbers are the rows' places in the result, 1..n.
//
// Threads: used under the API lock.
#pragma once

#include <string>

#include "engine/sql/result_set.h"
#include "engine/storage/table_cursor.h"

namespace engine {

// The result file under a static cursor: written when made, removed when it goes.
class ResultFile {
 public:
  explicit ResultFile(const ResultSet& result);
  ~ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  const std::string& ResultPath() const { return path_; }

 private:
  std::string path_;
};

// The result file is a base listed before the cursor, so it is written before the cursor
// opens it and removed after the cursor has closed it.
class StaticCursor : private ResultFile, public TableCursor {
 public:
  explicit StaticCursor(const ResultSet& result);
};

// True when `cursor` is a static cursor.
bool IsStaticCursor(const TableCursor& cursor);

}  // namespace engine
