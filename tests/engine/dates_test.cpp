/*
 * Tests the engine's date conversions between Julian day numbers and eight-character YYYYMMDD
 * text, both ways. Known days, a day-by-day round trip and the empty date are checked, along with
 * refused texts and days and short buffers. Month/day/year display dates, which need a live
 * connection, are checked as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "client_engine.h"
#include "engine_test_support.h"
#include "temp_folder.h"

namespace {

// The length is in/out. It goes in as the buffer size and comes back as the text's length, and
// only that many characters are returned.
std::string JulianToString(double julian) {
  char text[69];
  uint16_t length = sizeof text;
  EXPECT_EQ(AdsConvertJulianToString(julian, text, &length), ADS_OK) << julian;
  return std::string(text, length);
}

double StringToJulian(const std::string& text) {
  // -1 is never a valid result, so a refused conversion stands out beside the failed EXPECT.
  double julian = -1;
  EXPECT_EQ(AdsConvertStringToJulian(text.c_str(), static_cast<uint16_t>(text.size()), &julian),
            ADS_OK)
      << text;
  return julian;
}

TEST(Dates, KnownDaysConvertBothWays) {
  const struct {
    const char* text;
    double julian;
    const char* why;
  } cases[] = {
      {"18991230", 2415019, "the framework's day zero"},
      {"00010101", 1721426, "first day the engine knows"},
      {"99991231", 5373484, "last day the engine knows"},
      {"20000229", 2451604, "leap day of a year divisible by 400"},
      {"19700101", 2440588, "Unix epoch"},
      {"20261212", 2461387, "an ordinary day"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(StringToJulian(c.text), c.julian);
    EXPECT_EQ(JulianToString(c.julian), c.text);
  }
}

TEST(Dates, EveryDayOfFourCenturiesRoundTrips) {
  // The loop steps one whole day at a time. Each day must become text and come back as the same
  // number, and ASSERT stops at the first day that does not.
  for (double julian = 2305448; julian < 2451545 + 146097; julian += 1) {  // 1600 .. 2400
    char text[16];
    uint16_t length = sizeof text;
    ASSERT_EQ(AdsConvertJulianToString(julian, text, &length), ADS_OK);
    double back = 0;
    ASSERT_EQ(AdsConvertStringToJulian(text, length, &back), ADS_OK);
    ASSERT_EQ(back, julian) << std::string(text, length);
  }
}

TEST(Dates, EmptyDateIsZeroAndBlanks) {
  // Empty text and eight blanks both mean no date and give 0; the reverse turns 0 into eight
  // blanks.
  EXPECT_EQ(StringToJulian(""), 0);
  EXPECT_EQ(StringToJulian("        "), 0);
  EXPECT_EQ(JulianToString(0), "        ");
}

TEST(Dates, OnlyTheGivenLengthIsRead) {
  double julian = 0;
  // Only the given length of 8 is read, so the trailing letters are never looked at.
  ASSERT_EQ(AdsConvertStringToJulian("20240101garbage", 8, &julian), ADS_OK);
  EXPECT_EQ(julian, 2460311);
}

TEST(Dates, InvalidTextsAreRefused) {
  // The cases are Feb 29 of a non-leap year, month 13, day 0, seven and nine characters,
  // separators, letters, and year 0.
  for (const char* text : {"20230229", "19001301", "20240100", "2024010", "2024-1-1", "abcdefgh",
                           "00000101", "202401011"}) {
    SCOPED_TRACE(text);
    double julian = 123;
    EXPECT_EQ(AdsConvertStringToJulian(text, static_cast<uint16_t>(strlen(text)), &julian),
              ADS_E_INVALID_DATE);
    // On refusal the output keeps its old value, and the error text quotes the refused input.
    EXPECT_EQ(julian, 123);
    EXPECT_NE(enginetest::LastError().text.find(text), std::string::npos);
  }
}

TEST(Dates, DaysOutsideTheCalendarAreRefused) {
  char text[16];
  // The days refused are 1, the day before the first known day, the day after the last, and a
  // negative day.
  for (double julian : {1.0, 1721425.0, 5373485.0, -5.0}) {
    uint16_t length = sizeof text;
    EXPECT_EQ(AdsConvertJulianToString(julian, text, &length), ADS_E_INVALID_DATE) << julian;
  }
}

TEST(Dates, FractionOfADayIsIgnored) {
  // The .75 of a day is dropped, so the text is that of the whole day.
  EXPECT_EQ(JulianToString(2415019.75), "18991230");
}

TEST(Dates, ShortBufferIsRefused) {
  char text[4];
  uint16_t length = sizeof text;
  EXPECT_EQ(AdsConvertJulianToString(2415019, text, &length), ADS_E_BUFFER_TOO_SMALL);
  // The length comes back as the 8 characters needed.
  EXPECT_EQ(length, 8);
}

TEST(Dates, DisplayDatesNeedAConnection) {
  testsupport::TempFolder folder;
  enginetest::ScopedConnection connection(folder.Path());
  // Display dates are month/day/year; leading zeros are optional, and empty text gives 0.
  // Year-first order, day 30 of February and month 13 are refused.
  const struct {
    const char* text;
    uint32_t result;
    double julian;
  } cases[] = {
      {"12/30/1899", ADS_OK, 2415019},
      {"2/29/2024", ADS_OK, 2460370},
      {"", ADS_OK, 0},
      {"02/30/2024", ADS_E_INVALID_DATE, 0},
      {"2024/02/01", ADS_E_INVALID_DATE, 0},
      {"13/01/2024", ADS_E_INVALID_DATE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double julian = 0;
    EXPECT_EQ(AdsConvertDateToJulian(connection.handle(), c.text,
                                     static_cast<uint16_t>(strlen(c.text)), &julian),
              c.result);
    if (c.result == ADS_OK) {
      EXPECT_EQ(julian, c.julian);
    }
  }
  double julian = 0;
  // Handle 0 is not a connection, so the conversion is refused before the text is read.
  EXPECT_EQ(AdsConvertDateToJulian(0, "01/01/2000", 10, &julian), ADS_E_INVALID_CONNECTION);
}

}  // namespace
