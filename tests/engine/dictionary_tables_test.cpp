// Dictionary tables: binding table files, their properties and fields, removing them, and
// listing them through table searches.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client_engine.h"
#include "dictionary_test_support.h"

namespace {

using dicttest::LastError;
using dicttest::ObjectNames;
using dicttest::ReadShort;
using dicttest::ReadText;
using Names = std::vector<std::string>;

// Fixture for binding files into the dictionary through the admin connection and reading back the
// properties of the bound tables.
class DictionaryTables : public dicttest::DictionaryFixture {
 protected:
  // Binds with ANSI characters and empty index-file and trailing arguments. The status is returned
  // so that tests can check refusals.
  uint32_t Add(const std::string& name, const std::string& file, uint16_t type = ADS_TABLE_ADT) {
    return AdsDDAddTable(admin_, name.c_str(), file.c_str(), type, ADS_CHARS_ANSI, "", "");
  }

  // The lambda forwards the buffer and its in/out length to AdsDDGetTableProperty, and ReadText
  // turns the result into a string.
  std::string TableText(const char* table, uint16_t property) {
    return ReadText([&](char* buffer, uint16_t* length) {
      return AdsDDGetTableProperty(admin_, table, property, buffer, length);
    });
  }

  // Same forwarding as TableText, but for 2-byte numeric properties.
  uint16_t TableShort(const char* table, uint16_t property) {
    return ReadShort([&](void* buffer, uint16_t* length) {
      return AdsDDGetTableProperty(admin_, table, property, buffer, length);
    });
  }

  // Passes sizeof value, which is 2 bytes. That is the size short table properties require, since
  // a 1-byte buffer is refused later in this file.
  uint32_t SetTableShort(const char* table, uint16_t property, uint16_t value) {
    return AdsDDSetTableProperty(admin_, table, property, &value, sizeof value, 0, "");
  }
};

// Each row pairs the file argument with the path the dictionary is expected to record. Files
// inside the dictionary folder are stored relative to it with forward slashes and the case found
// on disk. A bare name gains ".adt".
TEST_F(DictionaryTables, FilesAreNamedAbsolutelyRelativelyOrBare) {
  folder_.MakeFolder("Sub");
  CreateTableFile("EMPLOYEE.ADT");
  CreateTableFile("Sub/rates.adt");
  CreateTableFile("bare.adt");
  CreateTableFile("abs.adt");
  const struct {
    const char* name;
    std::string file;
    std::string recorded;
  } cases[] = {
      {"EMPLOYEE", folder_.Path() + "\\employee.adt", "EMPLOYEE.ADT"},
      {"RATES", "SUB\\Rates.ADT", "Sub/rates.adt"},
      {"BARE", "bare", "bare.adt"},
      {"ABS", folder_.Join("abs.adt"), "abs.adt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Add(c.name, c.file), ADS_OK) << LastError().text;
    EXPECT_EQ(TableText(c.name, ADS_DD_TABLE_PATH), c.recorded);
    EXPECT_EQ(TableShort(c.name, ADS_DD_TABLE_TYPE), ADS_TABLE_ADT);
    EXPECT_EQ(TableShort(c.name, ADS_DD_TABLE_CHAR_TYPE), ADS_CHARS_ANSI);
  }
  // Tables are listed in the order they were bound, not sorted.
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_TABLE), (Names{"EMPLOYEE", "RATES", "BARE", "ABS"}));
}

// Shows that a file outside the dictionary folder is recorded by its full path instead of a
// relative one.
TEST_F(DictionaryTables, FilesOutsideTheFolderKeepTheirAbsolutePath) {
  testsupport::TempFolder elsewhere;
  // The other folder's connection only creates the file and is closed before binding, so the file
  // is not open when it is added.
  AdsHandle folder = enginetest::Connect(elsewhere.Path());
  ASSERT_EQ(AdsCreateTable(folder, "far.adt", nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI, 0, 0,
                           "ID,Integer", nullptr),
            ADS_OK);
  AdsDisconnect(folder);
  ASSERT_EQ(Add("FAR", elsewhere.Join("far.adt")), ADS_OK) << LastError().text;
  EXPECT_EQ(TableText("FAR", ADS_DD_TABLE_PATH), elsewhere.Join("far.adt"));
}

