// The attach command's run against the engine, call by call: create the dictionary, log in as
// ADSSYS with an empty password, run the setup script's effect (properties by name, users),
// reconnect with the new administrator password, clear rules and tables, set the security
// properties, ensure the users, decrypt and add every table file with its rights, and later
// remove the tables again. The statements of the setup script reach the engine as the
// property and user calls they stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "attach_credentials.h"
#include "client_engine.h"
#include "dictionary_test_support.h"
#include "engine/dictionary/dictionary_properties.h"
#include "table_fixture.h"
#include "temp_folder.h"

namespace {

using dicttest::LastError;
using dicttest::ObjectNames;
using enginetest::AppendRecord;
using Names = std::vector<std::string>;

using testsupport::FixedUser;
// The credentials come from attach_credentials.h, so these tests and that header share one set of
// values.
constexpr const char* kAdminPassword = testsupport::kAttachAdminPassword;
constexpr const char* kTablePassword = testsupport::kAttachTablePassword;
constexpr const auto& kFixedUsers = testsupport::kAttachFixedUsers;

// The setup script's batch 2, as sp_ModifyDatabase receives it: property names and texts.
const std::pair<const char*, const char*> kSetupProperties[] = {
    {"Version_Major", "0"},
    {"Version_Minor", "0"},
    {"Default_Table_Path", ".\\"},
    {"Temp_Table_Path", ".\\"},
    {"Log_In_Required", "True"},
    {"Verify_Access_Rights", "True"},
    {"Encrypt_Table_Password", "QPLMX4830"},
    {"Encrypt_New_Table", "True"},
    {"Enable_Internet", "False"},
    {"Internet_Security_Level", "2"},
    {"Max_Failed_Attempts", "5"},
    {"Logins_Disabled", "False"},
    {"Logins_Disabled_Msg", ""},
    {"Encrypt_Indexes", "False"},
    {"Query_Log_Table", ""},
};

class DictionaryAttach : public testing::Test {
 protected:
  // folder_ is declared before company_ and dictionary_, so the temporary folder exists when
  // MakeFolder runs and the dictionary path is joined onto the company folder.
  DictionaryAttach()
      : company_(folder_.MakeFolder("COMPANY/C1")), dictionary_(company_ + "/C1.add") {
    AdsHandle folder = enginetest::Connect(company_);
    // The file names mix letter cases, and one holds "temp_", so the attach step's upper-casing
    // and skipping are both exercised.
    for (const char* name : {"EMPLOYEE.ADT", "EMPLOYMT.ADT", "EMPMISC.ADT", "PAYPARA.ADT",
                             "ytdempl.adt", "x_temp_1.adt"}) {
      AdsHandle table = 0;
      EXPECT_EQ(
          AdsCreateTable(folder, name, nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI,
                         ADS_LOCKING_PROPRIETARY, ADS_RIGHTS_CHECK,
                         "EMPNO,Character,8;NAME,Character,30;DBVERSION,Character,10", &table),
          ADS_OK)
          << LastError().text;
      // Each table's NAME holds its own file name, so a later read can tell which file a
      // dictionary table came from.
      AppendRecord(table, {{"EMPNO", "0001"}, {"NAME", name}, {"DBVERSION", "@2018"}});
      AdsCloseTable(table);
    }
    // Only this file is encrypted, so the decrypt step in AttachTables meets both encrypted and
    // plain files.
    EncryptFreeTable(folder, "ytdempl.adt");
    AdsDisconnect(folder);
  }

  static void EncryptFreeTable(AdsHandle folder, const char* name) {
    AdsHandle table = 0;
    // Encrypting a table needs it open exclusively.
    ASSERT_EQ(AdsOpenTable(folder, name, nullptr, 0, 0, 0, 0, ADS_OPEN_EXCLUSIVE, &table), ADS_OK);
    ASSERT_EQ(AdsEnableEncryption(table, kTablePassword), ADS_OK);
    ASSERT_EQ(AdsEncryptTable(table), ADS_OK);
    AdsCloseTable(table);
  }

  uint32_t ConnectAs(const char* user, const char* password, AdsHandle* handle) {
    // The mask allows the local server, which a connect needs to succeed.
    return AdsConnect60(dictionary_.c_str(), ADS_SERVER_LOCAL | ADS_SERVER_REMOTE, user, password,
                        0, handle);
  }

  AdsHandle ConnectAs(const char* user, const char* password) {
    AdsHandle handle = 0;
    EXPECT_EQ(ConnectAs(user, password, &handle), ADS_OK) << user << ": " << LastError().text;
    return handle;
  }

