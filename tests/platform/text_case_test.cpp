#include "platform/text_case.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace {

struct CaseComparison {
  std::string_view a;
  std::string_view b;
  int expected_sign;  // of CompareIgnoreCase(a, b); 0 means EqualsIgnoreCase holds
};

void PrintTo(const CaseComparison& c, std::ostream* out) {
  *out << '"' << c.a << "\" vs \"" << c.b << '"';
}

int Sign(int value) {
  return (value > 0) - (value < 0);
}

class TextCaseTest : public ::testing::TestWithParam<CaseComparison> {};

TEST_P(TextCaseTest, ComparesWithoutRegardToAsciiCase) {
  const CaseComparison& c = GetParam();
  EXPECT_EQ(Sign(platform::CompareIgnoreCase(c.a, c.b)), c.expected_sign);
  EXPECT_EQ(Sign(platform::CompareIgnoreCase(c.b, c.a)), -c.expected_sign);
  EXPECT_EQ(platform::EqualsIgnoreCase(c.a, c.b), c.expected_sign == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextCaseTest,
    ::testing::Values(CaseComparison{"", "", 0}, CaseComparison{"EMPLOYEE.ADT", "employee.adt", 0},
                      CaseComparison{"MiXeD", "mIxEd", 0}, CaseComparison{"a", "B", -1},
                      CaseComparison{"A", "b", -1}, CaseComparison{"abc", "ABCD", -1},
                      CaseComparison{"", "a", -1},
                      // '_' lies between the upper- and the lower-case letters: folding
                      // must compare it with the lower-case form.
                      CaseComparison{"A", "_", 1},
                      // Bytes above 127 are not folded and sort after ASCII, unsigned.
                      CaseComparison{"\xC4", "\xE4", -1}, CaseComparison{"z", "\xE4", -1},
                      CaseComparison{"\xE4", "\xE4", 0}));

TEST(FoldCaseTest, FoldsOnlyAsciiUpperCaseLetters) {
  EXPECT_EQ(platform::FoldCase('A'), 'a');
  EXPECT_EQ(platform::FoldCase('Z'), 'z');
  EXPECT_EQ(platform::FoldCase('a'), 'a');
  EXPECT_EQ(platform::FoldCase('@'), '@');  // just before 'A'
  EXPECT_EQ(platform::FoldCase('['), '[');  // just after 'Z'
  EXPECT_EQ(platform::FoldCase('\xC4'), '\xC4');
}

}  // namespace
