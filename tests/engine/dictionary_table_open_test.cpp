// Opening and creating tables through a dictionary connection: names, passwords, rights,
// automatic creation, defaults and required fields.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client_engine.h"
#include "dictionary_test_support.h"
#include "table_fixture.h"

namespace {

using dicttest::LastError;
using dicttest::ObjectNames;
using dicttest::SetDatabaseShort;
using dicttest::SetDatabaseText;
using enginetest::AppendRecord;
using enginetest::FieldText;
using Names = std::vector<std::string>;

// Fixture for opening tables by dictionary name or by file path. It adds status-returning and
// expectation-checking wrappers around the open and rights queries. The admin connection, the temp
// folder and the user, table and connection helpers come from dicttest::DictionaryFixture.
class DictionaryTableOpen : public dicttest::DictionaryFixture {
 protected:
  // Returns the engine's status unchanged so that callers can assert on failure codes. The fixed
  // arguments ask for proprietary locking and rights checking, and the handle is written through
  // `table` only when the open succeeds.
  uint32_t TryOpen(AdsHandle connection, const std::string& name, AdsHandle* table,
                   uint16_t type = ADS_TABLE_DEFAULT) {
    return AdsOpenTable(connection, name.c_str(), nullptr, type, 0, ADS_LOCKING_PROPRIETARY,
                        ADS_RIGHTS_CHECK, 0, table);
  }

  // A failed open is only a non-fatal expectation, so the test carries on with handle 0. Later
  // calls then fail on that handle rather than stopping the test here.
  AdsHandle Open(AdsHandle connection, const std::string& name) {
    AdsHandle table = 0;
    EXPECT_EQ(TryOpen(connection, name, &table), ADS_OK) << LastError().text;
    return table;
  }

  // Returns 0 when the query fails, which never matches a nonzero expected option mask, so a
  // failed call still shows up as a mismatch.
  uint32_t OpenOptions(AdsHandle table) {
    uint32_t options = 0;
    EXPECT_EQ(AdsGetTableOpenOptions(table, &options), ADS_OK);
    return options;
  }

  // Returns 0 on failure, just as OpenOptions does. The permission bits are read for a single
  // column.
  uint16_t ColumnPermissions(AdsHandle table, const char* field) {
    uint16_t permissions = 0;
    EXPECT_EQ(AdsGetColumnPermissions(table, field, &permissions), ADS_OK);
    return permissions;
  }

  // A user `name` (password "pw") holding `rights` on EMPLOYEE, with rights verified.
  AdsHandle UserWithRights(const std::string& name, const char* rights) {
    // Every user gets the password "pw". Each call creates a new user, so a name must not repeat
    // within one test.
    CreateUser(name, "pw");
    EXPECT_EQ(AdsDDSetObjectAccessRights(admin_, "EMPLOYEE", name.c_str(), rights), ADS_OK);
    // The switch is database-wide. Without it, the rights set on the line above are not enforced,
    // as the test that skips it shows.
    EXPECT_EQ(SetDatabaseShort(admin_, ADS_DD_VERIFY_ACCESS_RIGHTS, 1), ADS_OK);
    return Connect(name, "pw");
  }

