// One SQLite write transaction: every engine operation that changes several rows (a record
// with its blobs, encrypt, decrypt, pack) runs inside one, so a crash or an error leaves
// either all of its changes or none. The transaction starts IMMEDIATE (taking the file's
// write lock at once, so two writers queue instead of failing half-way) and rolls back when
// the object goes without Commit().
// Threads: used by one thread at a time (the API lock).
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace engine {

class WriteTransaction {
 public:
  WriteTransaction(sqlite3* db, std::string_view path);
  ~WriteTransaction();
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;

  // Makes the changes durable; throws (and rolls back) when the commit fails.
  void Commit();

 private:
  sqlite3* db_;
  std::string path_;
  bool open_ = true;
};

}  // namespace engine
