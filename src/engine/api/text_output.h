// Copying engine text out to a caller's buffer under the 16-bit "capacity in, length out"
// convention of the C interface.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Copies text into buffer (capacity *length). On success *length is the number of characters
// written and a terminating zero follows them when there is room. When the text is longer than
// the capacity, or buffer is null (a size probe), the buffer receives what fits, *length the
// length needed, and EngineError ADS_E_BUFFER_TOO_SMALL is thrown. A null length is
// ADS_E_INVALID_ARGUMENT.
void CopyTextOut(std::string_view text, char* buffer, uint16_t* length);

// The same with a 32-bit length, for field values, records and blobs (whose bytes may hold
// zeros; they are copied as they are).
void CopyTextOut(std::string_view text, char* buffer, uint32_t* length);

}  // namespace engine
