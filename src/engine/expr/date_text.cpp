/*
 * Reads and writes the engine's date and time texts on top of the Julian-day arithmetic of
 * julian_date.h. The parsers trim the text, then advance a string_view through it with TakeNumber
 * and the separator checks; each step either consumes what it read or gives nothing, so any
 * leftover character fails the parse. Dates become Julian day numbers, times milliseconds since
 * midnight, and time stamps day × kMillisecondsPerDay plus the time. The writers emit fixed-width
 * digits with no terminator, or blanks for days outside IsKnownDay.
 */
#include "engine/expr/date_text.h"

#include <array>
#include <cstring>

#include "engine/core/julian_date.h"
#include "engine/expr/value.h"
#include "platform/text_case.h"

namespace engine {

namespace {

constexpr int64_t kFirstDay = 1721426;  // 0001-01-01
constexpr int64_t kLastDay = 5373484;   // 9999-12-31

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // At least one non-blank exists here, so find_last_not_of cannot be npos. Only spaces are
  // trimmed, not tabs.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Reads 1 to maxDigits digits at the front of text.
std::optional<int> TakeNumber(std::string_view& text, size_t maxDigits) {
  // Text is consumed only on success; with maxDigits 4, "12345" gives nothing rather than 1234, so
  // over-long groups fail instead of being split.
  size_t length = 0;
  int value = 0;
  while (length < text.size() && IsDigit(text[length])) {
    if (length == maxDigits) return std::nullopt;
    value = value * 10 + (text[length] - '0');
    ++length;
  }
  if (length == 0) return std::nullopt;
  text.remove_prefix(length);
  return value;
}

std::optional<int64_t> DayOf(int year, int month, int day) {
  const CivilDate date{year, month, day};
  // Validation comes first so impossible dates such as month 2, day 30 give nothing rather than a
  // wrapped day number.
  if (!IsValidCivil(date)) return std::nullopt;
  return JulianFromCivil(date);
}

int WidenYear(int year, size_t digits) {
  // Digits counts what was written, so "0023" (four digits) stays year 23, while "23" becomes 2023
  // and "50" becomes 1950.
  if (digits > 2) return year;
  return year < 50 ? 2000 + year : 1900 + year;
}

std::optional<int64_t> ParseGroupedDate(std::string_view text) {
  std::array<int, 3> groups{};
  std::array<size_t, 3> digits{};
  char separator = 0;
  for (size_t i = 0; i < 3; ++i) {
    if (i > 0) {
      // The first separator fixes the one all groups must use, so "1/2-2023" fails.
      if (text.empty() || (separator != 0 && text.front() != separator)) return std::nullopt;
      separator = text.front();
      if (separator != '/' && separator != '-' && separator != '.') return std::nullopt;
      text.remove_prefix(1);
    }
    const size_t before = text.size();
    const std::optional<int> number = TakeNumber(text, 4);
    if (!number) return std::nullopt;
    groups[i] = *number;
    digits[i] = before - text.size();
  }
  if (!text.empty()) return std::nullopt;
  // A four-digit first group means Y-M-D whatever the separator.
  if (digits[0] == 4) return DayOf(groups[0], groups[1], groups[2]);
  const int year = WidenYear(groups[2], digits[2]);
  const bool monthFirst = separator == '/';
  const std::optional<int64_t> first =
      monthFirst ? DayOf(year, groups[0], groups[1]) : DayOf(year, groups[1], groups[0]);
  if (first) return first;
  return monthFirst ? DayOf(year, groups[1], groups[0]) : DayOf(year, groups[0], groups[1]);
}

// Removes a trailing AM or PM; gives +1 for PM, -1 for AM, 0 for neither.
int TakeMeridiem(std::string_view& text) {
  // The match is case-insensitive and needs no blank before it, so "10:00pm" works. Blanks between
  // the time and the marker are trimmed away.
  if (text.size() < 2) return 0;
  const std::string_view tail = text.substr(text.size() - 2);
  const int meridiem = platform::EqualsIgnoreCase(tail, "PM")   ? 1
                       : platform::EqualsIgnoreCase(tail, "AM") ? -1
                                                                : 0;
  if (meridiem != 0) text = Trim(text.substr(0, text.size() - 2));
  return meridiem;
}

std::optional<int> TakeMilliseconds(std::string_view& text) {
  const size_t before = text.size();
  const std::optional<int> number = TakeNumber(text, 3);
  if (!number) return std::nullopt;
  int value = *number;
  // Scales the digits read to milliseconds: ".5" gives 500, ".05" gives 50, ".123" gives 123.
  for (size_t digits = before - text.size(); digits < 3; ++digits)
    value *= 10;
  return value;
}

std::optional<int64_t> ParseClock(std::string_view text) {
  const int meridiem = TakeMeridiem(text);
  std::optional<int> hours = TakeNumber(text, 2);
  if (!hours || text.empty() || text.front() != ':') return std::nullopt;
  text.remove_prefix(1);
  const std::optional<int> minutes = TakeNumber(text, 2);
  std::optional<int> seconds = 0;
  std::optional<int> millis = 0;
  if (!text.empty() && text.front() == ':') {
    text.remove_prefix(1);
    seconds = TakeNumber(text, 2);
    if (!text.empty() && (text.front() == '.' || text.front() == ',')) {
      text.remove_prefix(1);
      millis = TakeMilliseconds(text);
    }
  }
  if (!minutes || !seconds || !millis || !text.empty()) return std::nullopt;
  if (meridiem != 0) {
    if (*hours < 1 || *hours > 12) return std::nullopt;
    // 12 AM gives 0, 12 PM gives 12, 1 PM gives 13. Hour 0 with a marker was refused above.
    hours = *hours % 12 + (meridiem > 0 ? 12 : 0);
  }
  if (*hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
  // Example "1:02:03.5 PM": hours 13, so ((13×60+2)×60+3)×1000+500 = 46923500.
  return ((*hours * 60 + *minutes) * 60 + *seconds) * int64_t{1000} + *millis;
}

void WriteDigits(int value, size_t count, char* out) {
  // Fills from the right with exactly count digits, padding with leading zeros. A value wider than
  // count loses its high digits, which cannot happen for years 1 to 9999.
  for (size_t i = count; i > 0; --i) {
    out[i - 1] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

std::optional<int64_t> ParseDateText(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return 0;
  // Eight digits always take the compact path, never the grouped one.
  if (text.size() == 8 && text.find_first_not_of("0123456789") == std::string_view::npos) {
    const std::optional<int64_t> day = ParseCompactDate(text);
    // A zero day from ParseCompactDate counts as no date, so only blank text yields the empty date
    // 0.
    if (day && *day != 0) return day;
    return std::nullopt;
  }
  return ParseGroupedDate(text);
}

std::optional<int64_t> ParseTimeText(std::string_view text) {
  text = Trim(text);
  // -1 keeps the empty time distinct from midnight, which is 0.
  if (text.empty()) return -1;
  return ParseClock(text);
}

std::optional<int64_t> ParseTimeStampText(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return 0;
  const size_t split = text.find_first_of(" Tt");
  const std::optional<int64_t> day = ParseDateText(text.substr(0, split));
  if (!day || *day == 0) return std::nullopt;
  int64_t time = 0;
  if (split != std::string_view::npos) {
    // A 'T' with nothing after it gives an empty clock text, which fails. Example "2023-12-31
    // 23:59": the day × 86400000 plus 86340000.
    const std::optional<int64_t> clock = ParseClock(Trim(text.substr(split + 1)));
    if (!clock) return std::nullopt;
    time = *clock;
  }
  return *day * kMillisecondsPerDay + time;
}

bool IsKnownDay(int64_t julian) {
  return julian >= kFirstDay && julian <= kLastDay;
}

void WriteSortableDate(int64_t julian, char out[8]) {
  // Covers the empty date 0 as well as any day outside years 1 to 9999.
  if (!IsKnownDay(julian)) {
    std::memset(out, ' ', 8);
    return;
  }
  const CivilDate date = CivilFromJulian(julian);
  WriteDigits(date.year, 4, out);
  WriteDigits(date.month, 2, out + 4);
  WriteDigits(date.day, 2, out + 6);
}

void WriteDisplayDate(int64_t julian, char out[10]) {
  if (!IsKnownDay(julian)) {
    std::memset(out, ' ', 10);
    return;
  }
  const CivilDate date = CivilFromJulian(julian);
  WriteDigits(date.month, 2, out);
  out[2] = '/';
  WriteDigits(date.day, 2, out + 3);
  out[5] = '/';
  WriteDigits(date.year, 4, out + 6);
}

}  // namespace engine
