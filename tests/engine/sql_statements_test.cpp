// Statement handles through the C interface: creating and closing, options, preparing and
// running, what happens to statements when their connection goes, and the errors of each.
#include <gtest/gtest.h>

#include <string>

#include "client_engine.h"
#include "sql_test_support.h"
#include "table_fixture.h"

namespace {

using enginetest::LastError;
using sqltest::Statement;

// Each test starts from an empty table T with an integer field and a character field.
class SqlStatements : public enginetest::TableFixture {
 protected:
  SqlStatements() { Create("T", "ID,Integer;NAME,Character,10"); }
};

TEST_F(SqlStatements, StatementHandleIsKindFourChildOfItsConnection) {
  Statement statement(connection_);
  uint16_t kind = 0;
  ASSERT_EQ(AdsGetHandleType(statement.handle(), &kind), ADS_OK);
  EXPECT_EQ(kind, ADS_HANDLE_STATEMENT);
}

// A failed create resets the out-handle, so 77 becomes 0; a table handle counts as no connection,
// and a null out-pointer is an argument error instead.
TEST_F(SqlStatements, CreatingOnSomethingThatIsNoConnectionFails) {
  AdsHandle statement = 77;
  EXPECT_EQ(AdsCreateSQLStatement(0, &statement), ADS_E_INVALID_CONNECTION);
  EXPECT_EQ(statement, 0u);
  const AdsHandle table = Open("T");
  EXPECT_EQ(AdsCreateSQLStatement(table, &statement), ADS_E_INVALID_CONNECTION);
  EXPECT_EQ(AdsCreateSQLStatement(connection_, nullptr), ADS_E_INVALID_ARGUMENT);
}

// A handle already closed, 0 and a connection handle all give ADS_E_INVALID_STATEMENT, and the
// last of these calls also leaves that code as the last error.
TEST_F(SqlStatements, ClosingAnythingButALiveStatementIs5106) {
  AdsHandle statement = 0;
  ASSERT_EQ(AdsCreateSQLStatement(connection_, &statement), ADS_OK);
  EXPECT_EQ(AdsCloseSQLStatement(statement), ADS_OK);
  EXPECT_EQ(AdsCloseSQLStatement(statement), ADS_E_INVALID_STATEMENT);
  EXPECT_EQ(AdsCloseSQLStatement(0), ADS_E_INVALID_STATEMENT);
  EXPECT_EQ(AdsCloseSQLStatement(connection_), ADS_E_INVALID_STATEMENT);
  EXPECT_EQ(LastError().code, ADS_E_INVALID_STATEMENT);
}

// The cursor from the SELECT goes with its statement, so positioning it afterwards reports an
// invalid handle.
TEST_F(SqlStatements, ClosingAStatementClosesItsCursors) {
  AdsHandle statement = 0;
  ASSERT_EQ(AdsCreateSQLStatement(connection_, &statement), ADS_OK);
  AdsHandle cursor = 0;
  ASSERT_EQ(AdsExecuteSQLDirect(statement, "SELECT * FROM T", &cursor), ADS_OK) << LastError().text;
  ASSERT_NE(cursor, 0u);
  ASSERT_EQ(AdsCloseSQLStatement(statement), ADS_OK);
  EXPECT_EQ(AdsGotoTop(cursor), ADS_E_INVALID_HANDLE);
}

// Uses a connection of its own so that the fixture's connection_ stays open; after the disconnect,
// both the statement handle and the connection handle are refused.
TEST_F(SqlStatements, DisconnectClosesStatementsAndLaterCallsAreRefused) {
  AdsHandle connection = enginetest::Connect(folder_.Path());
  AdsHandle statement = 0;
  ASSERT_EQ(AdsCreateSQLStatement(connection, &statement), ADS_OK);
  ASSERT_EQ(AdsDisconnect(connection), ADS_OK);
  EXPECT_EQ(AdsPrepareSQL(statement, "SELECT * FROM T"), ADS_E_INVALID_STATEMENT);
  EXPECT_EQ(AdsExecuteSQL(statement, nullptr), ADS_E_INVALID_STATEMENT);
  EXPECT_EQ(AdsCloseSQLStatement(statement), ADS_E_INVALID_STATEMENT);
  EXPECT_EQ(AdsCreateSQLStatement(connection, &statement), ADS_E_INVALID_CONNECTION);
}

// Each setter is tried with a defined value, with one outside its set, and with the connection in
// place of a statement; c.what names the failing case.
TEST_F(SqlStatements, OptionsTakeTheirDefinedValuesOnly) {
  Statement statement(connection_);
  const AdsHandle s = statement.handle();
  struct Case {
    const char* what;
    uint32_t (*set)(AdsHandle, uint16_t);
    uint16_t good;
    uint16_t bad;
  };
  const Case cases[] = {
      {"table type", AdsStmtSetTableType, ADS_TABLE_CDX, 4},
      {"character type", AdsStmtSetTableCharType, ADS_CHARS_OEM, 3},
      {"lock type", AdsStmtSetTableLockType, ADS_LOCKING_COMPATIBLE, 2},
      {"rights", AdsStmtSetTableRights, ADS_RIGHTS_IGNORE, 0},
      {"cursor kind", AdsStmtSetTableReadOnly, ADS_CURSOR_LIVE, 3},
      {"constrain", AdsStmtConstrainUpdates, ADS_CONSTRAIN_UPDATES, 0},
      {"columns", AdsStmtReadAllColumns, ADS_READ_ALL_COLUMNS, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.set(s, c.good), ADS_OK) << c.what;
    EXPECT_EQ(c.set(s, c.bad), ADS_E_INVALID_ARGUMENT) << c.what;
    EXPECT_EQ(c.set(connection_, c.good), ADS_E_INVALID_STATEMENT) << c.what;
  }
}

// With no text prepared, running fails as an SQL error whose text carries a NativeError part; a
// null text is refused as an argument, while blank direct text reaches the SQL layer and fails
// there.
TEST_F(SqlStatements, RunningWithoutPreparedTextIsAnSqlError) {
  Statement statement(connection_);
  EXPECT_EQ(AdsExecuteSQL(statement.handle(), nullptr), ADS_E_SQL);
  EXPECT_NE(LastError().text.find("NativeError = "), std::string::npos);
  EXPECT_EQ(AdsPrepareSQL(statement.handle(), nullptr), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(AdsExecuteSQLDirect(statement.handle(), "   ", nullptr), ADS_E_SQL);
}

// The failed prepare must drop the INSERT prepared before it: otherwise the run would insert a row
// and the count would not stay 0.
TEST_F(SqlStatements, AFailedPrepareLeavesTheStatementWithoutText) {
  Statement statement(connection_);
  ASSERT_EQ(AdsPrepareSQL(statement.handle(), "INSERT INTO T (ID) VALUES (1)"), ADS_OK);
  EXPECT_EQ(AdsPrepareSQL(statement.handle(), "SELECT * FROM NOWHERE"), ADS_E_SQL);
  EXPECT_EQ(AdsExecuteSQL(statement.handle(), nullptr), ADS_E_SQL);
  EXPECT_EQ(sqltest::Query(connection_, "SELECT COUNT(*) FROM T"), (sqltest::Rows{{"0"}}));
}

// Parameters are numbered from 1 through ADS_FIELD; the ID is bound as a double, and each run uses
// the values bound just before it.
TEST_F(SqlStatements, PreparedStatementRunsAgainWithNewValues) {
  Statement statement(connection_);
  ASSERT_EQ(AdsPrepareSQL(statement.handle(), "INSERT INTO T (ID, NAME) VALUES (?, ?)"), ADS_OK)
      << LastError().text;
  for (int i = 1; i <= 3; ++i) {
    const std::string name = "N" + std::to_string(i);
    ASSERT_EQ(AdsSetDouble(statement.handle(), ADS_FIELD(1), i), ADS_OK) << LastError().text;
    ASSERT_EQ(AdsSetString(statement.handle(), ADS_FIELD(2), name.c_str(),
                           static_cast<uint32_t>(name.size())),
              ADS_OK);
    ASSERT_EQ(AdsExecuteSQL(statement.handle(), nullptr), ADS_OK) << LastError().text;
  }
  // Descending order shows that all three runs stored their own pairs, not the last values three
  // times.
  EXPECT_EQ(sqltest::Query(connection_, "SELECT ID, NAME FROM T ORDER BY ID DESC"),
            (sqltest::Rows{{"3", "N3"}, {"2", "N2"}, {"1", "N1"}}));
}

// A query run again hands its rows in the cursor of the run before once that was closed; no
// value of the earlier rows shows through, memo values included.
TEST_F(SqlStatements, AQueryRunAgainShowsOnlyItsNewRows) {
  // Record 2 gets no NOTES, so its memo reads as empty after trimming, between two filled memos in
  // the expected rows.
  Create("M", "ID,Integer;NOTES,Memo");
  ASSERT_EQ(sqltest::Execute(connection_,
                             "INSERT INTO M (ID, NOTES) VALUES (1, 'first note');"
                             "INSERT INTO M (ID) VALUES (2);"
                             "INSERT INTO M (ID, NOTES) VALUES (3, 'third note')"),
            ADS_OK)
      << LastError().text;
  Statement statement(connection_);
  ASSERT_EQ(AdsPrepareSQL(statement.handle(), "SELECT ID, NOTES FROM M WHERE ID >= ?"), ADS_OK)
      << LastError().text;
  // Going from 1 to 4, each run drops one row from the result, and 4 gives none; the last run
  // repeats the first to see every row return after an empty result.
  const struct {
    int from;
    sqltest::Rows rows;
  } runs[] = {{1, {{"1", "first note"}, {"2", ""}, {"3", "third note"}}},
              {2, {{"2", ""}, {"3", "third note"}}},
              {3, {{"3", "third note"}}},
              {4, {}},
              {1, {{"1", "first note"}, {"2", ""}, {"3", "third note"}}}};
  for (const auto& run : runs) {
    ASSERT_EQ(AdsSetDouble(statement.handle(), ADS_FIELD(1), run.from), ADS_OK);
    AdsHandle cursor = 0;
    ASSERT_EQ(AdsExecuteSQL(statement.handle(), &cursor), ADS_OK) << LastError().text;
    // Failures name the run's start value, since the first and last runs expect the same rows.
    EXPECT_EQ(sqltest::ReadRows(cursor), run.rows) << "from " << run.from;
    ASSERT_EQ(AdsCloseTable(cursor), ADS_OK);
  }
}

// With no cursor pointer the SELECT's cursor is closed at once, and closing the statement
// afterwards still succeeds.
TEST_F(SqlStatements, ExecuteWithoutCursorPointerClosesTheCursorAtOnce) {
  Statement statement(connection_);
  EXPECT_EQ(AdsExecuteSQLDirect(statement.handle(), "SELECT * FROM T", nullptr), ADS_OK);
  EXPECT_EQ(AdsCloseSQLStatement(statement.handle()), ADS_OK);
}

}  // namespace
