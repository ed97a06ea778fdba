// An order in which a cursor visits the records of a table.
//
// The cursor navigates only through this interface: natural (record-number) order is one
// implementation, index orders are others. An order hands out records in batches, so that a
// scan costs one statement per batch, and compares two records' positions (for bookmarks).
// Threads: an order belongs to one cursor and is used under the API lock.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/storage/record_batch.h"
#include "engine/storage/record_store.h"

namespace engine {

class RecordOrder {
 public:
  virtual ~RecordOrder() = default;

  // Replaces `batch` with up to `limit` records that follow (kForward) or precede (kBackward)
  // record `from` in this order; without `from`, from the first (or last) record on. Deleted
  // records are left out unless includeDeleted. `fromImage` is the decrypted image of record
  // `from` when the caller has it (orders by key use it to find the record's place), else null.
  virtual void ReadBatch(std::optional<int64_t> from, const unsigned char* fromImage,
                         Direction direction, bool includeDeleted, size_t limit,
                         RecordBatch& batch) = 0;

  // Negative, zero or positive as record a comes before, at or after record b in this order.
  virtual int Compare(int64_t a, int64_t b) = 0;

  // Counts changes of which records the order holds other than changes of the table (a new
  // scope of an index, say): a batch read before a change is not continued after it.
  virtual uint64_t Changes() const { return 0; }
};

}  // namespace engine