// Only the last row succeeds, so "T" is bound exactly once, as a CDX table.
TEST_F(DictionaryTables, OnlyTablesOfThisEngineOfTheRightTypeAreBound) {
  // A table of type CDX with a .dbf file. It is refused when bound as ADT or NTX.
  CreateTableFile("people.dbf", "ID,Integer", ADS_TABLE_CDX);
  // A file with a table extension but text contents is rejected as not a table.
  folder_.WriteFile("notes.adt", "plain text, no table");
  const struct {
    const char* file;
    uint16_t type;
    uint32_t expected;
  } cases[] = {
      {"missing.adt", ADS_TABLE_ADT, ADS_E_PATH_NOT_FOUND},
      {"notes.adt", ADS_TABLE_ADT, ADS_E_NOT_A_TABLE},
      {"DB.add", ADS_TABLE_ADT, ADS_E_NOT_A_TABLE},
      {"people.dbf", ADS_TABLE_ADT, ADS_E_TABLE_TYPE_MISMATCH},
      {"people", ADS_TABLE_NTX, ADS_E_TABLE_TYPE_MISMATCH},
      {"people", 0, ADS_E_INVALID_ARGUMENT},
      {"people", 4, ADS_E_INVALID_ARGUMENT},
      {"people", ADS_TABLE_CDX, ADS_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(Add("T", c.file, c.type), c.expected) << LastError().text;
  }
  EXPECT_EQ(TableShort("T", ADS_DD_TABLE_TYPE), ADS_TABLE_CDX);
  // A character type of 3 is refused even though file and table type are valid.
  EXPECT_EQ(AdsDDAddTable(admin_, "U", "people", ADS_TABLE_CDX, 3, "", ""), ADS_E_INVALID_ARGUMENT);
}

// Shows that each dictionary name and each file can be bound only once.
TEST_F(DictionaryTables, NamesAndFilesAreBoundOnce) {
  AddTable("EMPLOYEE", "employee.adt");
  CreateTableFile("other.adt");
  // Names clash without regard to case, so "employee" hits EMPLOYEE.
  EXPECT_EQ(Add("employee", "other.adt"), ADS_E_NAME_EXISTS);
  EXPECT_EQ(Add("STAFF", "EMPLOYEE.ADT"), ADS_E_NAME_EXISTS) << "the same file again";
  // A 201-character name is rejected. Nothing is bound, so only EMPLOYEE remains.
  EXPECT_EQ(Add(std::string(201, 'T'), "other.adt"), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_TABLE), Names{"EMPLOYEE"});
}

// Shows that binding copies the field list and the field attributes of the file into the
// dictionary.
TEST_F(DictionaryTables, TheStructureIsRecordedWithTheTable) {
  CreateTableFile("pay.adt", "ID,AutoInc;NAME,Character,30;SALARY,Numeric,10,2;NOTES,Memo");
  ASSERT_EQ(Add("PAY", "pay.adt"), ADS_OK);
  // Fields are listed in definition order.
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_FIELD, "PAY"), (Names{"ID", "NAME", "SALARY", "NOTES"}));
  const auto field = [&](const char* name, uint16_t property) {
    return ReadShort([&](void* buffer, uint16_t* length) {
      return AdsDDGetFieldProperty(admin_, "PAY", name, property, buffer, length);
    });
  };
  EXPECT_EQ(field("NAME", ADS_DD_FIELD_TYPE), ADS_TYPE_CHARACTER);
  EXPECT_EQ(field("NAME", ADS_DD_FIELD_LENGTH), 30u);
  EXPECT_EQ(field("SALARY", ADS_DD_FIELD_DECIMALS), 2u);
  EXPECT_EQ(field("ID", ADS_DD_FIELD_TYPE), ADS_TYPE_AUTOINC);
  // Field lookup ignores case, and the required flag starts at 0 for a freshly bound field.
  EXPECT_EQ(field("salary", ADS_DD_FIELD_REQUIRED), 0u);
  const uint16_t type = ADS_TYPE_MEMO;
  // The field type comes from the file and cannot be changed through the dictionary.
  EXPECT_EQ(AdsDDSetFieldProperty(admin_, "PAY", "NAME", ADS_DD_FIELD_TYPE, &type, 2, 0, ""),
            ADS_E_READ_ONLY_PROPERTY);
}

