/*
 * Copies text to a caller's buffer for both length widths through one template. The capacity comes
 * in through *length, and the written or needed length goes back through it.
 */
#include "engine/api/text_output.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {

template <typename Length>
void CopyOut(std::string_view text, char* buffer, Length* length) {
  if (length == nullptr) Fail(ADS_E_INVALID_ARGUMENT, "no length given for the text");
  // A null buffer counts as capacity 0, which makes the call a size probe.
  const size_t capacity = buffer == nullptr ? 0 : *length;
  const size_t copied = std::min(capacity, text.size());
  if (copied > 0) std::memcpy(buffer, text.data(), copied);
  // A terminator is written only when there is room after the text. With capacity 5 and "abc" the
  // buffer gets "abc" and a zero; with capacity 3 it gets no terminator.
  if (copied < capacity) buffer[copied] = '\0';
  if (copied < text.size()) {
    *length =
        static_cast<Length>(std::min<size_t>(text.size(), std::numeric_limits<Length>::max()));
    Fail(ADS_E_BUFFER_TOO_SMALL, std::to_string(text.size()) + " characters needed, " +
                                     std::to_string(capacity) + " available");
  }
  *length = static_cast<Length>(copied);
}

}  // namespace

void CopyTextOut(std::string_view text, char* buffer, uint16_t* length) {
  CopyOut(text, buffer, length);
}

void CopyTextOut(std::string_view text, char* buffer, uint32_t* length) {
  CopyOut(text, buffer, length);
}

}  // namespace engine
