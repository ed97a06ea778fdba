#include "engine/index/seek.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {

// Whether the cursor is on a record whose key in `order` begins with `key`.
bool OnMatchingKey(TableCursor& cursor, IndexOrder& order, std::string_view key) {
  if (cursor.AtBof() || cursor.AtEof()) return false;
  const KeyEntry& place = order.PlaceOf(cursor.RecordNumber(), cursor.ReadableImage());
  return std::string_view(place.key).substr(0, key.size()) == key;
}

// Moves to the first record of the order whose key is not smaller than `key`.
void GotoFirstFrom(TableCursor& cursor, IndexOrder& order, std::string_view key) {
  KeyRange from;
  from.RaiseLower(key);
  const IndexOrder::NarrowedRange narrowed(order, from);
  cursor.GotoTop(order);
}

// Moves to the last record of the order whose key is not greater than `key` or begins with it.
void GotoLastUpTo(TableCursor& cursor, IndexOrder& order, std::string_view key) {
  KeyRange upTo;
  upTo.LowerUpper(key);
  const IndexOrder::NarrowedRange narrowed(order, upTo);
  cursor.GotoBottom(order);
}

}  // namespace

bool Seek(TableCursor& cursor, IndexOrder& order, std::string_view key, uint16_t seekType) {
  const uint16_t base = seekType & ~static_cast<uint16_t>(ADS_SEEK_LAST);
  if (base != ADS_SEEK_HARD && base != ADS_SEEK_SOFT) {
    Fail(ADS_E_INVALID_ARGUMENT, "seek type " + std::to_string(seekType));
  }
  const bool soft = base == ADS_SEEK_SOFT;
  if ((seekType & ADS_SEEK_LAST) != 0) {
    GotoLastUpTo(cursor, order, key);
    if (OnMatchingKey(cursor, order, key)) return true;
  }
  GotoFirstFrom(cursor, order, key);
  if (OnMatchingKey(cursor, order, key)) return true;
  if (!soft || cursor.AtEof()) cursor.GotoEof();
  return false;
}

}  // namespace engine
