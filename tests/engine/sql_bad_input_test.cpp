// Malformed and hostile SQL through the C interface: every one is refused with ADS_E_SQL and
// the native number of its kind (or the engine's own code where the engine refuses), the
// tables stay as they were, and nothing beyond the engine's tables can be reached.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client_engine.h"
#include "sql_test_support.h"
#include "table_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::LastError;
using sqltest::Execute;
using sqltest::Query;
using sqltest::Rows;

class SqlBadInput : public enginetest::TableFixture {
 protected:
  // Every test starts with table T holding the single row (1, 'one'); the handle is closed so that
  // SQL statements can use the table.
  SqlBadInput() {
    Create("T", "ID,Integer;NAME,Character,10");
    const AdsHandle table = Open("T");
    AppendRecord(table, {{"ID", "1"}, {"NAME", "one"}});
    AdsCloseTable(table);
  }
};

TEST_F(SqlBadInput, EachMalformedStatementHasItsNativeError) {
  const struct {
    const char* sql;
    const char* native;
  } cases[] = {
      {"SELEC * FROM T", "2107"},
      {"SELECT * FROM", "2101"},
      {"SELECT * FROM T WHERE", "2101"},
      {"SELECT * FROM T WHERE NAME = 'open", "2101"},
      {"SELECT \"open FROM T", "2101"},
      {"SELECT * FROM [open", "2101"},
      {"SELECT * FROM NOSUCH", "2102"},
      {"SELECT NOSUCH FROM T", "2103"},
      {"INSERT INTO T (NOSUCH) VALUES (1)", "2103"},
      {"SELECT NOSUCHFUNCTION(ID) FROM T", "2101"},
      {"SELECT * FROM T; SELECT * FROM NOSUCH", "2102"},
      {"PRAGMA table_info(T)", "2107"},
      {"ATTACH DATABASE '/etc/passwd' AS x", "2107"},
      {"CREATE VIEW V AS SELECT * FROM T", "2107"},
      {"CREATE TRIGGER X AFTER INSERT ON T BEGIN SELECT 1; END", "2107"},
      {"SELECT * FROM sqlite_master", "2107"},
      {"SELECT * FROM sqlite_temp_master", "2107"},
      {"WITH x AS (SELECT * FROM sqlite_schema) SELECT * FROM x", "2107"},
      {"SELECT load_extension('x')", "2107"},
      {"VACUUM", "2107"},
      {"DROP INDEX T", "2101"},
      {"ROLLBACK TO", "2101"},
      {"BEGIN TRANSACTION NOW", "2101"},
      {"COMMIT 5", "2101"},
  };
  for (const auto& c : cases) {
    // Every statement must fail with ADS_E_SQL, whatever part of it is wrong.
    EXPECT_EQ(Execute(connection_, c.sql), ADS_E_SQL) << c.sql;
    const std::string text = LastError().text;
    // The error text must contain "Error 7200" and the listed native number; the trailing
    // semicolon in the search keeps, say, 2101 from matching a longer number that starts with
    // those digits.
    EXPECT_NE(text.find("Error 7200"), std::string::npos) << c.sql << ": " << text;
    EXPECT_NE(text.find(std::string("NativeError = ") + c.native + ";"), std::string::npos)
        << c.sql << ": " << text;
  }
  // After all the refusals, T still holds only its original row.
  EXPECT_EQ(Query(connection_, "SELECT * FROM T"), (Rows{{"1", "one"}}));
}

TEST_F(SqlBadInput, AFailingStatementChangesNothing) {
  // The third row does not fit NAME: the two rows before it go again too.
  EXPECT_EQ(Execute(connection_,
                    "INSERT INTO T (ID, NAME) SELECT 2, 'two' UNION ALL SELECT 3, 'three' "
                    "UNION ALL SELECT 4, 'far too long for it'"),
            ADS_E_VALUE_TOO_LARGE);
  // This update turns the single row into (2, 'xoneone'); the 7 characters fit NAME,Character,10.
  EXPECT_EQ(Execute(connection_, "UPDATE T SET ID = ID + 1, NAME = 'x' || NAME || NAME"), ADS_OK);
  // Tripling 'xoneone' gives 21 characters, more than 10, so the whole update is refused and the
  // row keeps 'xoneone'.
  EXPECT_EQ(Execute(connection_, "UPDATE T SET NAME = NAME || NAME || NAME"),
            ADS_E_VALUE_TOO_LARGE);
  EXPECT_EQ(Query(connection_, "SELECT * FROM T"), (Rows{{"2", "xoneone"}}));
}

TEST_F(SqlBadInput, ParametersOfAWrongKindAreRefusedByTheField) {
  sqltest::Statement statement(connection_);
  ASSERT_EQ(AdsPrepareSQL(statement.handle(), "INSERT INTO T (ID) VALUES (?)"), ADS_OK);
  // Binding text to the integer parameter is accepted; the refusal only comes when the statement
  // is executed.
  ASSERT_EQ(AdsSetString(statement.handle(), ADS_FIELD(1), "not a number", 12), ADS_OK);
  EXPECT_EQ(AdsExecuteSQL(statement.handle(), nullptr), ADS_E_INVALID_FIELD_VALUE);
  const uint8_t bytes[] = {0xFF, 0x00};
  // Two raw bytes bound as binary are likewise refused at execution.
  ASSERT_EQ(AdsSetBinary(statement.handle(), ADS_FIELD(1), ADS_BLOB_BINARY, 2, 0, bytes, 2),
            ADS_OK);
  EXPECT_EQ(AdsExecuteSQL(statement.handle(), nullptr), ADS_E_INVALID_FIELD_VALUE);
  // Neither failed insert added a row to T.
  EXPECT_EQ(Query(connection_, "SELECT COUNT(*) FROM T"), (Rows{{"1"}}));
}

TEST_F(SqlBadInput, TableNamesStayInsideTheEnginesTables) {
  // A file with the table extension but not table content is refused with ADS_E_NOT_A_TABLE.
  folder_.WriteFile("plain.adt", "not a table at all");
  EXPECT_EQ(Execute(connection_, "SELECT * FROM plain"), ADS_E_NOT_A_TABLE);
  // A quoted absolute path and a quoted name that leads to a parent folder are both refused with
  // ADS_E_SQL.
  EXPECT_EQ(Execute(connection_, "SELECT * FROM \"/etc/passwd\""), ADS_E_SQL);
  EXPECT_EQ(Execute(connection_, "SELECT * FROM \"../nowhere/T\""), ADS_E_SQL);
}

}  // namespace