  // EMPLOYEE with one record (ID 1, NAME "Ann").
  void AddEmployees() {
    AddTable("EMPLOYEE", "employee.adt");
    // The record is written through the admin connection. Verification is still off at this point,
    // so no rights stand in the way of the append.
    const AdsHandle table = Open(admin_, "EMPLOYEE");
    AppendRecord(table, {{"ID", "1"}, {"NAME", "Ann"}});
    AdsCloseTable(table);
  }
};

// Checks which open names resolve through the dictionary and which are treated as file paths.
TEST_F(DictionaryTableOpen, NamesAreDictionaryNamesAndPathsAreFreeTables) {
  AddEmployees();
  // Lower-case "employee" finds the table bound as EMPLOYEE, so dictionary names match without
  // regard to case.
  const AdsHandle byName = Open(admin_, "employee");
  ASSERT_EQ(AdsGotoTop(byName), ADS_OK);
  EXPECT_EQ(FieldText(byName, "NAME", ADS_TRIM_RIGHT), "Ann");
  uint16_t type = 0;
  EXPECT_EQ(AdsGetTableType(byName, &type), ADS_OK);
  EXPECT_EQ(type, ADS_TABLE_ADT);
  AdsCloseTable(byName);
  AdsHandle table = 0;
  // A name with an extension but no folder part is neither a bound name nor a path here. It is
  // refused and the handle stays 0.
  EXPECT_EQ(TryOpen(admin_, "EMPLOYEE.ADT", &table), ADS_E_NOT_IN_DICTIONARY);
  EXPECT_EQ(table, 0u);
  // A full path opens the bound file directly and reads the record appended through the dictionary
  // name.
  const AdsHandle byPath = Open(admin_, folder_.Path() + "\\EMPLOYEE.ADT");
  ASSERT_EQ(AdsGotoTop(byPath), ADS_OK);
  EXPECT_EQ(FieldText(byPath, "ID"), "1");
  AdsCloseTable(byPath);
  CreateTableFile("free.adt");
  // ".\\free" is a path, so the unbound file opens as a free table. The bare name FREE on the next
  // line fails because only bound names resolve.
  AdsCloseTable(Open(admin_, ".\\free"));
  EXPECT_EQ(TryOpen(admin_, "FREE", &table), ADS_E_NOT_IN_DICTIONARY);
}

// A user who never supplies a password can open, read and append to an encrypted table, because
// the key comes from the dictionary.
TEST_F(DictionaryTableOpen, TheDictionarySuppliesTheTablePassword) {
  // The table password is set before the table is bound, so encryption can be switched on for it
  // right away.
  ASSERT_EQ(SetDatabaseText(admin_, ADS_DD_TABLE_PASSWORD, "QPLMX4830"), ADS_OK);
  AddEmployees();
  const uint16_t on = 1;
  // Boolean table properties take a 2-byte value. The trailing 0 and "" are the arguments accepted
  // as supported elsewhere in these tests.
  ASSERT_EQ(AdsDDSetTableProperty(admin_, "EMPLOYEE", ADS_DD_TABLE_ENCRYPTION, &on, 2, 0, ""),
            ADS_OK)
      << LastError().text;
  CreateUser("clerk", "pw");
  // Verification is off, so the new user may open the table. No password is passed by the caller.
  const AdsHandle table = Open(Connect("clerk", "pw"), "EMPLOYEE");
  uint16_t flag = 0;
  ASSERT_EQ(AdsIsTableEncrypted(table, &flag), ADS_OK);
  EXPECT_EQ(flag, 1u);
  // Besides the file being encrypted, the handle reports encryption as enabled, which means it
  // holds the key needed to read and write.
  ASSERT_EQ(AdsIsEncryptionEnabled(table, &flag), ADS_OK);
  EXPECT_EQ(flag, 1u);
  ASSERT_EQ(AdsGotoTop(table), ADS_OK);
  EXPECT_EQ(FieldText(table, "NAME", ADS_TRIM_RIGHT), "Ann");
  // The append shows that the supplied key also serves writes, not just reads.
  AppendRecord(table, {{"ID", "2"}, {"NAME", "Bob"}});
  AdsCloseTable(table);
}

TEST_F(DictionaryTableOpen, RightsDecideWhatAUserMayDo) {
  AddEmployees();
  // Each row gives a rights string and the expected results for open, options, NAME column
  // permissions, append, edit and delete. With R alone the open is read-only, while RI reports
  // only the insert bit. D never appears in options or column bits, only in the delete result.
  const struct {
    const char* user;
    const char* rights;
    uint32_t open;
    uint32_t options;  // update and insert bits reported
    uint16_t columns;  // AdsGetColumnPermissions
    uint32_t append, edit, remove;
  } cases[] = {
      {"none", "", ADS_E_PERMISSION_DENIED, 0, 0, 0, 0, 0},
      {"readuser", "RI", ADS_OK, ADS_OPEN_INSERT_ALLOWED, ADS_COLUMN_READ | ADS_COLUMN_INSERT,
       ADS_OK, ADS_E_PERMISSION_DENIED, ADS_E_PERMISSION_DENIED},
      {"reader", "R", ADS_OK, ADS_OPEN_READ_ONLY, ADS_COLUMN_READ, ADS_E_PERMISSION_DENIED,
       ADS_E_PERMISSION_DENIED, ADS_E_PERMISSION_DENIED},
      {"payroll", "RWI", ADS_OK, ADS_OPEN_UPDATE_ALLOWED | ADS_OPEN_INSERT_ALLOWED,
       ADS_COLUMN_READ | ADS_COLUMN_UPDATE | ADS_COLUMN_INSERT, ADS_OK, ADS_OK,
       ADS_E_PERMISSION_DENIED},
      {"all", "RWID", ADS_OK, ADS_OPEN_UPDATE_ALLOWED | ADS_OPEN_INSERT_ALLOWED,
       ADS_COLUMN_READ | ADS_COLUMN_UPDATE | ADS_COLUMN_INSERT, ADS_OK, ADS_OK, ADS_OK},
  };
  // All rows share one EMPLOYEE table, so records appended, changed or deleted by earlier rows
  // remain for later ones.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    const AdsHandle connection = UserWithRights(c.user, c.rights);
    AdsHandle table = 0;
    ASSERT_EQ(TryOpen(connection, "EMPLOYEE", &table), c.open) << LastError().text;
    // A refused open leaves no handle, so the remaining checks for that row are skipped.
    if (c.open != ADS_OK) continue;
    EXPECT_EQ(OpenOptions(table), c.options);
    EXPECT_EQ(ColumnPermissions(table, "NAME"), c.columns);
    EXPECT_EQ(AdsAppendRecord(table), c.append);
    // A denied append leaves no pending record. Only an allowed append is filled with ID 9 and
    // written, so the edit below starts from a saved state.
    if (c.append == ADS_OK) {
      EXPECT_EQ(AdsSetField(table, "ID", "9", 1), ADS_OK);
      EXPECT_EQ(AdsWriteRecord(table), ADS_OK) << LastError().text;
    }
    ASSERT_EQ(AdsGotoTop(table), ADS_OK);
    // Update rights are enforced when the field is set, so a denied edit fails here and there is
    // nothing to write.
    EXPECT_EQ(AdsSetField(table, "NAME", "Changed", 7), c.edit);
    if (c.edit == ADS_OK) {
      EXPECT_EQ(AdsWriteRecord(table), ADS_OK);
    }
    // Deletes the current record. For "all" this removes a row that later iterations would
    // otherwise see.
    EXPECT_EQ(AdsDeleteRecord(table), c.remove);
    AdsCloseTable(table);
  }
}

