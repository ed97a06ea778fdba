// System procedures through EXECUTE PROCEDURE: the database and security setup of a
// dictionary, the install information, the statement limit, and their errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_engine.h"
#include "dictionary_test_support.h"
#include "sql_test_support.h"
#include "table_fixture.h"

namespace {

using enginetest::LastError;
using sqltest::Execute;
using sqltest::Query;
using sqltest::Rows;

class SqlProcedures : public dicttest::DictionaryFixture {};

TEST_F(SqlProcedures, UsersGroupsAndRights) {
  AddTable("ORDERS", "orders.adt");
  // The group exists before the user is added to it. The rights "RI" are expected back below as
  // read plus insert.
  const char* script =
      "EXECUTE PROCEDURE sp_CreateGroup('clerks', 'the clerks');"
      "EXECUTE PROCEDURE sp_CreateUser('ann', 'secret', 'Ann');"
      "EXECUTE PROCEDURE sp_AddUserToGroup('ann', 'clerks');"
      "EXECUTE PROCEDURE sp_SetObjectAccessRights('ORDERS', 'clerks', 'RI');"
      "EXECUTE PROCEDURE sp_ModifyUserProperty('ann', 'COMMENT', 'Ann B.');"
      "EXECUTE PROCEDURE sp_ModifyUserProperty('ann', 'USER_PASSWORD', 'better');";
  ASSERT_EQ(Execute(admin_, script), ADS_OK) << LastError().text;
  // With a group name, ObjectNames lists that group's member users.
  EXPECT_EQ(dicttest::ObjectNames(admin_, ADS_OBJECT_USER, "clerks"),
            (std::vector<std::string>{"ann"}));
  uint32_t permissions = 0;
  ASSERT_EQ(
      AdsDDGetPermissions(admin_, "clerks", ADS_OBJECT_TABLE, "ORDERS", nullptr, 0, &permissions),
      ADS_OK)
      << LastError().text;
  EXPECT_EQ(permissions, ADS_PERMISSION_READ | ADS_PERMISSION_INSERT);
  EXPECT_EQ(dicttest::ReadText([&](void* buffer, uint16_t* length) {
              return AdsDDGetUserProperty(admin_, "ann", ADS_DD_COMMENT, buffer, length);
            }),
            "Ann B.");
  AdsHandle ann = 0;
  // After USER_PASSWORD changes, the old password is refused and only the new one logs in.
  EXPECT_EQ(TryConnect("ann", "secret", &ann), ADS_E_LOGIN_FAILED);
  ASSERT_EQ(TryConnect("ann", "better", &ann), ADS_OK) << LastError().text;

  // Removal runs in reverse: the member leaves, then the group and the user are dropped.
  ASSERT_EQ(Execute(admin_,
                    "EXECUTE PROCEDURE sp_RemoveUserFromGroup('ann', 'clerks');"
                    "EXECUTE PROCEDURE sp_DropGroup('clerks');"
                    "EXECUTE PROCEDURE sp_DropUser('ann')"),
            ADS_OK)
      << LastError().text;
  // Only ADSSYS remains, so every object created above was dropped.
  EXPECT_EQ(dicttest::ObjectNames(admin_, ADS_OBJECT_USER), (std::vector<std::string>{"ADSSYS"}));
}

// A user connection without administrator rights is refused both user creation and database
// changes.
TEST_F(SqlProcedures, ChangesNeedTheAdministratorsConnection) {
  CreateUser("bob", "pw");
  const AdsHandle bob = Connect("bob", "pw");
  EXPECT_EQ(Execute(bob, "EXECUTE PROCEDURE sp_CreateUser('eve', 'x', '')"),
            ADS_E_PERMISSION_DENIED);
  EXPECT_EQ(Execute(bob, "EXECUTE PROCEDURE sp_ModifyDatabase('Log_In_Required', 'True')"),
            ADS_E_PERMISSION_DENIED);
}

TEST_F(SqlProcedures, CallsAreCheckedBeforeTheyRun) {
  // Each case gives the expected return code and the native error number that the message text
  // must contain.
  const struct {
    const char* sql;
    uint32_t code;
    const char* native;
  } cases[] = {
      {"EXECUTE PROCEDURE sp_NoSuchThing()", ADS_E_SQL, "2105"},
      {"EXECUTE PROCEDURE sp_CreateUser('only one')", ADS_E_SQL, "2106"},
      {"EXECUTE PROCEDURE sp_mgGetInstallInfo(1)", ADS_E_SQL, "2106"},
      {"EXECUTE PROCEDURE sp_ModifyDatabase('No_Such_Property', 'x')", ADS_E_SQL, "2106"},
      {"EXECUTE PROCEDURE sp_SetStatementLimit('soon')", ADS_E_SQL, "2106"},
      {"EXECUTE PROCEDURE sp_SetStatementLimit(NULL)", ADS_E_SQL, "2106"},
      {"EXECUTE PROCEDURE sp_SetStatementLimit(-1)", ADS_E_SQL, "2106"},
      {"EXECUTE PROCEDURE sp_CreateUser('a', 'b' 'c')", ADS_E_SQL, "2101"},
      {"EXECUTE PROCEDURE sp_CreateUser", ADS_E_SQL, "2101"},
      {"EXECUTE PROCEDURE ('a')", ADS_E_SQL, "2101"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Execute(admin_, c.sql), c.code) << c.sql;
    EXPECT_NE(LastError().text.find(std::string("NativeError = ") + c.native + ";"),
              std::string::npos)
        << c.sql << ": " << LastError().text;
  }
  // No case created a user, so refused calls did nothing before failing.
  EXPECT_EQ(dicttest::ObjectNames(admin_, ADS_OBJECT_USER), (std::vector<std::string>{"ADSSYS"}));
}

TEST_F(SqlProcedures, ProcedureNamesIgnoreCase) {
  // The procedure name matches in any case; the first column of the only row is Version.
  EXPECT_EQ(Query(admin_, "execute procedure SP_MGGETINSTALLINFO()")[0][0], "1.0");
}

class SqlFolderProcedures : public enginetest::TableFixture {};

// A folder connection has no dictionary, yet these two procedures still run on it.
TEST_F(SqlFolderProcedures, InstallInfoAndLimitWorkOnAFolderConnection) {
  sqltest::Statement statement(connection_);
  AdsHandle handle = 0;
  ASSERT_EQ(
      AdsExecuteSQLDirect(statement.handle(), "EXECUTE PROCEDURE sp_mgGetInstallInfo();", &handle),
      ADS_OK)
      << LastError().text;
  sqltest::Cursor cursor(handle);
  EXPECT_EQ(sqltest::ColumnNames(handle),
            (std::vector<std::string>{"Version", "Platform", "ServerType", "Description"}));
  EXPECT_EQ(enginetest::FieldText(handle, "Version", ADS_TRIM_RIGHT), "1.0");
  uint32_t count = 0;
  // Counting with ADS_IGNORE_FILTERS still gives exactly one row.
  ASSERT_EQ(AdsGetRecordCount(handle, ADS_IGNORE_FILTERS, &count), ADS_OK);
  EXPECT_EQ(count, 1u);
  // The call returns the previous limit, 0, since none was set on this connection.
  EXPECT_EQ(Query(connection_, "EXECUTE PROCEDURE sp_SetStatementLimit(0)"), (Rows{{"0"}}));
}

TEST_F(SqlFolderProcedures, DictionaryProceduresNeedADictionary) {
  // A dictionary procedure on a folder connection fails with native error 2107.
  EXPECT_EQ(Execute(connection_, "EXECUTE PROCEDURE sp_CreateUser('a', 'b', '')"), ADS_E_SQL);
  EXPECT_NE(LastError().text.find("NativeError = 2107;"), std::string::npos) << LastError().text;
}

TEST_F(SqlFolderProcedures, AStatementBeyondTheLimitStops) {
  // A limit of 1 makes the long recursion stop with native error 2109.
  ASSERT_EQ(Execute(connection_, "EXECUTE PROCEDURE sp_SetStatementLimit(1)"), ADS_OK);
  // Counting to ten billion takes far longer than a second.
  EXPECT_EQ(Execute(connection_,
                    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                    "WHERE x < 10000000000) SELECT COUNT(*) FROM n"),
            ADS_E_SQL);
  EXPECT_NE(LastError().text.find("NativeError = 2109;"), std::string::npos) << LastError().text;
  // Setting 0 again removes the limit, so the 1000-row recursion runs to completion.
  ASSERT_EQ(Execute(connection_, "EXECUTE PROCEDURE sp_SetStatementLimit(0)"), ADS_OK);
  EXPECT_EQ(Query(connection_,
                  "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000) "
                  "SELECT COUNT(*) FROM n"),
            (Rows{{"1000"}}));
}

}  // namespace
