// Record-number order restricted to the records that have one key in an index tag: what a
// cursor moving in natural order reads when its AOF demands one key (filter_plan.h). The tag
// keeps the records of one key in record-number order, so they are read straight from it,
// joined with their records, as the table changes.
// Threads: one cursor's, under the API lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/index/index_order.h"
#include "engine/storage/record_order.h"

namespace engine {

class EqualKeyOrder : public RecordOrder {
 public:
  // The records whose key in `order` is `key` (a whole stored key).
  void Set(std::shared_ptr<IndexOrder> order, std::string key);
  bool Holds(const IndexOrder& order, const std::string& key) const {
    return order_.get() == &order && key_ == key;
  }

  void ReadBatch(std::optional<int64_t> from, const unsigned char* fromImage, Direction direction,
                 bool includeDeleted, size_t limit, RecordBatch& batch) override;
  int Compare(int64_t a, int64_t b) override { return a < b ? -1 : (a > b ? 1 : 0); }
  uint64_t Changes() const override { return changes_; }

 private:
  std::shared_ptr<IndexOrder> order_;
  std::string key_;
  KeyRange range_;
  KeyEntry from_;
  uint64_t changes_ = 0;
};

}  // namespace engine
