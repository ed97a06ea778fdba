/*
 * Turns evaluated values into byte strings whose memcmp order matches the order of the values,
 * with one encoder per value type. A helper inverts keys for descending indexes. Numbers, times
 * and time stamps are written most significant byte first, after a transform that puts negative
 * values below positive ones.
 */
#include "engine/expr/key_encoding.h"

#include <algorithm>
#include <bit>

#include "engine/expr/date_text.h"
#include "engine/expr/text_compare.h"

namespace engine {

namespace {

void AppendBigEndian(uint64_t bits, size_t bytes, std::string& out) {
  // For example, bits 0x0102 with bytes 4 gives 00 00 01 02.
  for (size_t i = bytes; i > 0; --i)
    out.push_back(static_cast<char>((bits >> (8 * (i - 1))) & 0xFF));
}

uint64_t OrderedDoubleBits(double number) {
  // -0.0 compares equal to 0, so it is encoded as +0.0 and both give one key.
  const uint64_t bits = std::bit_cast<uint64_t>(number == 0 ? 0.0 : number);
  // 1.0 (0x3FF0…) becomes 0xBFF0…, and -1.0 (0xBFF0…) becomes 0x400F…, below it. A negative number
  // of larger magnitude inverts to smaller bits.
  return (bits >> 63) != 0 ? ~bits : bits | (uint64_t{1} << 63);
}

void AppendText(std::string_view text, uint32_t width, bool foldCase, std::string& out) {
  const std::string_view kept = text.substr(0, width);
  if (foldCase) {
    AppendUpper(kept, out);
  } else {
    out.append(kept);
  }
  // kept is at most width bytes, so the pad count never goes negative.
  out.append(width - kept.size(), ' ');
}

}  // namespace

void AppendKeyBytes(ValueType type, const Value& value, uint32_t width, bool foldCase,
                    std::string& out) {
  switch (type) {
    case ValueType::kCharacter:
      AppendText(value.text, width, foldCase, out);
      return;
    case ValueType::kNumeric:
      AppendBigEndian(OrderedDoubleBits(value.number), 8, out);
      return;
    case ValueType::kDate: {
      char digits[8];
      WriteSortableDate(value.integer, digits);
      out.append(digits, sizeof digits);
      return;
    }
    case ValueType::kLogical:
      out.push_back(value.logical ? 'T' : 'F');
      return;
    case ValueType::kTime:
      // Flipping the sign bit maps -1 to 0x7FFFFFFF and 0 to 0x80000000, so the empty time sorts
      // before midnight.
      AppendBigEndian(static_cast<uint32_t>(value.integer) ^ 0x80000000u, 4, out);
      return;
    case ValueType::kTimeStamp:
      AppendBigEndian(static_cast<uint64_t>(value.integer) ^ (uint64_t{1} << 63), 8, out);
      return;
  }
}

void InvertKeyBytes(unsigned char* key, size_t length) {
  std::transform(key, key + length, key, [](unsigned char c) { return ~c & 0xFF; });
}

}  // namespace engine
