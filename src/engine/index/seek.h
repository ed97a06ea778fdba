// Seeking an index for a key (AdsSeek).
//
// The key is a stored key prefix (raw_key.h, key_range.h): it matches every key that begins
// with it. A seek looks within the index's scope and moves over records that the cursor's
// filters refuse:
//   ADS_SEEK_HARD  the first matching key; when none matches, the cursor goes to EOF.
//   ADS_SEEK_SOFT  the first matching key; when none matches, the first greater key (EOF when
//                  there is none).
//   + ADS_SEEK_LAST  the last matching key instead of the first (a soft seek that finds none
//                  still stops at the first greater key).
// Threads: under the API lock.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/index/index_order.h"
#include "engine/storage/table_cursor.h"

namespace engine {

// Seeks `order` for `key` as `seekType` (ADS_SEEK_*) says; true when a matching key was found.
// ADS_E_INVALID_ARGUMENT for a seek type that is none of the above.
bool Seek(TableCursor& cursor, IndexOrder& order, std::string_view key, uint16_t seekType);

}  // namespace engine
