// Dictionary files: creation, connecting, and refusing files that are not sound dictionaries.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "client_engine.h"
#include "dictionary_test_support.h"
#include "temp_folder.h"

namespace {

using dicttest::DatabaseText;
using dicttest::FileBytes;
using enginetest::LastError;

// Returns 0 when the call fails, with the failure already recorded by EXPECT_EQ.
uint16_t HandleType(AdsHandle handle) {
  uint16_t type = 0;
  EXPECT_EQ(AdsGetHandleType(handle, &type), ADS_OK);
  return type;
}

// Each test gets its own temporary folder, and dictionaries are created inside it.
class DictionaryFiles : public testing::Test {
 protected:
  // Creates DB.add in the temporary folder and closes the connection.
  std::string CreateClosed(uint16_t encrypt = 0) {
    // The name is always DB.add, so a second call in the same test would find the file already
    // there and fail, as CreateRefusesAnExistingFileAndLeavesItAlone shows.
    const std::string path = folder_.Join("DB.add");
    AdsHandle connection = 0;
    EXPECT_EQ(AdsDDCreate(path.c_str(), encrypt, "a database", &connection), ADS_OK)
        << LastError().text;
    AdsDisconnect(connection);
    return path;
  }

  testsupport::TempFolder folder_;
};

// The dictionary is created encrypted, and the creating connection is administrative. After
// AdsDisconnect the same handle value is rejected as invalid.
TEST_F(DictionaryFiles, CreateGivesAnAdministrativeConnectionAsAdssys) {
  AdsHandle connection = 0;
  ASSERT_EQ(AdsDDCreate(folder_.Join("DB.add").c_str(), 1, "This is a database.", &connection),
            ADS_OK)
      << LastError().text;
  EXPECT_EQ(HandleType(connection), ADS_HANDLE_DICTIONARY_ADMIN);
  EXPECT_EQ(DatabaseText(connection, ADS_DD_COMMENT), "This is a database.");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.Join("DB.add")));
  EXPECT_EQ(AdsDisconnect(connection), ADS_OK);
  uint16_t type = 0;
  EXPECT_EQ(AdsGetHandleType(connection, &type), ADS_E_INVALID_HANDLE);
}

TEST_F(DictionaryFiles, CreateRefusesAnExistingFileAndLeavesItAlone) {
  folder_.WriteFile("DB.add", "precious");
  // Preset to a nonzero value so the test proves a failed create resets it to 0.
  AdsHandle connection = 77;
  EXPECT_EQ(AdsDDCreate(folder_.Join("DB.add").c_str(), 0, "", &connection), ADS_E_TABLE_EXISTS);
  EXPECT_EQ(connection, 0u);
  // Creation must not truncate or overwrite a file that is already there.
  EXPECT_EQ(folder_.ReadFile("DB.add"), "precious");
}

TEST_F(DictionaryFiles, CreateInAMissingFolderFailsWithoutHandle) {
  AdsHandle connection = 77;
  EXPECT_EQ(AdsDDCreate(folder_.Join("missing/DB.add").c_str(), 0, "", &connection),
            ADS_E_PATH_NOT_FOUND);
  EXPECT_EQ(connection, 0u);
}

TEST_F(DictionaryFiles, CreateInAReadOnlyFolderLeavesNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  AdsHandle connection = 77;
  const std::string locked = folder_.MakeFolder("locked");
  // The folder becomes read-only (0555) so the create must fail. Write permission is given back
  // before the emptiness check so the folder is not left locked.
  chmod(locked.c_str(), 0555);
  EXPECT_NE(AdsDDCreate(folder_.Join("locked/DB.add").c_str(), 0, "", &connection), ADS_OK);
  EXPECT_EQ(connection, 0u);
  chmod(locked.c_str(), 0755);
  // A failed create must leave no partial dictionary file behind.
  EXPECT_TRUE(std::filesystem::is_empty(locked));
}

