// Queries and data changes through the C interface: SQLite runs them over the engine's own
// tables, so the tables' rules (deleted records, character types, locks) apply, and results
// come back as cursors that every cursor call accepts.
#include <gtest/gtest.h>

#include <string>

#include "client_engine.h"
#include "sql_test_support.h"
#include "table_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::FieldText;
using enginetest::LastError;
using sqltest::Cursor;
using sqltest::Query;
using sqltest::Rows;
using sqltest::RowsChanged;
using sqltest::Statement;

// Builds a four-column table with three records, A, B and C, before each test and runs SQL over it
// through the C interface, checking rows, row counts, column types and errors. Query gives every
// row of a statement as text. Change and RowsChanged give the count of rows a data change touched.
// Statement and Cursor hold the handles of a test and close them when it ends. A test that needs
// more tables creates and fills them itself, through the fixture's Create, Open and AppendRecord,
// before its first query. The Numeric column has two decimals, so -3 comes back as "-3.00".
class SqlQueries : public enginetest::TableFixture {
 protected:
  SqlQueries() {
    Create("CODE", "CODE,Character,10;CATEGORY,Character,10;AMOUNT,Numeric,10,2;COUNT,Integer");
    AdsHandle table = Open("CODE");
    AppendRecord(table, {{"CODE", "A"}, {"CATEGORY", "NONE"}, {"AMOUNT", "1.5"}, {"COUNT", "1"}});
    AppendRecord(table, {{"CODE", "B"}, {"CATEGORY", "PAY"}, {"AMOUNT", "2.25"}, {"COUNT", "2"}});
    AppendRecord(table, {{"CODE", "C"}, {"CATEGORY", "TAX"}, {"AMOUNT", "-3"}, {"COUNT", "3"}});
    AdsCloseTable(table);
  }

  // Runs a data change on a statement and returns the rows it changed (-1: no count).
  int64_t Change(const std::string& sql) {
    // A fresh statement for each change, so the count read afterwards belongs to this SQL alone.
    Statement statement(connection_);
    EXPECT_EQ(AdsExecuteSQLDirect(statement.handle(), sql.c_str(), nullptr), ADS_OK)
        << sql << ": " << LastError().text;
    // Read from the same statement that ran the SQL. A statement that never changed data reports
    // -1.
    return RowsChanged(statement.handle());
  }
};

TEST_F(SqlQueries, SelectWithNotEqualLeavesOutTheBlankPaddedValue) {
  // CATEGORY is a ten-character field, but 'NONE' still matches record A, so SQL compares the
  // value without its trailing blanks. The Numeric(10,2) AMOUNT of C comes back as "-3.00".
  EXPECT_EQ(Query(connection_, "SELECT * FROM CODE WHERE CATEGORY<>'NONE'"),
            (Rows{{"B", "PAY", "2.25", "2"}, {"C", "TAX", "-3.00", "3"}}));
}

