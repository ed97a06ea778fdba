// One SQLite write transaction on a table file: every engine operation that changes several
// rows (a record with its blobs, encrypt, decrypt, pack) runs inside one, so a crash or an
// error leaves either all of its changes or none. The transaction starts IMMEDIATE (taking the
// file's write lock at once, so two writers queue instead of failing half-way) and rolls back
// when the object goes without Commit(). The statements are prepared once per table file.
//
// Nesting: when the file's SQLite connection is inside a transaction already -- the connection
// transaction it joined (connection_files.h), or an outer write -- the write runs as a
// savepoint of it instead: Commit releases the savepoint into the open transaction, which
// decides later whether the change lasts; without Commit only the write's own changes are
// rolled back.
// A caller that rolls back everything since a savepoint of its own when the write fails (an SQL
// statement, whose failure undoes all it changed) may say so: the nested write then marks no
// savepoint at all and leaves the undoing to the caller.
// Threads: used by one thread at a time (the API lock).
#pragma once

#include "engine/storage/table_file.h"

namespace engine {

// Who undoes a failed write that runs inside an open transaction.
enum class NestedUndo { kOwnSavepoint, kByCaller };

class WriteTransaction {
 public:
  explicit WriteTransaction(TableFile& file, NestedUndo undo = NestedUndo::kOwnSavepoint);
  ~WriteTransaction();
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;

  // Makes the changes durable; throws (and rolls back) when the commit fails.
  void Commit();

 private:
  TableFile& file_;
  bool nested_;
  bool marked_;  // whether a transaction or savepoint was begun
  bool open_ = true;
};

}  // namespace engine
