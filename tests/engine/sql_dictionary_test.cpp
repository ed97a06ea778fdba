// SQL on a data dictionary connection: dictionary tables and views by name, free tables by file
// name, and the dictionary's rights, passwords and encryption applying to statements as they
// apply to cursors.
#include <gtest/gtest.h>

#include <string>

#include "client_engine.h"
#include "dictionary_test_support.h"
#include "sql_test_support.h"
#include "table_fixture.h"

namespace {

using enginetest::LastError;
using sqltest::Execute;
using sqltest::Query;
using sqltest::Rows;

class SqlDictionary : public dicttest::DictionaryFixture {
 protected:
  SqlDictionary() {
    // STAFF gets its two rows through the administrator's connection before access-rights checking
    // is switched on below.
    AddTable("STAFF", "staff.adt");
    EXPECT_EQ(
        Execute(admin_, "INSERT INTO STAFF VALUES (1, 'ann'); INSERT INTO STAFF VALUES (2, 'bob')"),
        ADS_OK)
        << LastError().text;
    // Setting ADS_DD_VERIFY_ACCESS_RIGHTS to 1 is what makes the grants that follow matter;
    // without it the permission checks in these tests would not apply.
    EXPECT_EQ(SetDatabaseShort(admin_, ADS_DD_VERIFY_ACCESS_RIGHTS, 1), ADS_OK);
    CreateUser("reader", "r");
    CreateUser("nobody", "n");
    // "R" grants reading only, so reader may SELECT from STAFF but not change it; nobody gets no
    // grant at all.
    EXPECT_EQ(AdsDDSetObjectAccessRights(admin_, "STAFF", "reader", "R"), ADS_OK)
        << LastError().text;
  }