  // Step 2.4: the dictionary is created, scripted as ADSSYS with an empty password.
  void CreateAndScriptDictionary() {
    AdsHandle created = 0;
    // The comment text given here is checked later as the dictionary's comment property.
    ASSERT_EQ(AdsDDCreate(dictionary_.c_str(), 1, "This is a database.", &created), ADS_OK)
        << LastError().text;
    ASSERT_EQ(AdsDisconnect(created), ADS_OK);
    // A new dictionary's administrator logs in with an empty password.
    const AdsHandle working = ConnectAs("ADSSYS", "");
    // The working connection stays open after the administrator password changes, and goes on
    // scripting without a reconnect.
    ASSERT_EQ(dicttest::SetDatabaseText(working, ADS_DD_ADMIN_PASSWORD, kAdminPassword), ADS_OK);
    for (const char* user : {"OMKRUTXU7", "user1", "readuser", "SJXW65", "ZPH"}) {
      // Each scripted name must appear in kFixedUsers, because the search result is dereferenced
      // without a check. The script gives no description; AttachTables later creates only the
      // users still missing.
      const FixedUser& fixed = *std::find_if(std::begin(kFixedUsers), std::end(kFixedUsers),
                                             [&](const FixedUser& u) { return u.name == user; });
      ASSERT_EQ(AdsDDCreateUser(working, "", fixed.name, fixed.password, ""), ADS_OK);
    }
    for (const auto& [name, text] : kSetupProperties) {
      SCOPED_TRACE(name);
      // Each property is found by its script name, its text is turned into the engine's byte form,
      // and it is set by the property's id.
      const engine::DatabaseProperty* property = engine::FindDatabasePropertyByName(name);
      ASSERT_NE(property, nullptr);
      const std::string bytes = engine::DatabasePropertyBytes(*property, text);
      ASSERT_EQ(AdsDDSetDatabaseProperty(working, static_cast<uint16_t>(property->def.id),
                                         bytes.data(), static_cast<uint16_t>(bytes.size())),
                ADS_OK)
          << LastError().text;
    }
    ASSERT_EQ(AdsDisconnect(working), ADS_OK);
  }

  // Steps 2.5 to 2.13 on the dictionary component's connection.
  void AttachTables(AdsHandle dictionary) {
    // Rules and tables already in the dictionary are removed first, so a second run starts from an
    // empty table list.
    for (const std::string& rule : ObjectNames(dictionary, ADS_OBJECT_RI_RULE))
      ASSERT_EQ(AdsDDRemoveRefIntegrity(dictionary, rule.c_str()), ADS_OK);
    for (const std::string& table : ObjectNames(dictionary, ADS_OBJECT_TABLE))
      ASSERT_EQ(AdsDDRemoveTable(dictionary, table.c_str(), 0), ADS_OK) << LastError().text;
    SetSecurityProperties(dictionary);
    // The user list is read once. Only names not yet present are created, which keeps a rerun at
    // six users.
    const Names users = ObjectNames(dictionary, ADS_OBJECT_USER);
    for (const FixedUser& user : kFixedUsers) {
      if (std::find(users.begin(), users.end(), user.name) != users.end()) continue;
      ASSERT_EQ(AdsDDCreateUser(dictionary, "", user.name, user.password, user.description),
                ADS_OK);
    }
    // The upper-cased name drives both the skip test and the dictionary name. For example,
    // "x_temp_1.adt" becomes "X_TEMP_1.ADT" and is skipped, while "ytdempl.adt" becomes
    // "YTDEMPL.ADT" and is cut before ".ADT" to "YTDEMPL".
    for (const std::string& file : TableFilesOfTheCompany()) {
      std::string upper = file;
      std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
      if (upper.find("TEMP_") != std::string::npos) continue;
      DecryptForAttaching(file);
      const std::string name = upper.substr(0, upper.find(".ADT"));
      // The stored path keeps the file's own spelling and joins it with a Windows separator.
      const std::string path = company_ + "\\" + file;
      ASSERT_EQ(AdsDDAddTable(dictionary, name.c_str(), path.c_str(), ADS_TABLE_ADT, ADS_CHARS_ANSI,
                              "", ""),
                ADS_OK)
          << name << ": " << LastError().text;
      // readuser gets read and insert rights, and the other two users get read, write and insert
      // rights on every attached table.
      ASSERT_EQ(AdsDDSetObjectAccessRights(dictionary, name.c_str(), "readuser", "RI"), ADS_OK);
      ASSERT_EQ(AdsDDSetObjectAccessRights(dictionary, name.c_str(), "OMKRUTXU7", "RWI"), ADS_OK);
      ASSERT_EQ(AdsDDSetObjectAccessRights(dictionary, name.c_str(), "SJXW65", "RWI"), ADS_OK);
      const uint16_t on = 1;
      // The flag is passed as a 2-byte value of 1.
      ASSERT_EQ(
          AdsDDSetTableProperty(dictionary, name.c_str(), ADS_DD_TABLE_AUTO_CREATE, &on, 2, 0, ""),
          ADS_OK);
    }
    // user1 gets read and insert rights on these three tables only, so PAYPARA stays closed to it.
    for (const char* table : {"EMPLOYEE", "EMPLOYMT", "EMPMISC"})
      ASSERT_EQ(AdsDDSetObjectAccessRights(dictionary, table, "user1", "RI"), ADS_OK);
  }