TEST_F(SqlQueries, QueriesOfEveryShape) {
  // A second table to join on. It has no row for NONE, so record A has no match.
  Create("CATEGORY", "NAME,Character,10;TITLE,Character,20");
  AdsHandle table = Open("CATEGORY");
  AppendRecord(table, {{"NAME", "PAY"}, {"TITLE", "Payments"}});
  AppendRecord(table, {{"NAME", "TAX"}, {"TITLE", "Taxes"}});
  AdsCloseTable(table);
  const struct {
    const char* sql;
    Rows rows;
  } cases[] = {
      {"SELECT CODE FROM CODE ORDER BY AMOUNT", {{"C"}, {"A"}, {"B"}}},
      {"SELECT COUNT(*), SUM(COUNT), MAX(AMOUNT) FROM CODE", {{"3", "6", "2.25"}}},
      {"SELECT CATEGORY, COUNT(*) FROM CODE GROUP BY CATEGORY HAVING COUNT(*) > 0 "
       "ORDER BY CATEGORY DESC",
       {{"TAX", "1"}, {"PAY", "1"}, {"NONE", "1"}}},
      {"SELECT c.CODE, t.TITLE FROM CODE c JOIN CATEGORY t ON t.NAME = c.CATEGORY ORDER BY 1",
       {{"B", "Payments"}, {"C", "Taxes"}}},
      {"SELECT c.CODE, t.TITLE FROM CODE c LEFT JOIN CATEGORY t ON t.NAME = c.CATEGORY "
       "WHERE t.TITLE IS NULL",
       {{"A", ""}}},
      {"SELECT CODE FROM code WHERE COUNT BETWEEN 2 AND 3 AND CODE LIKE 'B%'", {{"B"}}},
      {"SELECT UPPER(CATEGORY) || '-' || CODE AS LABEL FROM CODE WHERE ROWID = 2", {{"PAY-B"}}},
      {"SELECT CODE FROM CODE WHERE CODE IN (SELECT 'A' UNION SELECT 'C') ORDER BY CODE",
       {{"A"}, {"C"}}},
      {"SELECT a.CODE, b.CODE FROM CODE a JOIN CODE b ON b.COUNT = a.COUNT + 1 ORDER BY 1",
       {{"A", "B"}, {"B", "C"}}},
      {"SELECT CODE FROM CODE WHERE COUNT = (SELECT MAX(COUNT) FROM CODE)", {{"C"}}},
  };
  // Each case is checked on its own, and a failure prints its SQL. Some worked cases: ORDER BY
  // AMOUNT gives C (-3), A (1.5), B (2.25). The aggregates give 3 rows, a COUNT sum of 1+2+3=6 and
  // a maximum of 2.25. The LEFT JOIN leaves A with a NULL title, which comes back as "". ROWID 2
  // is record B, and "PAY-B" shows CATEGORY reaches SQL with no padding. The lower-case table name
  // "code" still finds the table.
  for (const auto& c : cases)
    EXPECT_EQ(Query(connection_, c.sql), c.rows) << c.sql;
}

TEST_F(SqlQueries, DataChangesCountTheRowsTheyChanged) {
  // D is inserted without an AMOUNT, so that field stays empty.
  EXPECT_EQ(Change("INSERT INTO CODE (CODE, CATEGORY, COUNT) VALUES ('D', 'PAY', 4)"), 1);
  // The rows with CATEGORY PAY are B and D: B goes from 2.25 to 4.50, and D's empty AMOUNT stays
  // empty.
  EXPECT_EQ(Change("UPDATE CODE SET AMOUNT = AMOUNT * 2 WHERE CATEGORY = 'PAY'"), 2);
  EXPECT_EQ(Change("DELETE FROM CODE WHERE CODE = 'A'"), 1);
  // A WHERE that matches nothing still succeeds, with a count of 0 rather than -1.
  EXPECT_EQ(Change("UPDATE CODE SET COUNT = 0 WHERE CODE = 'nothing'"), 0);
  // A change that reads the table it changes sees it as it was before the statement.
  EXPECT_EQ(Change("UPDATE CODE SET COUNT = COUNT + (SELECT MAX(COUNT) FROM CODE)"), 3);
  // The rows left are B 2, C 3 and D 4. The update before this one added the old maximum of 4 to
  // each, giving 6, 7 and 8, and this one takes 4 away again, so the counts end at 2, 3 and 4. Had
  // the subquery seen the rows as they changed, the counts would differ.
  EXPECT_EQ(Change("UPDATE CODE SET COUNT = COUNT - 4"), 3);
  EXPECT_EQ(Query(connection_, "SELECT CODE, AMOUNT, COUNT FROM CODE"),
            (Rows{{"B", "4.50", "2"}, {"C", "-3.00", "3"}, {"D", "", "4"}}));
}

