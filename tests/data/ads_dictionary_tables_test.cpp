// The dictionary component's tables, index files and referential-integrity rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client_engine.h"
#include "data/adsdata/ads_database_error.h"
#include "data/adsdictionary/ads_dictionary.h"
#include "dictionary_fixture.h"
#include "engine_call_log.h"
#include "framework/strings.h"

namespace {

using data::EADSDatabaseError;
using datatest::ArgumentsOf;
using Arguments = std::vector<std::string>;
using Names = std::vector<std::string>;

// The engine code of the EADSDatabaseError that `action` raises, or 0.
template <typename Action>
uint32_t RaisedCode(Action action) {
  // Only EADSDatabaseError is caught, so any other exception still fails the test; an action that
  // returns normally gives 0.
  try {
    action();
  } catch (const EADSDatabaseError& error) {
    return error.ErrorCode();
  }
  return 0;
}

// Each test starts on a newly created dictionary, made in SetUp before the test body runs; the
// helpers below read its tables, indexes and rules through dictionary_.
class DictionaryTables : public datatest::DictionaryTest {
 protected:
  void SetUp() override { CreateDictionary(); }

  // Makes the tag BYID in the dictionary table EMPLOYEE's own index and BYNAME in names.adi,
  // through a cursor of the dictionary connection.
  void IndexEmployees() {
    AdsHandle cursor = 0;
    // The table is opened exclusively through the dictionary's own handle. The empty file name in
    // the first AdsCreateIndex puts BYID in the table's own index file, while BYNAME goes to the
    // separate names.adi. The ASSERTs only leave this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_EQ(
        AdsOpenTable(dictionary_->Handle(), "EMPLOYEE", nullptr, ADS_TABLE_DEFAULT, ADS_CHARS_ANSI,
                     ADS_LOCKING_PROPRIETARY, ADS_RIGHTS_CHECK, ADS_OPEN_EXCLUSIVE, &cursor),
        ADS_OK);
    ASSERT_EQ(AdsCreateIndex(cursor, "", "BYID", "ID", "", 0, nullptr), ADS_OK);
    ASSERT_EQ(AdsCreateIndex(cursor, "names.adi", "BYNAME", "NAME", "", 0, nullptr), ADS_OK);
    AdsCloseTable(cursor);
  }

  uint16_t TableShort(const std::string& table, uint16_t property) {
    // ShortProperty hands the lambda a buffer and its length, and returns the 16-bit value the
    // dictionary wrote there.
    return datatest::ShortProperty([&](void* buffer, uint16_t* length) {
      dictionary_->GetTableProperty(table, property, buffer, length);
    });
  }

  std::string RuleText(const std::string& rule, uint16_t property) {
    // Same as TableShort, but reads a text property of a referential-integrity rule as a string.
    return datatest::TextProperty([&](char* buffer, uint16_t* length) {
      dictionary_->GetRefIntegrityProperty(rule, property, buffer, length);
    });
  }

  // The names come back in the dictionary's own order, and the tests compare that order directly.
  Names IndexFileNames(const std::string& table) {
    framework::TStringList names;
    dictionary_->GetIndexFileNames(table, names);
    return names.ToVector();
  }

  // Creates the tag `tag` over `expression` in the index file `indexFile` of the free table
  // `tableFile`.
  void CreateIndexFile(const std::string& tableFile, const std::string& indexFile,
                       const std::string& tag, const std::string& expression) {
    AdsHandle folder = 0;
    // The index is made over a plain folder connection, not the dictionary, so the new index file
    // is not yet recorded in the dictionary; AddTable or AddIndexFile must record it afterwards.
    ASSERT_EQ(AdsConnect(folder_.Path().c_str(), &folder), ADS_OK);
    AdsHandle cursor = 0;
    ASSERT_EQ(AdsOpenTable(folder, tableFile.c_str(), nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI,
                           ADS_LOCKING_PROPRIETARY, ADS_RIGHTS_CHECK, ADS_OPEN_EXCLUSIVE, &cursor),
              ADS_OK);
    // EXPECT rather than ASSERT, so a failed index creation still reaches AdsDisconnect below.
    EXPECT_EQ(
        AdsCreateIndex(cursor, indexFile.c_str(), tag.c_str(), expression.c_str(), "", 0, nullptr),
        ADS_OK);
    AdsDisconnect(folder);
  }

