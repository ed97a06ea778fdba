/*
 * Converts between the packed BCD layout and Currency, and formats BCD values as text. Currency's
 * raw integer carries four decimal places, which is why both conversions scale by exactly four
 * digits.
 */
#include "framework/bcd.h"

#include "framework/format_settings.h"

namespace framework {

// Even indexes take the high nibble. Example: Fraction[0] = 0x12 gives Digit(0) = 1 and Digit(1) =
// 2.
int TBcd::Digit(int index) const {
  const std::uint8_t pair = Fraction[static_cast<std::size_t>(index / 2)];
  return index % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

void TBcd::SetDigit(int index, int digit) {
  std::uint8_t& pair = Fraction[static_cast<std::size_t>(index / 2)];
  // The digit is masked to four bits, so the other nibble of the pair is never touched.
  const auto d = static_cast<std::uint8_t>(digit & 0x0F);
  pair = index % 2 == 0 ? static_cast<std::uint8_t>((pair & 0x0F) | (d << 4))
                        : static_cast<std::uint8_t>((pair & 0xF0) | d);
}

bool CurrToBCD(Currency value, TBcd& bcd, int precision, int decimals) {
  if (precision < 1 || precision > 64 || decimals < 0 || decimals > 4 || decimals > precision) {
    return false;
  }
  const bool negative = value.Raw() < 0;
  // Subtracting in unsigned arithmetic gives the magnitude even for the most negative raw value,
  // where negating the signed value would overflow.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value.Raw())
                                     : static_cast<std::uint64_t>(value.Raw());
  // Drops the places beyond `decimals`, rounding half up on the magnitude, so ties go away from
  // zero. Example: raw 12350 (1.235) with 2 decimals gives 1235, then (1235 + 5) / 10 = 124, which
  // is 1.24.
  for (int i = decimals; i < 4; ++i)
    magnitude = (magnitude + (i == 3 ? 5 : 0)) / 10;
  TBcd result;
  result.Precision = static_cast<std::uint8_t>(precision);
  // Digits are filled from the last position backwards, with leading zeros. Example: 1.23 with
  // precision 4 and decimals 2 gives 0, 1, 2, 3.
  for (int index = precision - 1; index >= 0; --index) {
    result.SetDigit(index, static_cast<int>(magnitude % 10));
    magnitude /= 10;
  }
  // Any magnitude left over means the value needs more digits than the precision allows. `bcd` is
  // then left untouched.
  if (magnitude != 0) return false;
  result.SignSpecialPlaces = static_cast<std::uint8_t>(decimals | (negative ? 0x80 : 0));
  bcd = result;
  return true;
}

bool BCDToCurr(const TBcd& bcd, Currency& value) {
  if (bcd.Precision < 1 || bcd.Precision > 64 || bcd.Places() > bcd.Precision) return false;
  const int integer_digits = bcd.Precision - bcd.Places();
  constexpr std::uint64_t kLimit = 9223372036854775807ULL;
  std::uint64_t units = 0;
  // Reads the integer digits and exactly four places, with zeros past the precision. Example:
  // digits 1, 2, 5 with one place give 125000. The check before each multiply refuses anything
  // above INT64_MAX.
  for (int index = 0; index < integer_digits + 4; ++index) {
    const int digit = index < bcd.Precision ? bcd.Digit(index) : 0;
    if (units > (kLimit - static_cast<std::uint64_t>(digit)) / 10) return false;
    units = units * 10 + static_cast<std::uint64_t>(digit);
  }
  // Places beyond four are rounded on the fifth place only.
  if (bcd.Places() > 4 && bcd.Digit(integer_digits + 4) >= 5) {
    if (units == kLimit) return false;
    ++units;
  }
  const auto signed_units = static_cast<std::int64_t>(units);
  value = Currency::FromRaw(bcd.Negative() ? -signed_units : signed_units);
  return true;
}

std::string BcdToStr(const TBcd& bcd) {
  if (bcd.Precision < 1 || bcd.Precision > 64 || bcd.Places() > bcd.Precision) return "";
  const int integer_digits = bcd.Precision - bcd.Places();
  std::string integer;
  for (int index = 0; index < integer_digits; ++index) {
    const int digit = bcd.Digit(index);
    // Leading zeros are skipped; an all-zero integer part becomes "0" below.
    if (integer.empty() && digit == 0) continue;
    integer += static_cast<char>('0' + digit);
  }
  if (integer.empty()) integer = "0";
  std::string fraction;
  for (int index = integer_digits; index < bcd.Precision; ++index) {
    fraction += static_cast<char>('0' + bcd.Digit(index));
  }
  while (!fraction.empty() && fraction.back() == '0')
    fraction.pop_back();
  std::string text = integer;
  if (!fraction.empty()) text += FormatSettings().DecimalSeparator + fraction;
  // A sign is added only to non-zero text, so a negative zero prints as "0".
  if (bcd.Negative() && text != "0") text.insert(text.begin(), '-');
  return text;
}

}  // namespace framework