TEST_F(SqlQueries, AStatementWithoutDataChangesHasNoRowCount) {
  Statement statement(connection_);
  // A null output pointer is refused before the missing count is reported.
  EXPECT_EQ(AdsGetRecordCount(statement.handle(), ADS_IGNORE_FILTERS, nullptr),
            ADS_E_INVALID_ARGUMENT);
  uint32_t count = 0;
  // Nothing has run on the statement yet, so it has no count to give.
  EXPECT_EQ(AdsGetRecordCount(statement.handle(), ADS_IGNORE_FILTERS, &count), ADS_E_NO_ROW_COUNT);
  ASSERT_EQ(AdsExecuteSQLDirect(statement.handle(), "SELECT * FROM CODE", nullptr), ADS_OK);
  // A SELECT leaves the count at -1 rather than 0.
  EXPECT_EQ(RowsChanged(statement.handle()), -1);
}

TEST_F(SqlQueries, DeletedRecordsAreInvisibleToQueries) {
  AdsHandle table = Open("CODE");
  ASSERT_EQ(AdsGotoRecord(table, 2), ADS_OK);
  // The record is only marked deleted, but SQL must skip it both in a scan and when asked for its
  // ROWID.
  ASSERT_EQ(AdsDeleteRecord(table), ADS_OK);
  AdsCloseTable(table);
  EXPECT_EQ(Query(connection_, "SELECT CODE FROM CODE"), (Rows{{"A"}, {"C"}}));
  // ROWID 2 is the deleted record, so the result is empty, not an error.
  EXPECT_EQ(Query(connection_, "SELECT CODE FROM CODE WHERE ROWID = 2"), (Rows{}));
}

TEST_F(SqlQueries, InsertGivesTheEngineMaintainedValues) {
  Create("AUTO", "ID,AutoInc;NAME,Character,10;VERSION,RowVersion");
  Statement statement(connection_);
  // Both inserts run as one text. The second one names ID 99 explicitly.
  ASSERT_EQ(AdsExecuteSQLDirect(statement.handle(),
                                "INSERT INTO AUTO (NAME) VALUES ('x'); "
                                "INSERT INTO AUTO (ID, NAME) VALUES (99, 'y')",
                                nullptr),
            ADS_OK)
      << LastError().text;
  uint32_t last = 0;
  ASSERT_EQ(AdsGetLastAutoinc(statement.handle(), &last), ADS_OK) << LastError().text;
  // The last AutoInc value is 2, not 99: the engine gives its own value even when the insert names
  // one.
  EXPECT_EQ(last, 2u);
  // The count covers both statements of the text together.
  EXPECT_EQ(RowsChanged(statement.handle()), 2);
  EXPECT_EQ(Query(connection_, "SELECT ID, NAME, VERSION FROM AUTO"),
            (Rows{{"1", "x", "1"}, {"2", "y", "2"}}));
}

TEST_F(SqlQueries, StaticCursorIsAReadOnlyTableForEveryCursorCall) {
  Statement statement(connection_);
  AdsHandle handle = 0;
  ASSERT_EQ(AdsExecuteSQLDirect(statement.handle(),
                                "SELECT CODE, COUNT FROM CODE ORDER BY CODE DESC", &handle),
            ADS_OK);
  Cursor cursor(handle);
  uint16_t kind = 0;
  ASSERT_EQ(AdsGetHandleType(handle, &kind), ADS_OK);
  EXPECT_EQ(kind, ADS_HANDLE_SQL_CURSOR);
  // Starts at 9 so the test can tell the call wrote a 0.
  uint8_t live = 9;
  ASSERT_EQ(AdsSqlPeekStatement(handle, &live), ADS_OK);
  EXPECT_EQ(live, 0);
  uint32_t count = 0;
  ASSERT_EQ(AdsGetRecordCount(handle, ADS_IGNORE_FILTERS, &count), ADS_OK);
  EXPECT_EQ(count, 3u);
  // The order is descending, so the bottom row is A.
  ASSERT_EQ(AdsGotoBottom(handle), ADS_OK);
  EXPECT_EQ(FieldText(handle, "CODE", ADS_TRIM_RIGHT), "A");
  uint32_t bookmark = 0;
  ASSERT_EQ(AdsGetBookmark(handle, &bookmark), ADS_OK);
  ASSERT_EQ(AdsGotoTop(handle), ADS_OK);
  // The bookmark taken at A leads back to A after moving to the top, and A's COUNT is 1.
  ASSERT_EQ(AdsGotoBookmark(handle, bookmark), ADS_OK);
  EXPECT_EQ(FieldText(handle, "COUNT"), "1");
  uint32_t options = 0;
  ASSERT_EQ(AdsGetTableOpenOptions(handle, &options), ADS_OK);
  EXPECT_NE(options & ADS_OPEN_READ_ONLY, 0u);
  // The cursor reports itself as opened read-only, and every write call is refused with the
  // read-only error. A lock gets an error of its own instead.
  EXPECT_EQ(AdsSetField(handle, "CODE", "Z", 1), ADS_E_TABLE_READ_ONLY);
  EXPECT_EQ(AdsAppendRecord(handle), ADS_E_TABLE_READ_ONLY);
  EXPECT_EQ(AdsDeleteRecord(handle), ADS_E_TABLE_READ_ONLY);
  EXPECT_EQ(AdsLockRecord(handle, 0), ADS_E_STATIC_CURSOR_LOCK);
}

