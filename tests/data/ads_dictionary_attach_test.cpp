// The dictionary part of the attach command, replayed through the dictionary component on a
// company folder: the first run creates the dictionary; every run connects as ADSSYS, removes
// the rules and the tables, sets the four security properties, ensures the fixed users, adds
// every table file (but the TEMP_ ones) with its rights and property 203, and gives user1 its
// rights. The setup script, which the command runs on its working connection, is stood for by
// the administrator password it sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "attach_credentials.h"
#include "client_engine.h"
#include "data/adsdata/ads_database_error.h"
#include "data/adsdictionary/ads_dictionary.h"
#include "dictionary_fixture.h"
#include "engine_call_log.h"
#include "framework/strings.h"
#include "framework/text.h"

namespace {

using data::TAdsPermissionTypes;
using datatest::ArgumentsOf;
using Arguments = std::vector<std::string>;
using Names = std::vector<std::string>;

using testsupport::FixedUser;
// Credentials and fixed users come from the shared attach support, so the replay and the closing
// login check use the same values.
constexpr const char* kAdminPassword = testsupport::kAttachAdminPassword;
constexpr const char* kTablePassword = testsupport::kAttachTablePassword;
constexpr const auto& kFixedUsers = testsupport::kAttachFixedUsers;

// Drives dictionary_ through the attach steps on the fixture's folder and path_, then checks both
// the calls logged by EngineCallLog and the dictionary they leave.
class AttachReplay : public datatest::DictionaryTest {
 protected:
  void SetUp() override {
    // Mixed-case table files, a TEMP_ table and a plain text file give the filter, the sort and
    // the TEMP_ skip something to decide; notes.txt is written as text and never attached.
    for (const char* file : {"EMPLOYEE.ADT", "employmt.adt", "EMPMISC.ADT", "PAYPARA.ADT",
                             "x_temp_1.adt", "notes.txt"}) {
      if (IsTableFile(file)) {
        CreateTableFile(file);
      } else {
        folder_.WriteFile(file, "not a table");
      }
    }
    // The login prompt is off and ADSSYS is the user, so connecting needs only the password set in
    // RunAttach.
    dictionary_->SetAdsServerTypes({data::stADS_REMOTE, data::stADS_LOCAL});
    dictionary_->SetLoginPrompt(false);
    dictionary_->SetUserName("ADSSYS");
    // Cleared last so setup calls do not appear in the logged arguments the tests compare.
    testsupport::EngineCallLog::Clear();
  }

  static bool IsTableFile(const std::string& name) {
    // Case-insensitive suffix test: employmt.adt and x_temp_1.adt count, notes.txt does not.
    return framework::UpperCase(name).ends_with(".ADT");
  }