TEST_F(DictionaryFiles, ConnectingToTheFileGivesAUserOrAdministrativeConnection) {
  const std::string path = CreateClosed();
  AdsHandle admin = 0;
  ASSERT_EQ(AdsConnect60(path.c_str(), ADS_SERVER_LOCAL, "ADSSYS", "", 0, &admin), ADS_OK)
      << LastError().text;
  EXPECT_EQ(HandleType(admin), ADS_HANDLE_DICTIONARY_ADMIN);
  // Only the administrative connection can add users. The clerk created here then connects as an
  // ordinary dictionary user.
  ASSERT_EQ(AdsDDCreateUser(admin, "", "clerk", "pw", ""), ADS_OK) << LastError().text;
  AdsHandle clerk = 0;
  ASSERT_EQ(AdsConnect60(path.c_str(), ADS_SERVER_LOCAL, "clerk", "pw", 0, &clerk), ADS_OK)
      << LastError().text;
  EXPECT_EQ(HandleType(clerk), ADS_HANDLE_DICTIONARY);
  char server[260];
  uint16_t length = sizeof server;
  ASSERT_EQ(AdsGetServerName(clerk, server, &length), ADS_OK);
  // Only the first length characters are compared, since the buffer is not assumed to be
  // terminated.
  EXPECT_EQ(std::string(server, length), folder_.Path()) << "the dictionary's folder";
  EXPECT_EQ(AdsDisconnect(clerk), ADS_OK);
  EXPECT_EQ(AdsDisconnect(admin), ADS_OK);
}

// The dictionary is created at Company/C1/C1.add. Both paths below use different case and
// backslash or mixed separators, and both must still reach it, component by component.
TEST_F(DictionaryFiles, PathsAreResolvedAsTheComponentsWriteThem) {
  folder_.MakeFolder("Company/C1");
  AdsHandle created = 0;
  ASSERT_EQ(AdsDDCreate(folder_.Join("Company/C1/C1.add").c_str(), 0, "", &created), ADS_OK);
  AdsDisconnect(created);
  for (const std::string& path :
       {folder_.Path() + "\\COMPANY\\c1\\C1.ADD", folder_.Path() + "/company/C1\\c1.add"}) {
    SCOPED_TRACE(path);
    AdsHandle connection = 0;
    EXPECT_EQ(AdsConnect60(path.c_str(), ADS_SERVER_LOCAL, "ADSSYS", "", 0, &connection), ADS_OK)
        << LastError().text;
    AdsDisconnect(connection);
  }
}

TEST_F(DictionaryFiles, AFolderNamedLikeADictionaryIsAFolderConnection) {
  // Only the extension matches a dictionary. A folder with that name yields a plain folder
  // connection, and no user is given.
  folder_.MakeFolder("data.add");
  AdsHandle connection = 0;
  ASSERT_EQ(
      AdsConnect60(folder_.Join("data.add").c_str(), ADS_SERVER_LOCAL, "", "", 0, &connection),
      ADS_OK);
  EXPECT_EQ(HandleType(connection), ADS_HANDLE_CONNECTION);
  AdsDisconnect(connection);
}

TEST_F(DictionaryFiles, AMissingDictionaryFailsWithoutHandle) {
  AdsHandle connection = 77;
  EXPECT_EQ(AdsConnect60(folder_.Join("none.add").c_str(), ADS_SERVER_LOCAL, "ADSSYS", "", 0,
                         &connection),
            ADS_E_PATH_NOT_FOUND);
  EXPECT_EQ(connection, 0u);
}