  static void SetSecurityProperties(AdsHandle dictionary) {
    const uint16_t on = 1;
    // Each on/off database property is written as a 2-byte short.
    ASSERT_EQ(AdsDDSetDatabaseProperty(dictionary, ADS_DD_VERIFY_ACCESS_RIGHTS, &on, 2), ADS_OK);
    ASSERT_EQ(AdsDDSetDatabaseProperty(dictionary, ADS_DD_LOGIN_REQUIRED, &on, 2), ADS_OK);
    ASSERT_EQ(AdsDDSetDatabaseProperty(dictionary, ADS_DD_TABLE_PASSWORD, kTablePassword, 10),
              ADS_OK)
        << LastError().text;
    ASSERT_EQ(AdsDDSetDatabaseProperty(dictionary, ADS_DD_ENCRYPT_NEW_TABLES, &on, 2), ADS_OK);
  }

  // The "*.ADT" files of the company folder, as the file list shows them.
  std::vector<std::string> TableFilesOfTheCompany() {
    const AdsHandle folder = enginetest::Connect(company_);
    std::vector<std::string> names;
    char name[260];
    uint16_t length = sizeof name;
    AdsHandle search = 0;
    // The length is in/out, so it is reset before each next call. The loop ends only when the
    // engine reports no more tables, which is checked below. The search is matched to the
    // lower-case file names as well, since ytdempl.adt is attached.
    uint32_t result = AdsFindFirstTable(folder, "*.ADT", name, &length, &search);
    while (result == ADS_OK) {
      names.emplace_back(name, length);
      length = sizeof name;
      result = AdsFindNextTable(folder, search, name, &length);
    }
    EXPECT_EQ(result, static_cast<uint32_t>(ADS_E_NO_MORE_TABLES));
    AdsFindClose(folder, search);
    AdsDisconnect(folder);
    return names;
  }

  // Step 2.11.4: every table is opened exclusively on the company folder and stored decrypted.
  void DecryptForAttaching(const std::string& file) {
    // Each file gets its own folder connection and an exclusive open. Encryption is enabled with
    // the table password before decrypting, and the decrypt runs whether or not the file is
    // encrypted.
    const AdsHandle folder = enginetest::Connect(company_);
    AdsHandle table = 0;
    ASSERT_EQ(AdsOpenTable(folder, file.c_str(), nullptr, 0, 0, 0, 0, ADS_OPEN_EXCLUSIVE, &table),
              ADS_OK);
    ASSERT_EQ(AdsEnableEncryption(table, kTablePassword), ADS_OK);
    ASSERT_EQ(AdsDecryptTable(table), ADS_OK);
    AdsCloseTable(table);
    AdsDisconnect(folder);
  }

  // Opens a dictionary table as `user` and tries to append, change and delete a record.
  struct Outcome {
    // Fields for steps that never run stay 0 through value initialisation, which is why a refused
    // open expects zeros for the rest.
    uint32_t open, append, edit, remove;
  };
  Outcome TryTable(const char* user, const char* password, const char* table) {
    const AdsHandle connection = ConnectAs(user, password);
    Outcome outcome{};
    AdsHandle cursor = 0;
    outcome.open = AdsOpenTable(connection, table, nullptr, 0, 0, 0, 0, 0, &cursor);
    if (outcome.open == ADS_OK) {
      // A successful append or edit is cancelled, so neither is written. A successful delete is
      // not undone.
      outcome.append = AdsAppendRecord(cursor);
      if (outcome.append == ADS_OK) AdsCancelUpdate(cursor);
      // After the cancelled append, the edit and delete act on the first record.
      AdsGotoTop(cursor);
      outcome.edit = AdsSetField(cursor, "NAME", "X", 1);
      if (outcome.edit == ADS_OK) AdsCancelUpdate(cursor);
      outcome.remove = AdsDeleteRecord(cursor);
      AdsCloseTable(cursor);
    }
    AdsDisconnect(connection);
    return outcome;
  }