  Names RuleNames() {
    framework::TStringList names;
    dictionary_->GetRINames(names);
    return names.ToVector();
  }

  // EMPLOYEE with its primary key EMPLOYEE, and EMPMISC, as the utility's rules need them.
  void AddRuleTables() {
    // EMPLOYEE gets the unique tag EMPLOYEE on ID to serve as the parent key, and EMPMISC gets a
    // plain tag of the same name on ID for the child side.
    AddTable("EMPLOYEE", "employee.adt");
    AddTable("EMPMISC", "empmisc.adt");
    CreateTag("EMPLOYEE", "EMPLOYEE", "ID", ADS_INDEX_UNIQUE);
    CreateTag("EMPMISC", "EMPLOYEE", "ID");
    const std::string key = "EMPLOYEE";
    // The length counts the terminating null: "EMPLOYEE" has 8 characters, so 9 is passed.
    dictionary_->SetTableProperty("EMPLOYEE", ADS_DD_TABLE_PRIMARY_KEY, key.c_str(),
                                  static_cast<uint16_t>(key.size() + 1), 0, "");
  }
};

// Each case pairs the component's table and character enums with the numbers the engine receives
// and reports. For table types, ADT is 3, CDX is 2, and both NTX and the default type are 1. For
// character sets, ANSI is 1 and OEM is 2.
TEST_F(DictionaryTables, AddTableConvertsTheTableAndCharacterTypes) {
  const struct {
    const char* name;
    const char* file;
    uint16_t fileType;
    data::TAdsTableTypes tableType;
    data::TAdsCharTypes charType;
    uint16_t engineType;
    uint16_t engineChars;
  } cases[] = {
      {"ADT", "adt.adt", ADS_TABLE_ADT, data::ttAdsADT, data::ANSI, 3, 1},
      {"CDX", "cdx.dbf", ADS_TABLE_CDX, data::ttAdsCDX, data::OEM, 2, 2},
      {"NTX", "ntx.dbf", ADS_TABLE_NTX, data::ttAdsNTX, data::ANSI, 1, 1},
      {"DEFAULT", "default.dbf", ADS_TABLE_NTX, data::ttAdsDefault, data::OEM, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The table file is made with the same engine type and character set that the case then
    // registers it with.
    CreateTableFile(c.file, "ID,Integer;NAME,Character,20", c.fileType, c.engineChars);
    // Clearing the call log leaves only this case's AdsDDAddTable call for ArgumentsOf; the two
    // empty strings logged come from the empty index-file and comment arguments.
    testsupport::EngineCallLog::Clear();
    dictionary_->AddTable(c.name, c.file, "", "", c.tableType, c.charType);
    EXPECT_EQ(ArgumentsOf("AdsDDAddTable"),
              (std::vector<Arguments>{{HandleText(), c.name, c.file, std::to_string(c.engineType),
                                       std::to_string(c.engineChars), "", ""}}));
    // Reading the properties back shows that the dictionary stored the converted codes, not only
    // that they were sent.
    EXPECT_EQ(TableShort(c.name, ADS_DD_TABLE_TYPE), c.engineType);
    EXPECT_EQ(TableShort(c.name, ADS_DD_TABLE_CHAR_TYPE), c.engineChars);
  }
}

TEST_F(DictionaryTables, AddTablePassesItsCommentsOn) {
  CreateTableFile("rates.adt");
  // The fourth argument is the table comment; the third, the index file, stays empty.
  dictionary_->AddTable("RATES", "rates.adt", "", "pay rates", data::ttAdsADT, data::ANSI);
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              dictionary_->GetTableProperty("RATES", ADS_DD_COMMENT, buffer, length);
            }),
            "pay rates");
}

