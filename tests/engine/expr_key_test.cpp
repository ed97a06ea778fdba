// Index keys: byte order is value order, key lengths, segments, text keys, descending keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/core/julian_date.h"
#include "engine/expr/key_encoding.h"
#include "engine/expr/key_expression.h"
#include "expr_memory_record.h"

namespace {

using engine::KeyExpression;
using engine::Value;
using engine::ValueType;
using exprtest::MemoryRecord;

// Appends one value's key bytes to an empty string so a test can look at a single key. Width
// matters for character values, which are padded or cut to it, and fold upper-cases them. Numeric,
// date, time, time stamp and logical keys take their size from the type, so they pass the default
// width 0.
std::string KeyOf(ValueType type, const Value& value, uint32_t width = 0, bool fold = false) {
  std::string key;
  engine::AppendKeyBytes(type, value, width, fold, key);
  return key;
}

// Sets only the number member; the other members keep whatever Value gives them by default.
Value Number(double number) {
  Value value;
  value.number = number;
  return value;
}

Value Integer(int64_t integer) {
  Value value;
  value.integer = integer;
  return value;
}

// Checks that the keys of values given in ascending order ascend strictly under memcmp.
void ExpectAscending(const std::vector<std::string>& keys) {
  // The sizes must match before memcmp, because it compares keys[i].size() bytes of both keys;
  // ASSERT_EQ returns from this helper on a mismatch so a shorter key is never overread. EXPECT_LT
  // is strict, so two equal keys fail.
  for (size_t i = 1; i < keys.size(); ++i) {
    ASSERT_EQ(keys[i].size(), keys[i - 1].size());
    EXPECT_LT(std::memcmp(keys[i - 1].data(), keys[i].data(), keys[i].size()), 0) << i;
  }
}

TEST(ExprKeyEncoding, NumbersOrderAsTheirBytes) {
  // The values cross zero from both sides, with magnitudes from 1e-300 to 1e300 and both
  // infinities at the ends, and each must give an 8-byte key.
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const double ascending[] = {-kInfinity, -1e300, -5.5, -1, -1e-300, 0,     1e-300,
                              0.1,        1,      2.5,  3,  1e15,    1e300, kInfinity};
  std::vector<std::string> keys;
  for (double number : ascending) {
    keys.push_back(KeyOf(ValueType::kNumeric, Number(number)));
    EXPECT_EQ(keys.back().size(), 8u);
  }
  ExpectAscending(keys);
  // Negative and positive zero must give the same bytes, so neither sorts before the other.
  EXPECT_EQ(KeyOf(ValueType::kNumeric, Number(-0.0)), KeyOf(ValueType::kNumeric, Number(0)));
}

TEST(ExprKeyEncoding, DatesTimesAndTimeStampsOrderAsTheirBytes) {
  // Day 0 is the empty date, whose key is eight blanks. A blank is below every digit, so it still
  // sorts first.
  const int64_t days[] = {
      0, engine::JulianFromCivil({1, 1, 1}), engine::JulianFromCivil({1999, 12, 31}),
      engine::JulianFromCivil({2000, 1, 1}), engine::JulianFromCivil({9999, 12, 31})};
  std::vector<std::string> dates;
  for (int64_t day : days)
    dates.push_back(KeyOf(ValueType::kDate, Integer(day)));
  ExpectAscending(dates);
  EXPECT_EQ(dates[0], "        ");
  EXPECT_EQ(dates[2], "19991231");

  std::vector<std::string> times;
  // A time is milliseconds in the day, up to 86399999 (24 h × 3600 s × 1000 ms − 1), and -1 must
  // still sort before 0. Every time key is 4 bytes.
  for (int64_t ms : {-1, 0, 1, 999, 43200000, 86399999})
    times.push_back(KeyOf(ValueType::kTime, Integer(ms)));
  ExpectAscending(times);
  EXPECT_EQ(times[0].size(), 4u);

  std::vector<std::string> stamps;
  // A time stamp is day × 86400000 + milliseconds. The second and third values are the last
  // millisecond of 1999-12-31 and midnight of 2000-01-01, one apart, and they must still order.
  for (int64_t stamp : {int64_t{0}, days[1] * 86400000, days[2] * 86400000 + 86399999,
                        days[3] * 86400000, days[4] * 86400000 + 1})
    stamps.push_back(KeyOf(ValueType::kTimeStamp, Integer(stamp)));
  ExpectAscending(stamps);

  // no is left at its default, which the ordering expects to be false.
  Value no, yes;
  yes.logical = true;
  ExpectAscending({KeyOf(ValueType::kLogical, no), KeyOf(ValueType::kLogical, yes)});
}

// "Abc" is padded to width 5 and cut at width 2; with fold at width 4 it becomes "ABC ". Empty
// text gives all blanks.
TEST(ExprKeyEncoding, TextsArePaddedOrCutToTheirWidth) {
  Value value;
  value.text = "Abc";
  EXPECT_EQ(KeyOf(ValueType::kCharacter, value, 5), "Abc  ");
  EXPECT_EQ(KeyOf(ValueType::kCharacter, value, 2), "Ab");
  EXPECT_EQ(KeyOf(ValueType::kCharacter, value, 4, true), "ABC ");
  value.text = "";
  EXPECT_EQ(KeyOf(ValueType::kCharacter, value, 3), "   ");
}

// Inverting every key and then reversing the list must give ascending keys again, so inverted
// bytes sort the values from largest to smallest.
TEST(ExprKeyEncoding, InvertedKeysSortInReverse) {
  std::vector<std::string> keys;
  for (double number : {-2.0, -0.5, 0.0, 7.0, 1e9})
    keys.push_back(KeyOf(ValueType::kNumeric, Number(number)));
  for (std::string& key : keys)
    engine::InvertKeyBytes(reinterpret_cast<unsigned char*>(key.data()), key.size());
  std::reverse(keys.begin(), keys.end());
  ExpectAscending(keys);
}

// Offsets are running sums of the segment lengths. '+' between character values splits into one
// segment per part, even inside parentheses, while ';' keeps each part's own type. In these cases
// a segment is named after the first field in its part, and a literal has an empty name. QTY +
// AMOUNT is one 8-byte numeric segment. SUBSTR(NAME, 4) keeps 10 − 4 + 1 = 7 bytes. The IIF case
// takes 10, NAME's length (CITY has 8). The last case adds 8 + 4 + 1 = 13.
TEST(ExprKeyExpression, LengthsAndSegments) {
  struct Segment {
    uint32_t offset, length;
    ValueType type;
    const char* field;
  };
  const struct {
    const char* expression;
    uint32_t length;
    std::vector<Segment> segments;
  } cases[] = {
      {"NAME", 10, {{0, 10, ValueType::kCharacter, "NAME"}}},
      {"name", 10, {{0, 10, ValueType::kCharacter, "NAME"}}},
      {"UPPER(NAME)+CITY",
       18,
       {{0, 10, ValueType::kCharacter, "NAME"}, {10, 8, ValueType::kCharacter, "CITY"}}},
      {"NAME+(CITY+STR(AMOUNT,8,2))",
       26,
       {{0, 10, ValueType::kCharacter, "NAME"},
        {10, 8, ValueType::kCharacter, "CITY"},
        {18, 8, ValueType::kCharacter, "AMOUNT"}}},
      {"DTOS(BORN)+NAME",
       18,
       {{0, 8, ValueType::kCharacter, "BORN"}, {8, 10, ValueType::kCharacter, "NAME"}}},
      {"NAME;AMOUNT;BORN",
       26,
       {{0, 10, ValueType::kCharacter, "NAME"},
        {10, 8, ValueType::kNumeric, "AMOUNT"},
        {18, 8, ValueType::kDate, "BORN"}}},
      {"QTY + AMOUNT", 8, {{0, 8, ValueType::kNumeric, "QTY"}}},
      {"'X' + NAME",
       11,
       {{0, 1, ValueType::kCharacter, ""}, {1, 10, ValueType::kCharacter, "NAME"}}},
      {"NAME - CITY", 18, {{0, 18, ValueType::kCharacter, "NAME"}}},
      {"SUBSTR(NAME, 2, 3)", 3, {{0, 3, ValueType::kCharacter, "NAME"}}},
      {"SUBSTR(NAME, 4)", 7, {{0, 7, ValueType::kCharacter, "NAME"}}},
      {"LEFT(MEMO, 20)", 20, {{0, 20, ValueType::kCharacter, "MEMO"}}},
      {"IIF(OK, NAME, CITY)", 10, {{0, 10, ValueType::kCharacter, "OK"}}},
      {"SEEN;ALARM;OK",
       13,
       {{0, 8, ValueType::kTimeStamp, "SEEN"},
        {8, 4, ValueType::kTime, "ALARM"},
        {12, 1, ValueType::kLogical, "OK"}}},
  };
  MemoryRecord record;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    const KeyExpression key = KeyExpression::Compile(c.expression, record.Schema());
    EXPECT_EQ(key.Length(), c.length);
    ASSERT_EQ(key.Segments().size(), c.segments.size());
    for (size_t i = 0; i < c.segments.size(); ++i) {
      EXPECT_EQ(key.Segments()[i].offset, c.segments[i].offset) << i;
      EXPECT_EQ(key.Segments()[i].length, c.segments[i].length) << i;
      EXPECT_EQ(key.Segments()[i].type, c.segments[i].type) << i;
      EXPECT_EQ(key.Segments()[i].fieldName, c.segments[i].field) << i;
    }
  }
}

