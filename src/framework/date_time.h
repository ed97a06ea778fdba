// TDateTime: a point in time as the number of days since 1899-12-30 (the integer part) plus the
// fraction of the day. Day numbers (TTimeStamp::Date) count days from 0001-01-01 as day 1, so
// day number = whole days of a TDateTime + kDateDelta. Times of day are also given as
// milliseconds since midnight. Before 1899-12-30 the fraction is the time of day in absolute
// value (-1.25 is 1899-12-29 06:00).
//
// Text conversions follow the locale settings (format_settings.h).
//
// Threading: reentrant; text conversions read the process-wide settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

using TDateTime = double;

inline constexpr std::int32_t kMSecsPerDay = 86400000;
inline constexpr std::int32_t kDateDelta = 693594;

struct TTimeStamp {
  std::int32_t Time = 0;  // milliseconds since midnight
  std::int32_t Date = 0;  // day number, 0001-01-01 = 1
};

struct TDateParts {
  int Year = 0;
  int Month = 0;
  int Day = 0;
};

struct TTimeParts {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int MilliSecond = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The date of year/month/day (years 1 to 9999), or nothing when the date does not exist.
std::optional<TDateTime> TryEncodeDate(int year, int month, int day);
// As TryEncodeDate; raises EConvertError for a date that does not exist.
TDateTime EncodeDate(int year, int month, int day);
TDateParts DecodeDate(TDateTime value);

std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int millisecond);
// The fraction of a day for a time of day; raises EConvertError for an invalid time.
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
TTimeParts DecodeTime(TDateTime value);

TTimeStamp DateTimeToTimeStamp(TDateTime value);
TDateTime TimeStampToDateTime(const TTimeStamp& stamp);
// Milliseconds since the start of day 0 (day number × 86400000 + time).
double TimeStampToMSecs(const TTimeStamp& stamp);
TTimeStamp MSecsToTimeStamp(double milliseconds);

// The current local date and time.
TDateTime Now();

// Text of `value` by a format pattern (see format_settings.h for its letters).
std::string FormatDateTime(std::string_view pattern, TDateTime value);
std::string DateToStr(TDateTime value);
std::string TimeToStr(TDateTime value);
// The date, and the time after a blank unless the time is midnight.
std::string DateTimeToStr(TDateTime value);

// Parses a date written in the order of ShortDateFormat with the date separator; a year of one
// or two digits means 2000 to 2049 (below 50) or 1950 to 1999.
std::optional<TDateTime> TryStrToDate(std::string_view text);
// Parses h:n, h:n:s or h:n:s.z (decimal separator before the milliseconds).
std::optional<TDateTime> TryStrToTime(std::string_view text);
// Parses a date, optionally followed by blanks and a time, or a time alone.
std::optional<TDateTime> TryStrToDateTime(std::string_view text);
// As the Try forms; raise EConvertError "'x' is not a valid date" (time, date and time).
TDateTime StrToDate(std::string_view text);
TDateTime StrToTime(std::string_view text);
TDateTime StrToDateTime(std::string_view text);

}  // namespace framework