// The bool deleteFiles reaches the engine as "0" or "1", and only true removes employee.adt from
// the folder.
TEST_F(DictionaryTables, RemoveTableKeepsOrDeletesTheFiles) {
  const struct {
    bool deleteFiles;
    const char* flag;
    bool fileStays;
  } cases[] = {{false, "0", true}, {true, "1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    // The table is added again in every case because the previous case removed it from the
    // dictionary.
    AddTable("EMPLOYEE", "employee.adt");
    testsupport::EngineCallLog::Clear();
    dictionary_->RemoveTable("EMPLOYEE", c.deleteFiles);
    EXPECT_EQ(ArgumentsOf("AdsDDRemoveTable"),
              (std::vector<Arguments>{{HandleText(), "EMPLOYEE", c.flag}}));
    EXPECT_EQ(std::filesystem::exists(folder_.Join("employee.adt")), c.fileStays);
    framework::TStringList names;
    dictionary_->GetTableNames(names);
    // Whether or not the file stays, the table is gone from the dictionary's list.
    EXPECT_EQ(names.Count(), 0);
    // Removing a kept file clears employee.adt from the folder before the next case's AddTable.
    std::filesystem::remove(folder_.Join("employee.adt"));
  }
}

// Each refused call is checked for its engine code; EMPLOYEE is already registered here, so adding
// it again collides by name.
TEST_F(DictionaryTables, EngineRefusalsAreRaisedWithTheirCodes) {
  AddTable("EMPLOYEE", "employee.adt");
  const struct {
    const char* what;
    std::function<void()> action;
    uint32_t code;
  } cases[] = {
      {"table added twice",
       [&] {
         dictionary_->AddTable("EMPLOYEE", "employee.adt", "", "", data::ttAdsADT, data::ANSI);
       },
       ADS_E_NAME_EXISTS},
      {"missing table file",
       [&] { dictionary_->AddTable("GONE", "gone.adt", "", "", data::ttAdsADT, data::ANSI); },
       ADS_E_PATH_NOT_FOUND},
      {"table not in the dictionary", [&] { dictionary_->RemoveTable("NOTABLE", false); },
       ADS_E_NOT_IN_DICTIONARY},
      {"rule not in the dictionary", [&] { dictionary_->RemoveRefIntegrity("NORULE"); },
       ADS_E_NOT_IN_DICTIONARY},
      {"missing index file", [&] { dictionary_->AddIndexFile("EMPLOYEE", "none.adi", ""); },
       ADS_E_PATH_NOT_FOUND},
      {"index file not recorded",
       [&] { dictionary_->RemoveIndexFile("EMPLOYEE", "none.adi", true); },
       ADS_E_NOT_IN_DICTIONARY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RaisedCode(c.action), c.code);
  }
  // The log is never cleared in this test, so the single AdsDDRemoveIndexFile entry comes from the
  // failed last case. It shows the engine still received the delete flag true as "1".
  EXPECT_EQ(ArgumentsOf("AdsDDRemoveIndexFile"),
            (std::vector<Arguments>{{HandleText(), "EMPLOYEE", "none.adi", "1"}}));
}

TEST_F(DictionaryTables, IndexFilesAreAddedListedAndRemoved) {
  // Both index files exist before the table is registered. byname.adi is recorded through
  // AddTable's index argument and byid.adi through AddIndexFile with a comment, and the list keeps
  // that order.
  CreateTableFile("employee.adt");
  CreateIndexFile("employee.adt", "byname.adi", "BYNAME", "NAME");
  CreateIndexFile("employee.adt", "byid.adi", "BYID", "ID");
  dictionary_->AddTable("EMPLOYEE", "employee.adt", "byname.adi", "", data::ttAdsADT, data::ANSI);
  dictionary_->AddIndexFile("EMPLOYEE", "byid.adi", "by number");
  EXPECT_EQ(IndexFileNames("EMPLOYEE"), (Names{"byname.adi", "byid.adi"}));
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              // The upper-case BYID.ADI still finds the file recorded as byid.adi, so lookups
              // ignore case; the path property returns the name as it was recorded.
              dictionary_->GetIndexFileProperty("EMPLOYEE", "BYID.ADI", ADS_DD_COMMENT, buffer,
                                                length);
            }),
            "by number");
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              dictionary_->GetIndexFileProperty("EMPLOYEE", "byid.adi", ADS_DD_INDEX_FILE_PATH,
                                                buffer, length);
            }),
            "byid.adi");
  // Recording the same index file a second time is refused as a name clash.
  EXPECT_EQ(RaisedCode([&] { dictionary_->AddIndexFile("EMPLOYEE", "byid.adi", ""); }),
            static_cast<uint32_t>(ADS_E_NAME_EXISTS));
  testsupport::EngineCallLog::Clear();
  // The false flag keeps byname.adi on disk and true deletes byid.adi, as the file checks at the
  // end show; both entries leave the dictionary.
  dictionary_->RemoveIndexFile("EMPLOYEE", "byname.adi", false);
  dictionary_->RemoveIndexFile("EMPLOYEE", "byid.adi", true);
  EXPECT_EQ(ArgumentsOf("AdsDDRemoveIndexFile"),
            (std::vector<Arguments>{{HandleText(), "EMPLOYEE", "byname.adi", "0"},
                                    {HandleText(), "EMPLOYEE", "byid.adi", "1"}}));
  EXPECT_EQ(IndexFileNames("EMPLOYEE"), Names{});
  EXPECT_TRUE(std::filesystem::exists(folder_.Join("byname.adi")));
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("byid.adi")));
}