// Shows that defaults and limits are parsed as values of the field's type, and that a rejected
// value leaves the property unset.
TEST_F(DictionaryTables, FieldConstraintsMustBeValuesOfTheFieldsType) {
  CreateTableFile("pay.adt", "NAME,Character,5;SALARY,Numeric,8,2;HIRED,Date");
  ASSERT_EQ(Add("PAY", "pay.adt"), ADS_OK);
  const struct {
    const char* field;
    uint16_t property;
    const char* value;
    uint32_t expected;
  } cases[] = {
      {"SALARY", ADS_DD_FIELD_DEFAULT, "100.50", ADS_OK},
      {"SALARY", ADS_DD_FIELD_MINIMUM, "abc", ADS_E_INVALID_FIELD_VALUE},
      {"SALARY", ADS_DD_FIELD_MAXIMUM, "123456789", ADS_E_VALUE_TOO_LARGE},
      {"HIRED", ADS_DD_FIELD_MINIMUM, "01/01/2000", ADS_OK},
      {"HIRED", ADS_DD_FIELD_DEFAULT, "02/30/2000", ADS_E_INVALID_FIELD_VALUE},
      {"NAME", ADS_DD_FIELD_VALIDATION_MESSAGE, "A name is needed", ADS_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    const std::string value = c.value;
    // The length counts the terminating zero, unlike the default test in the table-open tests.
    // Both forms are accepted.
    EXPECT_EQ(AdsDDSetFieldProperty(admin_, "PAY", c.field, c.property, value.c_str(),
                                    static_cast<uint16_t>(value.size() + 1), 0, ""),
              c.expected)
        << LastError().text;
  }
  const auto text = [&](const char* field, uint16_t property) {
    return ReadText([&](char* buffer, uint16_t* length) {
      return AdsDDGetFieldProperty(admin_, "PAY", field, property, buffer, length);
    });
  };
  EXPECT_EQ(text("SALARY", ADS_DD_FIELD_DEFAULT), "100.50");
  EXPECT_EQ(text("HIRED", ADS_DD_FIELD_MINIMUM), "01/01/2000");
  char buffer[20];
  uint16_t length = sizeof buffer;
  // The SALARY minimum was rejected above, so nothing was stored and reading it reports not set.
  EXPECT_EQ(AdsDDGetFieldProperty(admin_, "PAY", "SALARY", ADS_DD_FIELD_MINIMUM, buffer, &length),
            ADS_E_PROPERTY_NOT_SET);
  // An unknown field name gives not-in-dictionary, not a property error.
  EXPECT_EQ(AdsDDGetFieldProperty(admin_, "PAY", "NOSUCH", ADS_DD_FIELD_DEFAULT, buffer, &length),
            ADS_E_NOT_IN_DICTIONARY);
}

// Shows that table properties check their value size, their writability and their property number,
// and refuse unsupported extra arguments.
TEST_F(DictionaryTables, TablePropertiesTakeTheirKindAndLength) {
  AddTable("EMPLOYEE", "employee.adt");
  EXPECT_EQ(TableShort("EMPLOYEE", ADS_DD_TABLE_AUTO_CREATE), 0u);
  ASSERT_EQ(SetTableShort("EMPLOYEE", ADS_DD_TABLE_AUTO_CREATE, 1), ADS_OK);
  EXPECT_EQ(TableShort("EMPLOYEE", ADS_DD_TABLE_AUTO_CREATE), 1u);
  const uint8_t one = 1;
  // A 1-byte value for a 2-byte property is refused.
  EXPECT_EQ(AdsDDSetTableProperty(admin_, "EMPLOYEE", ADS_DD_TABLE_AUTO_CREATE, &one, 1, 0, ""),
            ADS_E_INVALID_ARGUMENT);
  const std::string comment = "the staff";
  // The 9 bytes are "the staff" without a terminator, and the property reads back as exactly that
  // text.
  ASSERT_EQ(AdsDDSetTableProperty(admin_, "EMPLOYEE", ADS_DD_COMMENT, comment.c_str(), 9, 0, ""),
            ADS_OK);
  EXPECT_EQ(TableText("EMPLOYEE", ADS_DD_COMMENT), "the staff");
  const uint16_t path = 3;
  // The recorded path can only be read.
  EXPECT_EQ(AdsDDSetTableProperty(admin_, "EMPLOYEE", ADS_DD_TABLE_PATH, &path, 2, 0, ""),
            ADS_E_READ_ONLY_PROPERTY);
  EXPECT_EQ(SetTableShort("EMPLOYEE", 299, 1), ADS_E_INVALID_PROPERTY);
  // A nonzero sixth argument, or non-empty text in the last argument on the next call, is refused
  // as unsupported even for a writable property.
  EXPECT_EQ(AdsDDSetTableProperty(admin_, "EMPLOYEE", ADS_DD_TABLE_AUTO_CREATE, &path, 2, 1, ""),
            ADS_E_UNSUPPORTED);
  EXPECT_EQ(
      AdsDDSetTableProperty(admin_, "EMPLOYEE", ADS_DD_TABLE_AUTO_CREATE, &path, 2, 0, "FAILS"),
      ADS_E_UNSUPPORTED);
  EXPECT_EQ(SetTableShort("NOTABLE", ADS_DD_TABLE_AUTO_CREATE, 1), ADS_E_NOT_IN_DICTIONARY);
}

// Shows that the encryption property reports the file's state, and that changing it rewrites the
// file, so it is refused while another connection has the file open.
TEST_F(DictionaryTables, EncryptionIsAskedFromAndAppliedToTheFile) {
  AddTable("PAY", "pay.adt");
  // Encryption needs the database table password, which is not set yet.
  EXPECT_EQ(SetTableShort("PAY", ADS_DD_TABLE_ENCRYPTION, 1), ADS_E_ENCRYPTION_NOT_ENABLED)
      << "no table password yet";
  ASSERT_EQ(dicttest::SetDatabaseText(admin_, ADS_DD_TABLE_PASSWORD, "QPLMX4830"), ADS_OK);
  EXPECT_EQ(TableShort("PAY", ADS_DD_TABLE_ENCRYPTION), 0u);
  ASSERT_EQ(SetTableShort("PAY", ADS_DD_TABLE_ENCRYPTION, 1), ADS_OK) << LastError().text;
  EXPECT_EQ(TableShort("PAY", ADS_DD_TABLE_ENCRYPTION), 1u);
  // Opening the file directly without the dictionary shows the encryption is in the file itself.
  AdsHandle folder = enginetest::Connect(folder_.Path());
  AdsHandle table = 0;
  ASSERT_EQ(AdsOpenTable(folder, "pay.adt", nullptr, 0, 0, 0, 0, 0, &table), ADS_OK);
  uint16_t encrypted = 0;
  EXPECT_EQ(AdsIsTableEncrypted(table, &encrypted), ADS_OK);
  EXPECT_EQ(encrypted, 1u);
  // The free connection still holds the file, so decrypting is refused until it closes.
  EXPECT_EQ(SetTableShort("PAY", ADS_DD_TABLE_ENCRYPTION, 0), ADS_E_TABLE_IN_USE)
      << "open elsewhere";
  AdsCloseTable(table);
  AdsDisconnect(folder);
  ASSERT_EQ(SetTableShort("PAY", ADS_DD_TABLE_ENCRYPTION, 0), ADS_OK);
  EXPECT_EQ(TableShort("PAY", ADS_DD_TABLE_ENCRYPTION), 0u);
}

// Shows that an encrypted file is bound only when the dictionary's table password matches the one
// that encrypted the file.
TEST_F(DictionaryTables, EncryptedFilesAreBoundWithTheTablePasswordOnly) {
  CreateTableFile("secret.adt");
  AdsHandle folder = enginetest::Connect(folder_.Path());
  AdsHandle table = 0;
  // The exclusive open is needed to encrypt. It also makes the first bind fail with table-in-use.
  ASSERT_EQ(AdsOpenTable(folder, "secret.adt", nullptr, 0, 0, 0, 0, ADS_OPEN_EXCLUSIVE, &table),
            ADS_OK);
  ASSERT_EQ(AdsEnableEncryption(table, "right"), ADS_OK);
  ASSERT_EQ(AdsEncryptTable(table), ADS_OK);
  EXPECT_EQ(Add("SECRET", "secret.adt"), ADS_E_TABLE_IN_USE) << "open exclusively";
  AdsCloseTable(table);
  AdsDisconnect(folder);
  // No table password is set, so the encrypted file cannot be checked.
  EXPECT_EQ(Add("SECRET", "secret.adt"), ADS_E_WRONG_PASSWORD) << "no table password";
  ASSERT_EQ(dicttest::SetDatabaseText(admin_, ADS_DD_TABLE_PASSWORD, "wrong"), ADS_OK);
  EXPECT_EQ(Add("SECRET", "secret.adt"), ADS_E_WRONG_PASSWORD);
  ASSERT_EQ(dicttest::SetDatabaseText(admin_, ADS_DD_TABLE_PASSWORD, "right"), ADS_OK);
  EXPECT_EQ(Add("SECRET", "secret.adt"), ADS_OK) << LastError().text;
}

// Shows that a removal flag of 0 keeps the files, while 1 deletes the table file and its bound
// index file. Both index and table entries are removed.
TEST_F(DictionaryTables, RemovingKeepsOrDeletesTheFiles) {
  AddTable("KEEP", "keep.adt");
  CreateTableFile("gone.adt");
  CreateIndex("gone.adt", "BYNAME", "NAME", 0, "gone2.adi");
  ASSERT_EQ(Add("GONE", "gone.adt"), ADS_OK);
  ASSERT_EQ(AdsDDAddIndexFile(admin_, "GONE", "gone2.adi", ""), ADS_OK) << LastError().text;
  ASSERT_EQ(AdsDDRemoveTable(admin_, "KEEP", 0), ADS_OK);
  EXPECT_TRUE(std::filesystem::exists(folder_.Join("keep.adt")));
  // The name "gone" matches GONE without regard to case.
  ASSERT_EQ(AdsDDRemoveTable(admin_, "gone", 1), ADS_OK) << LastError().text;
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("gone.adt")));
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("gone2.adi")));
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_TABLE), Names{});
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_INDEX), Names{});
  // The entry is already gone, so removing it again reports not-in-dictionary.
  EXPECT_EQ(AdsDDRemoveTable(admin_, "KEEP", 0), ADS_E_NOT_IN_DICTIONARY);
}

