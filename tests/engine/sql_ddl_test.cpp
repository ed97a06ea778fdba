// Table definitions in SQL: CREATE TABLE with the engine's field types, ALTER TABLE adding and
// dropping columns (the other columns' data, record numbers, deleted records, blobs and
// encryption kept), DROP TABLE, and statements prepared before a definition changed the table
// (prepare again, 7209).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_engine.h"
#include "dictionary_test_support.h"
#include "sql_test_support.h"
#include "table_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::FieldText;
using enginetest::LastError;
using sqltest::Execute;
using sqltest::Query;
using sqltest::Rows;
using sqltest::Statement;

// DDL tests check results through the C interface, by reading field layouts, index lists and
// files, as well as through SQL.
class SqlDdl : public enginetest::TableFixture {
 protected:
  // The (name, type, length, decimals) of each field of a table.
  std::vector<std::vector<uint32_t>> FieldsOf(const std::string& table) {
    // Opens the table, collects {type, length, decimals} for each field using 1-based ADS_FIELD
    // indexes, and closes it again.
    const AdsHandle handle = Open(table);
    std::vector<std::vector<uint32_t>> fields;
    uint32_t count = 0;
    EXPECT_EQ(AdsGetNumFields(handle, &count), ADS_OK);
    for (uint32_t i = 1; i <= count; ++i) {
      uint16_t type = 0;
      uint32_t length = 0;
      uint16_t decimals = 0;
      EXPECT_EQ(AdsGetFieldType(handle, ADS_FIELD(i), &type), ADS_OK);
      EXPECT_EQ(AdsGetFieldLength(handle, ADS_FIELD(i), &length), ADS_OK);
      EXPECT_EQ(AdsGetFieldDecimals(handle, ADS_FIELD(i), &decimals), ADS_OK);
      fields.push_back({type, length, decimals});
    }
    // The handle is closed so that later ALTER or DROP statements, which are refused with
    // ADS_E_TABLE_IN_USE while a handle is open, can run.
    AdsCloseTable(handle);
    return fields;
  }
};

TEST_F(SqlDdl, CreateTableTakesTheEngineTypesAndTheirSqlNames) {
  ASSERT_EQ(Execute(connection_,
                    "CREATE TABLE people (ID AUTOINC, NAME CHAR(20), NICK CICHAR(8), "
                    "PAY NUMERIC(10,2), RATE DOUBLE PRECISION, AGE INTEGER, KIDS SMALLINT, "
                    "BORN DATE, WAKE TIME, SEEN TIMESTAMP, OK LOGICAL, NOTES MEMO, PHOTO BLOB, "
                    "PIC IMAGE, CODE RAW(4), CASH MONEY, CUR CURDOUBLE, V ROWVERSION, "
                    "M MODTIME, VC VARCHAR(30), OLD COMPACTDATE, [Odd Name] Character(3))"),
            ADS_OK)
      << LastError().text;
  // The expected layout, in column order; MEMO, BLOB, IMAGE and VARCHAR(30) each report length 9,
  // and COMPACTDATE reports 3.
  const std::vector<std::vector<uint32_t>> expected = {
      {ADS_TYPE_AUTOINC, 4, 0},       {ADS_TYPE_CHARACTER, 20, 0}, {ADS_TYPE_CISTRING, 8, 0},
      {ADS_TYPE_NUMERIC, 10, 2},      {ADS_TYPE_DOUBLE, 8, 0},     {ADS_TYPE_INTEGER, 4, 0},
      {ADS_TYPE_SHORT_INTEGER, 2, 0}, {ADS_TYPE_DATE, 4, 0},       {ADS_TYPE_TIME, 4, 0},
      {ADS_TYPE_TIMESTAMP, 8, 0},     {ADS_TYPE_LOGICAL, 1, 0},    {ADS_TYPE_MEMO, 9, 0},
      {ADS_TYPE_BINARY, 9, 0},        {ADS_TYPE_IMAGE, 9, 0},      {ADS_TYPE_RAW, 4, 0},
      {ADS_TYPE_MONEY, 8, 0},         {ADS_TYPE_CURDOUBLE, 8, 0},  {ADS_TYPE_ROWVERSION, 8, 0},
      {ADS_TYPE_MODTIME, 8, 0},       {ADS_TYPE_VARCHAR, 9, 0},    {ADS_TYPE_COMPACT_DATE, 3, 0},
      {ADS_TYPE_CHARACTER, 3, 0},
  };
  EXPECT_EQ(FieldsOf("people"), expected);
  // The bracketed column name is accepted in an INSERT.
  EXPECT_EQ(Execute(connection_, "INSERT INTO people (NAME, [Odd Name]) VALUES ('x', 'abc')"),
            ADS_OK)
      << LastError().text;
  // The same column can also be named in double quotes; ID was filled automatically with 1.
  EXPECT_EQ(Query(connection_, "SELECT ID, NAME, \"Odd Name\" FROM people"),
            (Rows{{"1", "x", "abc"}}));
}