  // The "*.ADT" files of the company folder in case-insensitive name order.
  Names TableFiles() const {
    Names files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && IsTableFile(name)) files.push_back(name);
    }
    // CompareText ignores case, giving EMPLOYEE.ADT, employmt.adt, EMPMISC.ADT, PAYPARA.ADT,
    // x_temp_1.adt; this fixes the AddTable order the first test relies on (EMPLOYMT second).
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
      return framework::CompareText(a, b) < 0;
    });
    return files;
  }

  static std::string DictionaryName(const std::string& file) {
    // Upper-cases, then removes every ".ADT" found anywhere in the name, not only the suffix:
    // employmt.adt becomes EMPLOYMT.
    std::string name = framework::UpperCase(file);
    for (size_t at = name.find(".ADT"); at != std::string::npos; at = name.find(".ADT"))
      name.erase(at, 4);
    return name;
  }

  void RunAttach() {
    // Disconnected first so the path and password set next apply to the connect below.
    dictionary_->SetIsConnected(false);
    dictionary_->SetConnectPath(path_);
    dictionary_->SetPassword(kAdminPassword);
    // Creation happens only when path_ is absent, which is why a second run logs no AdsDDCreate.
    if (!std::filesystem::exists(path_)) CreateAndScript();
    dictionary_->SetIsConnected(true);
    RemoveAllRIRules();
    DetachAllTables();
    SetSecurityProperties();
    EnsureUsers();
    for (const std::string& file : TableFiles())
      AttachTable(file);
    // user1 gets read and insert on three tables only; PAYPARA stays without rights for it.
    for (const char* table : {"EMPLOYEE", "EMPLOYMT", "EMPMISC"})
      dictionary_->SetObjectAccessRights(table, "user1", "RI");
    dictionary_->SetIsConnected(false);
  }

  void CreateAndScript() {
    // The created dictionary gets the administrator password with a fixed length of 10. It is then
    // disconnected, and path and password are reapplied, so RunAttach's connect logs in with that
    // password.
    dictionary_->CreateDictionary(path_, true, "This is a database.");
    dictionary_->SetDatabaseProperty(ADS_DD_ADMIN_PASSWORD, kAdminPassword, 10);
    dictionary_->SetIsConnected(false);
    dictionary_->SetConnectPath(path_);
    dictionary_->SetPassword(kAdminPassword);
  }

  void RemoveAllRIRules() {
    framework::TStringList rules;
    dictionary_->GetRINames(rules);
    // Only a not-in-dictionary error is tolerated; because the catch is outside the loop, it also
    // ends the loop and leaves any later rules. Other errors are rethrown.
    try {
      for (int i = 0; i < rules.Count(); ++i)
        dictionary_->RemoveRefIntegrity(rules[i]);
    } catch (const data::EADSDatabaseError& error) {
      if (error.ErrorCode() != ADS_E_NOT_IN_DICTIONARY) throw;
    }
  }

  void DetachAllTables() {
    framework::TStringList tables;
    dictionary_->GetTableNames(tables);
    // false keeps the table files; the second test sees it logged as "0" and finds the files still
    // there.
    for (int i = 0; i < tables.Count(); ++i)
      dictionary_->RemoveTable(tables[i], false);
  }

  void SetSecurityProperties() {
    // Each flag is a 2-byte uint16_t set to 1; the table password goes with a fixed length of 10.
    const uint16_t on = 1;
    dictionary_->SetDatabaseProperty(ADS_DD_VERIFY_ACCESS_RIGHTS, &on, 2);
    dictionary_->SetDatabaseProperty(ADS_DD_LOGIN_REQUIRED, &on, 2);
    dictionary_->SetDatabaseProperty(ADS_DD_TABLE_PASSWORD, kTablePassword, 10);
    dictionary_->SetDatabaseProperty(ADS_DD_ENCRYPT_NEW_TABLES, &on, 2);
  }

  bool UserExists(const std::string& name) {
    framework::TStringList users;
    dictionary_->GetUserNames(users);
    const Names names = users.ToVector();
    // Exact, case-sensitive match against the listed names.
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  void EnsureUsers() {
    for (const FixedUser& user : kFixedUsers) {
      // Only missing users are created, all in no group, so a rerun creates just the users deleted
      // since.
      if (!UserExists(user.name)) {
        dictionary_->CreateUser("", user.name, user.password, user.description);
      }
    }
  }

  void AttachTable(const std::string& file) {
    // Any name containing TEMP_ anywhere, in any case, is skipped, so x_temp_1.adt is never added.
    if (framework::UpperCase(file).find("TEMP_") != std::string::npos) return;
    const std::string name = DictionaryName(file);
    // Added under the derived name with the full file path, as an ADT table with ANSI characters.
    dictionary_->AddTable(name, folder_.Path() + "/" + file, "", "", data::ttAdsADT, data::ANSI);
    // "RI" is read back as read and insert, "RWI" as read, update and insert.
    dictionary_->SetObjectAccessRights(name, "readuser", "RI");
    dictionary_->SetObjectAccessRights(name, "OMKRUTXU7", "RWI");
    dictionary_->SetObjectAccessRights(name, "SJXW65", "RWI");
    const uint16_t on = 1;
    // Auto-create is set to 1 as a 2-byte value with 0 and an empty string after the length; the
    // log shows the property as 203.
    dictionary_->SetTableProperty(name, ADS_DD_TABLE_AUTO_CREATE, &on, 2, 0, "");
  }

  // Collects the names one listing call appends to an empty list.
  Names Listed(const std::function<void(framework::TStrings&)>& list) {
    framework::TStringList names;
    list(names);
    return names.ToVector();
  }

  TAdsPermissionTypes Held(const std::string& user, const std::string& table) {
    // Table permissions the dictionary reports for the user, with the final flag false.
    return dictionary_->GetPermissions(user, ADS_OBJECT_TABLE, table, "", false);
  }
};