// Shows that deleting the file of an open table is refused while dropping only the entry is
// allowed.
TEST_F(DictionaryTables, AnOpenTableIsNotDeleted) {
  AddTable("BUSY", "busy.adt");
  AdsHandle folder = enginetest::Connect(folder_.Path());
  AdsHandle table = 0;
  ASSERT_EQ(AdsOpenTable(folder, "busy.adt", nullptr, 0, 0, 0, 0, 0, &table), ADS_OK);
  // The delete is refused while the file is open elsewhere, and the entry stays.
  EXPECT_EQ(AdsDDRemoveTable(admin_, "BUSY", 1), ADS_E_TABLE_IN_USE);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_TABLE), Names{"BUSY"});
  EXPECT_EQ(AdsDDRemoveTable(admin_, "BUSY", 0), ADS_OK) << "only the entry goes";
  AdsCloseTable(table);
  AdsDisconnect(folder);
  EXPECT_TRUE(std::filesystem::exists(folder_.Join("busy.adt")));
}

// Shows that an entry whose file has vanished can still be read and removed, even with the delete
// flag set.
TEST_F(DictionaryTables, ATableWhoseFileHasGoneCanStillBeRemoved) {
  AddTable("LOST", "lost.adt");
  std::filesystem::remove(folder_.Join("lost.adt"));
  char buffer[20];
  uint16_t length = sizeof buffer;
  EXPECT_EQ(AdsDDGetTableProperty(admin_, "LOST", ADS_DD_TABLE_ENCRYPTION, buffer, &length), ADS_OK)
      << "a missing file counts as plain";
  EXPECT_EQ(AdsDDRemoveTable(admin_, "LOST", 1), ADS_OK) << LastError().text;
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_TABLE), Names{});
}

