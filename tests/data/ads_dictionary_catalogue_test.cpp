// The dictionary component's catalogue: listing objects by type and parent into string lists,
// the raw object search, and the properties of tables and fields.
#include <gtest/gtest.h>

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
using Names = std::vector<std::string>;

// Builds on DictionaryTest, filling a dictionary and turning each listing into a vector for
// comparison.
class DictionaryCatalogue : public datatest::DictionaryTest {
 protected:
  // Two tables with a trigger each, a view, users in and out of a group, a link, a publication
  // with an article and a subscription.
  void Populate() {
    CreateDictionary();
    AddTable("EMPLOYEE", "employee.adt");
    AddTable("PAYROLL", "payroll.adt");
    dictionary_->AddView("STAFF", "", "SELECT * FROM EMPLOYEE");
    // Both tables get a trigger named AUDIT, which the trigger-listing tests below rely on.
    for (const char* table : {"EMPLOYEE", "PAYROLL"}) {
      dictionary_->CreateTrigger("AUDIT", table, data::teAdsUpdate, data::trAdsAfter,
                                 data::tcAdsSQLScript, "INSERT INTO LOG VALUES (1)", "", 1, "", {});
    }
    dictionary_->CreateUserGroup("CLERKS", "");
    // anna belongs to CLERKS and bert to no group, so the group listing can tell them apart.
    dictionary_->CreateUser("CLERKS", "anna", "a", "");
    dictionary_->CreateUser("", "bert", "b", "");
    dictionary_->CreateLink("OTHER", "other.add", "ADSSYS", "", {});
    dictionary_->CreatePublication("PUB", "", {});
    dictionary_->CreateArticle("PUB", "PAYROLL", "ID", "", {});
    dictionary_->CreateSubscription("SUB", "PUB", "target.add", "ADSSYS", "", "QUEUE", false, "",
                                    {});
    // Cleared so each test sees only the calls its own listing makes.
    testsupport::EngineCallLog::Clear();
  }

  // The names one listing operation appends to an empty list.
  Names Listed(const std::function<void(framework::TStrings&)>& list) {
    framework::TStringList names;
    list(names);
    return names.ToVector();
  }
};

TEST_F(DictionaryCatalogue, EachListingAsksForItsTypeAndParent) {
  Populate();
  using data::TAdsDictionary;
  using framework::TStrings;
  TAdsDictionary& d = *dictionary_;
  // GetGroupUserNames uses type 8 like GetUserNames, with the group as parent passed exactly as
  // given (lower case here). Bare trigger names use 14 and table-qualified names use 20.
  const struct {
    const char* operation;
    std::function<void(TStrings&)> list;
    uint16_t type;
    const char* parent;
    Names expected;
  } cases[] = {
      {"GetTableNames", [&](TStrings& l) { d.GetTableNames(l); }, 1, "", {"EMPLOYEE", "PAYROLL"}},
      {"GetRINames", [&](TStrings& l) { d.GetRINames(l); }, 2, "", {}},
      {"GetIndexFileNames",
       [&](TStrings& l) { d.GetIndexFileNames("EMPLOYEE", l); },
       3,
       "EMPLOYEE",
       {}},
      {"GetFieldNames",
       [&](TStrings& l) { d.GetFieldNames("PAYROLL", l); },
       4,
       "PAYROLL",
       {"ID", "NAME"}},
      {"GetIndexNames", [&](TStrings& l) { d.GetIndexNames("EMPLOYEE", l); }, 5, "EMPLOYEE", {}},
      {"GetViewNames", [&](TStrings& l) { d.GetViewNames(l); }, 6, "", {"STAFF"}},
      {"GetUserNames", [&](TStrings& l) { d.GetUserNames(l); }, 8, "", {"ADSSYS", "anna", "bert"}},
      {"GetGroupUserNames",
       [&](TStrings& l) { d.GetGroupUserNames("clerks", l); },
       8,
       "clerks",
       {"anna"}},
      {"GetUserGroupNames", [&](TStrings& l) { d.GetUserGroupNames(l); }, 9, "", {"CLERKS"}},
      {"GetProcedureNames", [&](TStrings& l) { d.GetProcedureNames(l); }, 10, "", {}},
      {"GetLinkNames", [&](TStrings& l) { d.GetLinkNames(l); }, 12, "", {"OTHER"}},
      {"GetTriggerNames", [&](TStrings& l) { d.GetTriggerNames(l); }, 14, "", {"AUDIT", "AUDIT"}},
      {"GetTableTriggerNames",
       [&](TStrings& l) { d.GetTableTriggerNames("PAYROLL", l); },
       14,
       "PAYROLL",
       {"AUDIT"}},
      {"GetPublicationNames", [&](TStrings& l) { d.GetPublicationNames(l); }, 15, "", {"PUB"}},
      {"GetArticleNames",
       [&](TStrings& l) { d.GetArticleNames("PUB", l); },
       16,
       "PUB",
       {"PAYROLL"}},
      {"GetSubscriptionNames", [&](TStrings& l) { d.GetSubscriptionNames(l); }, 17, "", {"SUB"}},
      {"GetQualifiedTriggerNames",
       [&](TStrings& l) { d.GetQualifiedTriggerNames(l); },
       20,
       "",
       {"EMPLOYEE::AUDIT", "PAYROLL::AUDIT"}},
      {"GetTableQualifiedTriggerNames",
       [&](TStrings& l) { d.GetTableQualifiedTriggerNames("EMPLOYEE", l); },
       20,
       "EMPLOYEE",
       {"EMPLOYEE::AUDIT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    testsupport::EngineCallLog::Clear();
    // Each listing must make exactly one AdsDDFindFirstObject, carrying the handle, its type
    // number and its parent; the log is cleared per case.
    EXPECT_EQ(Listed(c.list), c.expected);
    EXPECT_EQ(
        ArgumentsOf("AdsDDFindFirstObject"),
        (std::vector<std::vector<std::string>>{{HandleText(), std::to_string(c.type), c.parent}}));
  }
}

TEST_F(DictionaryCatalogue, NamesAreAppendedAfterTheLinesAlreadyThere) {
  Populate();
  framework::TStringList names;
  names.Add("kept");
  // Listings append: existing lines stay first, and a listing with nothing to add raises nothing.
  dictionary_->GetTableNames(names);
  dictionary_->GetRINames(names);  // none: nothing added, no error
  EXPECT_EQ(names.ToVector(), (Names{"kept", "EMPLOYEE", "PAYROLL"}));
}

TEST_F(DictionaryCatalogue, ANameOfTheLongestLengthComesBackWhole) {
  CreateDictionary();
  // A name of exactly ADS_MAX_OBJECT_NAME characters comes back whole, and the name after it is
  // still read correctly.
  const std::string longest(ADS_MAX_OBJECT_NAME, 'N');
  dictionary_->CreateUserGroup(longest, "");
  dictionary_->CreateUserGroup("G", "");
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetUserGroupNames(l); }),
            (Names{longest, "G"}));
}