TEST_F(DictionaryFiles, ForeignFilesAreRefusedAndLeftUnchanged) {
  // Three files with the dictionary extension that are not dictionaries: plain text, a dictionary
  // with a changed header, and an ADT table.
  folder_.WriteFile("text.add", "this is not a database at all, just some text");
  // A SQLite database of another program: a dictionary whose application id (bytes 68 to 71
  // of the header) is another one.
  std::string foreign = FileBytes(CreateClosed());
  foreign.replace(68, 4, "ABCD");
  folder_.WriteFile("sqlite.add", foreign);
  // A folder connection can create a real table file under a .add name, to check that a table is
  // not mistaken for a dictionary.
  AdsHandle folder = enginetest::Connect(folder_.Path());
  ASSERT_EQ(AdsCreateTable(folder, "table.add", nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI,
                           ADS_LOCKING_PROPRIETARY, ADS_RIGHTS_CHECK, "ID,Integer", nullptr),
            ADS_OK)
      << LastError().text;
  AdsDisconnect(folder);
  for (const char* name : {"text.add", "sqlite.add", "table.add"}) {
    SCOPED_TRACE(name);
    const std::string before = FileBytes(folder_.Join(name));
    AdsHandle connection = 77;
    EXPECT_EQ(
        AdsConnect60(folder_.Join(name).c_str(), ADS_SERVER_LOCAL, "ADSSYS", "", 0, &connection),
        ADS_E_NOT_A_TABLE);
    EXPECT_EQ(connection, 0u);
    // The error text must name the refused file, and the byte comparison shows that connecting did
    // not alter it.
    EXPECT_NE(LastError().text.find(name), std::string::npos) << LastError().text;
    EXPECT_EQ(FileBytes(folder_.Join(name)), before);
  }
}

TEST_F(DictionaryFiles, DamagedDictionariesAreRefused) {
  const std::string path = CreateClosed();
  std::string bytes = FileBytes(path);
  // The file must be longer than two 4096-byte pages, so that cutting at 4096 really drops data
  // and the overwrite covers at least a page.
  ASSERT_GT(bytes.size(), 8192u);
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"cut after its first page", bytes.substr(0, 4096)},
      {"pages overwritten", bytes.substr(0, 4096) + std::string(bytes.size() - 4096, '\x5A')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // path is the same DB.add, so each case replaces the dictionary in place before connecting.
    folder_.WriteFile("DB.add", c.content);
    AdsHandle connection = 77;
    // Both cases are reported as damaged dictionaries rather than as NOT_A_TABLE.
    EXPECT_EQ(AdsConnect60(path.c_str(), ADS_SERVER_LOCAL, "ADSSYS", "", 0, &connection),
              ADS_E_TABLE_DAMAGED)
        << LastError().text;
    EXPECT_EQ(connection, 0u);
  }
}

TEST_F(DictionaryFiles, SecretsAreNeverStoredInPlainText) {
  for (uint16_t encrypt : {0, 1}) {
    SCOPED_TRACE(encrypt);
    const std::string path = folder_.Join("S" + std::to_string(encrypt) + ".add");
    AdsHandle connection = 0;
    ASSERT_EQ(AdsDDCreate(path.c_str(), encrypt, "", &connection), ADS_OK);
    ASSERT_EQ(dicttest::SetDatabaseText(connection, ADS_DD_TABLE_PASSWORD, "TablePw!42"), ADS_OK);
    ASSERT_EQ(dicttest::SetDatabaseText(connection, ADS_DD_ADMIN_PASSWORD, "AdminPw!43"), ADS_OK);
    ASSERT_EQ(AdsDDCreateUser(connection, "", "clerk", "UserPw!44", ""), ADS_OK);
    EXPECT_EQ(DatabaseText(connection, ADS_DD_TABLE_PASSWORD), "TablePw!42");
    AdsDisconnect(connection);
    const std::string bytes = FileBytes(path);
    for (const char* secret : {"TablePw!42", "AdminPw!43", "UserPw!44"})
      EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
  }
}

TEST_F(DictionaryFiles, EncryptedDictionariesSealTheirTexts) {
  for (uint16_t encrypt : {0, 1}) {
    SCOPED_TRACE(encrypt);
    const std::string path = folder_.Join("T" + std::to_string(encrypt) + ".add");
    AdsHandle connection = 0;
    ASSERT_EQ(AdsDDCreate(path.c_str(), encrypt, "Quarterly figures of the company", &connection),
              ADS_OK);
    EXPECT_EQ(DatabaseText(connection, ADS_DD_COMMENT), "Quarterly figures of the company");
    AdsDisconnect(connection);
    // The comment may appear as plain text only in the unencrypted file. The encrypted file must
    // not contain it, even though the connection still returns it.
    const bool plain = FileBytes(path).find("Quarterly figures") != std::string::npos;
    EXPECT_EQ(plain, encrypt == 0);
  }
}

}  // namespace
