/*
 * Checks the date-time conversions: the day-zero origin and timestamp day numbering, encode and
 * decode round trips over leap-year and range edges, how negative values split into day and time,
 * millisecond conversions, and text formatting and parsing under the default settings and a scoped
 * locale.
 */
#include "framework/date_time.h"

#include <gtest/gtest.h>

#include "framework/exception.h"
#include "framework/format_settings.h"

namespace framework {
namespace {

TEST(DateTimeTest, DayZeroIs18991230AndDayNumbersCountFromYearOne) {
  // Day 0 is 1899-12-30 and day 1 is 1899-12-31, so 1900-01-01 is 2.
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
  EXPECT_EQ(DateTimeToTimeStamp(EncodeDate(1, 1, 1)).Date, 1);
  // Timestamp dates count 0001-01-01 as day 1, so kDateDelta is the timestamp day number of
  // 1899-12-30.
  EXPECT_EQ(DateTimeToTimeStamp(0.0).Date, kDateDelta);
}

TEST(DateTimeTest, EncodeAndDecodeRoundTripAcrossCalendarEdges) {
  // 1600 and 2000 are leap years by the 400 rule and 1900 is not, so 1900-02-29 must fail below
  // while the others round-trip.
  const TDateParts dates[] = {{1, 1, 1},     {1600, 2, 29}, {1899, 12, 30}, {1900, 2, 28},
                              {2000, 2, 29}, {2004, 2, 29}, {2023, 12, 31}, {9999, 12, 31}};
  for (const TDateParts& d : dates) {
    const TDateParts back = DecodeDate(EncodeDate(d.Year, d.Month, d.Day));
    EXPECT_EQ(back.Year, d.Year);
    EXPECT_EQ(back.Month, d.Month);
    EXPECT_EQ(back.Day, d.Day);
  }
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29).has_value());
  EXPECT_FALSE(TryEncodeDate(2023, 13, 1).has_value());
  EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
}

TEST(DateTimeTest, TimeOfDayBeforeDayZeroIsTheAbsoluteFraction) {
  // -1.25 is one day before day zero plus a quarter day. The fraction is taken as positive, so
  // Time is 6 hours and not 18, and the conversion back still gives -1.25.
  const TTimeStamp stamp = DateTimeToTimeStamp(-1.25);
  EXPECT_EQ(stamp.Date, kDateDelta - 1);
  EXPECT_EQ(stamp.Time, 6 * 3600 * 1000);
  EXPECT_EQ(TimeStampToDateTime(stamp), -1.25);
}

TEST(DateTimeTest, MillisecondConversions) {
  const TDateTime value = EncodeDate(2004, 2, 29) + EncodeTime(12, 30, 15, 250);
  const TTimeStamp stamp = DateTimeToTimeStamp(value);
  EXPECT_EQ(stamp.Time, ((12 * 60 + 30) * 60 + 15) * 1000 + 250);
  const double ms = TimeStampToMSecs(stamp);
  EXPECT_EQ(ms, static_cast<double>(stamp.Date) * kMSecsPerDay + stamp.Time);
  const TTimeStamp back = MSecsToTimeStamp(ms);
  EXPECT_EQ(back.Date, stamp.Date);
  EXPECT_EQ(back.Time, stamp.Time);
  const TTimeParts parts = DecodeTime(value);
  EXPECT_EQ(parts.Hour, 12);
  EXPECT_EQ(parts.Minute, 30);
  EXPECT_EQ(parts.Second, 15);
  EXPECT_EQ(parts.MilliSecond, 250);
}

TEST(DateTimeTextTest, FollowsTheLocaleFormats) {
  const TDateTime value = EncodeDate(2004, 2, 9) + EncodeTime(7, 5, 3, 0);
  EXPECT_EQ(DateToStr(value), "2004-02-09");
  EXPECT_EQ(TimeToStr(value), "07:05:03");
  EXPECT_EQ(DateTimeToStr(value), "2004-02-09 07:05:03");
  EXPECT_EQ(DateTimeToStr(EncodeDate(2004, 2, 9)), "2004-02-09") << "midnight shows no time";
  // d, m, yy, h, n and s drop leading zeros, n is minutes and zzz is milliseconds. Text in either
  // kind of quote is copied as written. The '/' in the pattern becomes the date separator, which
  // is '-' by default.
  EXPECT_EQ(FormatDateTime("d/m/yy h:n:s.zzz 'at' \"x\"", value), "9-2-04 7:5:3.000 at x");

  TFormatSettings us;
  us.DateSeparator = '/';
  us.ShortDateFormat = "mm/dd/yyyy";
  ScopedFormatSettings scoped(us);
  EXPECT_EQ(DateToStr(value), "02/09/2004");
  EXPECT_EQ(StrToDate("12/31/1999"), EncodeDate(1999, 12, 31));
  // Two-digit years are placed in a century: 05 reads as 2005 and 75 as 1975.
  EXPECT_EQ(StrToDate("1/2/05"), EncodeDate(2005, 1, 2));
  EXPECT_EQ(StrToDate("1/2/75"), EncodeDate(1975, 1, 2));
}

TEST(DateTimeTextTest, ParsingRejectsWhatIsNotADateOrTime) {
  EXPECT_EQ(StrToDate("2004-02-29"), EncodeDate(2004, 2, 29));
  EXPECT_EQ(StrToTime("12:00"), 0.5);
  EXPECT_EQ(StrToTime("00:00:01.5"), EncodeTime(0, 0, 1, 500));
  EXPECT_EQ(StrToDateTime("2004-02-29 18:00:00"), EncodeDate(2004, 2, 29) + 0.75);
  EXPECT_EQ(StrToDateTime("06:00"), 0.25);
  const char* bad_dates[] = {"", "2004-02-30", "2004/02/01", "2004-02", "x", "2004-02-01x"};
  for (const char* text : bad_dates)
    EXPECT_FALSE(TryStrToDate(text).has_value()) << text;
  EXPECT_FALSE(TryStrToTime("25:00").has_value());
  EXPECT_FALSE(TryStrToTime("12").has_value());
  EXPECT_THROW(StrToDateTime("2004-02-29 12"), EConvertError);
  try {
    StrToDate("bad");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'bad' is not a valid date");
  }
}

}  // namespace
}  // namespace framework