// Shows that before verification is on, even a user with no grants gets update and insert. After
// it is on, that user is refused while the administrator is not.
TEST_F(DictionaryTableOpen, WithoutVerifiedRightsAndForTheAdministratorEverythingIsAllowed) {
  AddEmployees();
  CreateUser("clerk", "pw");
  const AdsHandle clerk = Connect("clerk", "pw");
  // Both the ungranted user and the administrator see the same options while rights are
  // unverified.
  for (AdsHandle connection : {clerk, admin_}) {
    const AdsHandle table = Open(connection, "EMPLOYEE");
    EXPECT_EQ(OpenOptions(table), ADS_OPEN_UPDATE_ALLOWED | ADS_OPEN_INSERT_ALLOWED);
    AdsCloseTable(table);
  }
  ASSERT_EQ(SetDatabaseShort(admin_, ADS_DD_VERIFY_ACCESS_RIGHTS, 1), ADS_OK);
  AdsHandle table = 0;
  // The user was never granted anything, so once verification is on the open is refused.
  EXPECT_EQ(TryOpen(clerk, "EMPLOYEE", &table), ADS_E_PERMISSION_DENIED);
  table = Open(admin_, "EMPLOYEE");
  ASSERT_EQ(AdsGotoTop(table), ADS_OK);
  EXPECT_EQ(AdsDeleteRecord(table), ADS_OK) << "the administrator may do everything";
  AdsCloseTable(table);
}

