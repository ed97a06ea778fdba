// The date and time texts CTOD, CTOT and CTOTS read.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/julian_date.h"
#include "engine/expr/date_text.h"

namespace {

// Julian day number of a civil date, the unit ParseDateText returns and the date writers take.
int64_t Day(int year, int month, int day) {
  return engine::JulianFromCivil({year, month, day});
}

TEST(ExprDateText, DatesInEveryAcceptedForm) {
  // Blank text is the empty date, day 0, not a failure; a first part above 12 is read as the day;
  // "1.2.2023" shows that dots put the day first unless that part cannot be a month; 99 and 03
  // land in 1999 and 2003; only years 1 to 9999 with real calendar days pass.
  const struct {
    const char* text;
    std::optional<int64_t> day;
  } cases[] = {
      {"", 0},
      {"   ", 0},
      {"12/31/2023", Day(2023, 12, 31)},
      {" 1/2/2023 ", Day(2023, 1, 2)},
      {"31/12/2023", Day(2023, 12, 31)},
      {"31.12.2023", Day(2023, 12, 31)},
      {"1.2.2023", Day(2023, 2, 1)},
      {"12.31.2023", Day(2023, 12, 31)},
      {"31-12-2023", Day(2023, 12, 31)},
      {"2023-12-31", Day(2023, 12, 31)},
      {"2023/1/2", Day(2023, 1, 2)},
      {"2023.02.28", Day(2023, 2, 28)},
      {"20231231", Day(2023, 12, 31)},
      {"12/31/99", Day(1999, 12, 31)},
      {"1/2/03", Day(2003, 1, 2)},
      {"01/01/0001", Day(1, 1, 1)},
      {"9999-12-31", Day(9999, 12, 31)},
      {"13/13/2023", std::nullopt},
      {"2023-02-29", std::nullopt},
      {"2024-02-30", std::nullopt},
      {"00000000", std::nullopt},
      {"2023-12", std::nullopt},
      {"12/31/2023/1", std::nullopt},
      {"12/31-2023", std::nullopt},
      {"12/31/20233", std::nullopt},
      {"123/1/2023", std::nullopt},
      {"a/b/c", std::nullopt},
      {"0/0/0", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::ParseDateText(c.text), c.day) << c.text;
}

TEST(ExprDateText, TimesInEveryAcceptedForm) {
  // An empty text gives -1, the empty time, kept apart from midnight at 0; fractions take up to
  // three digits as milliseconds, so ".5" is 500 and ",25" is 250; with AM or PM the hour must be
  // 1 to 12, and "12:30 pm" is 12.5 hours, 45000000.
  const struct {
    const char* text;
    std::optional<int64_t> milliseconds;
  } cases[] = {
      {"", -1},
      {"00:00", 0},
      {"6:05", 6 * 3600000 + 5 * 60000},
      {"23:59:59", 86399000},
      {"10:30:15.5", 37815500},
      {"10:30:15,25", 37815250},
      {"10:30:15.123", 37815123},
      {"12:00 AM", 0},
      {"12:30 pm", 45000000},
      {"1:05:00PM", 47100000},
      {"11:59:59.999 PM", 86399999},
      {"24:00", std::nullopt},
      {"12:60", std::nullopt},
      {"12:00:60", std::nullopt},
      {"13:00 PM", std::nullopt},
      {"0:00 AM", std::nullopt},
      {"10", std::nullopt},
      {"10:30:15.1234", std::nullopt},
      {"10:30:", std::nullopt},
      {"10:30 XM", std::nullopt},
      {"-1:00", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::ParseTimeText(c.text), c.milliseconds) << c.text;
}

TEST(ExprDateText, TimeStampsAreADateAndAnOptionalTime) {
  // Time stamps count milliseconds from day 0 of the Julian count, so a date's stamp is its day
  // times 86400000, and "11:00 pm" adds 23 hours, 82800000; a time with no date fails.
  const int64_t day = Day(1999, 12, 31) * 86400000;
  const struct {
    const char* text;
    std::optional<int64_t> stamp;
  } cases[] = {
      {"", 0},
      {"12/31/1999", day},
      {"12/31/1999 23:59:59", day + 86399000},
      {"1999-12-31T23:59:59.5", day + 86399500},
      {"31.12.1999   11:00 pm", day + 82800000},
      {"12/31/1999 25:00", std::nullopt},
      {"23:59:59", std::nullopt},
      {"12/31/1999 ", day},
      {"12/32/1999 10:00", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::ParseTimeStampText(c.text), c.stamp) << c.text;
}

TEST(ExprDateText, WrittenDatesAreBlankOutsideTheKnownYears) {
  char sortable[8];
  char display[10];
  engine::WriteSortableDate(Day(2000, 2, 29), sortable);
  engine::WriteDisplayDate(Day(2000, 2, 29), display);
  EXPECT_EQ(std::string(sortable, 8), "20000229");
  EXPECT_EQ(std::string(display, 10), "02/29/2000");
  // Day 0, days before year 1 or after 9999, negative days and huge days all come out as blanks in
  // both widths.
  for (int64_t day :
       {int64_t{0}, Day(1, 1, 1) - 1, Day(9999, 12, 31) + 1, int64_t{-5}, int64_t{1} << 62}) {
    engine::WriteSortableDate(day, sortable);
    engine::WriteDisplayDate(day, display);
    EXPECT_EQ(std::string(sortable, 8), std::string(8, ' ')) << day;
    EXPECT_EQ(std::string(display, 10), std::string(10, ' ')) << day;
  }
}

}  // namespace