// Returns 0 when the expression compiles and the error code when it throws EngineError. Any other
// exception escapes and fails the test.
uint32_t KeyFailure(const std::string& expression) {
  MemoryRecord record;
  try {
    KeyExpression::Compile(expression, record.Schema());
    return 0;
  } catch (const engine::EngineError& error) {
    return error.Code();
  }
}

// Any width up to ADS_MAX_KEY_LENGTH compiles and one byte more does not. With ";QTY" adding an
// 8-byte numeric segment, MAX − 8 fits and MAX − 7 is one over. A memo alone or trimmed has no
// fixed width and is refused, while LEFT(MEMO, 20) in the segment test is accepted.
TEST(ExprKeyExpression, RefusesUnboundedMemosAndOverlongKeys) {
  EXPECT_EQ(KeyFailure("MEMO"), ADS_E_EXPRESSION_TYPE);
  EXPECT_EQ(KeyFailure("NAME + TRIM(MEMO)"), ADS_E_EXPRESSION_TYPE);
  EXPECT_EQ(KeyFailure("'" + std::string(ADS_MAX_KEY_LENGTH, 'x') + "'"), 0u);
  EXPECT_EQ(KeyFailure("'" + std::string(ADS_MAX_KEY_LENGTH + 1, 'x') + "'"), ADS_E_KEY_TOO_LONG);
  EXPECT_EQ(KeyFailure("'" + std::string(ADS_MAX_KEY_LENGTH - 8, 'x') + "';QTY"), 0u);
  EXPECT_EQ(KeyFailure("'" + std::string(ADS_MAX_KEY_LENGTH - 7, 'x') + "';QTY"),
            ADS_E_KEY_TOO_LONG);
  EXPECT_EQ(KeyFailure("NAME;"), ADS_E_EXPRESSION_SYNTAX);
  EXPECT_EQ(KeyFailure("NAMX"), ADS_E_FIELD_NOT_FOUND);
}

