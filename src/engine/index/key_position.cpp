/*
 * Answers key counts, key numbers and relative positions for an index order. With
 * ADS_RESPECT_FILTERS and an active filter, the cursor evaluates the records (CountInOrder).
 * Otherwise the key table counts a range: the whole tag for ADS_IGNORE_FILTERS, or the order's
 * range for any other option.
 */
#include "engine/index/key_position.h"

#include <algorithm>
#include <cmath>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/index/cursor_filter.h"

namespace engine {

namespace {

bool FiltersApply(TableCursor& cursor, uint16_t option) {
  return option == ADS_RESPECT_FILTERS && cursor.Filters().IsActive();
}

KeyRange RangeFor(IndexOrder& order, uint16_t option) {
  return option == ADS_IGNORE_FILTERS ? KeyRange() : order.Range();
}

}  // namespace

int64_t KeyCount(TableCursor& cursor, IndexOrder& order, uint16_t option) {
  if (FiltersApply(cursor, option)) return cursor.CountInOrder(order, true);
  return order.CurrentKeys().Count(RangeFor(order, option), cursor.ShowsDeleted());
}

int64_t KeyNumber(TableCursor& cursor, IndexOrder& order, uint16_t option) {
  const int64_t recno = cursor.RecordNumber();
  if (recno == 0 || cursor.AtBof() || cursor.AtEof()) {
    Fail(ADS_E_NO_CURRENT_RECORD, "table " + cursor.Name());
  }
  if (FiltersApply(cursor, option)) return cursor.CountInOrder(order, true, recno);
  // The current record's place (its key and number) bounds an up-to count, so the count is the
  // record's 1-based place among the counted keys.
  const KeyEntry& place = order.PlaceOf(recno, cursor.ReadableImage());
  return order.CurrentKeys().Count(RangeFor(order, option), cursor.ShowsDeleted(), &place);
}

std::optional<double> RelativeKeyPosition(TableCursor& cursor, IndexOrder& order) {
  const int64_t count = KeyCount(cursor, order, ADS_RESPECT_FILTERS);
  if (count == 0) return std::nullopt;
  if (cursor.AtBof()) return 0.0;
  if (cursor.AtEof()) return 1.0;
  if (count == 1) return 0.0;
  const int64_t number = KeyNumber(cursor, order, ADS_RESPECT_FILTERS);
  // Example: the 3rd of 5 keys is at (3 - 1) / (5 - 1) = 0.5.
  const double position = static_cast<double>(number - 1) / static_cast<double>(count - 1);
  return std::clamp(position, 0.0, 1.0);
}

bool GotoRelativeKeyPosition(TableCursor& cursor, IndexOrder& order, double position) {
  const int64_t count = KeyCount(cursor, order, ADS_RESPECT_FILTERS);
  if (count == 0) {
    cursor.GotoEof();
    return false;
  }
  const double clamped = std::isnan(position) ? 0.0 : std::clamp(position, 0.0, 1.0);
  // Example: position 0.5 over 5 keys gives llround(0.5 * 4) = 2, the third key; NaN counts as
  // 0.0.
  const auto offset = static_cast<int64_t>(std::llround(clamped * static_cast<double>(count - 1)));
  // With active filters the key table cannot tell which records pass, so the offset is walked by
  // skipping from the top.
  if (cursor.Filters().IsActive()) {
    cursor.GotoTop(order);
    cursor.Skip(order, offset);
    return true;
  }
  const std::optional<KeyEntry> entry =
      order.CurrentKeys().EntryAt(order.Range(), cursor.ShowsDeleted(), offset);
  if (!entry) {
    cursor.GotoEof();
    return false;
  }
  cursor.GotoRecord(entry->recno);
  return true;
}

}  // namespace engine
