/*
 * Converts between TDateTime values, day-number timestamps, calendar parts and text. Encoding
 * builds a day number from year, month and day and subtracts kDateDelta. Decoding goes through
 * DateTimeToTimeStamp and splits the day number into 400-, 100-, 4- and 1-year cycles.
 * FormatDateTime walks a pattern by runs of one letter. Parsing reads plain numbers in the order
 * of ShortDateFormat with the locale separators, and Whole requires the trimmed text to be used
 * up. The text functions read FormatSettings() on each call.
 */
#include "framework/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "framework/exception.h"
#include "framework/format_settings.h"
#include "framework/messages.h"
#include "framework/text.h"

namespace framework {

namespace {

// Days per month for common years (row 0) and leap years (row 1). Index 0 is a placeholder, so
// months 1 to 12 index directly.
constexpr int kMonthDays[2][13] = {{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                   {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Pads with leading zeros up to width but never cuts: Padded(7, 3) is "007" and Padded(1234, 2)
// stays "1234".
std::string Padded(int value, int width) {
  std::string text = std::to_string(value);
  while (static_cast<int>(text.size()) < width)
    text.insert(text.begin(), '0');
  return text;
}

// Reads an unsigned decimal number at `pos`; nothing when no digit is there.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  int value = 0;
  // At most nine digits are read, so the value stays below 1,000,000,000 and fits an int. Further
  // digits are left at pos for the caller to reject.
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 9) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  if (pos == start) return std::nullopt;
  return value;
}

}  // namespace

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
  // The month must be 1 to 12; TryEncodeDate checks this before calling.
  return kMonthDays[IsLeapYear(year) ? 1 : 0][month];
}

std::optional<TDateTime> TryEncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  for (int m = 1; m < month; ++m)
    day += DaysInMonth(year, m);
  const int y = year - 1;
  // After the loop, day is the day of the year. The sum adds 365 days per earlier year plus the
  // leap days among them. For year 1, month 1, day 1, y is 0 and the sum is 1, which is day number
  // 1 as in TTimeStamp.
  return static_cast<TDateTime>(y * 365 + y / 4 - y / 100 + y / 400 + day - kDateDelta);
}

TDateTime EncodeDate(int year, int month, int day) {
  if (auto value = TryEncodeDate(year, month, day)) return *value;
  throw EConvertError("Invalid argument to date encode");
}

TDateParts DecodeDate(TDateTime value) {
  int days = DateTimeToTimeStamp(value).Date;
  // Day numbers of zero or below give all-zero parts.
  if (days <= 0) return {};
  constexpr int kD1 = 365, kD4 = 1461, kD100 = 36524, kD400 = 146097;
  --days;
  int year = 1 + 400 * (days / kD400);
  days %= kD400;
  int centuries = days / kD100;
  days %= kD100;
  // The last day of a 400-year cycle yields 4 centuries (146096 / 36524). It is moved back into
  // the third century as its day 36524, the final day of a leap year.
  if (centuries == 4) {
    centuries = 3;
    days += kD100;
  }
  year += centuries * 100 + 4 * (days / kD4);
  days %= kD4;
  int years = days / kD1;
  days %= kD1;
  // The same applies to the last day of a four-year block: 1460 / 365 is 4, so it becomes day 365
  // of the third year, the final day of its leap year.
  if (years == 4) {
    years = 3;
    days += kD1;
  }
  year += years;
  int month = 1;
  // days is now the zero-based day of the year. Whole months are subtracted until it falls inside
  // one.
  while (days >= DaysInMonth(year, month)) {
    days -= DaysInMonth(year, month);
    ++month;
  }
  return {year, month, days + 1};
}

std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999) {
    return std::nullopt;
  }
  const double ms = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
  return ms / kMSecsPerDay;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  if (auto value = TryEncodeTime(hour, minute, second, millisecond)) return *value;
  throw EConvertError("Invalid argument to time encode");
}

// Reads the absolute time of day from the timestamp, so values before day zero decode like
// positive ones.
TTimeParts DecodeTime(TDateTime value) {
  int ms = DateTimeToTimeStamp(value).Time;
  TTimeParts parts;
  parts.MilliSecond = ms % 1000;
  ms /= 1000;
  parts.Second = ms % 60;
  ms /= 60;
  parts.Minute = ms % 60;
  parts.Hour = ms / 60;
  return parts;
}

TTimeStamp DateTimeToTimeStamp(TDateTime value) {
  // Rounds to whole milliseconds first. days truncates toward zero and Time takes the absolute
  // remainder, so -1.25 gives one day before kDateDelta and 21600000 ms, which matches the sign
  // rule of TDateTime.
  const double total = std::round(value * kMSecsPerDay);
  const double days = std::trunc(total / kMSecsPerDay);
  TTimeStamp stamp;
  stamp.Date = kDateDelta + static_cast<std::int32_t>(days);
  stamp.Time = static_cast<std::int32_t>(std::fabs(total - days * kMSecsPerDay));
  return stamp;
}