TEST_F(SqlQueries, StaticCursorKeepsTheRowsItWasGiven) {
  Statement statement(connection_);
  AdsHandle handle = 0;
  ASSERT_EQ(AdsExecuteSQLDirect(statement.handle(), "SELECT CODE FROM CODE", &handle), ADS_OK);
  Cursor cursor(handle);
  // Deletes every record after the cursor was made. Runs on another statement of the same
  // connection.
  ASSERT_EQ(sqltest::Execute(connection_, "DELETE FROM CODE"), ADS_OK) << LastError().text;
  // The cursor still gives all three rows it was made with.
  EXPECT_EQ(sqltest::ReadRows(handle), (Rows{{"A"}, {"B"}, {"C"}}));
}

TEST_F(SqlQueries, EachRunOfAPreparedQueryGivesItsOwnRows) {
  Statement statement(connection_);
  ASSERT_EQ(AdsPrepareSQL(statement.handle(), "SELECT CODE FROM CODE WHERE COUNT >= ?"), ADS_OK);
  // Binds the first parameter as a double and runs the prepared statement again, returning the new
  // cursor handle. Closing that handle is left to the caller.
  const auto run = [&](double least) {
    EXPECT_EQ(AdsSetDouble(statement.handle(), ADS_FIELD(1), least), ADS_OK);
    AdsHandle handle = 0;
    EXPECT_EQ(AdsExecuteSQL(statement.handle(), &handle), ADS_OK) << LastError().text;
    return handle;
  };
  const AdsHandle first = run(1);
  const AdsHandle second = run(3);
  // Both cursors are open at once, and each keeps the rows of its own run: COUNT >= 1 matches all
  // three, COUNT >= 3 only C.
  EXPECT_EQ(sqltest::ReadRows(first), (Rows{{"A"}, {"B"}, {"C"}}));
  EXPECT_EQ(sqltest::ReadRows(second), (Rows{{"C"}}));
  ASSERT_EQ(AdsCloseTable(first), ADS_OK);
  ASSERT_EQ(AdsCloseTable(second), ADS_OK);
  // A cursor given a filter is not taken again for the next rows.
  const AdsHandle third = run(2);
  // A dynamic filter on the cursor for COUNT >= 2 leaves only C of B and C.
  ASSERT_EQ(AdsSetAOF(third, "CODE = 'C'", ADS_AOF_DYNAMIC), ADS_OK) << LastError().text;
  EXPECT_EQ(sqltest::ReadRows(third), (Rows{{"C"}}));
  ASSERT_EQ(AdsCloseTable(third), ADS_OK);
  const AdsHandle fourth = run(1);
  EXPECT_EQ(sqltest::ReadRows(fourth), (Rows{{"A"}, {"B"}, {"C"}}));
  uint16_t eof = 0;
  ASSERT_EQ(AdsGotoTop(fourth), ADS_OK);
  // After all rows were read, going to the top leaves the cursor off EOF again.
  ASSERT_EQ(AdsAtEOF(fourth, &eof), ADS_OK);
  EXPECT_EQ(eof, 0);
  ASSERT_EQ(AdsCloseTable(fourth), ADS_OK);
  const AdsHandle fifth = run(9);
  // COUNT >= 9 matches nothing, so the cursor is empty but still valid and must still be closed.
  EXPECT_EQ(sqltest::ReadRows(fifth), (Rows{}));
  ASSERT_EQ(AdsCloseTable(fifth), ADS_OK);
}

