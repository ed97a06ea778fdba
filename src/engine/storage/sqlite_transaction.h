// One SQLite write transaction on a table file: every engine operation that changes several
// rows (a record with its blobs, encrypt, decrypt, pack) runs inside one, so a crash or an
// error leaves either all of its changes or none. The transaction starts IMMEDIATE (taking the
// file's write lock at once, so two writers queue instead of failing half-way) and rolls back
// when the object goes without Commit(). The three statements are prepared once per table file.
// Threads: used by one thread at a time (the API lock).
#pragma once

#include "engine/storage/table_file.h"

namespace engine {

class WriteTransaction {
 public:
  explicit WriteTransaction(TableFile& file);
  ~WriteTransaction();
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;

  // Makes the changes durable; throws (and rolls back) when the commit fails.
  void Commit();

 private:
  TableFile& file_;
  bool open_ = true;
};

}  // namespace engine
