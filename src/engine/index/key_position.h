// Key counts, key numbers and relative key positions of an index handle (AdsGetRecordCount on
// an index, AdsGetKeyNum, AdsGetRelKeyPos, AdsSetRelKeyPos).
//
// Filter options (ADS_IGNORE_FILTERS, ADS_RESPECT_SCOPES, ADS_RESPECT_FILTERS) choose what is
// counted: every key of the tag, the keys within the scope, or the keys within the scope whose
// records pass the cursor's filters. Hidden deleted records are never counted. Counts without
// filters are range counts on the key table; with filters the records are evaluated.
//
// Relative positions: the n-th of c keys (within scope and filters) is at (n - 1) / (c - 1),
// a single key at 0.0, BOF at 0.0 and EOF at 1.0.
//
// Threads: under the API lock.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/index/index_order.h"
#include "engine/storage/table_cursor.h"

namespace engine {

// The number of keys of `order` under `option` (ADS_*_FILTERS / ADS_RESPECT_SCOPES).
int64_t KeyCount(TableCursor& cursor, IndexOrder& order, uint16_t option);

// The 1-based place of the cursor's current record among those keys.
// ADS_E_NO_CURRENT_RECORD when the cursor is not on a record.
int64_t KeyNumber(TableCursor& cursor, IndexOrder& order, uint16_t option);

// The current relative position; nothing when the order holds no key.
std::optional<double> RelativeKeyPosition(TableCursor& cursor, IndexOrder& order);

// Moves to the key nearest to relative position `position` (clamped to 0.0 .. 1.0); false,
// with the cursor at EOF, when the order holds no key.
bool GotoRelativeKeyPosition(TableCursor& cursor, IndexOrder& order, double position);

}  // namespace engine
