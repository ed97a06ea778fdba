// Entry points for building raw keys and seeking an index.
//
// Keys come raw (ADS_KEY_RAW: stored key bytes as AdsBuildRawKey makes them, at most the key's
// length) or as text (ADS_KEY_TEXT: see IndexTag::TextKey; at most ADS_MAX_KEY_LENGTH
// characters). Longer keys fail with ADS_E_KEY_TOO_LONG.
#include <cstring>
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/cursor_arguments.h"
#include "engine/api/index_arguments.h"
#include "engine/api/index_keys.h"
#include "engine/core/engine_error.h"
#include "engine/index/cursor_indexes.h"
#include "engine/index/seek.h"

using engine::Fail;
using engine::FindIndex;
using engine::IndexOrder;
using engine::RequireArgument;
using engine::RunCursorCall;

extern "C" {

uint32_t AdsInitRawKey(AdsHandle index) {
  return RunCursorCall([&] { FindIndex(index).Key().Init(); });
}

uint32_t AdsBuildRawKey(AdsHandle index, uint8_t* key, uint32_t* length) {
  return RunCursorCall([&] {
    IndexOrder& order = FindIndex(index);
    RequireArgument(length, "length");
    const std::string built = order.Key().Build(order.Tag(), order.Evaluator());
    if (key == nullptr || *length < built.size()) {
      *length = static_cast<uint32_t>(built.size());
      Fail(ADS_E_BUFFER_TOO_SMALL, std::to_string(built.size()) + " bytes needed");
    }
    std::memcpy(key, built.data(), built.size());
    *length = static_cast<uint32_t>(built.size());
  });
}

uint32_t AdsSeek(AdsHandle index, const void* key, uint32_t length, uint16_t keyType,
                 uint16_t seekType, uint16_t* found) {
  return RunCursorCall([&] {
    IndexOrder& order = FindIndex(index);
    engine::TableCursor& cursor = engine::FindCursor(index);
    RequireArgument(found, "found output");
    *found = 0;
    const std::string stored = engine::StoredKey(order, key, length, keyType);
    *found = engine::Seek(cursor, order, stored, seekType) ? 1 : 0;
    cursor.Indexes().NotePositionedBy(&order);
  });
}

}  // extern "C"