// Shows how index files are attached and detached. Tags in the table's default index appear once
// the table is bound, while separate files must be listed or added. Index-file names are base
// names, and paths are stored relative with forward slashes.
TEST_F(DictionaryTables, IndexFilesAreRecordedWithTheirPathAndTags) {
  folder_.MakeFolder("extra");
  CreateTableFile("employee.adt");
  CreateIndex("employee.adt", "EMPNO", "ID", ADS_INDEX_UNIQUE);
  CreateIndex("employee.adt", "BYNAME", "NAME", 0, "extra\\emp2.adi");
  CreateTableFile("pay.adt");
  CreateIndex("pay.adt", "P1", "ID", 0, "pay1.adi");
  CreateIndex("pay.adt", "P2", "NAME", 0, "pay2.adi");
  ASSERT_EQ(Add("EMPLOYEE", "employee.adt"), ADS_OK) << LastError().text;
  // BYNAME sits in a separate file that is not bound yet, so only the default-index tag EMPNO is
  // listed.
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_INDEX, "EMPLOYEE"), Names{"EMPNO"});
  // The list is split at semicolons, with spaces and a trailing separator tolerated.
  ASSERT_EQ(AdsDDAddTable(admin_, "PAY", "pay.adt", ADS_TABLE_ADT, ADS_CHARS_ANSI,
                          "pay1.adi; pay2.adi;", ""),
            ADS_OK)
      << LastError().text;
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_INDEX_FILE, "PAY"), (Names{"pay1.adi", "pay2.adi"}));
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_INDEX, "PAY"), (Names{"P1", "P2"}));
  // A different case and backslashes still match extra/emp2.adi. The entry takes the base name as
  // stored on disk.
  ASSERT_EQ(AdsDDAddIndexFile(admin_, "EMPLOYEE", "EXTRA\\EMP2.ADI", "second"), ADS_OK)
      << LastError().text;
  // The default index is not listed as an index file, only the added separate one.
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_INDEX_FILE, "EMPLOYEE"), Names{"emp2.adi"});
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_INDEX, "EMPLOYEE"), (Names{"EMPNO", "BYNAME"}));
  EXPECT_EQ(ReadText([&](char* buffer, uint16_t* length) {
              return AdsDDGetIndexFileProperty(admin_, "EMPLOYEE", "emp2.adi",
                                               ADS_DD_INDEX_FILE_PATH, buffer, length);
            }),
            "extra/emp2.adi");
  EXPECT_EQ(AdsDDAddIndexFile(admin_, "EMPLOYEE", "none.adi", ""), ADS_E_PATH_NOT_FOUND);
  // The same file under a different spelling is a duplicate.
  EXPECT_EQ(AdsDDAddIndexFile(admin_, "EMPLOYEE", "extra/emp2.adi", ""), ADS_E_NAME_EXISTS);
  // pay1.adi holds tags for pay.adt, not for EMPLOYEE.
  EXPECT_EQ(AdsDDAddIndexFile(admin_, "EMPLOYEE", "pay1.adi", ""), ADS_E_INDEX_FILE_MISMATCH);
  folder_.WriteFile("notes.adi", "not an index file");
  EXPECT_EQ(AdsDDAddIndexFile(admin_, "EMPLOYEE", "notes.adi", ""), ADS_E_NOT_A_TABLE);
  // Removing with the delete flag also deletes the file and its tag BYNAME. EMPNO stays in the
  // default index.
  ASSERT_EQ(AdsDDRemoveIndexFile(admin_, "EMPLOYEE", "EMP2.ADI", 1), ADS_OK) << LastError().text;
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("extra/emp2.adi")));
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_INDEX_FILE, "EMPLOYEE"), Names{});
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_INDEX, "EMPLOYEE"), Names{"EMPNO"});
}

