// Scripts and the statements the maintenance utility sends, exactly as it sends them: the two
// setup batches run on a new dictionary (each one text, lines with leading and trailing blanks,
// four blanks after the procedure name, '.\' as a value), the query and procedures of "Open
// Table", and the column drop of "Encrypt Table".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_engine.h"
#include "dictionary_test_support.h"
#include "sql_test_support.h"
#include "table_fixture.h"

namespace {

using dicttest::DatabaseShort;
using dicttest::DatabaseText;
using enginetest::LastError;
using sqltest::Cursor;
using sqltest::Query;
using sqltest::Rows;
using sqltest::Statement;

// Runs the setup texts of a new dictionary exactly as they are sent. Each batch is joined with
// CRLF and then with LF and run on the administrator's connection. The test then checks that
// logins, database properties and users took effect. ExecSql prepares and runs one text the way
// the query component does. It closes any cursor the text gives and returns the first error code.
// Other tests check that a failing statement stops a script, that a statement handle can be
// prepared again and again for the "Open Table" steps, and that a column can be dropped by ALTER
// TABLE without losing the other columns' values.
const std::vector<std::string> kBatch1 = {
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('ADMIN_PASSWORD','QPLMX4830'); ",
    " EXECUTE PROCEDURE sp_CreateUser ('OMKRUTXU7','BRISKOLANDE',''); ",
    " EXECUTE PROCEDURE sp_CreateUser ('user1','marigolds',''); ",
    " EXECUTE PROCEDURE sp_CreateUser ('readuser','mqe7k',''); ",
    " EXECUTE PROCEDURE sp_CreateUser ('SJXW65','5821KD',''); ",
    " EXECUTE PROCEDURE sp_CreateUser ('ZPH','rbn406',''); ",
};

// Properties of the dictionary, each on its own line. The path values end in a backslash.
const std::vector<std::string> kBatch2 = {
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('Version_Major','0'); ",
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('Version_Minor','0'); ",
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('Default_Table_Path','.\\'); ",
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('Temp_Table_Path','.\\'); ",
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('Log_In_Required','True'); ",
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('Verify_Access_Rights','True'); ",
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('Encrypt_Table_Password','QPLMX4830'); ",
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('Encrypt_New_Table','True'); ",
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('Enable_Internet','False'); ",
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('Internet_Security_Level','2'); ",
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('Max_Failed_Attempts','5'); ",
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('Logins_Disabled','False'); ",
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('Logins_Disabled_Msg',''); ",
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('Encrypt_Indexes','False'); ",
    " EXECUTE PROCEDURE sp_ModifyDatabase    ('Query_Log_Table',''); ",
};

// The lines as one text, each ended by `lineBreak`, as a string list joins them.
std::string Joined(const std::vector<std::string>& lines, const std::string& lineBreak) {
  // Every line, the last one included, gets the break, so the text ends with one.
  std::string text;
  for (const std::string& line : lines)
    text += line + lineBreak;
  return text;
}

// Runs a text without a result set, as the query component's ExecSQL does.
uint32_t ExecSql(AdsHandle connection, const std::string& text) {
  Statement statement(connection);
  const uint32_t prepared = AdsPrepareSQL(statement.handle(), text.c_str());
  // A text that fails to prepare returns that error and is never run.
  if (prepared != ADS_OK) return prepared;
  AdsHandle cursor = 0;
  const uint32_t result = AdsExecuteSQL(statement.handle(), &cursor);
  // A text may give a cursor even though none is wanted, and that cursor is closed here so it does
  // not stay open.
  if (cursor != 0) AdsCloseTable(cursor);
  return result;
}

class SqlSetupBatches : public dicttest::DictionaryFixture,
                        public testing::WithParamInterface<const char*> {};

TEST_P(SqlSetupBatches, BothBatchesSecureANewDictionary) {
  // The separator for this run, CRLF or LF, as INSTANTIATE_TEST_SUITE_P gives it.
  const std::string lineBreak = GetParam();
  ASSERT_EQ(ExecSql(admin_, Joined(kBatch1, lineBreak)), ADS_OK) << LastError().text;
  ASSERT_EQ(ExecSql(admin_, Joined(kBatch2, lineBreak)), ADS_OK) << LastError().text;

  AdsHandle refused = 0;
  // Once the first batch has set an administrator password, an empty one is refused.
  EXPECT_EQ(TryConnect("ADSSYS", "", &refused), ADS_E_LOGIN_FAILED);
  const AdsHandle admin = Connect("ADSSYS", "QPLMX4830");
  EXPECT_EQ(DatabaseShort(admin, ADS_DD_LOGIN_REQUIRED), 1);
  EXPECT_EQ(DatabaseShort(admin, ADS_DD_VERIFY_ACCESS_RIGHTS), 1);
  EXPECT_EQ(DatabaseText(admin, ADS_DD_TABLE_PASSWORD), "QPLMX4830");
  EXPECT_EQ(DatabaseShort(admin, ADS_DD_ENCRYPT_NEW_TABLES), 1);
  EXPECT_EQ(DatabaseText(admin, ADS_DD_DEFAULT_TABLE_PATH), ".\\");
  EXPECT_EQ(DatabaseText(admin, ADS_DD_TEMP_TABLE_PATH), ".\\");
  EXPECT_EQ(DatabaseShort(admin, ADS_DD_VERSION_MAJOR), 0);
  EXPECT_EQ(DatabaseShort(admin, ADS_DD_INTERNET_SECURITY), 2);
  EXPECT_EQ(DatabaseShort(admin, ADS_DD_MAX_FAILED_ATTEMPTS), 5);
  EXPECT_EQ(DatabaseShort(admin, ADS_DD_LOGINS_DISABLED), 0);
  for (const auto& [user, password] :
       std::vector<std::pair<std::string, std::string>>{{"OMKRUTXU7", "BRISKOLANDE"},
                                                        {"user1", "marigolds"},
                                                        {"readuser", "mqe7k"},
                                                        {"SJXW65", "5821KD"},
                                                        {"ZPH", "rbn406"}}) {
    AdsHandle connection = 0;
    // Each user made by the first batch can log in with its password.
    EXPECT_EQ(TryConnect(user, password, &connection), ADS_OK) << user << ": " << LastError().text;
  }
}

INSTANTIATE_TEST_SUITE_P(SqlLineBreaks, SqlSetupBatches, testing::Values("\r\n", "\n"));

class SqlScripts : public dicttest::DictionaryFixture {};

TEST_F(SqlScripts, TheFirstFailureStopsTheScriptWithItsError) {
  const std::string script =
      " EXECUTE PROCEDURE sp_CreateUser ('first','p',''); \n"
      " EXECUTE PROCEDURE sp_CreateUser ('first','p',''); \n"
      " EXECUTE PROCEDURE sp_CreateUser ('third','p',''); \n";
  // The second statement repeats the user name and fails. Its error is what the script returns,
  // and the third statement never runs.
  EXPECT_EQ(ExecSql(admin_, script), ADS_E_NAME_EXISTS);
  EXPECT_EQ(dicttest::ObjectNames(admin_, ADS_OBJECT_USER),
            (std::vector<std::string>{"ADSSYS", "first"}));
}

TEST_F(SqlScripts, OpenTableSequenceOnADictionaryConnection) {
  AddTable("CODE", "code.adt");
  ASSERT_EQ(ExecSql(admin_,
                    "INSERT INTO CODE (ID, NAME) VALUES (1, 'NONE'); "
                    "INSERT INTO CODE (ID, NAME) VALUES (2, 'PAY')"),
            ADS_OK)
      << LastError().text;
  // The added column is empty until the next UPDATE copies NAME into it.
  ASSERT_EQ(ExecSql(admin_, "ALTER TABLE CODE ADD COLUMN CATEGORY CHAR(10)"), ADS_OK)
      << LastError().text;
  ASSERT_EQ(ExecSql(admin_, "UPDATE CODE SET CATEGORY = NAME"), ADS_OK) << LastError().text;
  Statement query(admin_);
  AdsHandle handle = 0;
  ASSERT_EQ(AdsPrepareSQL(query.handle(), "SELECT * FROM CODE WHERE CATEGORY<>'NONE'"), ADS_OK)
      << LastError().text;
  ASSERT_EQ(AdsExecuteSQL(query.handle(), &handle), ADS_OK) << LastError().text;
  {
    Cursor cursor(handle);
    // The NONE row is left out. The row is ID, NAME and then the added CATEGORY.
    EXPECT_EQ(sqltest::ReadRows(handle), (Rows{{"2", "PAY", "PAY"}}));
  }
  // The same statement handle is prepared again, after the inner scope has closed the cursor from
  // before.
  ASSERT_EQ(AdsPrepareSQL(query.handle(), "EXECUTE PROCEDURE sp_mgGetInstallInfo();"), ADS_OK);
  ASSERT_EQ(AdsExecuteSQL(query.handle(), &handle), ADS_OK) << LastError().text;
  {
    Cursor cursor(handle);
    EXPECT_EQ(enginetest::FieldText(handle, "Version", ADS_TRIM_RIGHT), "1.0");
  }
  // With the limit appended as a second line the script still gives a cursor: the last one a
  // statement of it gave, the limit's row.
  ASSERT_EQ(AdsPrepareSQL(query.handle(),
                          "EXECUTE PROCEDURE sp_mgGetInstallInfo();\r\n"
                          "EXECUTE PROCEDURE sp_SetStatementLimit(0)\r\n"),
            ADS_OK);
  ASSERT_EQ(AdsExecuteSQL(query.handle(), &handle), ADS_OK) << LastError().text;
  Cursor cursor(handle);
  // A script of two statements still gives a cursor, which must not be the zero handle.
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(enginetest::FieldText(handle, "PreviousLimit"), "0");
}

class SqlDropColumn : public enginetest::TableFixture {};

TEST_F(SqlDropColumn, EncryptTableDropsTheVersionColumnOfPaypara) {
  Create("PAYPARA", "NAME,Character,10;DBVERSION,Character,10;RATE,Double;NOTES,Memo");
  AdsHandle table = Open("PAYPARA");
  enginetest::AppendRecord(
      table, {{"NAME", "a"}, {"DBVERSION", "@2019"}, {"RATE", "1.5"}, {"NOTES", "m1"}});
  enginetest::AppendRecord(
      table, {{"NAME", "b"}, {"DBVERSION", "@2020"}, {"RATE", "2.5"}, {"NOTES", "m2"}});
  AdsCloseTable(table);
  // DROP without the COLUMN keyword is accepted.
  ASSERT_EQ(ExecSql(connection_, "ALTER TABLE PAYPARA DROP DBVERSION"), ADS_OK) << LastError().text;
  table = Open("PAYPARA");
  uint16_t type = 0;
  EXPECT_EQ(AdsGetFieldType(table, "DBVERSION", &type), ADS_E_FIELD_NOT_FOUND);
  AdsCloseTable(table);
  EXPECT_EQ(Query(connection_, "SELECT * FROM PAYPARA"),
            (Rows{{"a", "1.5", "m1"}, {"b", "2.5", "m2"}}));
}

}  // namespace