TEST_F(SqlQueries, LiveCursorOfSelectAllChangesTheTable) {
  Statement statement(connection_);
  // A live cursor is asked for through the statement's read-only setting.
  ASSERT_EQ(AdsStmtSetTableReadOnly(statement.handle(), ADS_CURSOR_LIVE), ADS_OK);
  AdsHandle handle = 0;
  ASSERT_EQ(AdsExecuteSQLDirect(statement.handle(), "SELECT * FROM CODE", &handle), ADS_OK)
      << LastError().text;
  Cursor cursor(handle);
  uint8_t live = 0;
  ASSERT_EQ(AdsSqlPeekStatement(handle, &live), ADS_OK);
  // A plain SELECT * of one table is granted a live cursor.
  EXPECT_EQ(live, 1);
  ASSERT_EQ(AdsGotoTop(handle), ADS_OK);
  ASSERT_EQ(AdsSetField(handle, "CATEGORY", "LIVE", 4), ADS_OK) << LastError().text;
  // The write goes through the cursor into the table itself, as the query on a separate statement
  // shows.
  ASSERT_EQ(AdsWriteRecord(handle), ADS_OK) << LastError().text;
  EXPECT_EQ(Query(connection_, "SELECT CATEGORY FROM CODE WHERE CODE = 'A'"), (Rows{{"LIVE"}}));
}

TEST_F(SqlQueries, LiveRequestForAQueryOfOtherShapeGivesAStaticCursor) {
  Statement statement(connection_);
  ASSERT_EQ(AdsStmtSetTableReadOnly(statement.handle(), ADS_CURSOR_LIVE), ADS_OK);
  AdsHandle handle = 0;
  // A WHERE clause makes the query a different shape, so the live request is turned down without
  // an error.
  ASSERT_EQ(
      AdsExecuteSQLDirect(statement.handle(), "SELECT CODE FROM CODE WHERE COUNT > 1", &handle),
      ADS_OK);
  Cursor cursor(handle);
  uint8_t live = 1;
  ASSERT_EQ(AdsSqlPeekStatement(handle, &live), ADS_OK);
  EXPECT_EQ(live, 0);
  uint8_t tableIsLive = 0;
  const AdsHandle table = Open("CODE");
  // A table opened directly reports 1 from the same call, unlike the static cursor above.
  ASSERT_EQ(AdsSqlPeekStatement(table, &tableIsLive), ADS_OK);
  EXPECT_EQ(tableIsLive, 1);
}

