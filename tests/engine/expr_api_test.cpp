// The expression entry points that need no record: exactness per cursor and the field-name
// conversions of expression texts.
#include <gtest/gtest.h>

#include <string>

#include "client_engine.h"
#include "table_fixture.h"

namespace {

using enginetest::LastError;

// Every test gets a fresh table ITEMS with a character, a numeric and a date field, and the date
// field's name runs well past ten characters.
class ExprApi : public enginetest::TableFixture {
 protected:
  void SetUp() override {
    Create("ITEMS", "NAME,Character,10;PRICE,Numeric,8,2;A_LONGER_FIELD_NAME_THAN_TEN,Date");
  }

  uint16_t Exactness(AdsHandle cursor) {
    // Starts at 99, neither 0 nor 1, so a call that leaves the value unwritten fails the checks.
    uint16_t exact = 99;
    EXPECT_EQ(AdsGetExact22(cursor, &exact), ADS_OK) << LastError().text;
    return exact;
  }
};

TEST_F(ExprApi, ExactnessIsExactByDefaultAndKeptPerCursor) {
  const AdsHandle first = Open("ITEMS");
  const AdsHandle second = Open("ITEMS");
  EXPECT_EQ(Exactness(first), 1);
  ASSERT_EQ(AdsSetExact22(first, 0), ADS_OK);
  EXPECT_EQ(Exactness(first), 0);
  EXPECT_EQ(Exactness(second), 1);
  // Any nonzero setting reads back as 1, so 7 counts as exact.
  ASSERT_EQ(AdsSetExact22(first, 7), ADS_OK);
  EXPECT_EQ(Exactness(first), 1);
  // The second cursor is left inexact and then closed, and the new cursor still starts at 1, so
  // exactness starts over for each cursor and is not kept for the table.
  ASSERT_EQ(AdsSetExact22(second, 0), ADS_OK);
  ASSERT_EQ(AdsCloseTable(second), ADS_OK);
  const AdsHandle third = Open("ITEMS");
  EXPECT_EQ(Exactness(third), 1);
  AdsCloseTable(first);
  AdsCloseTable(third);
}

TEST_F(ExprApi, ExactnessNeedsALiveCursor) {
  const AdsHandle table = Open("ITEMS");
  ASSERT_EQ(AdsCloseTable(table), ADS_OK);
  uint16_t exact = 0;
  EXPECT_EQ(AdsSetExact22(table, 0), ADS_E_INVALID_HANDLE);
  EXPECT_EQ(AdsGetExact22(table, &exact), ADS_E_INVALID_HANDLE);
  // A connection handle is not a cursor, so it gets the same refusal.
  EXPECT_EQ(AdsSetExact22(connection_, 0), ADS_E_INVALID_HANDLE);
  const AdsHandle open = Open("ITEMS");
  EXPECT_EQ(AdsGetExact22(open, nullptr), ADS_E_INVALID_ARGUMENT);
  AdsCloseTable(open);
}

TEST_F(ExprApi, NameConversionsGiveTheCheckedTextBackUnchanged) {
  const AdsHandle table = Open("ITEMS");
  const std::string filter =
      "(name=\"Smi*\") AND items->A_LONGER_FIELD_NAME_THAN_TEN = ctod(\"2000-01-01\")";
  for (auto convert : {AdsExpressionLongToShort, AdsExpressionShortToLong}) {
    std::string work(filter.size() + 51, '\0');
    uint16_t length = static_cast<uint16_t>(work.size());
    ASSERT_EQ(convert(table, filter.c_str(), work.data(), &length), ADS_OK) << LastError().text;
    EXPECT_EQ(std::string(work.data(), length), filter);
    // The capacity the components give on the way back: the text's length plus one.
    length = static_cast<uint16_t>(filter.size() + 1);
    EXPECT_EQ(convert(table, filter.c_str(), work.data(), &length), ADS_OK);
    // When the capacity is exactly one more than the text, the call succeeds and the returned
    // length leaves out the terminator.
    EXPECT_EQ(length, filter.size());
    length = 10;
    // A capacity that is too small fails, yet length still reports the text's full length.
    EXPECT_EQ(convert(table, filter.c_str(), work.data(), &length), ADS_E_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, filter.size());
  }
  AdsCloseTable(table);
}

TEST_F(ExprApi, NameConversionsRefuseTextsThatDoNotFitTheTable) {
  const AdsHandle table = Open("ITEMS");
  // Columns count from 1: "NAME = " ends at 7 so the missing operand is at 8, COLOR starts at 17,
  // and in "NAME = 5" the mismatched '=' sits at 6.
  const struct {
    const char* expression;
    uint32_t code;
    const char* mentions;
  } cases[] = {
      {"NAME = ", ADS_E_EXPRESSION_SYNTAX, "at column 8"},
      {"PRICE > 1 .AND. COLOR = 'red'", ADS_E_FIELD_NOT_FOUND, "COLOR at column 17"},
      {"other->NAME = 'x'", ADS_E_FIELD_NOT_FOUND, "alias other"},
      {"NAME = 5", ADS_E_EXPRESSION_TYPE, "at column 6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    // Prefilled so the check below proves that a refused conversion writes nothing into the output
    // buffer.
    char work[100] = "untouched";
    uint16_t length = sizeof work;
    EXPECT_EQ(AdsExpressionLongToShort(table, c.expression, work, &length), c.code);
    EXPECT_NE(LastError().text.find(c.mentions), std::string::npos) << LastError().text;
    EXPECT_STREQ(work, "untouched");
  }
  uint16_t length = 10;
  char work[10];
  // A null expression is an argument error, and a connection handle in place of a cursor is a
  // handle error.
  EXPECT_EQ(AdsExpressionLongToShort(table, nullptr, work, &length), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(AdsExpressionShortToLong(connection_, "NAME", work, &length), ADS_E_INVALID_HANDLE);
  AdsCloseTable(table);
}

}  // namespace