TDateTime TimeStampToDateTime(const TTimeStamp& stamp) {
  const double days = static_cast<double>(stamp.Date) - kDateDelta;
  const double fraction = static_cast<double>(stamp.Time) / kMSecsPerDay;
  return days < 0 ? days - fraction : days + fraction;
}

double TimeStampToMSecs(const TTimeStamp& stamp) {
  return static_cast<double>(stamp.Date) * kMSecsPerDay + stamp.Time;
}

TTimeStamp MSecsToTimeStamp(double milliseconds) {
  TTimeStamp stamp;
  // Inverse of TimeStampToMSecs for non-negative counts: the whole days become the day number and
  // the rounded rest becomes the time.
  const double days = std::trunc(milliseconds / kMSecsPerDay);
  stamp.Date = static_cast<std::int32_t>(days);
  stamp.Time = static_cast<std::int32_t>(std::round(milliseconds - days * kMSecsPerDay));
  return stamp;
}

TDateTime Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // localtime_r gives the local calendar fields to the second. The milliseconds come separately,
  // from the clock count modulo 1000.
  localtime_r(&seconds, &local);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
}

std::string FormatDateTime(std::string_view pattern, TDateTime value) {
  const TDateParts date = DecodeDate(value);
  const TTimeParts time = DecodeTime(value);
  const TFormatSettings& settings = FormatSettings();
  std::string result;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    const char lower = LowerCase(std::string_view(&c, 1))[0];
    // Text in single or double quotes is copied without the quotes, and an unclosed quote copies
    // the rest of the pattern.
    if (c == '\'' || c == '"') {
      const std::size_t end = pattern.find(c, i + 1);
      const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
      result += pattern.substr(i + 1, stop - i - 1);
      i = stop == pattern.size() ? stop : stop + 1;
      continue;
    }
    if (c == '/') {
      result += settings.DateSeparator;
      ++i;
      continue;
    }
    if (c == ':') {
      result += settings.TimeSeparator;
      ++i;
      continue;
    }
    // Counts a run of the same letter in any case, and the run length picks the width: "mm" gives
    // month 3 as "03" and "m" gives "3". "m" is always the month; minutes use "n".
    std::size_t run = 1;
    while (i + run < pattern.size() &&
           LowerCase(std::string_view(&pattern[i + run], 1))[0] == lower) {
      ++run;
    }
    switch (lower) {
      case 'y':
        // One or two "y" give the last two digits of the year, and three or more give four digits.
        result += run <= 2 ? Padded(date.Year % 100, 2) : Padded(date.Year, 4);
        break;
      case 'm':
        result += Padded(date.Month, run >= 2 ? 2 : 1);
        break;
      case 'd':
        result += Padded(date.Day, run >= 2 ? 2 : 1);
        break;
      case 'h':
        result += Padded(time.Hour, run >= 2 ? 2 : 1);
        break;
      case 'n':
        result += Padded(time.Minute, run >= 2 ? 2 : 1);
        break;
      case 's':
        result += Padded(time.Second, run >= 2 ? 2 : 1);
        break;
      case 'z':
        result += Padded(time.MilliSecond, run >= 3 ? 3 : 1);
        break;
      default:
        result.append(pattern.substr(i, run));
        break;
    }
    i += run;
  }
  return result;
}

std::string DateToStr(TDateTime value) {
  return FormatDateTime(FormatSettings().ShortDateFormat, value);
}

std::string TimeToStr(TDateTime value) {
  return FormatDateTime(FormatSettings().LongTimeFormat, value);
}

std::string DateTimeToStr(TDateTime value) {
  const std::string date = DateToStr(value);
  // A Time of 0 means exact midnight after rounding to milliseconds, so no time is appended.
  if (DateTimeToTimeStamp(value).Time == 0) return date;
  return date + " " + TimeToStr(value);
}

