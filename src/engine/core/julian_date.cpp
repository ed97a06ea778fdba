/*
 * Converts between calendar dates and Julian day numbers with integer arithmetic, and reads and
 * writes the compact and display date texts on top of that conversion. Parsing first maps blank
 * text to day 0. Otherwise it splits the text into three digit fields, converts each with
 * ParseDigits, and makes a day number through JulianIfValid only when all three parsed and form a
 * real date. Formatting goes back through CivilFromJulian, with day 0 giving each text's empty
 * form.
 */
#include "engine/core/julian_date.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace engine {

namespace {

// Empty text also counts as blank, because all_of over an empty range is true, so "" parses as day
// 0.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\0'; });
}

// Accepts digits only, with no sign, and keeps leading zeros harmless ("07" gives 7); an empty
// field gives nothing.
std::optional<int> ParseDigits(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<int64_t> JulianIfValid(std::optional<int> year, std::optional<int> month,
                                     std::optional<int> day) {
  // If any field failed to parse, the whole date is invalid.
  if (!year || !month || !day) return std::nullopt;
  const CivilDate date{*year, *month, *day};
  if (!IsValidCivil(date)) return std::nullopt;
  return JulianFromCivil(date);
}

}  // namespace

// Fliegel and Van Flandern's integer conversion between Gregorian dates and Julian days.
int64_t JulianFromCivil(const CivilDate& date) {
  // a is 1 for January and February, so the year is counted from March. Example, 2000-01-01: a=1,
  // y=6799, m=10, so 1+306+2481635+1699-67+16-32045 = 2451545.
  const int64_t a = (14 - date.month) / 12;
  const int64_t y = date.year + 4800 - a;
  const int64_t m = date.month + 12 * a - 3;
  return date.day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// The inverse of JulianFromCivil. For 2451545: a=2483589, b=67, c=36465, d=99, e=306, m=10, which
// gives year 2000, month 1, day 1.
CivilDate CivilFromJulian(int64_t julian) {
  const int64_t a = julian + 32044;
  const int64_t b = (4 * a + 3) / 146097;
  const int64_t c = a - 146097 * b / 4;
  const int64_t d = (4 * c + 3) / 1461;
  const int64_t e = c - 1461 * d / 4;
  const int64_t m = (5 * e + 2) / 153;
  return CivilDate{static_cast<int>(100 * b + d - 4800 + m / 10),
                   static_cast<int>(m + 3 - 12 * (m / 10)),
                   static_cast<int>(e - (153 * m + 2) / 5 + 1)};
}

bool IsValidCivil(const CivilDate& date) {
  // Years 1 to 9999 are exactly those that fill the four-digit year field of both texts.
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) {
    return false;
  }
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The Gregorian rule: 1900 is not a leap year and 2000 is.
  const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  const int days = kDaysInMonth[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
  return date.day <= days;
}

std::optional<int64_t> ParseCompactDate(std::string_view text) {
  // The blank test comes before the length test, so both "" and eight blanks give 0.
  if (IsBlank(text)) return 0;
  if (text.size() != 8) return std::nullopt;
  // The fields are at fixed positions: year in 0-3, month in 4-5, day in 6-7. "20240229" is valid,
  // "20230229" is not.
  return JulianIfValid(ParseDigits(text.substr(0, 4)), ParseDigits(text.substr(4, 2)),
                       ParseDigits(text.substr(6, 2)));
}

std::optional<int64_t> ParseDisplayDate(std::string_view text) {
  if (IsBlank(text)) return 0;
  const size_t first = text.find('/');
  // The second search runs only when a first slash exists, so text with fewer than two slashes
  // fails.
  const size_t second = first == std::string_view::npos ? first : text.find('/', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view month = text.substr(0, first);
  const std::string_view day = text.substr(first + 1, second - first - 1);
  const std::string_view year = text.substr(second + 1);
  // "1/5/2024" passes; "01/05/24" fails because its year is not four characters.
  if (month.size() > 2 || day.size() > 2 || year.size() != 4) return std::nullopt;
  return JulianIfValid(ParseDigits(year), ParseDigits(month), ParseDigits(day));
}

std::string FormatCompactDate(int64_t julian) {
  // Eight blanks is what ParseCompactDate reads back as 0, so the empty date round-trips.
  if (julian == 0) return std::string(8, ' ');
  const CivilDate date = CivilFromJulian(julian);
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
  return text;
}

std::string FormatDisplayDate(int64_t julian) {
  // The empty text is blank to ParseDisplayDate, so it reads back as 0.
  if (julian == 0) return {};
  const CivilDate date = CivilFromJulian(julian);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month, date.day, date.year);
  return text;
}

}  // namespace engine