// UPPER(NAME) makes the first three adams equal, so BORN decides: 1990 comes first. Among the 1991
// rows, -AMOUNT sorts amounts 100, 7, -3 as -100 < -7 < 3. The two bakers differ only by year.
TEST(ExprKeyExpression, KeysOfRecordsSortAsTheirValues) {
  struct Person {
    const char* name;
    int year;
    double amount;
  };
  // In the order the key "UPPER(NAME);BORN;-AMOUNT" sorts them.
  const Person ascending[] = {{"adams", 1990, 5},  {"Adams", 1991, 100}, {"ADAMS", 1991, 7},
                              {"Adams", 1991, -3}, {"Baker", 1850, 0},   {"baker", 2001, 0},
                              {"Zed", 1, 1}};
  MemoryRecord record;
  KeyExpression key = KeyExpression::Compile("UPPER(NAME);BORN;-AMOUNT", record.Schema());
  std::vector<std::string> keys;
  for (const Person& person : ascending) {
    // One record is reused, and each setter overwrites the previous person's value. Every birth
    // date is June 1 of the year.
    record.Text("NAME", person.name)
        .Integer("BORN", engine::JulianFromCivil({person.year, 6, 1}))
        .Number("AMOUNT", person.amount);
    std::string bytes;
    key.Encode(record, bytes);
    EXPECT_EQ(bytes.size(), key.Length());
    keys.push_back(bytes);
  }
  for (size_t i = 1; i < keys.size(); ++i) {
    EXPECT_LT(std::memcmp(keys[i - 1].data(), keys[i].data(), keys[i].size()), 0) << i;
  }
}