TEST_F(SqlDdl, CreateTableRefusals) {
  Create("EXISTS", "A,Integer");
  const struct {
    const char* sql;
    uint32_t code;
  } cases[] = {
      {"CREATE TABLE EXISTS (A INTEGER)", ADS_E_TABLE_EXISTS},
      {"CREATE TABLE T1 (A CHAR)", ADS_E_INVALID_FIELD_DEFINITION},
      {"CREATE TABLE T2 (A INTEGER, a INTEGER)", ADS_E_INVALID_FIELD_DEFINITION},
      {"CREATE TABLE T3 (A NOSUCHTYPE)", ADS_E_SQL},
      {"CREATE TABLE T4 (A CHAR(10)", ADS_E_SQL},
      {"CREATE TABLE T5 ()", ADS_E_SQL},
      {"CREATE TABLE T6 (A CHAR(-1))", ADS_E_SQL},
      {"CREATE TABLE missing/T7 (A INTEGER)", ADS_E_SQL},
      {"CREATE TABLE \"missing/T8\" (A INTEGER)", ADS_E_PATH_NOT_FOUND},
  };
  // Each statement runs on its own, and only its return code is checked.
  for (const auto& c : cases)
    EXPECT_EQ(Execute(connection_, c.sql), c.code) << c.sql;
  // The refused T1 statement left no table file behind.
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("T1.adt")));
}

TEST_F(SqlDdl, AlterKeepsRecordsNumbersDeletedRecordsAndBlobs) {
  Create("T", "ID,AutoInc;NAME,Character,10;GONE,Integer;NOTES,Memo;PHOTO,Binary");
  AdsHandle table = Open("T");
  AppendRecord(table, {{"NAME", "one"}, {"GONE", "1"}, {"NOTES", "first note"}});
  AppendRecord(table, {{"NAME", "two"}, {"GONE", "2"}, {"PHOTO", "\x01\x02"}});
  AppendRecord(table, {{"NAME", "three"}, {"GONE", "3"}, {"NOTES", "third"}});
  ASSERT_EQ(AdsGotoRecord(table, 2), ADS_OK);
  ASSERT_EQ(AdsDeleteRecord(table), ADS_OK);
  AdsCloseTable(table);

  // One statement both drops GONE and adds ADDED.
  ASSERT_EQ(Execute(connection_, "ALTER TABLE T DROP COLUMN GONE, ADD ADDED NUMERIC(5,1)"), ADS_OK)
      << LastError().text;
  // GONE is removed from its place, and ADDED is appended as the last field.
  EXPECT_EQ(FieldsOf("T"), (std::vector<std::vector<uint32_t>>{{ADS_TYPE_AUTOINC, 4, 0},
                                                               {ADS_TYPE_CHARACTER, 10, 0},
                                                               {ADS_TYPE_MEMO, 9, 0},
                                                               {ADS_TYPE_BINARY, 9, 0},
                                                               {ADS_TYPE_NUMERIC, 5, 1}}));
  // Record 2 was deleted, so only ROWIDs 1 and 3 are returned; their NOTES survive, and PHOTO and
  // ADDED come back empty.
  EXPECT_EQ(Query(connection_, "SELECT ROWID, ID, NAME, NOTES, hex(PHOTO), ADDED FROM T"),
            (Rows{{"1", "1", "one", "first note", "", ""}, {"3", "3", "three", "third", "", ""}}));
  // The deleted record stays deleted under its number, and new records go on counting.
  table = Open("T");
  // Record number 2 stays deleted after the ALTER.
  EXPECT_EQ(AdsGotoRecord(table, 2), ADS_E_INVALID_RECORD_NUMBER);
  AdsCloseTable(table);
  ASSERT_EQ(Execute(connection_, "INSERT INTO T (NAME, ADDED) VALUES ('four', 2.5)"), ADS_OK);
  // The next insert gets ROWID 4 and AutoInc ID 4, so numbering goes on from the old table.
  EXPECT_EQ(Query(connection_, "SELECT ROWID, ID, ADDED FROM T WHERE NAME = 'four'"),
            (Rows{{"4", "4", "2.5"}}));
}