// Shows that an empty user name and password connect without any rights once verification is on.
TEST_F(DictionaryTableOpen, AnonymousConnectionsHoldNoRights) {
  AddEmployees();
  ASSERT_EQ(SetDatabaseShort(admin_, ADS_DD_VERIFY_ACCESS_RIGHTS, 1), ADS_OK);
  const AdsHandle anonymous = Connect("", "");
  AdsHandle table = 0;
  EXPECT_EQ(TryOpen(anonymous, "EMPLOYEE", &table), ADS_E_PERMISSION_DENIED);
}

// Shows that rights granted to a group reach its members. "RW" yields only the update bit, because
// insert was not granted.
TEST_F(DictionaryTableOpen, GroupRightsCount) {
  AddEmployees();
  ASSERT_EQ(AdsDDCreateUserGroup(admin_, "CLERKS", ""), ADS_OK);
  // The user is created directly inside CLERKS and has no rights of its own on EMPLOYEE.
  ASSERT_EQ(AdsDDCreateUser(admin_, "CLERKS", "anna", "pw", ""), ADS_OK);
  ASSERT_EQ(AdsDDSetObjectAccessRights(admin_, "EMPLOYEE", "CLERKS", "RW"), ADS_OK);
  ASSERT_EQ(SetDatabaseShort(admin_, ADS_DD_VERIFY_ACCESS_RIGHTS, 1), ADS_OK);
  const AdsHandle table = Open(Connect("anna", "pw"), "EMPLOYEE");
  EXPECT_EQ(OpenOptions(table), ADS_OPEN_UPDATE_ALLOWED);
  AdsCloseTable(table);
}

// Shows that a bound table whose file is missing is recreated from the dictionary only when its
// auto-create property is set.
TEST_F(DictionaryTableOpen, AMissingFileIsCreatedOnlyWhenTheTableSaysSo) {
  // The definition lists fields as name,type[,length[,decimals]] separated by semicolons. This
  // gives 3 fields with NAME length 25 and PAY decimals 2, which the checks below expect back.
  CreateTableFile("temp.adt", "ID,AutoInc;NAME,Character,25;PAY,Numeric,9,2");
  ASSERT_EQ(AdsDDAddTable(admin_, "TEMP", "temp.adt", ADS_TABLE_ADT, ADS_CHARS_ANSI, "", ""),
            ADS_OK);
  // The dictionary entry and its recorded structure outlive the deleted file.
  std::filesystem::remove(folder_.Join("temp.adt"));
  AdsHandle table = 0;
  // Without auto-create, the open fails and no file is written.
  EXPECT_EQ(TryOpen(admin_, "TEMP", &table), ADS_E_PATH_NOT_FOUND);
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("temp.adt")));
  const uint16_t on = 1;
  // The property is a 2-byte boolean, the same as the encryption flag.
  ASSERT_EQ(AdsDDSetTableProperty(admin_, "TEMP", ADS_DD_TABLE_AUTO_CREATE, &on, 2, 0, ""), ADS_OK);
  table = Open(admin_, "TEMP");
  EXPECT_TRUE(std::filesystem::exists(folder_.Join("temp.adt")));
  // The count starts at 9 so that a call which does not write it cannot pass as 0.
  uint32_t count = 9;
  ASSERT_EQ(AdsGetRecordCount(table, ADS_IGNORE_FILTERS, &count), ADS_OK);
  EXPECT_EQ(count, 0u);
  uint32_t fields = 0;
  ASSERT_EQ(AdsGetNumFields(table, &fields), ADS_OK);
  EXPECT_EQ(fields, 3u);
  uint32_t length = 0;
  ASSERT_EQ(AdsGetFieldLength(table, "NAME", &length), ADS_OK);
  EXPECT_EQ(length, 25u);
  uint16_t decimals = 0;
  ASSERT_EQ(AdsGetFieldDecimals(table, "PAY", &decimals), ADS_OK);
  EXPECT_EQ(decimals, 2u);
  AdsCloseTable(table);
}

