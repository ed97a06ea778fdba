// Statement parameters through the C interface: "?" and ":name" markers counted by position
// across the text, bound by number or by name with every typed setter, listed by
// AdsGetSQLStmtParams, and refused when missing or unknown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client_engine.h"
#include "sql_test_support.h"
#include "table_fixture.h"

namespace {

using enginetest::LastError;
using sqltest::Cursor;
using sqltest::Query;
using sqltest::Rows;
using sqltest::Statement;

// P has one field for each setter type used below; N is Numeric with width 6 and 1 decimal.
class SqlParameters : public enginetest::TableFixture {
 protected:
  SqlParameters() {
    Create("P",
           "S,Character,10;F,Double;L,Logical;D,Date;T,Time;TS,TimeStamp;B,Binary;N,Numeric,6,1");
  }

  // Prepares `sql` on the fixture's statement.
  void Prepare(const std::string& sql) {
    // ASSERT_EQ inside a void helper returns only from the helper, so the calling test keeps
    // running after a failed prepare.
    ASSERT_EQ(AdsPrepareSQL(statement_.handle(), sql.c_str()), ADS_OK) << LastError().text;
  }

  // Passing a null cursor pointer runs statements whose rows are not wanted.
  uint32_t Run() { return AdsExecuteSQL(statement_.handle(), nullptr); }

  // The rows that running the fixture's statement gives.
  Rows RunRows() {
    // The handle stays 0 when execution fails or yields no cursor, and then an empty Rows is
    // returned.
    AdsHandle handle = 0;
    EXPECT_EQ(AdsExecuteSQL(statement_.handle(), &handle), ADS_OK) << LastError().text;
    if (handle == 0) return {};
    Cursor cursor(handle);
    return sqltest::ReadRows(handle);
  }

