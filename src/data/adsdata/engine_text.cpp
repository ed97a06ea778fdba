#include "data/adsdata/engine_text.h"

#include <cstring>

#include "client_engine.h"

namespace data {

namespace {
constexpr uint16_t kErrorTextCapacity = 600;
}

std::optional<EngineError> ReadEngineLastError() {
  uint32_t code = 0;
  char text[kErrorTextCapacity + 1] = {};
  uint16_t length = kErrorTextCapacity;
  // A text longer than the buffer still arrives, cut to the buffer's size.
  const uint32_t result = AdsGetLastError(&code, text, &length);
  if (result != ADS_OK && result != ADS_E_BUFFER_TOO_SMALL) return std::nullopt;
  return EngineError{code, std::string(text, strnlen(text, kErrorTextCapacity))};
}

}  // namespace data