namespace {

// The order of year, month and day in ShortDateFormat as a text such as "ymd".
std::string DateOrder() {
  // Takes the first y, m and d of the lowercased format, so "dd/mm/yyyy" gives "dmy". A format
  // lacking one of the three falls back to "ymd".
  std::string order;
  for (const char c : LowerCase(FormatSettings().ShortDateFormat)) {
    if ((c == 'y' || c == 'm' || c == 'd') && order.find(c) == std::string::npos) order += c;
  }
  return order.size() == 3 ? order : "ymd";
}

// Parses a date at the start of `text`; `pos` ends after it.
std::optional<TDateTime> ParseDate(std::string_view text, std::size_t& pos) {
  const char separator = FormatSettings().DateSeparator;
  int numbers[3];
  int digits[3];
  for (int part = 0; part < 3; ++part) {
    if (part > 0) {
      if (pos >= text.size() || text[pos] != separator) return std::nullopt;
      ++pos;
    }
    const std::size_t start = pos;
    const auto number = ReadNumber(text, pos);
    if (!number) return std::nullopt;
    numbers[part] = *number;
    // The digit count of each number is kept so that the year rule can tell "24" from "0024".
    digits[part] = static_cast<int>(pos - start);
  }
  const std::string order = DateOrder();
  int year = 0, month = 0, day = 0;
  for (int part = 0; part < 3; ++part) {
    switch (order[part]) {
      case 'y':
        year = numbers[part];
        // Years of one or two digits are widened, so 24 becomes 2024 and 75 becomes 1975. Three or
        // more digits are taken as written.
        if (digits[part] <= 2) year += year < 50 ? 2000 : 1900;
        break;
      case 'm':
        month = numbers[part];
        break;
      default:
        day = numbers[part];
        break;
    }
  }
  // Impossible combinations, such as month 13 or day 31 of a 30-day month, yield nothing.
  return TryEncodeDate(year, month, day);
}

// Parses a time at `pos` of `text`; `pos` ends after it.
std::optional<TDateTime> ParseTime(std::string_view text, std::size_t& pos) {
  const TFormatSettings& settings = FormatSettings();
  int parts[3] = {0, 0, 0};
  int count = 0;
  // Hour and minute are required. A missing separator after them ends the loop, so "8:30" and
  // "8:30:15" both parse.
  while (count < 3) {
    if (count > 0) {
      if (pos >= text.size() || text[pos] != settings.TimeSeparator) break;
      ++pos;
    }
    const auto number = ReadNumber(text, pos);
    if (!number) return std::nullopt;
    parts[count++] = *number;
  }
  if (count < 2) return std::nullopt;
  int millisecond = 0;
  // Milliseconds are read only after seconds. One to three digits are scaled as a fraction, so
  // ".5" gives 500 and ".05" gives 50, and more than three digits fail.
  if (count == 3 && pos < text.size() && text[pos] == settings.DecimalSeparator) {
    ++pos;
    const std::size_t start = pos;
    const auto number = ReadNumber(text, pos);
    if (!number || pos - start > 3) return std::nullopt;
    millisecond = *number;
    for (std::size_t d = pos - start; d < 3; ++d)
      millisecond *= 10;
  }
  return TryEncodeTime(parts[0], parts[1], parts[2], millisecond);
}

std::optional<TDateTime> Whole(std::string_view text,
                               std::optional<TDateTime> (*parse)(std::string_view, std::size_t&)) {
  // pos counts within the trimmed copy, and anything left after the parsed value makes the whole
  // text fail.
  const std::string trimmed = Trim(text);
  std::size_t pos = 0;
  auto value = parse(trimmed, pos);
  if (!value || pos != trimmed.size()) return std::nullopt;
  return value;
}

std::optional<TDateTime> ParseDateTime(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  auto date = ParseDate(text, pos);
  // When no date parses, the same text is tried from its start as a time alone.
  if (!date) {
    pos = start;
    return ParseTime(text, pos);
  }
  std::size_t after_blanks = pos;
  while (after_blanks < text.size() && text[after_blanks] == ' ')
    ++after_blanks;
  // A date with no blank after it, or with only blanks up to the end, stands alone. Blanks
  // followed by text that is not a valid time make the whole value fail.
  if (after_blanks == pos || after_blanks == text.size()) return date;
  pos = after_blanks;
  const auto time = ParseTime(text, pos);
  if (!time) return std::nullopt;
  // Before day zero the time is subtracted, so the fraction keeps the absolute time of day.
  return *date < 0 ? *date - *time : *date + *time;
}

}  // namespace

std::optional<TDateTime> TryStrToDate(std::string_view text) {
  return Whole(text, ParseDate);
}

std::optional<TDateTime> TryStrToTime(std::string_view text) {
  return Whole(text, ParseTime);
}

std::optional<TDateTime> TryStrToDateTime(std::string_view text) {
  return Whole(text, ParseDateTime);
}

TDateTime StrToDate(std::string_view text) {
  if (auto value = TryStrToDate(text)) return *value;
  throw EConvertError(Format(messages::kInvalidDate, {text}));
}

TDateTime StrToTime(std::string_view text) {
  if (auto value = TryStrToTime(text)) return *value;
  throw EConvertError(Format(messages::kInvalidTime, {text}));
}

TDateTime StrToDateTime(std::string_view text) {
  if (auto value = TryStrToDateTime(text)) return *value;
  throw EConvertError(Format(messages::kInvalidDateTime, {text}));
}

}  // namespace framework
