// TBcd: the packed binary-coded decimal value of BCD fields, 34 bytes: byte 0 the precision
// (digits held, 1 to 64), byte 1 the sign (bit 0x80) and the number of decimal places
// (bits 0 to 5), then the digits as 4-bit values, two per byte, high half first, most
// significant digit first; only the first `precision` digits count. Currency amounts convert
// to and from it exactly.
//
// Threading: plain values and reentrant functions.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/currency.h"

namespace framework {

struct TBcd {
  std::uint8_t Precision = 0;
  std::uint8_t SignSpecialPlaces = 0;
  std::array<std::uint8_t, 32> Fraction{};

  int Places() const { return SignSpecialPlaces & 0x3F; }
  bool Negative() const { return (SignSpecialPlaces & 0x80) != 0; }
  // The digit at 0-based position `index` (0 to 63).
  int Digit(int index) const;
  void SetDigit(int index, int digit);

  friend bool operator==(const TBcd&, const TBcd&) = default;
};

static_assert(sizeof(TBcd) == 34, "TBcd is the 34-byte packed layout");

// Writes `value` as `precision` digits with `decimals` places (leading zeros fill the
// precision). False when the amount does not fit or the arguments are out of range
// (precision 1 to 64, decimals 0 to 4 and at most the precision).
bool CurrToBCD(Currency value, TBcd& bcd, int precision = 32, int decimals = 4);
// Reads a BCD value as a currency amount, rounding places beyond four (ties away from zero).
// False when the precision is invalid or the amount is out of the currency range.
bool BCDToCurr(const TBcd& bcd, Currency& value);
// Decimal text of a BCD value with the locale's separator, without leading zeros or trailing
// zero places ("-12.5", "0"); empty text for an invalid precision.
std::string BcdToStr(const TBcd& bcd);

}  // namespace framework