// Shows that a failure anywhere in the index list leaves no table, field or index entry behind.
TEST_F(DictionaryTables, ABadIndexFileListBindsNothing) {
  CreateTableFile("pay.adt");
  CreateIndex("pay.adt", "P1", "ID", 0, "pay1.adi");
  EXPECT_EQ(AdsDDAddTable(admin_, "PAY", "pay.adt", ADS_TABLE_ADT, ADS_CHARS_ANSI,
                          "pay1.adi;missing.adi", ""),
            ADS_E_PATH_NOT_FOUND);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_TABLE), Names{});
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_FIELD), Names{}) << "nothing half-written";
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_INDEX), Names{});
}

// Shows that indexes created on a table opened by dictionary name are recorded, and that
// dictionary reads are refused at once while the table is held exclusively.
TEST_F(DictionaryTables, IndexesMadeThroughTheDictionaryAreRecorded) {
  AddTable("EMPLOYEE", "employee.adt");
  AdsHandle cursor = 0;
  ASSERT_EQ(AdsOpenTable(admin_, "EMPLOYEE", nullptr, 0, 0, 0, 0, ADS_OPEN_EXCLUSIVE, &cursor),
            ADS_OK);
  // An empty file name puts the tag in the table's default index. The next call puts it in
  // names.adi.
  ASSERT_EQ(AdsCreateIndex(cursor, "", "BYID", "ID", "", 0, nullptr), ADS_OK) << LastError().text;
  ASSERT_EQ(AdsCreateIndex(cursor, "names.adi", "BYNAME", "NAME", "", 0, nullptr), ADS_OK)
      << LastError().text;
  char buffer[40];
  uint16_t length = sizeof buffer;
  EXPECT_EQ(
      AdsDDGetIndexProperty(admin_, "EMPLOYEE", "BYID", ADS_DD_INDEX_EXPRESSION, buffer, &length),
      ADS_E_TABLE_IN_USE)
      << "refused at once while held exclusively";
  // After closing, both tags are listed, but only names.adi counts as an index file.
  AdsCloseTable(cursor);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_INDEX, "EMPLOYEE"), (Names{"BYID", "BYNAME"}));
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_INDEX_FILE, "EMPLOYEE"), Names{"names.adi"});
  EXPECT_EQ(ReadText([&](char* text, uint16_t* size) {
              return AdsDDGetIndexProperty(admin_, "EMPLOYEE", "BYNAME", ADS_DD_INDEX_FILE, text,
                                           size);
            }),
            "names.adi");
}