TEST_F(SqlQueries, ResultColumnsKeepTheTypesOfTheirFields) {
  Create("TYPES",
         "L,Logical;N,Numeric,8,3;D,Date;C,Character,6;M,Memo;B,Binary;F,Double;I,Integer;"
         "S,ShortInteger;T,Time;TS,TimeStamp;MO,Money;CI,CIString,5;R,Raw,2");
  AdsHandle table = Open("TYPES");
  AppendRecord(table, {{"L", "T"},
                       {"N", "12.5"},
                       {"D", "02/29/2000"},
                       {"C", "abc"},
                       {"M", "a memo"},
                       {"B", "bytes"},
                       {"F", "0.25"},
                       {"I", "-7"},
                       {"S", "12"},
                       {"T", "06:30:00"},
                       {"TS", "12/31/1999 23:59:59"},
                       {"MO", "1.5"},
                       {"CI", "MiXed"},
                       {"R", "xy"}});
  AdsCloseTable(table);
  Statement statement(connection_);
  AdsHandle handle = 0;
  ASSERT_EQ(AdsExecuteSQLDirect(statement.handle(), "SELECT * FROM TYPES", &handle), ADS_OK)
      << LastError().text;
  Cursor cursor(handle);
  const uint16_t expected[] = {ADS_TYPE_LOGICAL,   ADS_TYPE_NUMERIC,   ADS_TYPE_DATE,
                               ADS_TYPE_CHARACTER, ADS_TYPE_MEMO,      ADS_TYPE_BINARY,
                               ADS_TYPE_DOUBLE,    ADS_TYPE_INTEGER,   ADS_TYPE_SHORT_INTEGER,
                               ADS_TYPE_TIME,      ADS_TYPE_TIMESTAMP, ADS_TYPE_MONEY,
                               ADS_TYPE_CISTRING,  ADS_TYPE_RAW};
  // Field numbers start at 1, and the bound of 14 matches the number of fields and of entries in
  // expected.
  for (uint16_t i = 1; i <= 14; ++i) {
    uint16_t type = 0;
    ASSERT_EQ(AdsGetFieldType(handle, ADS_FIELD(i), &type), ADS_OK);
    EXPECT_EQ(type, expected[i - 1]) << "field " << i;
  }
  EXPECT_EQ(sqltest::ReadRows(handle),
            (Rows{{"T", "12.500", "02/29/2000", "abc", "a memo", "bytes", "0.25", "-7", "12",
                   "06:30:00", "12/31/1999 23:59:59", "1.5000", "MiXed", "xy"}}));
}

TEST_F(SqlQueries, SqlSeesDatesTimesAndLogicalsInComparableForms) {
  Create("EVENTS", "DAY,Date;AT,TimeStamp;DONE,Logical;CI,CIString,10");
  AdsHandle table = Open("EVENTS");
  AppendRecord(table,
               {{"DAY", "20240105"}, {"AT", "01/05/2024 08:00:00"}, {"DONE", "T"}, {"CI", "Abc"}});
  AppendRecord(table,
               {{"DAY", "20231231"}, {"AT", "12/31/2023 23:00:00"}, {"DONE", "F"}, {"CI", "x"}});
  AdsCloseTable(table);
  EXPECT_EQ(Query(connection_,
                  "SELECT DAY, strftime('%m', DAY), DONE FROM EVENTS WHERE DAY > '2024-01-01'"),
            (Rows{{"01/05/2024", "01", "T"}}));
  EXPECT_EQ(Query(connection_, "SELECT COUNT(*) FROM EVENTS WHERE AT < '2024-01-01 00:00:00'"),
            (Rows{{"1"}}));
  // The logical field acts as a truth value on its own: only the first record has T.
  EXPECT_EQ(Query(connection_, "SELECT COUNT(*) FROM EVENTS WHERE DONE"), (Rows{{"1"}}));
  // CIString compares without case, so 'Abc' matches 'ABC'.
  EXPECT_EQ(Query(connection_, "SELECT COUNT(*) FROM EVENTS WHERE CI = 'ABC'"), (Rows{{"1"}}));
  ASSERT_EQ(sqltest::Execute(connection_,
                             "UPDATE EVENTS SET DAY = '2025-02-03', DONE = 1 WHERE NOT DONE"),
            ADS_OK)
      << LastError().text;
  EXPECT_EQ(Query(connection_, "SELECT DAY, DONE FROM EVENTS WHERE ROWID = 2"),
            (Rows{{"02/03/2025", "T"}}));
}

