/*
 * Reads the records of one stored key from an index tag's key table through a prefix range on that
 * key. Set replaces the tag, key and range and counts a change.
 */
#include "engine/index/equal_key_order.h"

namespace engine {

void EqualKeyOrder::Set(std::shared_ptr<IndexOrder> order, std::string key) {
  order_ = std::move(order);
  key_ = std::move(key);
  range_ = KeyRange();
  range_.RequirePrefix(key_);
  ++changes_;
}

void EqualKeyOrder::ReadBatch(std::optional<int64_t> from, const unsigned char*,
                              Direction direction, bool includeDeleted, size_t limit,
                              RecordBatch& batch) {
  KeyTable& keys = order_->CurrentKeys();
  if (!from) {
    keys.ReadBatch(nullptr, direction, range_, includeDeleted, limit, batch, nullptr);
    return;
  }
  // Every entry read here carries key_, so a start record's place is the entry (key_, recno).
  from_.key = key_;
  from_.recno = *from;
  keys.ReadBatch(&from_, direction, range_, includeDeleted, limit, batch, nullptr);
}

}  // namespace engine
