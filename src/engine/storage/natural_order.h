// Natural order: records by ascending record number, straight from the record store.
// Threads: belongs to one cursor.
#pragma once

#include "engine/storage/record_order.h"

namespace engine {

class NaturalOrder : public RecordOrder {
 public:
  explicit NaturalOrder(RecordStore& store) : store_(store) {}

  void ReadBatch(std::optional<int64_t> from, const unsigned char*, Direction direction,
                 bool includeDeleted, size_t limit, RecordBatch& batch) override {
    store_.ReadBatch(from, direction, includeDeleted, limit, batch);
  }

  int Compare(int64_t a, int64_t b) override { return a < b ? -1 : (a > b ? 1 : 0); }

 private:
  RecordStore& store_;
};

}  // namespace engine
