/*
 * Tests the text helpers: marker substitution, ASCII case-insensitive comparison, trimming,
 * splitting, whole-text integer parsing, float formatting and parsing under the current format
 * settings, and quoting.
 */
#include "framework/text.h"

#include <gtest/gtest.h>

#include "framework/exception.h"
#include "framework/format_settings.h"

namespace framework {
namespace {

TEST(FormatTest, SubstitutesMarkersInOrder) {
  EXPECT_EQ(Format("Field '%s' not found", {"NAME"}), "Field 'NAME' not found");
  // %d takes a text argument like %s, and %% gives a literal percent sign.
  EXPECT_EQ(Format("%s is %d%%", {"x", "5"}), "x is 5%");
  // A marker with no argument left is replaced by nothing.
  EXPECT_EQ(Format("%s and %s", {"one"}), "one and ");
}

TEST(TextCaseTest, ComparesIgnoringAsciiCase) {
  EXPECT_TRUE(SameText("Company_Code", "COMPANY_CODE"));
  EXPECT_FALSE(SameText("abc", "abcd"));
  // Comparison ignores case, so "abc" against "ABD" is decided by c before d.
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_GT(CompareText("b", "A"), 0);
  EXPECT_EQ(UpperCase("ads_default"), "ADS_DEFAULT");
}

TEST(TrimTest, RemovesBlanksAndControlCharacters) {
  EXPECT_EQ(Trim("  COMPANY_CODE \t"), "COMPANY_CODE");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(TrimRight("ab  "), "ab");
  EXPECT_EQ(TrimLeft("  ab "), "ab ");
}

TEST(SplitTest, FieldNamesAreTrimmedAndEmptyOnesDropped) {
  EXPECT_EQ(SplitFieldNames("A; B;;C "), (std::vector<std::string>{"A", "B", "C"}));
  // Unlike SplitFieldNames, SplitText keeps empty pieces and does not trim.
  EXPECT_EQ(SplitText("a;;b", ';'), (std::vector<std::string>{"a", "", "b"}));
}

TEST(IntegerTextTest, ParsesWholeTextsOnly) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  };
  // Blanks around the number and a leading + are allowed, and $ marks hex ($1F is 31). Empty text,
  // trailing characters and fractions are refused. 2^63 overflows, while the smallest 64-bit value
  // is accepted.
  const Case cases[] = {
      {"42", 42},
      {" -7 ", -7},
      {"$1F", 31},
      {"+3", 3},
      {"", {}},
      {"12a", {}},
      {"1.5", {}},
      {"9223372036854775808", {}},
      {"-9223372036854775808", INT64_MIN},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TryStrToInt64(c.text), c.value) << c.text;
  EXPECT_THROW(StrToInt("abc"), EConvertError);
  // 3000000000 is above the 32-bit maximum of 2147483647, so StrToInt refuses it.
  EXPECT_THROW(StrToInt("3000000000"), EConvertError);
}

TEST(FloatTextTest, UsesTheLocaleDecimalSeparator) {
  EXPECT_EQ(FloatToStr(1.5), "1.5");
  // The sum is printed as "0.3", not as its full binary expansion.
  EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
  EXPECT_EQ(FloatToStr(-2), "-2");
  // Large values switch to an exponent form with an upper-case E and no plus sign.
  EXPECT_EQ(FloatToStr(1e20), "1E20");
  EXPECT_EQ(FloatToStrFixed(1.5, 2), "1.50");
  EXPECT_EQ(TryStrToFloat(" 12.25 "), 12.25);
  EXPECT_EQ(TryStrToFloat("1e3"), 1000.0);

  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  // The scoped settings apply from here to the end of the test; with a comma separator the point
  // no longer parses.
  ScopedFormatSettings scoped(comma);
  EXPECT_EQ(FloatToStr(1.5), "1,5");
  EXPECT_EQ(TryStrToFloat("1,5"), 1.5);
  EXPECT_EQ(TryStrToFloat("1.5"), std::nullopt) << "the point is not the separator now";
  EXPECT_THROW(StrToFloat("x"), EConvertError);
}

TEST(QuotedStrTest, DoublesInnerQuotes) {
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
}

}  // namespace
}  // namespace framework