// Shows that dictionary field defaults fill appended records, and that the same file opened as a
// free table gets none.
TEST_F(DictionaryTableOpen, NewRecordsStartWithTheDefaults) {
  CreateTableFile("pay.adt", "ID,Integer;NAME,Character,10;RATE,Numeric,6,2;NOTE,Memo");
  ASSERT_EQ(AdsDDAddTable(admin_, "PAY", "pay.adt", ADS_TABLE_ADT, ADS_CHARS_ANSI, "", ""), ADS_OK);
  const std::string rate = "12.50";
  const std::string name = "NEW";
  // The default is passed without its terminator, with the length taken from size(). The
  // constraint tests pass size()+1, and both forms are accepted.
  ASSERT_EQ(AdsDDSetFieldProperty(admin_, "PAY", "RATE", ADS_DD_FIELD_DEFAULT, rate.c_str(),
                                  static_cast<uint16_t>(rate.size()), 0, ""),
            ADS_OK);
  ASSERT_EQ(AdsDDSetFieldProperty(admin_, "PAY", "NAME", ADS_DD_FIELD_DEFAULT, name.c_str(),
                                  static_cast<uint16_t>(name.size()), 0, ""),
            ADS_OK);
  const AdsHandle table = Open(admin_, "PAY");
  ASSERT_EQ(AdsAppendRecord(table), ADS_OK);
  // RATE is numeric, so its padding is on the left. NAME is character, so its padding is trimmed
  // on the right.
  EXPECT_EQ(FieldText(table, "RATE", ADS_TRIM_LEFT), "12.50");
  EXPECT_EQ(FieldText(table, "NAME", ADS_TRIM_RIGHT), "NEW");
  ASSERT_EQ(AdsWriteRecord(table), ADS_OK);
  uint32_t recordLength = 0;
  ASSERT_EQ(AdsGetRecordLength(table, &recordLength), ADS_OK);
  // AdsClearRecordBuffer yields a blank record with defaults, and AdsGetNullRecord yields one
  // without them. The two differ only because of the defaults.
  std::vector<uint8_t> fresh(recordLength);
  std::vector<uint8_t> empty(recordLength);
  uint32_t length = recordLength;
  ASSERT_EQ(AdsClearRecordBuffer(table, fresh.data(), &length), ADS_OK);
  length = recordLength;
  ASSERT_EQ(AdsGetNullRecord(table, empty.data(), &length), ADS_OK);
  EXPECT_NE(fresh, empty) << "the defaults are in the fresh record";
  AdsCloseTable(table);
  // A plain folder connection opens pay.adt with no dictionary, so the NAME default is not
  // applied.
  AdsHandle folder = enginetest::Connect(folder_.Path());
  AdsHandle free = 0;
  ASSERT_EQ(AdsOpenTable(folder, "pay.adt", nullptr, 0, 0, 0, 0, 0, &free), ADS_OK);
  ASSERT_EQ(AdsAppendRecord(free), ADS_OK);
  EXPECT_EQ(FieldText(free, "NAME", ADS_TRIM_RIGHT), "") << "a free table has no defaults";
  AdsCloseTable(free);
  AdsDisconnect(folder);
}

