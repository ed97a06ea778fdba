/*
 * Converts the key of a seek or scope into the index's stored key prefix, checking its length
 * against a limit that depends on its form.
 */
#include "engine/api/index_keys.h"

#include <string_view>

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

std::string StoredKey(const IndexOrder& order, const void* key, uint32_t length, uint16_t keyType) {
  if (key == nullptr && length != 0) Fail(ADS_E_INVALID_ARGUMENT, "no key given");
  // A null key with length 0 becomes an empty view, so an empty key is accepted in either form.
  const std::string_view bytes(key == nullptr ? "" : static_cast<const char*>(key), length);
  switch (keyType) {
    case ADS_KEY_RAW:
      // Raw bytes are taken as stored, so they may be shorter than the index key but not longer;
      // with a 10-byte key, 11 bytes fail.
      if (length > order.Tag().KeyLength()) {
        Fail(ADS_E_KEY_TOO_LONG, std::to_string(length) + " bytes for a key of " +
                                     std::to_string(order.Tag().KeyLength()));
      }
      return std::string(bytes);
    case ADS_KEY_TEXT:
      if (length > ADS_MAX_KEY_LENGTH) {
        Fail(ADS_E_KEY_TOO_LONG, "a text key of " + std::to_string(length) + " characters");
      }
      return order.Tag().TextKey(bytes);
    default:
      // Fail always throws, so no path leaves the switch without a value.
      Fail(ADS_E_INVALID_ARGUMENT, "key type " + std::to_string(keyType));
  }
}

}  // namespace engine