TEST_F(SqlDdl, AlterKeepsTheIndexesOfTheColumnsThatStay) {
  Create("T", "ID,Integer;NAME,Character,10;GONE,Integer");
  AdsHandle table = Open("T");
  AppendRecord(table, {{"ID", "2"}, {"NAME", "b"}, {"GONE", "7"}});
  AppendRecord(table, {{"ID", "1"}, {"NAME", "a"}, {"GONE", "8"}});
  AdsCloseTable(table);
  // All four indexes are created in one Execute, separated by semicolons.
  ASSERT_EQ(Execute(connection_,
                    "CREATE UNIQUE INDEX BYID ON T (ID); CREATE INDEX BYGONE ON T (GONE); "
                    "CREATE INDEX BOTH ON T (NAME, GONE); CREATE INDEX BYNAME ON T (NAME DESC)"),
            ADS_OK)
      << LastError().text;
  // Dropping GONE removes BYGONE and BOTH, the two indexes that use it, and leaves BYID and
  // BYNAME.
  ASSERT_EQ(Execute(connection_, "ALTER TABLE T DROP GONE"), ADS_OK) << LastError().text;
  table = Open("T");
  uint32_t count = 0;
  ASSERT_EQ(AdsGetNumIndexes(table, &count), ADS_OK);
  EXPECT_EQ(count, 2u);
  AdsHandle index = 0;
  EXPECT_EQ(AdsGetIndexHandle(table, "BYGONE", &index), ADS_E_INDEX_NOT_FOUND);
  EXPECT_EQ(AdsGetIndexHandle(table, "BOTH", &index), ADS_E_INDEX_NOT_FOUND);
  ASSERT_EQ(AdsGetIndexHandle(table, "BYID", &index), ADS_OK) << LastError().text;
  uint16_t unique = 0;
  ASSERT_EQ(AdsIsIndexUnique(index, &unique), ADS_OK);
  EXPECT_EQ(unique, 1);
  // BYID ascending: record 2 has ID 1 and record 1 has ID 2, so the order is 2, 1. BYNAME
  // descending: "b" (record 1) comes before "a" (record 2), so the order is 1, 2.
  EXPECT_EQ(enginetest::ScanForward(index), (std::vector<uint32_t>{2, 1}));
  ASSERT_EQ(AdsGetIndexHandle(table, "BYNAME", &index), ADS_OK);
  EXPECT_EQ(enginetest::ScanForward(index), (std::vector<uint32_t>{1, 2}));
  AdsCloseTable(table);
  // The unique BYID index still rejects a second ID 1.
  EXPECT_EQ(Execute(connection_, "INSERT INTO T (ID, NAME) VALUES (1, 'dup')"),
            ADS_E_DUPLICATE_KEY);
}

TEST_F(SqlDdl, DropIndexRemovesATagOfTheTable) {
  Create("T", "ID,Integer;NAME,Character,10");
  ASSERT_EQ(Execute(connection_, "CREATE INDEX BYID ON T (ID); CREATE INDEX BYNAME ON T (NAME)"),
            ADS_OK)
      << LastError().text;
  const AdsHandle open = Open("T");
  // An open handle on T blocks DROP INDEX.
  EXPECT_EQ(Execute(connection_, "DROP INDEX T.BYID"), ADS_E_TABLE_IN_USE);
  AdsCloseTable(open);
  ASSERT_EQ(Execute(connection_, "DROP INDEX T.BYID"), ADS_OK) << LastError().text;
  // The lowercase name in the "ON T" form matches BYNAME.
  ASSERT_EQ(Execute(connection_, "DROP INDEX byname ON T"), ADS_OK) << LastError().text;
  // BYID was already dropped, so dropping it again gives ADS_E_INDEX_NOT_FOUND.
  EXPECT_EQ(Execute(connection_, "DROP INDEX T.BYID"), ADS_E_INDEX_NOT_FOUND);
  const AdsHandle table = Open("T");
  uint32_t count = 9;
  ASSERT_EQ(AdsGetNumIndexes(table, &count), ADS_OK);
  EXPECT_EQ(count, 0u);
}

