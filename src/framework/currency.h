// Currency: a fixed-point amount with four decimal places, held as a 64-bit count of
// 1/10000 units, so sums of money are exact.
//
// Threading: a plain value type.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

class Currency {
 public:
  constexpr Currency() = default;
  static constexpr Currency FromRaw(std::int64_t units) {
    Currency value;
    value.units_ = units;
    return value;
  }
  // The nearest amount (ties away from zero); raises EConvertError when out of range.
  static Currency FromDouble(double value);
  // Parses decimal text with the locale's separator and up to four places (more are
  // rounded); nothing for text that is not a number or is out of range.
  static std::optional<Currency> TryParse(std::string_view text);

  constexpr std::int64_t Raw() const { return units_; }
  double ToDouble() const { return static_cast<double>(units_) / 10000.0; }
  // Exact decimal text with the locale's separator and no trailing zero places ("12.5").
  std::string ToString() const;

  friend constexpr auto operator<=>(const Currency&, const Currency&) = default;

 private:
  std::int64_t units_ = 0;
};

}  // namespace framework