TEST_F(SqlQueries, ExpressionColumnsTakeTypesFromTheirValues) {
  Statement statement(connection_);
  AdsHandle handle = 0;
  ASSERT_EQ(AdsExecuteSQLDirect(statement.handle(),
                                "SELECT COUNT(*), SUM(AMOUNT), 'x' || CODE, NULL, 5000000000 "
                                "FROM CODE GROUP BY CODE",
                                &handle),
            ADS_OK)
      << LastError().text;
  Cursor cursor(handle);
  const uint16_t expected[] = {ADS_TYPE_INTEGER, ADS_TYPE_DOUBLE, ADS_TYPE_CHARACTER,
                               ADS_TYPE_CHARACTER, ADS_TYPE_NUMERIC};
  for (uint16_t i = 1; i <= 5; ++i) {
    uint16_t type = 0;
    ASSERT_EQ(AdsGetFieldType(handle, ADS_FIELD(i), &type), ADS_OK);
    EXPECT_EQ(type, expected[i - 1]) << "column " << i;
  }
  const std::vector<std::string> names = sqltest::ColumnNames(handle);
  // An unnamed column is named by its expression text.
  EXPECT_EQ(names[0], "COUNT(*)");
  EXPECT_EQ(sqltest::ReadRows(handle)[0],
            (std::vector<std::string>{"1", "1.5", "xA", "", "5000000000"}));
}

TEST_F(SqlQueries, OemTablesAreReadAndWrittenInAnsi) {
  Create("OEM", "NAME,Character,10", ADS_TABLE_ADT, ADS_CHARS_OEM);
  // The table stores OEM characters, but the SQL text is ANSI.
  ASSERT_EQ(sqltest::Execute(connection_,
                             "INSERT INTO OEM (NAME) VALUES ('M\xFC"
                             "ller')"),
            ADS_OK)
      << LastError().text;
  EXPECT_EQ(Query(connection_, "SELECT NAME FROM OEM"), (Rows{{"M\xFC"
                                                               "ller"}}));
  // The table is opened here with the ANSI setting, so the field gives the stored OEM bytes
  // unconverted, and they differ from the byte the INSERT sent.
  const AdsHandle table = Open("OEM", 0, ADS_TABLE_DEFAULT, ADS_CHARS_ANSI);
  ASSERT_EQ(AdsGotoTop(table), ADS_OK);
  EXPECT_EQ(FieldText(table, "NAME", ADS_TRIM_RIGHT), "M\x81ller");  // code page 850
}

TEST_F(SqlQueries, DbfTablesByTheStatementsTableType) {
  Create("LEGACY", "NAME,Character,10;BORN,Date", ADS_TABLE_CDX);
  Statement statement(connection_);
  // With the statement's table type set to CDX, the INSERT finds LEGACY as a DBF file. The ISO
  // date is stored as a Date.
  ASSERT_EQ(AdsStmtSetTableType(statement.handle(), ADS_TABLE_CDX), ADS_OK);
  ASSERT_EQ(AdsExecuteSQLDirect(statement.handle(), "INSERT INTO LEGACY VALUES ('x', '1999-12-31')",
                                nullptr),
            ADS_OK)
      << LastError().text;
  // Names the file with its extension, in quotes, on another statement.
  EXPECT_EQ(Query(connection_, "SELECT * FROM \"LEGACY.dbf\""), (Rows{{"x", "12/31/1999"}}));
}

TEST_F(SqlQueries, ARecordLockedByAnotherCursorRefusesTheChange) {
  const AdsHandle table = Open("CODE");
  // Record 2 is B. Another handle locks it, and SQL must respect that lock.
  ASSERT_EQ(AdsLockRecord(table, 2), ADS_OK);
  EXPECT_EQ(sqltest::Execute(connection_, "UPDATE CODE SET COUNT = 9 WHERE CODE = 'B'"),
            ADS_E_RECORD_LOCKED);
  // The refused update left B's COUNT unchanged at 2.
  EXPECT_EQ(Query(connection_, "SELECT COUNT FROM CODE WHERE CODE = 'B'"), (Rows{{"2"}}));
  ASSERT_EQ(AdsUnlockRecord(table, 2), ADS_OK);
  // After the unlock, the same update succeeds.
  EXPECT_EQ(sqltest::Execute(connection_, "UPDATE CODE SET COUNT = 9 WHERE CODE = 'B'"), ADS_OK);
}

