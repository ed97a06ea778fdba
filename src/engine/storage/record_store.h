// The records of a table file: reading, inserting, updating and marking rows of the
// `records` table (see table_file.h) through statements prepared once per store.
// Every read resets its statement before returning, so the store never holds a read
// transaction between calls. Writes must run inside the caller's WriteTransaction.
// Threads: used with its TableFile by one thread at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/record_batch.h"
#include "engine/storage/sqlite_statement.h"
#include "engine/storage/table_file.h"

namespace engine {

enum class Direction { kForward, kBackward };

class RecordStore {
 public:
  explicit RecordStore(TableFile& file);
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  // Reads record `recno` into `bytes`; false when there is no such record.
  bool Read(int64_t recno, bool& deleted, std::string& bytes);

  // Fills `batch` with up to `limit` records after `from` (forward, ascending) or before it
  // (backward, descending); no `from` starts at the first or last record. Deleted records are
  // left out unless includeDeleted.
  void ReadBatch(std::optional<int64_t> from, Direction direction, bool includeDeleted,
                 size_t limit, RecordBatch& batch);

  // The highest record number in the file (0 when empty); known without a look while the
  // file is held (table_file.h).
  int64_t LastRecordNumber();

  // The number of records, deleted ones only when includeDeleted.
  int64_t Count(bool includeDeleted);

  // The number of records numbered up to and including `recno`, deleted ones only when
  // includeDeleted.
  int64_t CountUpTo(int64_t recno, bool includeDeleted);

  // Adds record `recno`; fails with ADS_E_RECORD_LOCKED when the number is taken (another
  // writer did not follow the append protocol). REQUIRES: in a transaction.
  void Insert(int64_t recno, std::string_view bytes);

  // Replaces the stored bytes of record `recno`. REQUIRES: in a transaction.
  void Update(int64_t recno, std::string_view bytes);

  // Sets the deleted flag of record `recno`. REQUIRES: in a transaction.
  void SetDeleted(int64_t recno, bool deleted);

 private:
  TableFile& file_;
  Statement read_;
  Statement forward_;
  Statement backward_;
  Statement last_;
  Statement count_all_;
  Statement count_live_;
  Statement count_up_to_;
  Statement insert_;
  Statement update_;
  Statement set_deleted_;
};

}  // namespace engine