// NOTE is set after Compile, so Encode reads the field at encoding time. NOTE is case-insensitive
// and its key is upper-cased, then padded to its 6 bytes. "NAME + CITY" encodes as two segments of
// 10 and 8, so segment 1 starts at 10.
TEST(ExprKeyExpression, EncodesSegmentsAtTheirOffsets) {
  MemoryRecord record;
  record.Text("NAME", "Smith")
      .Text("CITY", "Rome")
      .Integer("BORN", engine::JulianFromCivil({2000, 2, 29}));
  KeyExpression key = KeyExpression::Compile("NAME + CITY; DTOS(BORN); NOTE", record.Schema());
  record.Text("NOTE", "MiXed");
  std::string bytes;
  key.Encode(record, bytes);
  EXPECT_EQ(bytes, "Smith     Rome    20000229MIXED ");
  ASSERT_EQ(key.Segments().size(), 4u);
  EXPECT_EQ(bytes.substr(key.Segments()[1].offset, key.Segments()[1].length), "Rome    ");
}

// The text is laid over the segments by their widths: in "Smith     mix" the first ten characters
// fill NAME and the rest fills NOTE, upper-cased. With NAME;AMOUNT the key stops after NAME's ten
// bytes. A leading non-character segment turns the whole text into its own key: " 12.5 " with its
// blanks becomes the 8-byte numeric key. Dates are accepted both as YYYYMMDD and as MM/DD/YYYY.
// Logicals are accepted in either case, with or without dots.
TEST(ExprKeyExpression, TextKeysBecomeKeyPrefixes) {
  MemoryRecord record;
  const auto textKey = [&record](const char* expression, const std::string& text) {
    return KeyExpression::Compile(expression, record.Schema()).TextKey(text);
  };
  EXPECT_EQ(textKey("NAME", "Smi"), "Smi");
  EXPECT_EQ(textKey("NOTE", "mix"), "MIX");
  EXPECT_EQ(textKey("NAME;NOTE", "Smith     mix"), "Smith     MIX");
  EXPECT_EQ(textKey("NAME;AMOUNT", "Smith      and more"), "Smith     ");
  EXPECT_EQ(textKey("NAME", ""), "");
  EXPECT_EQ(textKey("BORN", "20000229"), "20000229");
  EXPECT_EQ(textKey("BORN", "02/29/2000"), "20000229");
  EXPECT_EQ(textKey("OK", "T"), "T");
  EXPECT_EQ(textKey("OK", ".f."), "F");
  EXPECT_EQ(textKey("AMOUNT;NAME", " 12.5 "), KeyOf(ValueType::kNumeric, Number(12.5)));
  EXPECT_EQ(textKey("SEEN", "2000-01-01 00:00:01"),
            KeyOf(ValueType::kTimeStamp,
                  Integer(engine::JulianFromCivil({2000, 1, 1}) * 86400000 + 1000)));
  // A decimal comma, empty text for a number, February 30, a word that is not a logical and hour
  // 25 must each be refused, although empty text is fine for NAME.
  for (const auto& [expression, text] : {std::pair{"AMOUNT", "12,5"},
                                         {"AMOUNT", ""},
                                         {"BORN", "2000-02-30"},
                                         {"OK", "maybe"},
                                         {"ALARM", "25:00"}}) {
    SCOPED_TRACE(expression + std::string(" ") + text);
    try {
      textKey(expression, text);
      // ADD_FAILURE does not stop the test, so the remaining inputs are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const engine::EngineError& error) {
      EXPECT_EQ(error.Code(), ADS_E_INVALID_ARGUMENT);
    }
  }
}

}  // namespace