TEST_F(SqlDdl, CreateIndexRefusals) {
  Create("T", "ID,Integer;NAME,Character,10;NOTES,Memo");
  const struct {
    const char* sql;
    uint32_t code;
  } cases[] = {
      {"CREATE INDEX I ON T (NOSUCH)", ADS_E_FIELD_NOT_FOUND},
      {"CREATE INDEX I ON T (NOTES)", ADS_E_EXPRESSION_TYPE},
      {"CREATE INDEX I ON T (ID ASC, NAME DESC)", ADS_E_SQL},
      {"CREATE INDEX I ON NOSUCH (ID)", ADS_E_SQL},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Execute(connection_, c.sql), c.code) << c.sql;
  ASSERT_EQ(Execute(connection_, "CREATE INDEX I ON T (ID)"), ADS_OK);
  // The index name i clashes with I, so names compare without regard to case.
  EXPECT_EQ(Execute(connection_, "CREATE INDEX i ON T (NAME)"), ADS_E_NAME_EXISTS);
}

TEST_F(SqlDdl, AlterRefusals) {
  Create("T", "A,Integer;B,Character,5");
  const AdsHandle open = Open("T");
  // An open handle on T blocks ALTER TABLE.
  EXPECT_EQ(Execute(connection_, "ALTER TABLE T ADD C INTEGER"), ADS_E_TABLE_IN_USE);
  AdsCloseTable(open);
  const struct {
    const char* sql;
    uint32_t code;
  } cases[] = {
      {"ALTER TABLE T DROP NOSUCH", ADS_E_SQL},
      {"ALTER TABLE T ADD A INTEGER", ADS_E_INVALID_FIELD_DEFINITION},
      {"ALTER TABLE T DROP A, DROP B", ADS_E_INVALID_FIELD_DEFINITION},
      {"ALTER TABLE NOSUCH ADD C INTEGER", ADS_E_SQL},
      {"ALTER TABLE T RENAME A", ADS_E_SQL},
      {"ALTER TABLE T", ADS_E_SQL},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Execute(connection_, c.sql), c.code) << c.sql;
  // None of the refused ALTERs changed T's two fields.
  EXPECT_EQ(FieldsOf("T").size(), 2u);
  EXPECT_EQ(
      std::filesystem::directory_iterator(folder_.Path()) == std::filesystem::directory_iterator(),
      false);
  // Counts the entries in the folder; exactly one, T.adt, means the refused ALTERs left no extra
  // file behind.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u) << "a refused ALTER left a file behind";
}

TEST_F(SqlDdl, DropTableRemovesTheFileUnlessItIsOpen) {
  Create("T", "A,Integer");
  const AdsHandle open = Open("T");
  EXPECT_EQ(Execute(connection_, "DROP TABLE T"), ADS_E_TABLE_IN_USE);
  AdsCloseTable(open);
  ASSERT_EQ(Execute(connection_, "DROP TABLE T"), ADS_OK) << LastError().text;
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("T.adt")));
  // Once the file is gone, both a second DROP and a SELECT fail with ADS_E_SQL.
  EXPECT_EQ(Execute(connection_, "DROP TABLE T"), ADS_E_SQL);
  EXPECT_EQ(Execute(connection_, "SELECT * FROM T"), ADS_E_SQL);
}

TEST_F(SqlDdl, AStatementPreparedBeforeTheTableChangedMustBePreparedAgain) {
  Create("T", "A,Integer;B,Character,5");
  Statement statement(connection_);
  ASSERT_EQ(AdsPrepareSQL(statement.handle(), "SELECT * FROM T"), ADS_OK);
  ASSERT_EQ(AdsExecuteSQL(statement.handle(), nullptr), ADS_OK);
  ASSERT_EQ(Execute(connection_, "ALTER TABLE T DROP B"), ADS_OK) << LastError().text;
  // After the ALTER, the earlier prepared statement fails with ADS_E_SQL_PREPARE_AGAIN, whose text
  // carries 7209, and it keeps failing until it is prepared again.
  EXPECT_EQ(AdsExecuteSQL(statement.handle(), nullptr), ADS_E_SQL_PREPARE_AGAIN);
  EXPECT_NE(LastError().text.find("7209"), std::string::npos) << LastError().text;
  EXPECT_EQ(AdsExecuteSQL(statement.handle(), nullptr), ADS_E_SQL_PREPARE_AGAIN);
  ASSERT_EQ(AdsPrepareSQL(statement.handle(), "SELECT * FROM T"), ADS_OK) << LastError().text;
  AdsHandle handle = 0;
  ASSERT_EQ(AdsExecuteSQL(statement.handle(), &handle), ADS_OK) << LastError().text;
  // The Cursor takes the result handle so that it is released when the test ends.
  sqltest::Cursor cursor(handle);
  // The prepared-again statement now sees only column A.
  EXPECT_EQ(sqltest::ColumnNames(handle), (std::vector<std::string>{"A"}));
}

