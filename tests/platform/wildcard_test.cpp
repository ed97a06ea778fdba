/*
 * Table test for MatchesMask. '*' stands for any run of characters, including none, and '?' stands
 * for exactly one character. Every other character stands for itself, ignoring ASCII case, and the
 * mask must cover the whole name.
 */
#include "platform/wildcard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace {

struct MaskCase {
  std::string_view name;
  std::string_view mask;
  bool matches;
};

void PrintTo(const MaskCase& c, std::ostream* out) {
  *out << '"' << c.name << "\" against \"" << c.mask << '"';
}

class MatchesMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MatchesMaskTest, MatchesWholeNameWithoutRegardToCase) {
  EXPECT_EQ(platform::MatchesMask(GetParam().name, GetParam().mask), GetParam().matches);
}

// Some rows need backtracking: "abcbc" matches "a*bc" only if '*' takes "bc", and "abcb" fails
// "a*c" because it must end in 'c'. "*.*" is expected to match "name", which has no dot, while
// "*.?*" still needs a dot and fails on it.
INSTANTIATE_TEST_SUITE_P(
    Table, MatchesMaskTest,
    ::testing::Values(
        // '*' and case folding
        MaskCase{"a.adt", "*.ADT", true}, MaskCase{"EMPLOYEE.ADT", "*.ADT", true},
        MaskCase{"Employee.Adt", "*.adt", true}, MaskCase{".ADT", "*.ADT", true},
        MaskCase{"a.adt.bak", "*.ADT", false}, MaskCase{"a.adtx", "*.ADT", false},
        MaskCase{"aadt", "*.ADT", false}, MaskCase{"a.ADT.ADT", "*.ADT", true},
        MaskCase{"anything", "*", true}, MaskCase{"", "*", true}, MaskCase{"", "**", true},
        MaskCase{"abc", "a*c", true}, MaskCase{"ac", "a*c", true}, MaskCase{"abcb", "a*c", false},
        MaskCase{"abcbc", "a*bc", true}, MaskCase{"mississippi", "m*iss*ppi", true},
        MaskCase{"mississippi", "m*iss*pi*x", false},
        // '?' is exactly one character
        MaskCase{"a1.adt", "a?.adt", true}, MaskCase{"a.adt", "a?.adt", false},
        MaskCase{"a12.adt", "a?.adt", false}, MaskCase{"abc", "???", true},
        MaskCase{"ab", "???", false}, MaskCase{"abc", "?*", true}, MaskCase{"", "?*", false},
        // other characters stand for themselves, exactly
        MaskCase{"C1.add", "C1.add", true}, MaskCase{"C1.add", "c1.ADD", true},
        MaskCase{"C1.add", "C1.ad", false}, MaskCase{"C1.ad", "C1.add", false},
        MaskCase{"x", "", false}, MaskCase{"", "", true},
        // "*.*" matches every name, also one without a dot
        MaskCase{"name", "*.*", true}, MaskCase{"a.b", "*.*", true},
        MaskCase{"name", "*.?*", false}));

}  // namespace