  static uint32_t SetDatabaseShort(AdsHandle connection, uint16_t property, uint16_t value) {
    return dicttest::SetDatabaseShort(connection, property, value);
  }
};

// One table, three connections: the grant decides which statement kinds pass, and refused
// statements leave the rows as they were.
TEST_F(SqlDictionary, RightsDecideWhatStatementsMayDo) {
  const AdsHandle reader = Connect("reader", "r");
  EXPECT_EQ(Query(reader, "SELECT NAME FROM STAFF ORDER BY ID"), (Rows{{"ann"}, {"bob"}}));
  // Insert, update and delete are each refused on their own, because only the read right was
  // granted.
  EXPECT_EQ(Execute(reader, "INSERT INTO STAFF VALUES (3, 'cid')"), ADS_E_PERMISSION_DENIED);
  EXPECT_EQ(Execute(reader, "UPDATE STAFF SET NAME = 'x'"), ADS_E_PERMISSION_DENIED);
  EXPECT_EQ(Execute(reader, "DELETE FROM STAFF"), ADS_E_PERMISSION_DENIED);
  const AdsHandle nobody = Connect("nobody", "n");
  // Without any grant even a SELECT is refused, with a permission error rather than an SQL error.
  EXPECT_EQ(Execute(nobody, "SELECT * FROM STAFF"), ADS_E_PERMISSION_DENIED);
  // The count is still 2, so none of the refused statements changed STAFF.
  EXPECT_EQ(Query(admin_, "SELECT COUNT(*) FROM STAFF"), (Rows{{"2"}}));
}

TEST_F(SqlDictionary, ViewsAreSelectedFromByName) {
  ASSERT_EQ(AdsDDAddView(admin_, "FIRSTS", "", "SELECT NAME FROM STAFF WHERE ID = 1"), ADS_OK)
      << LastError().text;
  EXPECT_EQ(Query(admin_, "SELECT * FROM FIRSTS"), (Rows{{"ann"}}));
  // A view joins like a table; only 'ann' is in both, so the count is 1.
  EXPECT_EQ(Query(admin_, "SELECT COUNT(*) FROM FIRSTS f JOIN STAFF s ON s.NAME = f.NAME"),
            (Rows{{"1"}}));
  const AdsHandle reader = Connect("reader", "r");
  // Reader may read STAFF, but that grant does not carry over to a view over STAFF; the view needs
  // its own grant.
  EXPECT_EQ(Execute(reader, "SELECT * FROM FIRSTS"), ADS_E_PERMISSION_DENIED);
  ASSERT_EQ(AdsDDSetObjectAccessRights(admin_, "FIRSTS", "reader", "R"), ADS_OK)
      << LastError().text;
  EXPECT_EQ(Query(reader, "SELECT * FROM FIRSTS"), (Rows{{"ann"}}));
}

// The view's statement, its rights and its existence are looked up on each query, not fixed when a
// connection first used the view.
TEST_F(SqlDictionary, ViewsAreUsedAsTheDictionaryHasThemNow) {
  ASSERT_EQ(AdsDDAddView(admin_, "PICK", "", "SELECT NAME FROM STAFF WHERE ID = 1"), ADS_OK)
      << LastError().text;
  ASSERT_EQ(AdsDDSetObjectAccessRights(admin_, "PICK", "reader", "R"), ADS_OK);
  const AdsHandle reader = Connect("reader", "r");
  EXPECT_EQ(Query(admin_, "SELECT * FROM PICK"), (Rows{{"ann"}}));
  EXPECT_EQ(Query(reader, "SELECT * FROM PICK"), (Rows{{"ann"}}));

  const std::string second = "SELECT NAME FROM STAFF WHERE ID = 2";
  // The length passed counts the terminating NUL, hence size() + 1.
  ASSERT_EQ(AdsDDSetViewProperty(admin_, "PICK", ADS_DD_VIEW_STATEMENT, second.c_str(),
                                 static_cast<uint16_t>(second.size() + 1)),
            ADS_OK)
      << LastError().text;
  // Both connections see the new definition at once, without reconnecting.
  EXPECT_EQ(Query(admin_, "SELECT * FROM PICK"), (Rows{{"bob"}}));
  EXPECT_EQ(Query(reader, "SELECT * FROM PICK"), (Rows{{"bob"}}));

  // An empty rights string withdraws reader's read grant on the view.
  ASSERT_EQ(AdsDDSetObjectAccessRights(admin_, "PICK", "reader", ""), ADS_OK);
  EXPECT_EQ(Execute(reader, "SELECT * FROM PICK"), ADS_E_PERMISSION_DENIED);

  ASSERT_EQ(AdsDDRemoveView(admin_, "PICK"), ADS_OK);
  // Once removed, the name is simply unknown, so even the administrator gets ADS_E_SQL rather than
  // a permission error.
  EXPECT_EQ(Execute(admin_, "SELECT * FROM PICK"), ADS_E_SQL);
}

// The table is encrypted after the session first declared it: the password given now counts.
TEST_F(SqlDictionary, EncryptedTablesAreReadWithTheDictionarysPassword) {
  // The dictionary's table password is set first, and only then is encryption switched on with a
  // 2-byte value of 1.
  ASSERT_EQ(dicttest::SetDatabaseText(admin_, ADS_DD_TABLE_PASSWORD, "pw"), ADS_OK);
  const uint16_t on = 1;
  ASSERT_EQ(AdsDDSetTableProperty(admin_, "STAFF", ADS_DD_TABLE_ENCRYPTION, &on, 2, 0, ""), ADS_OK)
      << LastError().text;
  // Reader connects after encryption and reads without giving any password; the dictionary
  // supplies it.
  const AdsHandle reader = Connect("reader", "r");
  EXPECT_EQ(Query(reader, "SELECT NAME FROM STAFF WHERE ID = 2"), (Rows{{"bob"}}));
  ASSERT_EQ(Execute(admin_, "UPDATE STAFF SET NAME = 'hidden' WHERE ID = 2"), ADS_OK)
      << LastError().text;
  // The raw file bytes do not contain the plain text "hidden", so the update was written
  // encrypted.
  EXPECT_EQ(dicttest::FileBytes(folder_.Join("staff.adt")).find("hidden"), std::string::npos);
  EXPECT_EQ(Query(reader, "SELECT NAME FROM STAFF WHERE ID = 2"), (Rows{{"hidden"}}));
}

TEST_F(SqlDictionary, FreeTablesByFileNameBesideDictionaryTables) {
  // loose.adt is not in the dictionary, yet it can be reached by its quoted file name; an unquoted
  // unknown name like NOSUCH gives ADS_E_SQL.
  CreateTableFile("loose.adt", "CODE,Character,5");
  ASSERT_EQ(Execute(admin_, "INSERT INTO \"loose.adt\" VALUES ('x')"), ADS_OK) << LastError().text;
  EXPECT_EQ(Query(admin_, "SELECT CODE FROM \"loose.adt\""), (Rows{{"x"}}));
  EXPECT_EQ(Execute(admin_, "SELECT * FROM NOSUCH"), ADS_E_SQL);
}

}  // namespace