TEST_F(AttachReplay, TheFirstRunCreatesAndSecuresTheDictionary) {
  RunAttach();
  // One create, logged with the path, "1" for the true argument, and the description.
  EXPECT_EQ(ArgumentsOf("AdsDDCreate"),
            (std::vector<Arguments>{{path_, "1", "This is a database."}}));
  const std::vector<Arguments> connects = ArgumentsOf("AdsConnect60");
  // Exactly one AdsConnect60 for the whole first run, made as ADSSYS with the administrator
  // password.
  ASSERT_EQ(connects.size(), 1u);
  EXPECT_EQ(connects[0], (Arguments{path_, "3", "ADSSYS", kAdminPassword, "0"}));

  // The four security properties, in order, each with its length (after the administrator
  // password that stands for the setup script).
  std::vector<Arguments> properties;
  // Keeps only each call's property id and length. The first entry is the administrator password
  // set after creation; the remaining four follow SetSecurityProperties' order.
  for (const Arguments& arguments : ArgumentsOf("AdsDDSetDatabaseProperty"))
    properties.push_back({arguments[1], arguments[2]});
  EXPECT_EQ(properties,
            (std::vector<Arguments>{
                {"9001", "10"}, {"104", "2"}, {"103", "2"}, {"105", "10"}, {"106", "2"}}));

  // Reconnected to read the flags back: each reads as 1, and the table password reads back as the
  // constant.
  dictionary_->SetIsConnected(true);
  for (uint16_t property :
       {ADS_DD_VERIFY_ACCESS_RIGHTS, ADS_DD_LOGIN_REQUIRED, ADS_DD_ENCRYPT_NEW_TABLES}) {
    EXPECT_EQ(datatest::ShortProperty([&](void* buffer, uint16_t* length) {
                dictionary_->GetDatabaseProperty(property, buffer, length);
              }),
              1u)
        << property;
  }
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              dictionary_->GetDatabaseProperty(ADS_DD_TABLE_PASSWORD, buffer, length);
            }),
            kTablePassword);

  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetUserNames(l); }),
            (Names{"ADSSYS", "user1", "readuser", "OMKRUTXU7", "SJXW65", "ZPH"}));
  for (const Arguments& arguments : ArgumentsOf("AdsDDCreateUser")) {
    EXPECT_EQ(arguments[1], "") << "users are created in no group";
  }

  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetTableNames(l); }),
            (Names{"EMPLOYEE", "EMPLOYMT", "EMPMISC", "PAYPARA"}));
  // The second AddTable call must be EMPLOYMT from the lower-case file; the handle argument is
  // copied from the log itself so only the rest is compared.
  EXPECT_EQ(ArgumentsOf("AdsDDAddTable")[1],
            (Arguments{ArgumentsOf("AdsDDAddTable")[1][0], "EMPLOYMT",
                       folder_.Path() + "/employmt.adt", "3", "1", "", ""}));
  const TAdsPermissionTypes readInsert = {data::ptAdsRead, data::ptAdsInsert};
  const TAdsPermissionTypes readWriteInsert = {data::ptAdsRead, data::ptAdsUpdate,
                                               data::ptAdsInsert};
  for (const char* table : {"EMPLOYEE", "EMPLOYMT", "EMPMISC", "PAYPARA"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Held("readuser", table), readInsert);
    EXPECT_EQ(Held("OMKRUTXU7", table), readWriteInsert);
    EXPECT_EQ(Held("SJXW65", table), readWriteInsert);
    // ZPH is a fixed user that receives no table rights.
    EXPECT_EQ(Held("ZPH", table), TAdsPermissionTypes{});
    EXPECT_EQ(datatest::ShortProperty([&](void* buffer, uint16_t* length) {
                dictionary_->GetTableProperty(table, ADS_DD_TABLE_AUTO_CREATE, buffer, length);
              }),
              1u);
  }
  EXPECT_EQ(Held("user1", "EMPMISC"), readInsert);
  EXPECT_EQ(Held("user1", "PAYPARA"), TAdsPermissionTypes{});
  // Every table property call has the same shape: property 203, length 2, 0 and an empty string.
  for (const Arguments& arguments : ArgumentsOf("AdsDDSetTableProperty")) {
    EXPECT_EQ(arguments, (Arguments{arguments[0], arguments[1], "203", "2", "0", ""}));
  }
  dictionary_->SetIsConnected(false);

  // The secured dictionary lets the fixed users log in with their passwords only.
  AdsHandle reader = 0;
  // With login required, a wrong password is refused and the fixed user's own password is
  // accepted.
  EXPECT_EQ(AdsConnect60(path_.c_str(), 0, "readuser", "wrong", 0, &reader), ADS_E_LOGIN_FAILED);
  ASSERT_EQ(AdsConnect60(path_.c_str(), 0, "readuser", "mqe7k", 0, &reader), ADS_OK);
  AdsDisconnect(reader);
}