// Shows that index properties are read from the index files. A tag in the default index reports
// the table file as its file.
TEST_F(DictionaryTables, IndexPropertiesComeFromTheFiles) {
  CreateTableFile("employee.adt");
  CreateIndex("employee.adt", "EMPNO", "ID", ADS_INDEX_UNIQUE);
  CreateIndex("employee.adt", "BYNAME", "UPPER(NAME)", ADS_INDEX_DESCENDING, "names.adi");
  ASSERT_EQ(AdsDDAddTable(admin_, "EMPLOYEE", "employee.adt", ADS_TABLE_ADT, ADS_CHARS_ANSI,
                          "names.adi", ""),
            ADS_OK);
  const auto text = [&](const char* index, uint16_t property) {
    return ReadText([&](char* buffer, uint16_t* length) {
      return AdsDDGetIndexProperty(admin_, "EMPLOYEE", index, property, buffer, length);
    });
  };
  const auto number = [&](const char* index, uint16_t property) {
    return ReadShort([&](void* buffer, uint16_t* length) {
      return AdsDDGetIndexProperty(admin_, "EMPLOYEE", index, property, buffer, length);
    });
  };
  EXPECT_EQ(text("EMPNO", ADS_DD_INDEX_FILE), "employee.adt");
  EXPECT_EQ(text("EMPNO", ADS_DD_INDEX_EXPRESSION), "ID");
  EXPECT_EQ(text("EMPNO", ADS_DD_INDEX_CONDITION), "");
  EXPECT_EQ(number("EMPNO", ADS_DD_INDEX_FLAGS), ADS_INDEX_UNIQUE);
  // The key lengths follow the field sizes of the structure CreateTableFile builds by default.
  EXPECT_EQ(number("EMPNO", ADS_DD_INDEX_KEY_LENGTH), 8u);
  // Tag lookup ignores case.
  EXPECT_EQ(text("byname", ADS_DD_INDEX_FILE), "names.adi");
  EXPECT_EQ(text("BYNAME", ADS_DD_INDEX_EXPRESSION), "UPPER(NAME)");
  EXPECT_EQ(number("BYNAME", ADS_DD_INDEX_FLAGS), ADS_INDEX_DESCENDING);
  EXPECT_EQ(number("BYNAME", ADS_DD_INDEX_KEY_LENGTH), 20u);
  char buffer[20];
  uint16_t length = sizeof buffer;
  EXPECT_EQ(
      AdsDDGetIndexProperty(admin_, "EMPLOYEE", "NONE", ADS_DD_INDEX_EXPRESSION, buffer, &length),
      ADS_E_NOT_IN_DICTIONARY);
  // 405 is not a valid index property number.
  EXPECT_EQ(AdsDDGetIndexProperty(admin_, "EMPLOYEE", "EMPNO", 405, buffer, &length),
            ADS_E_INVALID_PROPERTY);
}

// Shows that the primary key must name an existing unique tag, while the default index may name
// any existing tag. Both read back with the case given.
TEST_F(DictionaryTables, PrimaryKeyAndDefaultIndexNameTagsOfTheTable) {
  CreateTableFile("employee.adt");
  CreateIndex("employee.adt", "EMPNO", "ID", ADS_INDEX_UNIQUE);
  CreateIndex("employee.adt", "BYNAME", "NAME");
  ASSERT_EQ(Add("EMPLOYEE", "employee.adt"), ADS_OK);
  // The value length counts the terminating zero.
  const auto set = [&](uint16_t property, const std::string& value) {
    return AdsDDSetTableProperty(admin_, "EMPLOYEE", property, value.c_str(),
                                 static_cast<uint16_t>(value.size() + 1), 0, "");
  };
  EXPECT_EQ(set(ADS_DD_TABLE_PRIMARY_KEY, "NOTAG"), ADS_E_NOT_IN_DICTIONARY);
  EXPECT_EQ(set(ADS_DD_TABLE_PRIMARY_KEY, "BYNAME"), ADS_E_INVALID_ARGUMENT) << "not unique";
  // The tag matches without regard to case but is stored as "empno", as the read below shows.
  EXPECT_EQ(set(ADS_DD_TABLE_PRIMARY_KEY, "empno"), ADS_OK);
  EXPECT_EQ(set(ADS_DD_TABLE_DEFAULT_INDEX, "NOTAG"), ADS_E_NOT_IN_DICTIONARY);
  EXPECT_EQ(set(ADS_DD_TABLE_DEFAULT_INDEX, "BYNAME"), ADS_OK);
  EXPECT_EQ(TableText("EMPLOYEE", ADS_DD_TABLE_PRIMARY_KEY), "empno");
  EXPECT_EQ(TableText("EMPLOYEE", ADS_DD_TABLE_DEFAULT_INDEX), "BYNAME");
}