namespace {

// Both tables get an index named EMPLOYEE on ID, unique only on EMPLOYEE. EMPMISC holds two child
// rows for ID 1 and one for ID 2.
class SqlDictionaryRules : public dicttest::DictionaryFixture {
 protected:
  SqlDictionaryRules() {
    for (const char* table : {"EMPLOYEE", "EMPMISC"}) {
      const std::string file = std::string(table) + ".adt";
      CreateTableFile(file);
      EXPECT_EQ(AdsDDAddTable(admin_, table, file.c_str(), ADS_TABLE_ADT, ADS_CHARS_ANSI, "", ""),
                ADS_OK)
          << LastError().text;
    }
    // The indexes are created before the primary key and the referential rule, since both of those
    // name the EMPLOYEE index.
    EXPECT_EQ(
        Execute(admin_,
                "CREATE UNIQUE INDEX EMPLOYEE ON EMPLOYEE (ID); "
                "CREATE INDEX EMPLOYEE ON EMPMISC (ID); "
                "INSERT INTO EMPLOYEE VALUES (1, 'ann'); INSERT INTO EMPLOYEE VALUES (2, 'bob');"
                "INSERT INTO EMPMISC VALUES (1, 'a1'); INSERT INTO EMPMISC VALUES (1, 'a2');"
                "INSERT INTO EMPMISC VALUES (2, 'b1')"),
        ADS_OK)
        << LastError().text;
    const std::string key = "EMPLOYEE";
    // The primary key is given by index name; the length includes the terminating NUL.
    EXPECT_EQ(AdsDDSetTableProperty(admin_, "EMPLOYEE", ADS_DD_TABLE_PRIMARY_KEY, key.c_str(),
                                    static_cast<uint16_t>(key.size() + 1), 0, ""),
              ADS_OK)
        << LastError().text;
    // The rule "RI" links parent EMPLOYEE, through its index EMPLOYEE, to child EMPMISC, through
    // its index of the same name; both rule arguments cascade.
    EXPECT_EQ(AdsDDCreateRefIntegrity(admin_, "RI", "", "EMPLOYEE", "EMPLOYEE", "EMPMISC",
                                      "EMPLOYEE", ADS_RI_CASCADE, ADS_RI_CASCADE),
              ADS_OK)
        << LastError().text;
  }
};

TEST_F(SqlDictionaryRules, CascadesTakePartInTheStatementAndTheTransaction) {
  ASSERT_EQ(AdsBeginTransaction(admin_), ADS_OK);
  // Deleting ID 1 also removes 'a1' and 'a2' within the same statement, leaving only 'b1'.
  ASSERT_EQ(Execute(admin_, "DELETE FROM EMPLOYEE WHERE ID = 1"), ADS_OK) << LastError().text;
  EXPECT_EQ(Query(admin_, "SELECT NAME FROM EMPMISC"), (Rows{{"b1"}}));
  // The rollback undoes the parent delete and the cascaded child deletes together.
  ASSERT_EQ(AdsRollbackTransaction(admin_), ADS_OK) << LastError().text;
  EXPECT_EQ(Query(admin_, "SELECT NAME FROM EMPLOYEE"), (Rows{{"ann"}, {"bob"}}));
  EXPECT_EQ(Query(admin_, "SELECT NAME FROM EMPMISC"), (Rows{{"a1"}, {"a2"}, {"b1"}}));
  // Outside any transaction, deleting every parent cascades to every child row, so the count is 0.
  ASSERT_EQ(Execute(admin_, "DELETE FROM EMPLOYEE"), ADS_OK) << LastError().text;
  EXPECT_EQ(Query(admin_, "SELECT COUNT(*) FROM EMPMISC"), (Rows{{"0"}}));
}

}  // namespace