TEST_F(DictionaryCatalogue, AnUnknownParentRaisesTheEnginesError) {
  CreateDictionary();
  framework::TStringList names;
  names.Add("kept");
  try {
    // A missing parent table raises ADS_E_NOT_IN_DICTIONARY before anything is added; the list
    // keeps only its own line.
    dictionary_->GetFieldNames("NOTABLE", names);
    ADD_FAILURE() << "no error raised";
  } catch (const EADSDatabaseError& error) {
    EXPECT_EQ(error.ErrorCode(), static_cast<uint32_t>(ADS_E_NOT_IN_DICTIONARY));
  }
  EXPECT_EQ(names.ToVector(), Names{"kept"});
}

TEST_F(DictionaryCatalogue, AnErrorWhileListingKeepsTheNamesFoundSoFar) {
  Populate();
  // A sorted list that refuses duplicates fails on the second AUDIT.
  framework::TStringList names;
  names.SetSorted(true);
  names.SetDuplicates(framework::dupError);
  // The list's own EListError from the duplicate passes through unchanged.
  EXPECT_THROW(dictionary_->GetTriggerNames(names), framework::EListError);
  // The first AUDIT was added before the failure and stays.
  EXPECT_EQ(names.ToVector(), Names{"AUDIT"});
  // The search was closed: the next listing works on the same connection.
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetTableNames(l); }),
            (Names{"EMPLOYEE", "PAYROLL"}));
}

// Both tables have a trigger named AUDIT: the bare name alone would be ambiguous to the engine.
TEST_F(DictionaryCatalogue, TriggersOfATableAreFoundByTheirTable) {
  Populate();
  AddTable("EMPMISC", "empmisc.adt");
  const struct {
    uint16_t type;
    const char* table;
    Names expected;
  } cases[] = {
      {ADS_OBJECT_TRIGGER, "employee", {"AUDIT"}},
      {ADS_OBJECT_QUALIFIED_TRIGGER, "PAYROLL", {"PAYROLL::AUDIT"}},
      {ADS_OBJECT_TRIGGER, "EMPMISC", {}},
      {ADS_OBJECT_QUALIFIED_TRIGGER, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.table);
    testsupport::EngineCallLog::Clear();
    // The table name matches in any case; a table with no trigger and an empty table name both
    // list nothing.
    EXPECT_EQ(Listed([&](framework::TStrings& l) {
                dictionary_->GetTriggerNamesForTable(c.type, c.table, l);
              }),
              c.expected);
    // Any trigger property lookups made while listing all ask for property 1408.
    for (const auto& arguments : ArgumentsOf("AdsDDGetTriggerProperty")) {
      EXPECT_EQ(arguments[2], "1408");
    }
  }
}