  Statement statement_{connection_};
};

// The 200-byte buffer's size goes in through length, and the returned length sizes the string, so
// no terminating NUL is relied on. Markers come back joined by ';'.
std::string ParameterList(const char* sql) {
  char names[200];
  uint16_t length = sizeof names;
  EXPECT_EQ(AdsGetSQLStmtParams(sql, names, &length), ADS_OK) << LastError().text;
  return std::string(names, length);
}

TEST_F(SqlParameters, ParameterListsMarkersInOrder) {
  // A repeated name is listed at each occurrence, and a positional marker shows as "?".
  EXPECT_EQ(ParameterList("SELECT * FROM P WHERE S = :name AND F > ? OR S = :name"), "name;?;name");
  // Marker-like text inside quotes, brackets or a comment is not counted, so only the trailing ?
  // appears.
  EXPECT_EQ(ParameterList("SELECT ':not', \":either\", [:no] FROM P -- :comment\n WHERE 1 = ?"),
            "?");
  EXPECT_EQ(ParameterList("EXECUTE PROCEDURE sp_CreateUser(:user, :password, '')"),
            "user;password");
  EXPECT_EQ(ParameterList("SELECT 1 FROM P"), "");
  EXPECT_EQ(AdsGetSQLStmtParams("SELECT 1", nullptr, nullptr), ADS_OK);
  uint16_t length = 0;
  // With no buffer, the call fails and reports the needed size: 3 for "abc".
  EXPECT_EQ(AdsGetSQLStmtParams("SELECT :abc", nullptr, &length), ADS_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, 3u);
  // Unterminated quotes or brackets make the text unparsable, even for listing markers.
  EXPECT_EQ(AdsGetSQLStmtParams("SELECT 'unterminated", nullptr, nullptr), ADS_E_SQL);
  EXPECT_EQ(AdsGetSQLStmtParams("SELECT [unterminated", nullptr, nullptr), ADS_E_SQL);
  EXPECT_EQ(AdsGetSQLStmtParams(nullptr, nullptr, nullptr), ADS_E_INVALID_ARGUMENT);
}

TEST_F(SqlParameters, EverySetterBindsItsValue) {
  // The eight markers map in order onto P's eight fields.
  Prepare("INSERT INTO P VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  const AdsHandle s = statement_.handle();
  ASSERT_EQ(AdsSetString(s, ADS_FIELD(1), "text", 4), ADS_OK);
  ASSERT_EQ(AdsSetDouble(s, ADS_FIELD(2), 2.5), ADS_OK);
  ASSERT_EQ(AdsSetLogical(s, ADS_FIELD(3), 1), ADS_OK);
  // Julian day 2415019 is expected back as 12/30/1899.
  ASSERT_EQ(AdsSetJulian(s, ADS_FIELD(4), 2415019), ADS_OK);
  // 21600000 ms is 6 × 3600000, which shows as 06:00:00.
  ASSERT_EQ(AdsSetMilliseconds(s, ADS_FIELD(5), 21600000), ADS_OK);
  // The raw timestamp is two int32 values, day then milliseconds. 43200123 ms is 12:00:00.123, and
  // the day is expected back as 01/01/2000.
  const int32_t raw[2] = {2451545, 43200123};
  ASSERT_EQ(AdsSetTimeStampRaw(s, ADS_FIELD(6), reinterpret_cast<const uint8_t*>(raw), 8), ADS_OK);
  const uint8_t bytes[] = {1, 0, 2, 0, 3};
  // The binary value is written in pieces of a declared total of 5 bytes: 3 bytes at offset 0,
  // then 2 at offset 3, reading back as 0100020003.
  ASSERT_EQ(AdsSetBinary(s, ADS_FIELD(7), ADS_BLOB_BINARY, 5, 0, bytes, 3), ADS_OK);
  ASSERT_EQ(AdsSetBinary(s, ADS_FIELD(7), ADS_BLOB_BINARY, 5, 3, bytes + 3, 2), ADS_OK);
  // SetEmpty leaves N as NULL, so N IS NULL yields 1.
  ASSERT_EQ(AdsSetEmpty(s, ADS_FIELD(8)), ADS_OK);
  ASSERT_EQ(Run(), ADS_OK) << LastError().text;
  EXPECT_EQ(Query(connection_, "SELECT S, F, L, D, T, TS, hex(B), N IS NULL FROM P"),
            (Rows{{"text", "2.5", "T", "12/30/1899", "06:00:00", "01/01/2000 12:00:00.123",
                   "0100020003", "1"}}));
}

TEST_F(SqlParameters, ANameBindsEveryMarkerOfThatName) {
  // Names match without regard to case, so binding "v" fills both :v and :V, while ? is position
  // 2.
  Prepare("SELECT :v, ?, :V");
  const AdsHandle s = statement_.handle();
  ASSERT_EQ(AdsSetString(s, "v", "a", 1), ADS_OK) << LastError().text;
  ASSERT_EQ(AdsSetString(s, ADS_FIELD(2), "b", 1), ADS_OK);
  EXPECT_EQ(RunRows(), (Rows{{"a", "b", "a"}}));
  // A name given with its colon also binds. The later positional bind on 3 overrides only that
  // marker, and position 2 keeps 'b' from the previous run.
  ASSERT_EQ(AdsSetString(s, ":v", "c", 1), ADS_OK);
  ASSERT_EQ(AdsSetString(s, ADS_FIELD(3), "d", 1), ADS_OK);
  EXPECT_EQ(RunRows(), (Rows{{"c", "b", "d"}}));
}

TEST_F(SqlParameters, MarkersCountAcrossTheStatementsOfAScript) {
  // Positions run across the statements of the script, so :second is position 2.
  Prepare("INSERT INTO P (S) VALUES (?); INSERT INTO P (S) VALUES (:second)");
  ASSERT_EQ(AdsSetString(statement_.handle(), ADS_FIELD(1), "one", 3), ADS_OK);
  ASSERT_EQ(AdsSetString(statement_.handle(), ADS_FIELD(2), "two", 3), ADS_OK);
  ASSERT_EQ(Run(), ADS_OK) << LastError().text;
  EXPECT_EQ(Query(connection_, "SELECT S FROM P"), (Rows{{"one"}, {"two"}}));
}

TEST_F(SqlParameters, UnknownOrMissingParametersAreRefused) {
  Prepare("SELECT * FROM P WHERE S = :name AND F = ?");
  const AdsHandle s = statement_.handle();
  // An unknown name, a position past the two markers, and position 0 are each refused.
  EXPECT_EQ(AdsSetString(s, "other", "x", 1), ADS_E_FIELD_NOT_FOUND);
  EXPECT_EQ(AdsSetString(s, ADS_FIELD(3), "x", 1), ADS_E_FIELD_NOT_FOUND);
  EXPECT_EQ(AdsSetString(s, ADS_FIELD(0), "x", 1), ADS_E_FIELD_NOT_FOUND);
  ASSERT_EQ(AdsSetString(s, "name", "x", 1), ADS_OK);
  // Leaving ? unbound is accepted at binding time but fails at execution; the message names
  // parameter 2 and native error 2104.
  EXPECT_EQ(Run(), ADS_E_SQL);
  EXPECT_NE(LastError().text.find("parameter 2"), std::string::npos) << LastError().text;
  EXPECT_NE(LastError().text.find("NativeError = 2104;"), std::string::npos) << LastError().text;
}

TEST_F(SqlParameters, PreparingAgainDropsTheBindings) {
  Prepare("SELECT ?");
  ASSERT_EQ(AdsSetString(statement_.handle(), ADS_FIELD(1), "x", 1), ADS_OK);
  // Preparing again, even the same text, discards the earlier binding.
  Prepare("SELECT ?");
  EXPECT_EQ(Run(), ADS_E_SQL);
}

TEST_F(SqlParameters, SetterArgumentsAreChecked) {
  Prepare("SELECT ?");
  const AdsHandle s = statement_.handle();
  const uint8_t bytes[4] = {};
  // An offset of 1 plus 2 bytes exceeds the total of 2, and ADS_BLOB_TEXT is refused for a
  // parameter.
  EXPECT_EQ(AdsSetBinary(s, ADS_FIELD(1), ADS_BLOB_BINARY, 2, 1, bytes, 2), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(AdsSetBinary(s, ADS_FIELD(1), ADS_BLOB_TEXT, 2, 0, bytes, 2), ADS_E_INVALID_ARGUMENT);
  // Raw timestamps need 8 bytes; milliseconds must lie in [0, 86400000).
  EXPECT_EQ(AdsSetTimeStampRaw(s, ADS_FIELD(1), bytes, 4), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(AdsSetMilliseconds(s, ADS_FIELD(1), -1), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(AdsSetMilliseconds(s, ADS_FIELD(1), 86400000), ADS_E_INVALID_ARGUMENT);
  // A negative Julian day gives a date error rather than an argument error.
  EXPECT_EQ(AdsSetJulian(s, ADS_FIELD(1), -5), ADS_E_INVALID_DATE);
  EXPECT_EQ(AdsSetString(s, ADS_FIELD(1), nullptr, 3), ADS_E_INVALID_ARGUMENT);
  // Julian day 0 is accepted and reads back as empty text.
  EXPECT_EQ(AdsSetJulian(s, ADS_FIELD(1), 0), ADS_OK);
  EXPECT_EQ(RunRows(), (Rows{{""}}));
}

TEST_F(SqlParameters, ParametersOfProcedureCalls) {
  // sp_SetStatementLimit returns the previous limit: 0 the first time, then the 30 set by that
  // call. A double and a string are both accepted as the number.
  Prepare("EXECUTE PROCEDURE sp_SetStatementLimit(:seconds)");
  ASSERT_EQ(AdsSetDouble(statement_.handle(), "seconds", 30), ADS_OK);
  EXPECT_EQ(RunRows(), (Rows{{"0"}}));
  ASSERT_EQ(AdsSetString(statement_.handle(), "seconds", "0", 1), ADS_OK);
  EXPECT_EQ(RunRows(), (Rows{{"30"}}));
}

// On a table cursor the setters take field names and reject a field of the wrong type.
TEST_F(SqlParameters, TypedSettersOnATableCursorCheckTheFieldType) {
  const AdsHandle table = Open("P");
  ASSERT_EQ(AdsAppendRecord(table), ADS_OK);
  EXPECT_EQ(AdsSetDouble(table, "F", 1.25), ADS_OK) << LastError().text;
  // A double also fits the Numeric field N.
  EXPECT_EQ(AdsSetDouble(table, "N", 3.5), ADS_OK) << LastError().text;
  EXPECT_EQ(AdsSetDouble(table, "S", 1), ADS_E_FIELD_TYPE);
  EXPECT_EQ(AdsSetLogical(table, "L", 1), ADS_OK);
  EXPECT_EQ(AdsSetLogical(table, "F", 1), ADS_E_FIELD_TYPE);
  // The fraction .7 is dropped, since D reads back as 01/01/2000. TS takes its day from SetJulian
  // and its time from SetMilliseconds: 3723004 ms = 1 h 2 min 3.004 s.
  EXPECT_EQ(AdsSetJulian(table, "D", 2451545.7), ADS_OK);
  EXPECT_EQ(AdsSetJulian(table, "TS", 2451545), ADS_OK);
  EXPECT_EQ(AdsSetMilliseconds(table, "TS", 3723004), ADS_OK) << LastError().text;
  // 1000 ms on the Time field reads back as 00:00:01.
  EXPECT_EQ(AdsSetMilliseconds(table, "T", 1000), ADS_OK);
  EXPECT_EQ(AdsSetMilliseconds(table, "D", 1000), ADS_E_FIELD_TYPE);
  const uint8_t bytes[] = {'a', 'b', 'c', 'd'};
  // The Binary field is also filled in two pieces of 2 bytes, giving "abcd".
  EXPECT_EQ(AdsSetBinary(table, "B", ADS_BLOB_BINARY, 4, 0, bytes, 2), ADS_OK);
  EXPECT_EQ(AdsSetBinary(table, "B", ADS_BLOB_BINARY, 4, 2, bytes + 2, 2), ADS_OK);
  EXPECT_EQ(AdsSetBinary(table, "S", ADS_BLOB_BINARY, 4, 0, bytes, 4), ADS_E_FIELD_TYPE);
  EXPECT_EQ(AdsSetString(table, "S", "str", 3), ADS_OK);
  ASSERT_EQ(AdsWriteRecord(table), ADS_OK) << LastError().text;
  EXPECT_EQ(Query(connection_, "SELECT S, F, N, L, D, TS, T, B FROM P"),
            (Rows{{"str", "1.25", "3.5", "T", "01/01/2000", "01/01/2000 01:02:03.004", "00:00:01",
                   "abcd"}}));
}

}  // namespace
