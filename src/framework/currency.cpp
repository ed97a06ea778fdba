/*
 * Currency holds a fixed-point amount as a signed 64-bit count of ten-thousandths. Conversion from
 * double and from text rounds to the nearest unit and rejects results outside the int64 range.
 * ToString prints the shortest exact decimal using the current decimal separator.
 */
#include "framework/currency.h"

#include <cmath>

#include "framework/exception.h"
#include "framework/format_settings.h"
#include "framework/messages.h"
#include "framework/text.h"

namespace framework {

Currency Currency::FromDouble(double value) {
  // 1.23456 gives round(12345.6) = 12346 units.
  const double units = std::round(value * 10000.0);
  // 2^63 as a double; the negated test also rejects NaN, which compares false.
  if (!(units >= -9.2233720368547758e18 && units < 9.2233720368547758e18)) {
    throw EConvertError(std::string(messages::kCurrencyOverflow));
  }
  return FromRaw(static_cast<std::int64_t>(units));
}

std::optional<Currency> Currency::TryParse(std::string_view text) {
  const auto value = TryStrToFloat(text);
  if (!value) return std::nullopt;
  const double units = std::round(*value * 10000.0);
  if (!(units >= -9.2233720368547758e18 && units < 9.2233720368547758e18)) return std::nullopt;
  return FromRaw(static_cast<std::int64_t>(units));
}

std::string Currency::ToString() const {
  const bool negative = units_ < 0;
  // Negating in unsigned arithmetic also gives the magnitude of the most negative value without
  // overflow.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(units_) : static_cast<std::uint64_t>(units_);
  std::string text = std::to_string(magnitude / 10000);
  std::string fraction = std::to_string(magnitude % 10000);
  // Units 5 give "5", padded to "0005", so the result is "0.0005".
  fraction.insert(0, 4 - fraction.size(), '0');
  // Trailing zeros go: -12300 units give "-1.23", and 10000 units give "1" with no separator.
  while (!fraction.empty() && fraction.back() == '0')
    fraction.pop_back();
  if (!fraction.empty()) text += FormatSettings().DecimalSeparator + fraction;
  return negative ? "-" + text : text;
}

}  // namespace framework
