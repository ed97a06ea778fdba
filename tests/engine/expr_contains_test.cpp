// CONTAINS: words, wildcards, phrases, AND / OR / NOT, '*' for every character field.
#include <gtest/gtest.h>

#include <string>

#include "client_engine.h"
#include "engine/expr/contains_search.h"
#include "expr_memory_record.h"

namespace {

using exprtest::Evaluate;
using exprtest::MemoryRecord;

TEST(ExprContains, ConditionsMatchWordsOfTheText) {
  const std::string text = "The quick brown fox, an e-mail lover, jumps over 12 lazy dogs.";
  // Words match whole and ignore case, so "fo" and "dog" miss "fox" and "dogs" unless a '*' stands
  // for the rest, and words side by side must all be present.
  const struct {
    const char* condition;
    bool expected;
  } cases[] = {
      {"fox", true},
      {"FOX", true},
      {"fo", false},
      {"fo*", true},
      {"*ox", true},
      {"*ui*", true},
      {"*xyz*", false},
      {"dog", false},
      {"dog*", true},
      {"12", true},
      {"fox brown", true},
      {"fox cat", false},
      {"fox AND cat", false},
      {"fox OR cat", true},
      {"cat or bird", false},
      {"NOT cat", true},
      {"not fox", false},
      {"fox AND NOT cat", true},
      {"(cat OR fox) AND (lazy OR bird)", true},
      {"(cat OR bird) AND fox", false},
      {"\"quick brown\"", true},
      {"\"brown quick\"", false},
      {"\"QUICK  brown fox\"", true},
      {"\"brown f*\"", true},
      {"e-mail", true},
      {"mail-e", false},
      {"lover jumps", true},
      {"\"lover jumps\"", true},
      {"\"fox an\"", true},
  };
  // Quoted phrases need their words next to each other and in order, ignore extra spaces and the
  // comma in "fox an", and may end in a wildcard; "e-mail" matches while "mail-e" does not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(engine::SearchCondition(c.condition, 1).Matches(text), c.expected);
  }
}

TEST(ExprContains, LettersBeyondAsciiAreWordLettersAndFoldCase) {
  const engine::SearchCondition condition("\xe4rger", 1);
  EXPECT_TRUE(condition.Matches("Viel \xc4rger heute"));
  // Here the same letters go on into a longer word, so the word does not match.
  EXPECT_FALSE(condition.Matches("Viel \xc4rgernis"));
}

TEST(ExprContains, MalformedConditionsAreSyntaxErrorsAtTheCall) {
  MemoryRecord record;
  for (const char* condition : {"", "   ", "AND", "fox AND", "OR fox", "NOT", "(fox", "fox)",
                                "\"fox", "()", "-- ,", "fox (OR cat)"}) {
    SCOPED_TRACE(condition);
    // CONTAINS starts at column 9 of this text, so each error is reported at the start of the
    // call, not inside the condition.
    const std::string expression = std::string("OK .OR. CONTAINS(MEMO, '") + condition + "')";
    const exprtest::CompileFailure failure = exprtest::CompileError(expression, record.Schema());
    EXPECT_EQ(failure.code, ADS_E_EXPRESSION_SYNTAX);
    EXPECT_NE(failure.text.find("CONTAINS condition"), std::string::npos) << failure.text;
    EXPECT_NE(failure.text.find("at column 9"), std::string::npos) << failure.text;
  }
  // Thousands of unclosed nested groups must give a syntax error, and so must a condition of 2000
  // words, so the size of a condition has a limit.
  std::string deep;
  for (int i = 0; i < 5000; ++i)
    deep += "NOT (";
  EXPECT_EQ(exprtest::CompileError("CONTAINS(MEMO, '" + deep + "')", record.Schema()).code,
            ADS_E_EXPRESSION_SYNTAX);
  std::string many;
  for (int i = 0; i < 2000; ++i)
    many += "w ";
  EXPECT_EQ(exprtest::CompileError("CONTAINS(MEMO, '" + many + "')", record.Schema()).code,
            ADS_E_EXPRESSION_SYNTAX);
}

TEST(ExprContains, SearchesAFieldAnExpressionOrEveryCharacterField) {
  MemoryRecord record;
  // The asterisks around "urgent" in MEMO are not letters, so "urgent" still stands as a word.
  record.Text("NAME", "Smith").Text("CITY", "Berlin").Text("MEMO", "Paid in full; *urgent*");
  // With '*' each character field is searched on its own: "berlin AND urgent" fails even though
  // CITY and MEMO each hold one of the words, while NAME + CITY joins two fields into one text,
  // and the condition may itself be an expression.
  const struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"CONTAINS(MEMO, 'urgent')", ".T."},     {"CONTAINS(MEMO, 'paid AND full')", ".T."},
      {"CONTAINS(NAME, 'urgent')", ".F."},     {"CONTAINS(NAME + CITY, 'smith berlin')", ".T."},
      {"CONTAINS(*, 'berlin')", ".T."},        {"CONTAINS(*, 'berlin AND urgent')", ".F."},
      {"CONTAINS(*, 'rome')", ".F."},          {"contains(memo, \"paid in\") .AND. QTY = 0", ".T."},
      {"CONTAINS(MEMO, 'p' + 'aid*')", ".T."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Evaluate(record, c.expression), c.expected) << c.expression;
}

}  // namespace