TEST_F(DictionaryTables, IndexesMadeOnADictionaryTableAreListed) {
  AddTable("EMPLOYEE", "employee.adt");
  ASSERT_NO_FATAL_FAILURE(IndexEmployees());
  framework::TStringList indexes;
  // Both tags made through the cursor are listed, but only names.adi appears among the index
  // files; the table's own index file, which holds BYID, is not listed.
  dictionary_->GetIndexNames("EMPLOYEE", indexes);
  EXPECT_EQ(indexes.ToVector(), (Names{"BYID", "BYNAME"}));
  EXPECT_EQ(IndexFileNames("EMPLOYEE"), Names{"names.adi"});
}

TEST_F(DictionaryTables, IndexPropertiesAreReadAndIndexesDeleted) {
  AddTable("EMPLOYEE", "employee.adt");
  ASSERT_NO_FATAL_FAILURE(IndexEmployees());

  // length goes in as the buffer size, 200, and comes back as the text length without a
  // terminator. For NAME it is 4, so std::string(buffer, length) is exactly "NAME".
  char buffer[200];
  uint16_t length = sizeof buffer;
  dictionary_->GetIndexProperty("EMPLOYEE", "BYNAME", ADS_DD_INDEX_EXPRESSION, buffer, &length);
  EXPECT_EQ(std::string(buffer, length), "NAME");
  framework::TStringList inFile;
  // names.adi holds only BYNAME, since BYID went into the table's own index file.
  dictionary_->GetIndexFileIndexNames("EMPLOYEE", "names.adi", inFile);
  EXPECT_EQ(inFile.ToVector(), Names{"BYNAME"});

  dictionary_->DeleteIndex("EMPLOYEE", "BYID");
  framework::TStringList indexes;
  dictionary_->GetIndexNames("EMPLOYEE", indexes);
  EXPECT_EQ(indexes.ToVector(), Names{"BYNAME"});
  // The previous read left length at 4, so it is reset to the full buffer size before the next
  // read.
  length = sizeof buffer;
  // After DeleteIndex the BYID tag is unknown to the dictionary, and reading its expression raises
  // ADS_E_NOT_IN_DICTIONARY.
  EXPECT_EQ(RaisedCode([&] {
              dictionary_->GetIndexProperty("EMPLOYEE", "BYID", ADS_DD_INDEX_EXPRESSION, buffer,
                                            &length);
            }),
            static_cast<uint32_t>(ADS_E_NOT_IN_DICTIONARY));
}

