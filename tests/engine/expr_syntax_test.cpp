// Syntax, name and type errors of the expression language: the right code and the column.
#include <gtest/gtest.h>

#include <string>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/expr/expression.h"
#include "expr_memory_record.h"

namespace {

using exprtest::CompileError;
using exprtest::MemoryRecord;

// Columns count from 1 and may point one past the end: "NAME = " has 7 characters, so the end is
// column 8, and "(NAME = 'a'" has 11, so column 12. An unterminated string points at its opening
// quote. A type error points at its operator: column 6 is '=' in "NAME = 1", and column 4 is .AND.
// in "OK .AND. QTY". A bad call points at the function name, as with UPPER at 5 and SUBSTR at 10.
TEST(ExprSyntax, ErrorsGiveTheirCodeAndColumn) {
  const struct {
    std::string text;
    uint32_t code;
    size_t column;
    const char* mentions;
  } cases[] = {
      {"", ADS_E_EXPRESSION_SYNTAX, 1, "end of expression"},
      {"NAME = ", ADS_E_EXPRESSION_SYNTAX, 8, "end of expression"},
      {"NAME = 'abc", ADS_E_EXPRESSION_SYNTAX, 8, "unterminated string"},
      {"NAME = [abc", ADS_E_EXPRESSION_SYNTAX, 8, "unterminated string"},
      {"(NAME = 'a'", ADS_E_EXPRESSION_SYNTAX, 12, "expected ')'"},
      {"NAME = 'a')", ADS_E_EXPRESSION_SYNTAX, 11, "')'"},
      {"NAME @ 'a'", ADS_E_EXPRESSION_SYNTAX, 6, "'@'"},
      {std::string("NAME = \x01"), ADS_E_EXPRESSION_SYNTAX, 8, "byte 0x01"},
      {"1.5.2", ADS_E_EXPRESSION_SYNTAX, 4, "number .2"},
      {".X. = OK", ADS_E_EXPRESSION_SYNTAX, 1, "'.'"},
      {"NAME = 'a' .AND.", ADS_E_EXPRESSION_SYNTAX, 17, "end of expression"},
      {"NAME NAME", ADS_E_EXPRESSION_SYNTAX, 6, "name NAME"},
      {"NAME = 'a';CITY", ADS_E_EXPRESSION_SYNTAX, 11, "';'"},
      {"*", ADS_E_EXPRESSION_SYNTAX, 1, "'*'"},
      {"UPPER(*)", ADS_E_EXPRESSION_SYNTAX, 7, "CONTAINS"},
      {"QTY = 1e999", ADS_E_EXPRESSION_SYNTAX, 7, "out of range"},
      {"FOO(1)", ADS_E_EXPRESSION_SYNTAX, 1, "unknown function FOO"},
      {"OK .AND. SUBSTR(NAME)", ADS_E_EXPRESSION_SYNTAX, 10, "SUBSTR takes 2 to 3 arguments"},
      {"RECNO(1) = 1", ADS_E_EXPRESSION_SYNTAX, 1, "RECNO takes 0 arguments"},
      {"UPPER(NAME,", ADS_E_EXPRESSION_SYNTAX, 12, "end of expression"},
      {"MEM-> = 1", ADS_E_EXPRESSION_SYNTAX, 7, "field name after '->'"},
      {"NAMX = 'a'", ADS_E_FIELD_NOT_FOUND, 1, "no field NAMX"},
      {"OK .AND. other->NAME = 'a'", ADS_E_FIELD_NOT_FOUND, 10, "alias other"},
      {"NAME = 1", ADS_E_EXPRESSION_TYPE, 6, "character and numeric"},
      {"OK .AND. QTY", ADS_E_EXPRESSION_TYPE, 4, "logical and numeric"},
      {"-NAME", ADS_E_EXPRESSION_TYPE, 1, "numeric operand"},
      {".NOT. QTY", ADS_E_EXPRESSION_TYPE, 1, "logical operand"},
      {"BORN + BORN", ADS_E_EXPRESSION_TYPE, 6, "date and date"},
      {"NAME * 2", ADS_E_EXPRESSION_TYPE, 6, "character and numeric"},
      {"QTY $ NAME", ADS_E_EXPRESSION_TYPE, 5, "'$'"},
      {"1 + UPPER(AMOUNT)", ADS_E_EXPRESSION_TYPE, 5, "UPPER needs a character value"},
      {"YEAR(NAME)", ADS_E_EXPRESSION_TYPE, 1, "date or time stamp"},
      {"IIF(OK, 1, 'a')", ADS_E_EXPRESSION_TYPE, 1, "numeric and character"},
      {"STR(AMOUNT, QTY)", ADS_E_EXPRESSION_TYPE, 1, "number constant"},
      {"STR(AMOUNT, 0)", ADS_E_EXPRESSION_TYPE, 1, "length from 1 to 255"},
      {"STR(AMOUNT, 5, 5)", ADS_E_EXPRESSION_TYPE, 1, "decimals"},
      {"CONTAINS(NAME, CITY)", ADS_E_EXPRESSION_TYPE, 1, "constant search condition"},
      {"BORN = ctod('13/45/2020')", ADS_E_INVALID_DATE, 8, "CTOD(\"13/45/2020\")"},
      {"SEEN = ctots('2020-01-01 25:00')", ADS_E_INVALID_DATE, 8, "CTOTS"},
  };
  MemoryRecord record;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const exprtest::CompileFailure failure = CompileError(c.text, record.Schema());
    EXPECT_EQ(failure.code, c.code) << failure.text;
    EXPECT_NE(failure.text.find("at column " + std::to_string(c.column)), std::string::npos)
        << failure.text;
    EXPECT_NE(failure.text.find(c.mentions), std::string::npos) << failure.text;
  }
}