TEST_F(AttachReplay, ASecondRunRemovesRulesAndTablesAndCreatesOnlyMissingUsers) {
  RunAttach();
  dictionary_->SetIsConnected(true);
  // An index, a primary key and an RI rule are added so the rerun has a rule to remove.
  CreateTag("EMPLOYEE", "EMPLOYEE", "ID", ADS_INDEX_UNIQUE);
  CreateTag("EMPMISC", "EMPLOYEE", "ID");
  const std::string key = "EMPLOYEE";
  dictionary_->SetTableProperty("EMPLOYEE", ADS_DD_TABLE_PRIMARY_KEY, key.c_str(), 9, 0, "");
  dictionary_->CreateRefIntegrity("EMPMISC_RI2", "FAIL_EMPMISC", "EMPLOYEE", "EMPLOYEE", "EMPMISC",
                                  "EMPLOYEE", 1, 1);
  // Deleting ZPH makes it the one user the rerun must create again.
  dictionary_->DeleteUser("ZPH");
  dictionary_->SetIsConnected(false);
  // Cleared so only the second run's calls are counted below.
  testsupport::EngineCallLog::Clear();

  RunAttach();
  EXPECT_TRUE(ArgumentsOf("AdsDDCreate").empty());
  const std::vector<Arguments> created = ArgumentsOf("AdsDDCreateUser");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0][2], "ZPH");
  const std::vector<Arguments> removed = ArgumentsOf("AdsDDRemoveTable");
  // One removal per attached table, each logged with "0" so the files stay.
  ASSERT_EQ(removed.size(), 4u);
  for (const Arguments& arguments : removed) {
    EXPECT_EQ(arguments[2], "0") << arguments[1] << ": the files stay";
  }
  for (const std::string& file : TableFiles()) {
    EXPECT_TRUE(std::filesystem::exists(folder_.Join(file))) << file;
  }

  dictionary_->SetIsConnected(true);
  // The rule made before the rerun is gone, the same four tables are back, and their rights are
  // granted again.
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetRINames(l); }), Names{});
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetTableNames(l); }),
            (Names{"EMPLOYEE", "EMPLOYMT", "EMPMISC", "PAYPARA"}));
  EXPECT_EQ(Held("OMKRUTXU7", "PAYPARA"),
            (TAdsPermissionTypes{data::ptAdsRead, data::ptAdsUpdate, data::ptAdsInsert}));
}

}  // namespace
