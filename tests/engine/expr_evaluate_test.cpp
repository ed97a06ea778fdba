// Evaluation of operators, fields and functions over an in-memory record.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/julian_date.h"
#include "expr_memory_record.h"

namespace {

using exprtest::Evaluate;
using exprtest::MemoryRecord;

int64_t Day(int year, int month, int day) {
  return engine::JulianFromCivil({year, month, day});
}

// Smith of Berlin: a record most cases read.
class ExprEvaluate : public testing::Test {
 protected:
  // SEEN is the stamp for 1999-12-31 23:59:59 in milliseconds, and ALARM is the time 06:30, which
  // is 23400000 milliseconds.
  ExprEvaluate() {
    record_.Text("NAME", "Smith")
        .Text("CITY", "Berlin")
        .Text("NOTE", "MiXed")
        .Number("AMOUNT", 12.5)
        .Number("QTY", 3)
        .Integer("BORN", Day(2000, 2, 29))
        .Integer("SEEN", Day(1999, 12, 31) * 86400000 + 86399000)
        .Integer("ALARM", 6 * 3600000 + 30 * 60000)
        .Logical("OK", true)
        .Text("MEMO", "The quick brown fox")
        .Recno(7);
  }

  struct Case {
    const char* expression;
    std::string expected;
  };

  void Check(std::initializer_list<Case> cases, bool exact = true) {
    for (const Case& c : cases)
      EXPECT_EQ(Evaluate(record_, c.expression, exact), c.expected) << c.expression;
  }