TEST(ExprSyntax, ErrorTextsStartWithTheCodesText) {
  MemoryRecord record;
  // rfind(prefix, 0) returns 0 only when the text starts with the prefix.
  EXPECT_EQ(CompileError("NAME =", record.Schema()).text.rfind("Expression syntax error: ", 0), 0u);
  EXPECT_EQ(CompileError("NAME = 1", record.Schema()).text.rfind("Expression type error: ", 0), 0u);
}

// Each shape must compile at 150 levels and be refused with a syntax error at 100000, not overflow
// the stack. The shapes cover parentheses, unary minus, .NOT., calls, and chains of + and .AND.
// For a chain, open is empty, so the text is "1" followed by depth copies of "+1".
TEST(ExprSyntax, NestingDeeperThanTheLimitIsRefusedNotOverflowed) {
  MemoryRecord record;
  const auto nested = [](const std::string& open, const std::string& middle,
                         const std::string& close, size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i)
      text += open;
    text += middle;
    for (size_t i = 0; i < depth; ++i)
      text += close;
    return text;
  };
  const struct {
    std::string open, middle, close;
  } shapes[] = {
      {"(", "1", ")"},         {"-", "1", ""},  {".NOT. ", "OK", ""},
      {"UPPER(", "NAME", ")"}, {"", "1", "+1"}, {"", "OK", " .AND. OK"},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.open + shape.middle + shape.close);
    EXPECT_EQ(
        CompileError(nested(shape.open, shape.middle, shape.close, 150), record.Schema()).code, 0u);
    const exprtest::CompileFailure deep =
        CompileError(nested(shape.open, shape.middle, shape.close, 100000), record.Schema());
    EXPECT_EQ(deep.code, ADS_E_EXPRESSION_SYNTAX);
    EXPECT_NE(deep.text.find("nested more than"), std::string::npos) << deep.text;
  }
}

// CompileLogical accepts a comparison but refuses a numeric result with a type error.
TEST(ExprSyntax, LogicalResultIsRequiredWhereAskedFor) {
  MemoryRecord record;
  EXPECT_NO_THROW(engine::Expression::CompileLogical("QTY > 1", record.Schema()));
  try {
    engine::Expression::CompileLogical("QTY + 1", record.Schema());
    FAIL() << "a numeric expression was taken as logical";
  } catch (const engine::EngineError& error) {
    EXPECT_EQ(error.Code(), ADS_E_EXPRESSION_TYPE);
    EXPECT_NE(std::string(error.what()).find("numeric value where a logical one"),
              std::string::npos);
  }
}

// A record with logical fields named like the word operators.
class WordFields : public engine::RecordAccessor {
 public:
  std::string_view Text(size_t) override { return {}; }
  double Number(size_t) override { return 0; }
  int64_t Date(size_t) override { return 0; }
  bool Logical(size_t field) override { return field == 0; }  // AND is true, OR and NOT false
  int64_t Time(size_t) override { return -1; }
  int64_t TimeStamp(size_t) override { return 0; }
  bool IsDeleted() override { return false; }
  int64_t RecordNumber() override { return 1; }
};

// A word is an operator where one can stand and a field otherwise. "NOT NOT" negates the field NOT
// (false), giving true. "NOT OR AND NOT" is (NOT OR) .AND. NOT, which is true .AND. false. ".F. or
// .T. and .F." is false because AND binds tighter than OR. "not .T. or .T." is true because NOT
// binds tighter than OR. The words work in lower case too. The schema has no aliases.
TEST(ExprSyntax, WordOperatorsAreOperatorsWhereOneFitsAndNamesElsewhere) {
  const engine::ExpressionSchema schema({{"AND", engine::kLogicalField, 1, 0, 0},
                                         {"OR", engine::kLogicalField, 1, 0, 0},
                                         {"NOT", engine::kLogicalField, 1, 0, 0}},
                                        {});
  const struct {
    const char* text;
    bool expected;
  } cases[] = {
      {"AND", true},
      {"OR", false},
      {"NOT", false},
      {"NOT NOT", true},
      {"AND AND NOT NOT", true},
      {"OR OR AND", true},
      {"NOT OR AND NOT", false},
      {"not and or .t.", true},
      {"(NOT) = .F.", true},
      {".T. and .F. or .T.", true},
      {".F. or .T. and .F.", false},
      {"not .T. or .T.", true},
  };
  WordFields record;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Expression expression = engine::Expression::CompileLogical(c.text, schema);
    EXPECT_EQ(expression.IsTrue(record, true), c.expected);
  }
}

}  // namespace
