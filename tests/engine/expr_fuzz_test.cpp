// The fuzzing entry point over a corpus of malformed expressions and over mutations of valid
// ones: every input is answered, malformed ones with an expression error, none crashes (the
// suite runs under AddressSanitizer and UndefinedBehaviorSanitizer).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "client_engine.h"
#include "engine/expr/fuzz_entry.h"

namespace {

// Passes the text's bytes, embedded zeros included, to the fuzzing entry and returns its code,
// where 0 means the expression was accepted.
uint32_t Fuzz(const std::string& text) {
  return engine::FuzzExpression(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The four codes that count as refusing the expression itself; any other nonzero code fails the
// checks.
bool IsExpressionError(uint32_t code) {
  return code == ADS_E_EXPRESSION_SYNTAX || code == ADS_E_EXPRESSION_TYPE ||
         code == ADS_E_FIELD_NOT_FOUND || code == ADS_E_INVALID_DATE;
}

// Expressions the sample table accepts, from which mutations start.
const std::vector<std::string>& ValidSeeds() {
  // The field names and the alias "sample" belong to the entry's sample table; the last seed, with
  // ';', lists key parts and only serves as a starting point for mutations.
  static const std::vector<std::string> seeds = {
      "(NAME=\"Smith\") AND (AMOUNT=-12.5)",
      "(UPPER(NAME)=UPPER(\"O\"+ Chr(34) + \"Brien\"))",
      "(BORN=ctod(\"02/29/2000\")) .AND. (STAMP=ctots(\"12/31/1999 23:59:59\"))",
      "(WAKE=ctot(\"06:30:00\")) .OR. .NOT. ACTIVE",
      "(empty(NAME)) .OR. sample->PRICE * 2 >= COUNT / 3",
      "IIF(ACTIVE, STR(AMOUNT, 10, 2), SUBSTR(NAME, 2, 5)) $ LEFT(NOTES, 20) + RIGHT(CINAME, 3)",
      "CONTAINS(*, 'quick AND (fox OR \"lazy dog\") AND NOT cat*')",
      "YEAR(BORN) + MONTH(BORN) + DAY(BORN) > VAL(DTOS(BORN)) - RECNO()",
      "DTOC(BORN - 30) + ALLTRIM(LTRIM(RTRIM(TRIM(LOWER(NAME))))) <> [x]",
      "DELETED() # .T. .AND. SHORT != MONEY .AND. RAWBYTES == 'ab'",
      "UPPER(NAME) + DTOS(BORN); AMOUNT; STAMP",
  };
  return seeds;
}

TEST(ExprFuzz, ValidSeedsCompile) {
  for (const std::string& seed : ValidSeeds()) {
    if (seed.find(';') != std::string::npos) continue;  // a key expression, not a filter
    EXPECT_EQ(Fuzz(seed), 0u) << seed;
  }
}

TEST(ExprFuzz, MalformedCorpusIsRefusedWithExpressionErrors) {
  // Covers broken tokens, misplaced operators, wrong argument counts and types, constant texts
  // that are no date or time, unknown fields, functions and aliases, key lists, stray characters,
  // an embedded zero byte, and nesting hundreds or thousands deep; each must be refused with an
  // expression error.
  const std::vector<std::string> corpus = {
      "",
      " ",
      "(",
      ")",
      "((((",
      "))))",
      "()",
      "NAME =",
      "= NAME",
      "NAME == == 'x'",
      "'unterminated",
      "\"unterminated",
      "[unterminated",
      "NAME = 'a' 'b'",
      ".",
      "..",
      ".T",
      ".TRUE",
      ".AND.",
      "NAME .AND",
      "NAME .XOR. NAME",
      "1..2",
      "1.2.3",
      "1e",
      "1e+",
      "1e99999",
      "-",
      "--",
      "+-+-",
      "!",
      "!!",
      "NOT",
      "AND AND",
      "OR",
      "UPPER(",
      "UPPER()",
      "UPPER(NAME",
      "UPPER(NAME,)",
      "UPPER(,NAME)",
      "UPPER(NAME NAME)",
      "SUBSTR(NAME, 1, 2, 3)",
      "IIF(ACTIVE, 1)",
      "IIF(1, 2, 3)",
      "IIF(ACTIVE, NAME, 1)",
      "STR(AMOUNT, 1000)",
      "STR(AMOUNT, -1)",
      "STR(AMOUNT, 2.5)",
      "STR(NAME)",
      "VAL(AMOUNT)",
      "CHR('A')",
      "CTOD(5)",
      "CTOD('99/99/9999')",
      "CTOT('24:00')",
      "CTOTS('2000-02-30 10:00')",
      "DTOS(NAME)",
      "YEAR(AMOUNT)",
      "EMPTY()",
      "EMPTY(NAME, NAME)",
      "DELETED(1)",
      "RECNO(NAME)",
      "CONTAINS(NAME)",
      "CONTAINS(NAME, AMOUNT)",
      "CONTAINS(AMOUNT, 'x')",
      "CONTAINS(NAME, '')",
      "CONTAINS(NAME, '(((')",
      "CONTAINS(NAME, 'a AND')",
      "CONTAINS(*, *)",
      "CONTAINS(NAME, *)",
      "UPPER(*)",
      "*",
      "NAME * NAME",
      "NAME / 2",
      "NAME - 1",
      "BORN + BORN",
      "1 - BORN",
      "STAMP + 1",
      "WAKE - WAKE",
      "ACTIVE + ACTIVE",
      "NAME $ 1",
      "NAME < 1",
      "BORN = STAMP",
      "WAKE = 0",
      ".NOT. NAME",
      "-NAME",
      "+ACTIVE",
      "PHOTO = 'x'",
      "NOTES + PHOTO",
      "NOSUCHFIELD",
      "sample->NOSUCHFIELD",
      "other->NAME",
      "NAME->",
      "->NAME",
      "NAME;AMOUNT",
      ";",
      "NAME @ 1",
      "NAME ~ 1",
      "NAME ? 1",
      "NAME & 1",
      "NAME | 1",
      "NAME { 1",
      "NAME ` 1",
      std::string("NAME = \0 'x'", 12),
      "NAME = '\xff' \xfe",
      "FOO()",
      "NAME()",
      "1(2)",
      "'a'(1)",
      std::string(300, '(') + "1" + std::string(300, ')'),
      std::string(300, '-') + "1",
      std::string(3000, '!') + "ACTIVE",
  };
  for (const std::string& text : corpus) {
    const uint32_t code = Fuzz(text);
    EXPECT_TRUE(IsExpressionError(code)) << "\"" << text << "\" gave " << code;
  }
}

// A mutation may turn out valid, so acceptance passes as well as an expression error; any other
// code fails.
void ExpectAnswered(const std::string& text) {
  const uint32_t code = Fuzz(text);
  EXPECT_TRUE(code == 0 || IsExpressionError(code)) << "\"" << text << "\" gave " << code;
}

TEST(ExprFuzz, MutationsOfValidExpressionsNeverCrash) {
  // A fixed seed gives the same mutations on every run, so a failure can be replayed.
  std::mt19937 random(20240605);
  const char kAlphabet[] = "()[]'\"*;,.!$#=<>+-/ 019eETFANDORNOT->\x00\x7f\x80\xff";
  // Subtracting one from sizeof drops only the array's final terminator, so the embedded zero byte
  // stays in the alphabet.
  const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
  for (const std::string& seed : ValidSeeds()) {
    // Every prefix and suffix of each seed, from empty to whole.
    for (size_t cut = 0; cut <= seed.size(); ++cut) {
      ExpectAnswered(seed.substr(0, cut));
      ExpectAnswered(seed.substr(cut));
    }
    for (int round = 0; round < 300; ++round) {
      std::string text = seed;
      // One to four edits per round; the loop stops early once the text is empty, because choosing
      // a position divides by the text's size.
      const int edits = 1 + static_cast<int>(random() % 4);
      for (int edit = 0; edit < edits && !text.empty(); ++edit) {
        const size_t at = random() % text.size();
        const char c = alphabet[random() % alphabet.size()];
        switch (random() % 4) {
          case 0:
            text.erase(at, 1);
            break;
          case 1:
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
            break;
          case 2:
            text[at] = c;
            break;
          default:
            // Duplicates up to seven characters from the position, and substr stops at the text's
            // end.
            text.insert(at, text.substr(at, random() % 8));
            break;
        }
      }
      ExpectAnswered(text);
    }
  }
}

TEST(ExprFuzz, RandomBytesNeverCrash) {
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    // 3000 strings of 0 to 63 random bytes, with every byte value possible.
    std::string text(random() % 64, '\0');
    for (char& c : text)
      c = static_cast<char>(random() % 256);
    ExpectAnswered(text);
  }
}

}  // namespace