// Shows that a required field blocks the write of a record left empty, and that the error names
// the column.
TEST_F(DictionaryTableOpen, RequiredFieldsMustBeFilledBeforeARecordIsStored) {
  AddEmployees();
  const uint16_t on = 1;
  ASSERT_EQ(AdsDDSetFieldProperty(admin_, "EMPLOYEE", "NAME", ADS_DD_FIELD_REQUIRED, &on, 2, 0, ""),
            ADS_OK);
  const AdsHandle table = Open(admin_, "EMPLOYEE");
  ASSERT_EQ(AdsAppendRecord(table), ADS_OK);
  // Only ID is filled, so the write fails on NAME. The append stays pending, which lets the same
  // record be completed below.
  ASSERT_EQ(AdsSetField(table, "ID", "2", 1), ADS_OK);
  EXPECT_EQ(AdsWriteRecord(table), ADS_E_FIELD_CONSTRAINT);
  EXPECT_NE(LastError().text.find("column \"NAME\""), std::string::npos) << LastError().text;
  ASSERT_EQ(AdsSetField(table, "NAME", "Bob", 3), ADS_OK);
  EXPECT_EQ(AdsWriteRecord(table), ADS_OK) << LastError().text;
  uint32_t count = 0;
  ASSERT_EQ(AdsGetRecordCount(table, ADS_IGNORE_FILTERS, &count), ADS_OK);
  // The first record is Ann and the second is Bob. The refused write added nothing.
  EXPECT_EQ(count, 2u);
  AdsCloseTable(table);
}

// Shows that dictionary minimum and maximum values reject writes outside the range and that the
// error names the column. A custom validation message appears in the error text.
TEST_F(DictionaryTableOpen, ValuesOutsideTheirLimitsAreNotStored) {
  CreateTableFile("pay.adt", "CODE,Character,4;RATE,Numeric,8,2;HIRED,Date");
  ASSERT_EQ(AdsDDAddTable(admin_, "PAY", "pay.adt", ADS_TABLE_ADT, ADS_CHARS_ANSI, "", ""), ADS_OK);
  // ASSERT_EQ inside a lambda returns only from the lambda, so a failed limit is reported but the
  // test goes on.
  const auto limit = [&](const char* field, uint16_t property, const std::string& value) {
    ASSERT_EQ(AdsDDSetFieldProperty(admin_, "PAY", field, property, value.c_str(),
                                    static_cast<uint16_t>(value.size()), 0, ""),
              ADS_OK)
        << LastError().text;
  };
  // Both bounds are inclusive: the cases below accept exactly -10 and 99.50 and reject values one
  // hundredth outside them.
  limit("RATE", ADS_DD_FIELD_MINIMUM, "-10");
  limit("RATE", ADS_DD_FIELD_MAXIMUM, "99.5");
  limit("RATE", ADS_DD_FIELD_VALIDATION_MESSAGE, "must lie between -10 and 99.50");
  limit("HIRED", ADS_DD_FIELD_MINIMUM, "01/01/1990");
  // Character limits compare as text. "ABC" sorts before "M" and is stored, while "N" sorts after
  // it and is refused.
  limit("CODE", ADS_DD_FIELD_MAXIMUM, "M");
  const AdsHandle table = Open(admin_, "PAY");
  // Five rows expect ADS_OK (99.50, -10, 2, the minimum date and "ABC"). Those five are the
  // records counted at the end. For HIRED, the day before the minimum is refused.
  const struct {
    const char* field;
    const char* value;
    uint32_t expected;
  } cases[] = {
      {"RATE", "99.50", ADS_OK},
      {"RATE", "99.51", ADS_E_FIELD_CONSTRAINT},
      {"RATE", "-10", ADS_OK},
      {"RATE", "-10.01", ADS_E_FIELD_CONSTRAINT},
      {"RATE", "2", ADS_OK},
      {"HIRED", "12/31/1989", ADS_E_FIELD_CONSTRAINT},
      {"HIRED", "01/01/1990", ADS_OK},
      {"CODE", "ABC", ADS_OK},
      {"CODE", "N", ADS_E_FIELD_CONSTRAINT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.value);
    ASSERT_EQ(AdsAppendRecord(table), ADS_OK);
    ASSERT_EQ(AdsSetField(table, c.field, c.value, static_cast<uint32_t>(strlen(c.value))), ADS_OK);
    EXPECT_EQ(AdsWriteRecord(table), c.expected);
    // A refused write leaves the appended record pending, so it is cancelled before the next
    // append starts another.
    if (c.expected != ADS_OK) {
      EXPECT_NE(LastError().text.find("column \"" + std::string(c.field) + "\""), std::string::npos)
          << LastError().text;
      ASSERT_EQ(AdsCancelUpdate(table), ADS_OK);
    }
  }
  // 500 breaks the RATE maximum. The check that follows looks for the custom message text instead
  // of the column name.
  EXPECT_EQ(AdsAppendRecord(table), ADS_OK);
  ASSERT_EQ(AdsSetField(table, "RATE", "500", 3), ADS_OK);
  EXPECT_EQ(AdsWriteRecord(table), ADS_E_FIELD_CONSTRAINT);
  EXPECT_NE(LastError().text.find("must lie between"), std::string::npos) << LastError().text;
  ASSERT_EQ(AdsCancelUpdate(table), ADS_OK);
  uint32_t count = 0;
  ASSERT_EQ(AdsGetRecordCount(table, ADS_IGNORE_FILTERS, &count), ADS_OK);
  // Only the five accepted rows were stored. The cancelled appends added nothing.
  EXPECT_EQ(count, 5u) << "only the records within the limits were stored";
  AdsCloseTable(table);
}

