// Index key bytes: values encoded so that comparing the bytes with memcmp orders them as the
// values order.
//
//   character   the text cut or padded with blanks to the width (a case-insensitive value
//               in upper case), so every key of a character expression has the same length
//   numeric     8 bytes: the IEEE-754 double big-endian, with the sign bit set for positive
//               numbers and every bit inverted for negative ones (-0 is taken as 0)
//   date        8 bytes "YYYYMMDD"; the empty date is 8 blanks and sorts first
//   logical     1 byte 'F' or 'T'
//   time        4 bytes: milliseconds since midnight as a big-endian 32-bit number with the
//               sign bit flipped (the empty time, -1, sorts first)
//   time stamp  8 bytes: day × 86400000 + milliseconds, big-endian with the sign bit flipped
//               (the empty time stamp, 0, sorts before every real one)
// A descending index stores every key with its bytes inverted (InvertKeyBytes); since all
// keys of an index have one length, inverted keys sort in exactly the reverse order.
// Pure functions; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/expr/value.h"

namespace engine {

// Appends the key bytes of `value` of type `type` to out: `width` bytes for a character value
// (foldCase: in upper case), the type's fixed length (FixedWidth) otherwise.
void AppendKeyBytes(ValueType type, const Value& value, uint32_t width, bool foldCase,
                    std::string& out);

// Inverts each of the `length` bytes of key (descending order).
void InvertKeyBytes(unsigned char* key, size_t length);

}  // namespace engine
