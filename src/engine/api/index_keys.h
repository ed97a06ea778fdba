// The keys that seeks and scopes are given: raw or text (ADS_KEY_*), turned into a stored key
// prefix of the index. Threads: under the API lock.
#pragma once

#include <cstdint>
#include <string>

#include "engine/index/index_order.h"

namespace engine {

// The stored key prefix for `key` (length bytes) in form `keyType`. ADS_E_INVALID_ARGUMENT
// for another form or a null key with a length; ADS_E_KEY_TOO_LONG for a raw key longer than
// the index's keys or a text longer than ADS_MAX_KEY_LENGTH; a text that is no value of the key
// fails as IndexTag::TextKey.
std::string StoredKey(const IndexOrder& order, const void* key, uint32_t length, uint16_t keyType);

}  // namespace engine