// The same rows in two tables, one with single-field indexes, one without: every condition
// gives the same rows through the indexes as by reading every record.
TEST_F(SqlQueries, IndexedConditionsGiveTheSameRowsAsAScan) {
  // Both tables get the same fields, records and deletion. Indexes are added only to INDEXED,
  // after the loop.
  for (const char* name : {"PLAIN", "INDEXED"}) {
    Create(name, "ID,Integer;NAME,Character,12;DAY,Date;RATE,Double;CI,CIString,6");
    AdsHandle table = Open(name);
    for (int i = 1; i <= 60; ++i) {
      // ID is i % 20, so each ID from 0 to 19 appears three times. ID 7, for example, comes from i
      // = 7, 27 and 47.
      AppendRecord(table, {{"ID", std::to_string(i % 20)},
                           {"NAME", "Name " + std::to_string(i)},
                           {"DAY", "202401" + std::string(i % 28 < 9 ? "0" : "") +
                                       std::to_string(i % 28 + 1)},
                           {"RATE", std::to_string(i * 0.5)},
                           {"CI", i % 2 == 0 ? "Even" : "odd"}});
    }
    // Record 7 is marked deleted in both tables, so indexed lookups must skip it as a scan does.
    ASSERT_EQ(AdsGotoRecord(table, 7), ADS_OK);
    ASSERT_EQ(AdsDeleteRecord(table), ADS_OK);
    AdsCloseTable(table);
  }
  ASSERT_EQ(sqltest::Execute(connection_,
                             "CREATE INDEX I1 ON INDEXED (ID); CREATE INDEX I2 ON INDEXED (NAME); "
                             "CREATE INDEX I3 ON INDEXED (DAY); CREATE INDEX I4 ON INDEXED (RATE); "
                             "CREATE INDEX I5 ON INDEXED (CI)"),
            ADS_OK)
      << LastError().text;
  // The conditions include comparisons across types ('7', 7.5, 'seven'), a trailing blank,
  // case-insensitive text, NULL and a conjunction, alongside plain equality and ranges.
  const char* conditions[] = {
      "ID = 7",
      "ID = '7'",
      "ID = 7.5",
      "ID = 'seven'",
      "ID > 15",
      "ID >= 15 AND ID < 17",
      "ID BETWEEN 3 AND 4",
      "ID < 2",
      "NAME = 'Name 1'",
      "NAME = 'Name 1 '",
      "NAME > 'Name 5'",
      "NAME <= 'Name 2'",
      "DAY = '2024-01-05'",
      "DAY > '2024-01-20' AND DAY < '2024-01-25'",
      "RATE = 3.5",
      "RATE >= 29",
      "CI = 'EVEN'",
      "CI > 'M'",
      "ID = NULL",
      "ID = 7 AND NAME = 'Name 7'",
  };
  for (const char* condition : conditions) {
    // ORDER BY ROWID makes both results come in the same order, whatever path each one takes.
    const std::string rest = std::string(" WHERE ") + condition + " ORDER BY ROWID";
    EXPECT_EQ(Query(connection_, "SELECT ROWID, * FROM INDEXED" + rest),
              Query(connection_, "SELECT ROWID, * FROM PLAIN" + rest))
        << condition;
  }
  // Of i = 7, 27 and 47, record 7 is deleted, which leaves 2 rows.
  EXPECT_EQ(Query(connection_, "SELECT COUNT(*) FROM INDEXED WHERE ID = 7"), (Rows{{"2"}}));
}

TEST_F(SqlQueries, AValueThatDoesNotFitKeepsItsColumnError) {
  // The text is longer than CODE's ten characters, so the update fails with value-too-large.
  EXPECT_EQ(sqltest::Execute(connection_, "UPDATE CODE SET CODE = 'far too long a code'"),
            ADS_E_VALUE_TOO_LARGE);
  // The error text names the column that refused the value.
  EXPECT_NE(LastError().text.find("column \"CODE\""), std::string::npos) << LastError().text;
  EXPECT_EQ(sqltest::Execute(connection_, "UPDATE CODE SET COUNT = 'many'"),
            ADS_E_INVALID_FIELD_VALUE);
  EXPECT_EQ(Query(connection_, "SELECT CODE, COUNT FROM CODE"),
            (Rows{{"A", "1"}, {"B", "2"}, {"C", "3"}}));
}

}  // namespace