TEST_F(DictionaryCatalogue, TablesViewsAndLinkedObjectsComeAsParallelLists) {
  Populate();
  AdsHandle other = 0;
  // A second dictionary holding RATES, reached from the main one through the OTHER link made in
  // Populate.
  ASSERT_EQ(AdsDDCreate(folder_.Join("other.add").c_str(), 0, "", &other), ADS_OK);
  CreateTableFile("rates.adt");
  ASSERT_EQ(AdsDDAddTable(other, "RATES", "rates.adt", ADS_TABLE_ADT, ADS_CHARS_ANSI, "", ""),
            ADS_OK);
  AdsDisconnect(other);
  // A local table whose name starts with ":" but holds no "::".
  AddTable(":ODD", "odd.adt");
  framework::TStringList links;
  framework::TStringList names;
  links.Add("L");
  names.Add("N");
  dictionary_->GetTableViewLinkNames(links, names);
  // Both lists grow in step after their existing line. Local tables and the view get an empty link
  // entry, and the linked table carries its link name; the leading colon of :ODD is dropped from
  // its name.
  EXPECT_EQ(links.ToVector(), (Names{"L", "", "", "", "", "OTHER"}));
  EXPECT_EQ(names.ToVector(), (Names{"N", "EMPLOYEE", "PAYROLL", "STAFF", "ODD", "RATES"}));
}

TEST_F(DictionaryCatalogue, IndexFileIndexNamesOfATableWithoutIndexesAreNone) {
  Populate();
  framework::TStringList names;
  // A table without index files lists nothing and reads no index property.
  dictionary_->GetIndexFileIndexNames("EMPLOYEE", "employee.adi", names);
  EXPECT_EQ(names.Count(), 0);
  EXPECT_TRUE(ArgumentsOf("AdsDDGetIndexProperty").empty());
}

TEST_F(DictionaryCatalogue, TheRawSearchFillsTheCallersBufferAndRaisesItsEnd) {
  Populate();
  char name[ADS_MAX_OBJECT_NAME + 1];
  uint16_t length = ADS_MAX_OBJECT_NAME;
  AdsHandle search = 0;
  // length goes in as the room in the buffer and comes back as the name's length; search receives
  // a nonzero handle.
  dictionary_->FindFirstObject(ADS_OBJECT_TABLE, "", name, length, search);
  EXPECT_EQ(std::string(name, length), "EMPLOYEE");
  EXPECT_NE(search, 0u);
  length = ADS_MAX_OBJECT_NAME;
  dictionary_->FindNextObject(search, name, length);
  EXPECT_EQ(std::string(name, length), "PAYROLL");
  length = ADS_MAX_OBJECT_NAME;
  try {
    // The end of the search is raised as ADS_E_NO_MORE_OBJECTS rather than returned.
    dictionary_->FindNextObject(search, name, length);
    ADD_FAILURE() << "no end raised";
  } catch (const EADSDatabaseError& error) {
    EXPECT_EQ(error.ErrorCode(), static_cast<uint32_t>(ADS_E_NO_MORE_OBJECTS));
  }
  dictionary_->FindClose(search);
  // Closing an already closed search raises.
  EXPECT_THROW(dictionary_->FindClose(search), EADSDatabaseError);
  // Room for 3 characters is too short for EMPLOYEE: the call raises, and length comes back as 8.
  length = 3;
  EXPECT_THROW(dictionary_->FindFirstObject(ADS_OBJECT_TABLE, "", name, length, search),
               EADSDatabaseError);
  EXPECT_EQ(length, 8u) << "the engine tells the caller the length needed";
}

TEST_F(DictionaryCatalogue, TableAndFieldPropertiesPassThrough) {
  Populate();
  const uint16_t on = 1;
  dictionary_->SetTableProperty("EMPLOYEE", ADS_DD_TABLE_AUTO_CREATE, &on, 2, 0, "");
  // Arguments reach the engine unchanged, with the property logged as 203.
  EXPECT_EQ(
      ArgumentsOf("AdsDDSetTableProperty"),
      (std::vector<std::vector<std::string>>{{HandleText(), "EMPLOYEE", "203", "2", "0", ""}}));
  EXPECT_EQ(datatest::ShortProperty([&](void* buffer, uint16_t* length) {
              dictionary_->GetTableProperty("EMPLOYEE", ADS_DD_TABLE_AUTO_CREATE, buffer, length);
            }),
            1u);
  // Differs from the call above only in the argument after the length, and this one raises.
  EXPECT_THROW(dictionary_->SetTableProperty("EMPLOYEE", ADS_DD_TABLE_AUTO_CREATE, &on, 2, 1, ""),
               EADSDatabaseError)
      << "the engine checks no existing records";
  const std::string initial = "nobody";
  // A text default is set with its own size and read back as text; ID's field type reads back as a
  // short equal to ADS_TYPE_INTEGER.
  dictionary_->SetFieldProperty("EMPLOYEE", "NAME", ADS_DD_FIELD_DEFAULT, initial.c_str(),
                                static_cast<uint16_t>(initial.size()), 0, "");
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              dictionary_->GetFieldProperty("EMPLOYEE", "NAME", ADS_DD_FIELD_DEFAULT, buffer,
                                            length);
            }),
            initial);
  EXPECT_EQ(datatest::ShortProperty([&](void* buffer, uint16_t* length) {
              dictionary_->GetFieldProperty("EMPLOYEE", "ID", ADS_DD_FIELD_TYPE, buffer, length);
            }),
            ADS_TYPE_INTEGER);
}

}  // namespace