  MemoryRecord record_;
};

TEST_F(ExprEvaluate, FieldsReadAsTheirTypes) {
  // Character values come back padded, NAME to 10 and CITY to 8; dates print as YYYYMMDD and times
  // as milliseconds; the case of a name and an alias prefix do not change which field is read.
  Check({
      {"NAME", "Smith     "},
      {"name", "Smith     "},
      {"mem->City", "Berlin  "},
      {"AMOUNT", "12.5"},
      {"QTY", "3"},
      {"BORN", "20000229"},
      {"OK", ".T."},
      {"ALARM", "23400000"},
      {"MEMO", "The quick brown fox"},
  });
}

TEST_F(ExprEvaluate, ArithmeticFollowsPrecedenceAndAssociativity) {
  // Division by zero yields 0, and an overflow to infinity minus itself also comes out as 0.
  Check({
      {"AMOUNT * 2 + QTY", "28"},
      {"2 * 3 + 4 * 5", "26"},
      {"(2 + 3) * 4", "20"},
      {"7 - 2 - 1", "4"},
      {"24 / 4 / 2", "3"},
      {"-AMOUNT + 1", "-11.5"},
      {"- -QTY", "3"},
      {"+QTY", "3"},
      {"10 / 4", "2.5"},
      {".5 + 1E2 + 2.5e-1", "100.75"},
      {"AMOUNT / 0", "0"},
      {"1e308 * 10 - 1e308 * 10", "0"},
  });
}

TEST_F(ExprEvaluate, StringOperators) {
  // '-' joins the texts and moves the left one's trailing blanks to the end, so 10 + 8 characters
  // give "SmithBerlin" and 7 blanks; '$' finds the empty text in any text and does not find padded
  // NAME inside 'Smith'; square brackets also enclose strings.
  Check({
      {"NAME + CITY", "Smith     Berlin  "},
      {"NAME - CITY", "SmithBerlin       "},
      {"'a ' - 'b ' - 'c'", "abc  "},
      {"\"x\" + ['y'] + 'z\"'", "x'y'z\""},
      {"'ith' $ NAME", ".T."},
      {"'ITH' $ NAME", ".F."},
      {"'' $ NAME", ".T."},
      {"NAME $ 'Smith'", ".F."},
      {"TRIM(NAME) $ 'Goldsmith'", ".F."},
      {"'mix' $ NOTE", ".T."},
  });
}

TEST_F(ExprEvaluate, DateArithmetic) {
  // Adding days drops the fraction, a date minus a date gives a count of days (Jan 1 to Feb 29,
  // 2000 is 59), and results that are empty or out of range print as eight blanks.
  Check({
      {"BORN + 1", "20000301"},
      {"1 + BORN", "20000301"},
      {"BORN - 60", "19991231"},
      {"BORN + 0.9", "20000229"},
      {"BORN - CTOD('01/01/2000')", "59"},
      {"CTOD('') + 1", "        "},
      {"CTOD('12/31/9999') + 1", "        "},
      {"BORN - 1e300", "        "},
  });
}

TEST_F(ExprEvaluate, ComparisonsOfEachType) {
  // '#', '!=' and '<>' all mean not equal, and an empty date or time sorts below every filled one.
  Check({
      {"AMOUNT > 12 .AND. AMOUNT <= 12.5", ".T."},
      {"QTY = 3", ".T."},
      {"QTY == 3", ".T."},
      {"QTY # 3", ".F."},
      {"QTY != 4", ".T."},
      {"QTY <> 3", ".F."},
      {"QTY >= 4", ".F."},
      {"BORN = CTOD('2000-02-29')", ".T."},
      {"BORN < CTOD('03/01/2000')", ".T."},
      {"CTOD('') < BORN", ".T."},
      {"OK = .T.", ".T."},
      {".F. < .T.", ".T."},
      {"ALARM = CTOT('06:30')", ".T."},
      {"ALARM > CTOT('')", ".T."},
      {"SEEN = CTOTS('12/31/1999 23:59:59')", ".T."},
      {"SEEN < CTOTS('2000-01-01')", ".T."},
  });
}

TEST_F(ExprEvaluate, LogicalOperatorsAndTheirPrecedence) {
  // .NOT. applies to a whole comparison and .AND. binds tighter than .OR.; the forms without dots
  // and the long forms .TRUE. and .FALSE. are read as well.
  Check({
      {".T. .AND. .F.", ".F."},
      {".T. .OR. .F.", ".T."},
      {".NOT. OK", ".F."},
      {"!OK", ".F."},
      {"! OK .OR. .T.", ".T."},
      {".NOT. QTY = 4", ".T."},
      {"NOT QTY = 4 AND NAME = 'Smith' OR .F.", ".T."},
      {".F. .AND. .T. .OR. .T.", ".T."},
      {".F. .AND. (.T. .OR. .T.)", ".F."},
      {".true. .and. .TRUE. .And. .t.", ".T."},
      {".FALSE. .or. .f.", ".F."},
  });
}

TEST_F(ExprEvaluate, RecordFunctions) {
  Check({{"DELETED()", ".F."}, {"RECNO()", "7"}, {"RECNO() * 2", "14"}});
  record_.Deleted(true).Recno(12);
  Check({{"DELETED()", ".T."}, {"RECNO()", "12"}});
}

TEST_F(ExprEvaluate, ResultsFollowTheRecordFromOneEvaluationToTheNext) {
  engine::Expression expression =
      engine::Expression::Compile("UPPER(TRIM(NAME)) + '/' + CITY", record_.Schema());
  // One compiled expression takes each result from the record's values at that moment, and CITY
  // stays padded to 8.
  EXPECT_EQ(expression.Evaluate(record_, true).text, "SMITH/Berlin  ");
  record_.Text("NAME", "Jo").Text("CITY", "Rome");
  EXPECT_EQ(expression.Evaluate(record_, true).text, "JO/Rome    ");
  record_.Text("NAME", "Maximilian");
  EXPECT_EQ(expression.Evaluate(record_, true).text, "MAXIMILIAN/Rome    ");
}

TEST_F(ExprEvaluate, TextFunctions) {
  // SUBSTR treats a start of 0 as 1 and gives empty text past the end or for a negative length;
  // RIGHT of padded NAME returns blanks; CHR wraps modulo 256, so 321 and -191 both give 65.
  Check({
      {"UPPER(NAME)", "SMITH     "},
      {"upper('abc\xe4\xf6\xfc\xff\xdf')", "ABC\xc4\xd6\xdc\x9f\xdf"},
      {"LOWER('ABC\xc4\xd7\x8a')", "abc\xe4\xd7\x9a"},
      {"TRIM(NAME)", "Smith"},
      {"RTRIM('  a  ')", "  a"},
      {"LTRIM('  a  ')", "a  "},
      {"ALLTRIM('  a  ')", "a"},
      {"ALLTRIM('   ')", ""},
      {"SUBSTR('abcdef', 2, 3)", "bcd"},
      {"SUBSTR('abcdef', 4)", "def"},
      {"SUBSTR('abc', 0, 2)", "ab"},
      {"SUBSTR('abc', 5)", ""},
      {"SUBSTR('abc', 2, 99)", "bc"},
      {"SUBSTR('abc', 2, -1)", ""},
      {"SUBSTR(NAME, QTY, 2)", "it"},
      {"LEFT('abc', 2)", "ab"},
      {"LEFT('abc', 9)", "abc"},
      {"RIGHT('abc', 2)", "bc"},
      {"RIGHT('abc', -1)", ""},
      {"RIGHT(NAME, 3)", "   "},
      {"CHR(65)", "A"},
      {"CHR(321)", "A"},
      {"CHR(-191)", "A"},
      {"CHR(34) + 'x' + Chr(34)", "\"x\""},
  });
}

TEST_F(ExprEvaluate, StrAndVal) {
  // STR defaults to width 10 with no decimals and rounds halves away from zero, 12.5 to 13 and
  // -2.5 to -3; a zero after rounding loses its sign; a number too wide fills the width with '*';
  // VAL reads the leading number and gives 0 when there is none.
  Check({
      {"STR(AMOUNT)", "        13"},
      {"STR(AMOUNT, 6, 2)", " 12.50"},
      {"STR(-2.5, 4)", "  -3"},
      {"STR(0.125, 5, 2)", " 0.13"},
      {"STR(-0.001, 5, 2)", " 0.00"},
      {"STR(123456, 4)", "****"},
      {"STR(-1, 1)", "*"},
      {"STR(1e300 * 1e300, 5)", "*****"},
      {"STR(QTY, 3) + NAME", "  3Smith     "},
      {"VAL('  12.5abc')", "12.5"},
      {"VAL('-3')", "-3"},
      {"VAL('+7.')", "7"},
      {"VAL('.5')", "0.5"},
      {"VAL('-')", "0"},
      {"VAL('abc')", "0"},
      {"VAL(STR(AMOUNT, 8, 2)) = AMOUNT", ".T."},
  });
}

TEST_F(ExprEvaluate, DateFunctions) {
  // DTOC writes MM/DD/YYYY; the empty date writes blanks and has year 0; DTOS of a stamp keeps its
  // date; a field text that is no date or time gives the empty value, not an error.
  Check({
      {"DTOS(BORN)", "20000229"},
      {"DTOC(BORN)", "02/29/2000"},
      {"DTOS(CTOD(''))", "        "},
      {"DTOC(CTOD(''))", "          "},
      {"DTOS(SEEN)", "19991231"},
      {"YEAR(BORN)", "2000"},
      {"MONTH(BORN)", "2"},
      {"DAY(BORN)", "29"},
      {"YEAR(CTOD(''))", "0"},
      {"YEAR(SEEN) * 100 + MONTH(SEEN)", "199912"},
      {"CTOD(NAME)", "        "},
      {"DTOS(CTOD('12/31/2023'))", "20231231"},
      {"CTOT('10:30:15.5')", "37815500"},
      {"CTOT(NAME)", "-1"},
      {"CTOTS('2000-01-01T00:00:01')", std::to_string(Day(2000, 1, 1) * 86400000 + 1000)},
  });
}

TEST_F(ExprEvaluate, EmptyAndIif) {
  record_.Text("CITY", "");
  // Midnight is a filled time with value 0, so only CTOT('') at -1 counts as empty; IIF returns
  // its second or third argument by the condition.
  Check({
      {"EMPTY(NAME)", ".F."},
      {"EMPTY(CITY)", ".T."},
      {"EMPTY(0)", ".T."},
      {"EMPTY(QTY)", ".F."},
      {"EMPTY(CTOD(''))", ".T."},
      {"EMPTY(BORN)", ".F."},
      {"EMPTY(.F.)", ".T."},
      {"EMPTY(CTOT(''))", ".T."},
      {"EMPTY(CTOT('00:00'))", ".F."},
      {"EMPTY(CTOTS(''))", ".T."},
      {"EMPTY(TRIM(NAME) - CITY)", ".F."},
      {"IIF(OK, 'yes', 'no')", "yes"},
      {"IIF(.F., 1, 2)", "2"},
      {"IIF(QTY > 2, BORN, CTOD(''))", "20000229"},
      {"IIf(EMPTY(CITY), NAME, CITY)", "Smith     "},
  });
}

}  // namespace