  testsupport::TempFolder folder_;
  std::string company_;
  std::string dictionary_;
};

TEST_F(DictionaryAttach, FirstRunCreatesSecuresAndAttaches) {
  CreateAndScriptDictionary();
  AdsHandle refused = 0;
  // The script changed the administrator password, so the empty one is refused.
  EXPECT_EQ(ConnectAs("ADSSYS", "", &refused), ADS_E_LOGIN_FAILED) << "the script changed it";
  const AdsHandle dictionary = ConnectAs("ADSSYS", kAdminPassword);
  uint16_t kind = 0;
  ASSERT_EQ(AdsGetHandleType(dictionary, &kind), ADS_OK);
  // A log-in as ADSSYS gets an administrator handle, which is what the attach steps need.
  EXPECT_EQ(kind, ADS_HANDLE_DICTIONARY_ADMIN);
  AttachTables(dictionary);

  // The names come back upper-cased and without the extension; x_temp_1 is absent.
  EXPECT_EQ(ObjectNames(dictionary, ADS_OBJECT_TABLE),
            (Names{"EMPLOYEE", "EMPLOYMT", "EMPMISC", "PAYPARA", "YTDEMPL"}))
      << "TEMP_ files are skipped";
  EXPECT_EQ(ObjectNames(dictionary, ADS_OBJECT_USER),
            (Names{"ADSSYS", "OMKRUTXU7", "user1", "readuser", "SJXW65", "ZPH"}));
  EXPECT_EQ(dicttest::DatabaseShort(dictionary, ADS_DD_MAX_FAILED_ATTEMPTS), 5u);
  EXPECT_EQ(dicttest::DatabaseText(dictionary, ADS_DD_DEFAULT_TABLE_PATH), ".\\");
  EXPECT_EQ(dicttest::DatabaseText(dictionary, ADS_DD_COMMENT), "This is a database.");
  uint16_t length = 0;
  // The script gave an empty message, which leaves the property unset, so a null buffer is enough
  // to ask.
  EXPECT_EQ(AdsDDGetDatabaseProperty(dictionary, ADS_DD_LOGINS_DISABLED_MESSAGE, nullptr, &length),
            ADS_E_PROPERTY_NOT_SET);
  ASSERT_EQ(AdsDisconnect(dictionary), ADS_OK);

  const struct {
    const char* user;
    const char* password;
    const char* table;
    Outcome expected;
  } cases[] = {
      {"readuser",
       "mqe7k",
       "EMPLOYEE",
       {ADS_OK, ADS_OK, ADS_E_PERMISSION_DENIED, ADS_E_PERMISSION_DENIED}},
      {"OMKRUTXU7", "BRISKOLANDE", "PAYPARA", {ADS_OK, ADS_OK, ADS_OK, ADS_E_PERMISSION_DENIED}},
      {"SJXW65", "5821KD", "YTDEMPL", {ADS_OK, ADS_OK, ADS_OK, ADS_E_PERMISSION_DENIED}},
      {"user1",
       "marigolds",
       "EMPMISC",
       {ADS_OK, ADS_OK, ADS_E_PERMISSION_DENIED, ADS_E_PERMISSION_DENIED}},
      {"user1", "marigolds", "PAYPARA", {ADS_E_PERMISSION_DENIED, 0, 0, 0}},
      {"ZPH", "rbn406", "EMPLOYEE", {ADS_E_PERMISSION_DENIED, 0, 0, 0}},
      {"ADSSYS", "QPLMX4830", "EMPLOYEE", {ADS_OK, ADS_OK, ADS_OK, ADS_OK}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.user) + " on " + c.table);
    const Outcome outcome = TryTable(c.user, c.password, c.table);
    EXPECT_EQ(outcome.open, c.expected.open) << LastError().text;
    EXPECT_EQ(outcome.append, c.expected.append);
    EXPECT_EQ(outcome.edit, c.expected.edit);
    EXPECT_EQ(outcome.remove, c.expected.remove);
  }
  AdsHandle anonymous = 0;
  // The script required log-in, so a connection with no user is refused.
  EXPECT_EQ(ConnectAs("", "", &anonymous), ADS_E_LOGIN_FAILED) << "log-in is required";
}

