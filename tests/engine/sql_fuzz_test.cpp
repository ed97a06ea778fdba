// The fuzzing entry point of the SQL text handling over a corpus of malformed scripts and over
// mutations of the statements the engine parses: every input is answered, malformed ones with
// ADS_E_SQL, none crashes (the suite runs under AddressSanitizer and UndefinedBehaviorSanitizer).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "client_engine.h"
#include "engine/sql/parser_fuzz_entry.h"

namespace {

// The text is passed as bytes with an explicit size, so embedded NULs reach the entry point. A
// result of 0 means the script was accepted.
uint32_t Fuzz(const std::string& text) {
  return engine::FuzzSqlScript(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The seeds are kept in a function-local static, built once and shared by the acceptance test and
// the mutation test. They cover quoted names, doubled quotes, comments holding semicolons, and
// multi-statement scripts.
const std::vector<std::string>& ValidSeeds() {
  static const std::vector<std::string> seeds = {
      " EXECUTE PROCEDURE sp_ModifyDatabase    ('Default_Table_Path','.\\'); ",
      "EXECUTE PROCEDURE sp_CreateUser (:user, ?, '');\nEXECUTE PROCEDURE sp_SetStatementLimit(0)",
      "CREATE TABLE t (a CHAR(10), b NUMERIC(10,2), c DOUBLE PRECISION, [d e] MEMO)",
      "ALTER TABLE PAYPARA DROP DBVERSION, ADD COLUMN x INTEGER, DROP COLUMN y",
      "CREATE UNIQUE INDEX i ON t (a DESC, b DESC); DROP INDEX t.i; DROP INDEX i ON t",
      "BEGIN TRANSACTION; SAVEPOINT s1; ROLLBACK TO SAVEPOINT s1; COMMIT WORK; ROLLBACK",
      "SELECT * FROM CODE WHERE CATEGORY<>'NONE' -- comment ; with a semicolon",
      "UPDATE t SET a = 'it''s' /* ; */ WHERE b = -1.5e3",
  };
  return seeds;
}

TEST(SqlFuzz, ValidSeedsAreAccepted) {
  for (const std::string& seed : ValidSeeds())
    EXPECT_EQ(Fuzz(seed), 0u) << seed;
}

TEST(SqlFuzz, MalformedCorpusIsRefusedWithSqlErrors) {
  // Each entry is truncated or malformed at a different point of the grammar. The last entry is
  // built with an explicit length of 23, so the NUL inside the quotes stays part of the text.
  const std::vector<std::string> corpus = {
      "'",
      "\"",
      "[",
      "`",
      "EXECUTE PROCEDURE",
      "EXECUTE PROCEDURE x",
      "EXECUTE PROCEDURE x(",
      "EXECUTE PROCEDURE x(,)",
      "EXECUTE PROCEDURE x('a' 'b')",
      "EXECUTE PROCEDURE x(-'a')",
      "EXECUTE PROCEDURE x(1) extra",
      "CREATE TABLE",
      "CREATE TABLE t",
      "CREATE TABLE t (",
      "CREATE TABLE t (a)",
      "CREATE TABLE t (a CHAR(",
      "CREATE TABLE t (a CHAR(1,",
      "CREATE TABLE t (a CHAR(99999999999999999999))",
      "CREATE TABLE t (a NUMERIC(10, 99999999))",
      "CREATE TABLE t (a WHATEVER)",
      "CREATE TABLE t (a INTEGER,)",
      "CREATE INDEX i ON t",
      "CREATE INDEX i ON t ()",
      "CREATE UNIQUE INDEX",
      "ALTER TABLE t ADD",
      "ALTER TABLE t DROP",
      "ALTER TABLE t MODIFY a",
      "DROP TABLE",
      "DROP TABLE a b",
      "DROP INDEX t.",
      "DROP INDEX i ON",
      "ROLLBACK TO SAVEPOINT",
      "SAVEPOINT",
      "SAVEPOINT 'x'",
      "BEGIN TRANSACTION x",
      std::string("EXECUTE PROCEDURE x('\0')", 23),
  };
  for (const std::string& text : corpus)
    EXPECT_EQ(Fuzz(text), ADS_E_SQL) << text;
}

TEST(SqlFuzz, MutationsOfValidStatementsNeverCrash) {
  // The fixed seed produces the same mutations on every run, so any failure can be reproduced.
  std::mt19937 random(20240611);
  // The alphabet mixes delimiters, quote and comment characters, whitespace and two high bytes, to
  // reach the tokenizer's edge cases.
  const std::string alphabet = "();,.'\"[]`:?-/*\n\r\t 0aZ_\xff\x80";
  size_t refused = 0;
  size_t tried = 0;
  for (const std::string& seed : ValidSeeds()) {
    for (int round = 0; round < 400; ++round) {
      std::string text = seed;
      // Each round applies between 1 and 4 edits.
      const int edits = 1 + static_cast<int>(random() % 4);
      // The emptiness check stops the loop once erasures have consumed the whole string, because
      // random() % text.size() would then divide by zero.
      for (int e = 0; e < edits && !text.empty(); ++e) {
        const size_t at = random() % text.size();
        switch (random() % 3) {
          case 0:
            // The erase removes 1 to 3 characters; std::string::erase clamps the count at the end
            // of the string.
            text.erase(at, 1 + random() % 3);
            break;
          case 1:
            text.insert(at, 1, alphabet[random() % alphabet.size()]);
            break;
          default:
            text[at] = alphabet[random() % alphabet.size()];
            break;
        }
      }
      const uint32_t result = Fuzz(text);
      // Any result other than acceptance or ADS_E_SQL counts as a failure.
      EXPECT_TRUE(result == 0 || result == ADS_E_SQL) << text << " gave " << result;
      refused += result == ADS_E_SQL ? 1 : 0;
      ++tried;
    }
  }
  // More than a tenth must be refused, or the mutations barely reach the error paths. For example,
  // 8 seeds × 400 rounds = 3200 tries need over 320 refusals.
  EXPECT_GT(refused, tried / 10) << "the mutations hardly ever broke a statement";
}

}  // namespace