TEST_F(SqlDdl, AStatementOfAnotherConnectionSeesTheChangeToo) {
  Create("T", "A,Integer;B,Character,5");
  const AdsHandle other = enginetest::Connect(folder_.Path());
  {
    Statement statement(other);
    ASSERT_EQ(AdsPrepareSQL(statement.handle(), "SELECT B FROM T"), ADS_OK);
    ASSERT_EQ(Execute(connection_, "ALTER TABLE T DROP B"), ADS_OK) << LastError().text;
    // A statement prepared on another connection is also invalidated by this connection's ALTER.
    EXPECT_EQ(AdsExecuteSQL(statement.handle(), nullptr), ADS_E_SQL_PREPARE_AGAIN);
    // Preparing it again fails because B no longer exists, with native number 2103, as for an
    // unknown column.
    EXPECT_EQ(AdsPrepareSQL(statement.handle(), "SELECT B FROM T"), ADS_E_SQL);
    EXPECT_NE(LastError().text.find("NativeError = 2103;"), std::string::npos) << LastError().text;
  }
  // The braces end the Statement's life before its connection is disconnected.
  AdsDisconnect(other);
}

class SqlDictionaryDdl : public dicttest::DictionaryFixture {};

TEST_F(SqlDictionaryDdl, DefinitionsOnADictionaryKeepItsCatalogueAndEncryption) {
  // The table password and encrypt-new-tables are set before CREATE, so ITEMS is created
  // encrypted.
  ASSERT_EQ(dicttest::SetDatabaseText(admin_, ADS_DD_TABLE_PASSWORD, "pw"), ADS_OK);
  ASSERT_EQ(dicttest::SetDatabaseShort(admin_, ADS_DD_ENCRYPT_NEW_TABLES, 1), ADS_OK);
  ASSERT_EQ(Execute(admin_, "CREATE TABLE ITEMS (ID INTEGER, NAME CHAR(10), OLD CHAR(3))"), ADS_OK)
      << LastError().text;
  // CREATE TABLE also adds ITEMS to the dictionary's table list.
  EXPECT_EQ(dicttest::ObjectNames(admin_, ADS_OBJECT_TABLE), (std::vector<std::string>{"ITEMS"}));
  // 'secret name' has 11 characters, one more than CHAR(10) holds.
  ASSERT_EQ(Execute(admin_, "INSERT INTO ITEMS VALUES (1, 'secret name', 'x')"),
            ADS_E_VALUE_TOO_LARGE);
  ASSERT_EQ(Execute(admin_, "INSERT INTO ITEMS VALUES (1, 'secret', 'x')"), ADS_OK)
      << LastError().text;
  ASSERT_EQ(Execute(admin_, "ALTER TABLE ITEMS DROP OLD, ADD PRICE DOUBLE"), ADS_OK)
      << LastError().text;
  // The dictionary's field list follows the ALTER: OLD is gone and PRICE is added last.
  EXPECT_EQ(dicttest::ObjectNames(admin_, ADS_OBJECT_FIELD, "ITEMS"),
            (std::vector<std::string>{"ID", "NAME", "PRICE"}));
  EXPECT_EQ(Query(admin_, "SELECT * FROM ITEMS"), (Rows{{"1", "secret", ""}}));
  // The plain text "secret" is not found in the file's bytes after the ALTER.
  EXPECT_EQ(dicttest::FileBytes(folder_.Join("ITEMS.adt")).find("secret"), std::string::npos);
  ASSERT_EQ(Execute(admin_, "DROP TABLE ITEMS"), ADS_OK) << LastError().text;
  // DROP TABLE removes both the dictionary entry and the file.
  EXPECT_TRUE(dicttest::ObjectNames(admin_, ADS_OBJECT_TABLE).empty());
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("ITEMS.adt")));
}

TEST_F(SqlDictionaryDdl, DefinitionsNeedTheAdministrator) {
  AddTable("T", "t.adt");
  CreateUser("bob", "pw");
  // A non-administrator user of the dictionary; each definition statement below is refused with
  // ADS_E_PERMISSION_DENIED.
  const AdsHandle bob = Connect("bob", "pw");
  EXPECT_EQ(Execute(bob, "ALTER TABLE T ADD C INTEGER"), ADS_E_PERMISSION_DENIED);
  EXPECT_EQ(Execute(bob, "DROP TABLE T"), ADS_E_PERMISSION_DENIED);
  EXPECT_EQ(Execute(bob, "CREATE TABLE U (A INTEGER)"), ADS_E_PERMISSION_DENIED);
}

}  // namespace