// Shows that a table created on a dictionary connection is bound under its given name and
// encrypted when new tables are set to be. Name clashes, missing folders and non-administrators
// are refused without leaving a file behind.
TEST_F(DictionaryTableOpen, TablesCreatedThroughTheDictionaryJoinIt) {
  ASSERT_EQ(SetDatabaseText(admin_, ADS_DD_TABLE_PASSWORD, "QPLMX4830"), ADS_OK);
  // With this set, a table created through the dictionary is encrypted with the dictionary's table
  // password.
  ASSERT_EQ(SetDatabaseShort(admin_, ADS_DD_ENCRYPT_NEW_TABLES, 1), ADS_OK);
  AdsHandle table = 0;
  ASSERT_EQ(
      AdsCreateTable(admin_, "Ledger", nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI,
                     ADS_LOCKING_PROPRIETARY, ADS_RIGHTS_CHECK, "ID,Integer;AMOUNT,Double", &table),
      ADS_OK)
      << LastError().text;
  // The entry keeps the case given at creation, "Ledger".
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_TABLE), Names{"Ledger"});
  uint16_t flag = 0;
  ASSERT_EQ(AdsIsTableEncrypted(table, &flag), ADS_OK);
  EXPECT_EQ(flag, 1u);
  AppendRecord(table, {{"ID", "1"}});
  AdsCloseTable(table);
  // The subfolder does not exist yet, so creation fails on the path.
  EXPECT_EQ(AdsCreateTable(admin_, "sub\\LEDGER", nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI, 0, 0,
                           "ID,Integer", nullptr),
            ADS_E_PATH_NOT_FOUND);
  folder_.MakeFolder("sub");
  // With the folder present, the base name LEDGER clashes with "Ledger" without regard to case.
  // The file is not created, as the check below confirms.
  EXPECT_EQ(AdsCreateTable(admin_, "sub\\LEDGER", nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI, 0, 0,
                           "ID,Integer", nullptr),
            ADS_E_NAME_EXISTS);
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("sub/LEDGER.adt")));
  CreateUser("clerk", "pw");
  // Verification is off here, yet a user without administrator rights still cannot create a table.
  EXPECT_EQ(AdsCreateTable(Connect("clerk", "pw"), "Other", nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI,
                           0, 0, "ID,Integer", nullptr),
            ADS_E_PERMISSION_DENIED);
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("Other.adt")));
}

}  // namespace