TEST_F(DictionaryAttach, TheEncryptedTableIsStoredDecryptedAndStillReadable) {
  CreateAndScriptDictionary();
  const AdsHandle dictionary = ConnectAs("ADSSYS", kAdminPassword);
  AttachTables(dictionary);
  AdsDisconnect(dictionary);
  const AdsHandle payroll = ConnectAs("OMKRUTXU7", "BRISKOLANDE");
  AdsHandle table = 0;
  ASSERT_EQ(AdsOpenTable(payroll, "YTDEMPL", nullptr, 0, 0, 0, 0, ADS_OPEN_EXCLUSIVE, &table),
            ADS_OK)
      << LastError().text;
  uint16_t encrypted = 1;
  ASSERT_EQ(AdsIsTableEncrypted(table, &encrypted), ADS_OK);
  // The attach step stored the file decrypted, so the engine reports it as not encrypted.
  EXPECT_EQ(encrypted, 0u);
  ASSERT_EQ(AdsGotoTop(table), ADS_OK);
  // The NAME field still reads as the file name written before encryption, so decrypting kept the
  // data.
  EXPECT_EQ(enginetest::FieldText(table, "NAME", ADS_TRIM_RIGHT), "ytdempl.adt");
  AdsCloseTable(table);
  AdsDisconnect(payroll);
}

TEST_F(DictionaryAttach, ASecondRunDetachesAndAttachesAgain) {
  CreateAndScriptDictionary();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const AdsHandle dictionary = ConnectAs("ADSSYS", kAdminPassword);
    AttachTables(dictionary);
    EXPECT_EQ(ObjectNames(dictionary, ADS_OBJECT_TABLE).size(), 5u);
    // The second run finds all six users already present and creates none.
    EXPECT_EQ(ObjectNames(dictionary, ADS_OBJECT_USER).size(), 6u) << "users are not doubled";
    AdsDisconnect(dictionary);
  }
  const Outcome readuser = TryTable("readuser", "mqe7k", "EMPMISC");
  // Removing and re-adding the tables drops their rights, so this open succeeds only if the second
  // run granted them again.
  EXPECT_EQ(readuser.open, ADS_OK) << "rights given again";
}

TEST_F(DictionaryAttach, DetachingRemovesEveryTableAndLeavesTheFiles) {
  CreateAndScriptDictionary();
  const AdsHandle dictionary = ConnectAs("ADSSYS", kAdminPassword);
  AttachTables(dictionary);
  for (const std::string& table : ObjectNames(dictionary, ADS_OBJECT_TABLE))
    ASSERT_EQ(AdsDDRemoveTable(dictionary, table.c_str(), 0), ADS_OK);
  EXPECT_EQ(ObjectNames(dictionary, ADS_OBJECT_TABLE), Names{});
  for (const char* file : {"EMPLOYEE.ADT", "PAYPARA.ADT", "ytdempl.adt"})
    EXPECT_TRUE(std::filesystem::exists(company_ + "/" + file)) << file;
  AdsDisconnect(dictionary);
  AdsHandle folder = enginetest::Connect(company_);
  AdsHandle table = 0;
  // The table is no longer bound to the dictionary, so a plain folder connection can open it
  // exclusively.
  EXPECT_EQ(AdsOpenTable(folder, "EMPLOYEE.ADT", nullptr, 0, 0, 0, 0, ADS_OPEN_EXCLUSIVE, &table),
            ADS_OK)
      << "a former dictionary table opens as a free table";
  AdsCloseTable(table);
  AdsDisconnect(folder);
}

TEST_F(DictionaryAttach, WrongPasswordsLockTheUsersButNeverTheAdministrator) {
  CreateAndScriptDictionary();
  AdsHandle handle = 0;
  // Each user gets five wrong passwords, matching the five failed attempts the script allows.
  for (int attempt = 0; attempt < 5; ++attempt) {
    EXPECT_EQ(ConnectAs("readuser", "guess", &handle), ADS_E_LOGIN_FAILED);
    EXPECT_EQ(ConnectAs("ADSSYS", "guess", &handle), ADS_E_LOGIN_FAILED);
  }
  // readuser is now locked, so even its right password is refused.
  EXPECT_EQ(ConnectAs("readuser", "mqe7k", &handle), ADS_E_LOGIN_FAILED) << "locked after five";
  // ADSSYS took the same five failures, yet its right password still connects.
  const AdsHandle dictionary = ConnectAs("ADSSYS", kAdminPassword);
  AdsDisconnect(dictionary);
}

}  // namespace