// Shows that the primary-key tag cannot be deleted, that deletion waits until no connection holds
// the file, and that deleting the default-index tag clears that property.
TEST_F(DictionaryTables, IndexesAreDeletedFromTheirFileUnlessInUse) {
  CreateTableFile("employee.adt");
  CreateIndex("employee.adt", "EMPNO", "ID", ADS_INDEX_UNIQUE);
  CreateIndex("employee.adt", "BYNAME", "NAME");
  ASSERT_EQ(Add("EMPLOYEE", "employee.adt"), ADS_OK);
  const std::string key = "EMPNO";
  // 6 and 7 are the two tag names plus their terminating zero.
  ASSERT_EQ(
      AdsDDSetTableProperty(admin_, "EMPLOYEE", ADS_DD_TABLE_PRIMARY_KEY, key.c_str(), 6, 0, ""),
      ADS_OK);
  ASSERT_EQ(
      AdsDDSetTableProperty(admin_, "EMPLOYEE", ADS_DD_TABLE_DEFAULT_INDEX, "BYNAME", 7, 0, ""),
      ADS_OK);
  EXPECT_EQ(AdsDDDeleteIndex(admin_, "EMPLOYEE", "EMPNO"), ADS_E_OBJECT_IN_USE);
  AdsHandle folder = enginetest::Connect(folder_.Path());
  AdsHandle table = 0;
  ASSERT_EQ(AdsOpenTable(folder, "employee.adt", nullptr, 0, 0, 0, 0, 0, &table), ADS_OK);
  // A free connection has the file open, so the tag cannot be removed from it yet.
  EXPECT_EQ(AdsDDDeleteIndex(admin_, "EMPLOYEE", "BYNAME"), ADS_E_TABLE_IN_USE);
  AdsCloseTable(table);
  ASSERT_EQ(AdsDDDeleteIndex(admin_, "EMPLOYEE", "BYNAME"), ADS_OK) << LastError().text;
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_INDEX, "EMPLOYEE"), Names{"EMPNO"});
  char buffer[20];
  uint16_t length = sizeof buffer;
  EXPECT_EQ(AdsDDGetTableProperty(admin_, "EMPLOYEE", ADS_DD_TABLE_DEFAULT_INDEX, buffer, &length),
            ADS_E_PROPERTY_NOT_SET)
      << "the default index went with its tag";
  // Reopening the file directly shows the tag was removed from the index file, not just from the
  // dictionary.
  ASSERT_EQ(AdsOpenTable(folder, "employee.adt", nullptr, 0, 0, 0, 0, 0, &table), ADS_OK);
  AdsHandle index = 0;
  EXPECT_EQ(AdsGetIndexHandle(table, "BYNAME", &index), ADS_E_INDEX_NOT_FOUND)
      << "the tag is gone from the file";
  EXPECT_EQ(AdsGetIndexHandle(table, "EMPNO", &index), ADS_OK);
  AdsCloseTable(table);
  AdsDisconnect(folder);
}

// Shows that table searches on a dictionary connection list bound tables with their full paths,
// and that an unbound file in the folder is left out.
TEST_F(DictionaryTables, TableSearchesListTheDictionaryTables) {
  AddTable("EMPLOYEE", "employee.adt");
  folder_.MakeFolder("Sub");
  CreateTableFile("Sub/rates.adt");
  ASSERT_EQ(Add("RATES", "Sub/rates.adt"), ADS_OK);
  CreateTableFile("free.adt");
  char name[260];
  uint16_t nameLength = sizeof name;
  char path[260];
  uint16_t pathLength = sizeof path;
  AdsHandle search = 0;
  // The empty mask matches every bound table. The results come in binding order, with absolute
  // paths.
  ASSERT_EQ(AdsFindFirstTable62(admin_, "", name, &nameLength, path, &pathLength, &search), ADS_OK)
      << LastError().text;
  EXPECT_EQ(std::string(name, nameLength), "EMPLOYEE");
  EXPECT_EQ(std::string(path, pathLength), folder_.Join("employee.adt"));
  // The lengths are in/out and were shortened by the last call, so they are reset before each call
  // that fills the buffers.
  nameLength = sizeof name;
  pathLength = sizeof path;
  ASSERT_EQ(AdsFindNextTable62(admin_, search, name, &nameLength, path, &pathLength), ADS_OK);
  EXPECT_EQ(std::string(name, nameLength), "RATES");
  EXPECT_EQ(std::string(path, pathLength), folder_.Join("Sub/rates.adt"));
  EXPECT_EQ(AdsFindNextTable62(admin_, search, name, &nameLength, path, &pathLength),
            ADS_E_NO_MORE_TABLES);
  AdsFindClose(admin_, search);
  nameLength = sizeof name;
  // The mask is matched against dictionary names, so "R*" finds only RATES.
  ASSERT_EQ(AdsFindFirstTable(admin_, "R*", name, &nameLength, &search), ADS_OK);
  EXPECT_EQ(std::string(name, nameLength), "RATES");
  EXPECT_EQ(AdsFindNextTable(admin_, search, name, &nameLength), ADS_E_NO_MORE_TABLES);
  // Each search handle is closed once it is done.
  AdsFindClose(admin_, search);
}

}  // namespace