TEST_F(DictionaryTables, RulesAreCreatedReadAndRemoved) {
  AddRuleTables();
  testsupport::EngineCallLog::Clear();
  // The arguments are rule name, fail table, parent table, parent tag, child table, child tag and
  // the two rule codes. The log records ADS_RI_CASCADE as "1" and ADS_RI_RESTRICT as "2", and the
  // second code is read back as the delete rule.
  dictionary_->CreateRefIntegrity("EMPMISC_RI1", "FAIL_EMPMISC", "EMPLOYEE", "EMPLOYEE", "EMPMISC",
                                  "EMPLOYEE", ADS_RI_CASCADE, ADS_RI_RESTRICT);
  EXPECT_EQ(ArgumentsOf("AdsDDCreateRefIntegrity"),
            (std::vector<Arguments>{{HandleText(), "EMPMISC_RI1", "FAIL_EMPMISC", "EMPLOYEE",
                                     "EMPLOYEE", "EMPMISC", "EMPLOYEE", "1", "2"}}));
  EXPECT_EQ(RuleText("EMPMISC_RI1", ADS_DD_RI_PARENT_TABLE), "EMPLOYEE");
  EXPECT_EQ(RuleText("EMPMISC_RI1", ADS_DD_RI_CHILD_TABLE), "EMPMISC");
  EXPECT_EQ(RuleText("EMPMISC_RI1", ADS_DD_RI_FAIL_TABLE), "FAIL_EMPMISC");
  EXPECT_EQ(datatest::ShortProperty([&](void* buffer, uint16_t* length) {
              dictionary_->GetRefIntegrityProperty("EMPMISC_RI1", ADS_DD_RI_DELETE_RULE, buffer,
                                                   length);
            }),
            ADS_RI_RESTRICT);
  // The 62 variant adds the no-parent and cascade messages, and here the fail table is left empty.
  dictionary_->CreateRefIntegrity62("EMPMISC_RI2", "", "EMPLOYEE", "EMPLOYEE", "EMPMISC",
                                    "EMPLOYEE", ADS_RI_CASCADE, ADS_RI_CASCADE, "no employee",
                                    "cascade failed");
  // (The engine's own AdsDDCreateRefIntegrity goes through AdsDDCreateRefIntegrity62 as well.)
  EXPECT_EQ(ArgumentsOf("AdsDDCreateRefIntegrity62").back(),
            (Arguments{HandleText(), "EMPMISC_RI2", "", "EMPLOYEE", "EMPLOYEE", "EMPMISC",
                       "EMPLOYEE", "1", "1", "no employee", "cascade failed"}));
  EXPECT_EQ(RuleText("EMPMISC_RI2", ADS_DD_RI_NO_PARENT_MESSAGE), "no employee");
  EXPECT_EQ(RuleText("EMPMISC_RI2", ADS_DD_RI_CASCADE_MESSAGE), "cascade failed");
  EXPECT_EQ(RuleNames(), (Names{"EMPMISC_RI1", "EMPMISC_RI2"}));
  // EMPMISC is the child table of both rules, so removing it is refused while they exist; once
  // both rules are gone, the same removal succeeds.
  EXPECT_EQ(RaisedCode([&] { dictionary_->RemoveTable("EMPMISC", false); }),
            static_cast<uint32_t>(ADS_E_OBJECT_IN_USE));
  dictionary_->RemoveRefIntegrity("EMPMISC_RI1");
  // The lower-case name still removes EMPMISC_RI2, so rule names match regardless of case.
  dictionary_->RemoveRefIntegrity("empmisc_ri2");
  EXPECT_EQ(RuleNames(), Names{});
  dictionary_->RemoveTable("EMPMISC", false);
}

TEST_F(DictionaryTables, ARuleOnAnIndexThatIsNotThePrimaryKeyIsRefused) {
  AddRuleTables();
  EXPECT_EQ(RaisedCode([&] {
              // OTHER is not the primary key of EMPLOYEE, so the rule is refused as an invalid
              // argument and none is stored.
              dictionary_->CreateRefIntegrity("R", "", "EMPLOYEE", "OTHER", "EMPMISC", "EMPLOYEE",
                                              1, 1);
            }),
            static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));
  EXPECT_EQ(RuleNames(), Names{});
}

}  // namespace
