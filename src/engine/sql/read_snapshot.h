// One consistent view of the table files a read-only statement reads.
//
// While a ReadSnapshot lives, each table file that joins it is read inside one SQLite read
// transaction (begun deferred, so the file is locked from its first read on), instead of one
// per record batch or lookup: the statement sees every table as it was at that first read, and
// its scans and lookups skip the locking and header checks of a transaction each. Other users
// can still read; a writer's commit waits for the snapshot to end, as it does for any SQLite
// reader. A file whose connection is in a transaction already (the connection's own, which
// holds its write lock) is read inside that one and does not join.
//
// Only statements that change no table may read through a snapshot: a write to a joined file
// would have to upgrade its read lock.
//
// Threads: used under the API lock.
#pragma once

#include <memory>
#include <vector>

#include "engine/storage/table_file.h"

namespace engine {

class ReadSnapshot {
 public:
  ReadSnapshot() = default;
  // Ends the read transactions of the joined files.
  ~ReadSnapshot();
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

  // Reads `file` inside the snapshot from now on (nothing when it takes part already or its
  // connection is in a transaction). Fails as SQLite's BEGIN does.
  void Join(const std::shared_ptr<TableFile>& file);

 private:
  std::vector<std::shared_ptr<TableFile>> files_;
};

}  // namespace engine
