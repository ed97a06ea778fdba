// How texts compare: exact and non-exact '=', '==', ordering, case-insensitive fields.
#include <gtest/gtest.h>

#include <string>

#include "engine/expr/text_compare.h"
#include "expr_memory_record.h"

namespace {

using exprtest::Evaluate;
using exprtest::MemoryRecord;

// Trailing blanks never matter. Non-exact '=' is also true when the right side is a prefix of the
// left, so 'ABC' = 'AB' and 'X' = '' hold, but 'Smi' = NAME does not. In 'ABC' = 'AB ' the blank
// must still match C. '==' ignores the mode. '<>' and '#' are the negation of '=' in the same
// mode, and '<=' follows it. Bytes compare unsigned and with case, so 'a' > 'B' and a byte above
// 0x7F sorts after 'z'.
TEST(ExprTextComparison, ExactAndNonExactRules) {
  const struct {
    const char* expression;
    const char* exact;
    const char* inexact;
  } cases[] = {
      {"'AB' = 'AB'", ".T.", ".T."},
      {"'AB' = 'AB  '", ".T.", ".T."},
      {"'AB  ' = 'AB'", ".T.", ".T."},
      {"'AB' = 'ABC'", ".F.", ".F."},
      {"'ABC' = 'AB'", ".F.", ".T."},
      {"'ABC' = 'AB '", ".F.", ".F."},
      {"'X' = ''", ".F.", ".T."},
      {"'' = ''", ".T.", ".T."},
      {"'' = '  '", ".T.", ".T."},
      {"'ab' = 'AB'", ".F.", ".F."},
      {"'AB' == 'AB  '", ".T.", ".T."},
      {"'ABC' == 'AB'", ".F.", ".F."},
      {"'ABC' <> 'AB'", ".T.", ".F."},
      {"'ABC' # 'AB'", ".T.", ".F."},
      {"'ABC' != 'ABD'", ".T.", ".T."},
      {"'ABC' <= 'AB'", ".F.", ".T."},
      {"'ABC' >= 'AB'", ".T.", ".T."},
      {"'ABC' >= 'ABD'", ".F.", ".F."},
      {"'ABC' < 'AB'", ".F.", ".F."},
      {"'AB' < 'AB '", ".F.", ".F."},
      {"'AB' < 'AB!'", ".T.", ".T."},
      {"'A' < 'B'", ".T.", ".T."},
      {"'a' > 'B'", ".T.", ".T."},
      {"'\xe9' > 'z'", ".T.", ".T."},
      {"NAME = 'Smith'", ".T.", ".T."},
      {"NAME = 'Smi'", ".F.", ".T."},
      {"NAME = 'Smith     x'", ".F.", ".F."},
      {"TRIM(NAME) = 'Smith   '", ".T.", ".T."},
      {"'Smi' = NAME", ".F.", ".F."},
  };
  MemoryRecord record;
  record.Text("NAME", "Smith");
  for (const auto& c : cases) {
    EXPECT_EQ(Evaluate(record, c.expression, true), c.exact) << c.expression << " exact";
    EXPECT_EQ(Evaluate(record, c.expression, false), c.inexact) << c.expression << " inexact";
  }
}

// One compiled expression gives different results as exact changes between calls, so exactness is
// not fixed at compile time.
TEST(ExprTextComparison, ExactnessIsReadAtEachEvaluation) {
  MemoryRecord record;
  record.Text("NAME", "Smithson");
  engine::Expression expression = engine::Expression::Compile("NAME = 'Smith'", record.Schema());
  EXPECT_FALSE(expression.IsTrue(record, true));
  EXPECT_TRUE(expression.IsTrue(record, false));
  EXPECT_FALSE(expression.IsTrue(record, true));
}

// Comparisons with NOTE ignore case. That carries through TRIM and through NOTE + NAME: "MiXed
// Smith" against 'MIXED SMITH'. UPPER's result is an ordinary text again, and plain NAME still
// compares with case.
TEST(ExprTextComparison, CaseInsensitiveFieldsCompareWithoutRegardToCase) {
  const struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"NOTE = 'MIXED'", ".T."},       {"'mixed' = NOTE", ".T."},
      {"NOTE == 'mixed '", ".T."},     {"NOTE > 'mixea'", ".T."},
      {"NOTE < 'MIXEE'", ".T."},       {"NOTE + NAME = 'MIXED SMITH'", ".T."},
      {"TRIM(NOTE) = 'mIxEd'", ".T."}, {"UPPER(NOTE) = 'mixed'", ".F."},
      {"NAME = 'SMITH'", ".F."},       {"'\xe4' $ NOTE", ".F."},
  };
  MemoryRecord record;
  record.Text("NOTE", "MiXed").Text("NAME", "Smith");
  for (const auto& c : cases)
    EXPECT_EQ(Evaluate(record, c.expression), c.expected) << c.expression;
  // The byte pair 0xE4/0xC4 matches inside a case-insensitive field, so folding covers more than
  // ASCII.
  record.Text("NOTE", "\xc4rger");
  EXPECT_EQ(Evaluate(record, "'\xe4RG' $ NOTE"), ".T.");
}

// Every byte that UpperByte changes must map back through LowerByte, and the same holds the other
// way. Case mapping therefore forms exact pairs.
TEST(ExprTextComparison, CaseMappingPairsTheLettersOfCodePage1252) {
  int upperLetters = 0;
  for (int c = 0; c < 256; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    const unsigned char upper = engine::UpperByte(byte);
    const unsigned char lower = engine::LowerByte(byte);
    if (upper != byte) {
      EXPECT_EQ(engine::LowerByte(upper), byte) << c;
      ++upperLetters;
    }
    if (lower != byte) {
      EXPECT_EQ(engine::UpperByte(lower), byte) << c;
    }
  }
  EXPECT_EQ(upperLetters, 26 + 30 + 4);  // a-z, à-þ without ÷, š œ ž ÿ
  // These bytes must map to themselves in both directions.
  for (unsigned char unchanged : {0xDF, 0xD7, 0xF7, 0xB5, 0x80}) {
    EXPECT_EQ(engine::UpperByte(unchanged), unchanged) << int{unchanged};
    EXPECT_EQ(engine::LowerByte(unchanged), unchanged) << int{unchanged};
  }
}

}  // namespace
