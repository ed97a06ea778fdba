/*
 * Checks the platform file helpers against real entries that each test creates under its own
 * temporary folder. FileExists, FolderExists and PathExists are probed with files, folders,
 * missing names, a dangling link, and paths written with backslashes in another letter case.
 * DeleteFile is checked for its status, its message, and what it leaves on disk. gtest builds a
 * new fixture for every TEST_F, so no test sees another test's entries.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// temp_ is constructed anew for each test, and each test builds its tree below temp_.Path().
class FilesTest : public ::testing::Test {
 protected:
  testsupport::TempFolder temp_;
};

TEST_F(FilesTest, FileExistsHoldsForFilesOnly) {
  temp_.WriteFile("C1/C1.add", "x");
  EXPECT_TRUE(platform::FileExists(temp_.Join("C1/C1.add")));
  EXPECT_FALSE(platform::FileExists(temp_.Join("C1")));
  EXPECT_FALSE(platform::FileExists(temp_.Join("C1/C2.add")));
}

TEST_F(FilesTest, FolderExistsHoldsForFoldersOnly) {
  temp_.WriteFile("C1/C1.add", "x");
  EXPECT_TRUE(platform::FolderExists(temp_.Join("C1")));
  EXPECT_FALSE(platform::FolderExists(temp_.Join("C1/C1.add")));
  EXPECT_FALSE(platform::FolderExists(temp_.Join("C2")));
}

TEST_F(FilesTest, ChecksAcceptWindowsSeparatorsAndOtherCase) {
  temp_.WriteFile("Company/C1/c1.add", "x");
  // Only the temp root keeps its exact text. The components after it differ in case and use '\\',
  // yet the checks are expected to find the entries written as "Company/C1/c1.add".
  EXPECT_TRUE(platform::FileExists(temp_.Path() + "\\COMPANY\\C1\\C1.ADD"));
  EXPECT_TRUE(platform::FolderExists(temp_.Path() + "\\company\\c1"));
  EXPECT_TRUE(platform::PathExists(temp_.Path() + "\\COMPANY"));
}

TEST_F(FilesTest, DanglingLinkExistsAsAPathButNotAsAFile) {
  // The link names an entry that is never created, so it dangles. The link itself must count as a
  // path, but not as a file.
  fs::create_symlink(temp_.Join("missing"), temp_.Join("link"));
  EXPECT_TRUE(platform::PathExists(temp_.Join("link")));
  EXPECT_FALSE(platform::FileExists(temp_.Join("link")));
  EXPECT_FALSE(platform::PathExists(temp_.Join("other")));
}

TEST_F(FilesTest, DeleteRemovesTheFileNamedInAnotherCase) {
  temp_.WriteFile("Company/C1/C1.AI", "x");
  // The name on disk is "Company/C1/C1.AI" and the name given is "company\\c1\\C1.ai". DeleteFile
  // must resolve the case and separators to remove the real file, and it must leave the message
  // empty on success.
  const platform::FileStatus status = platform::DeleteFile(temp_.Path() + "\\company\\c1\\C1.ai");
  EXPECT_TRUE(status.ok()) << status.message();
  EXPECT_TRUE(status.message().empty());
  EXPECT_FALSE(fs::exists(temp_.Join("Company/C1/C1.AI")));
}

TEST_F(FilesTest, DeleteOfAMissingFileReportsFailureWithTheReason) {
  const platform::FileStatus status = platform::DeleteFile(temp_.Join("C1.add"));
  EXPECT_FALSE(status.ok());
  // The failure message must carry both the path that was asked for and the system's text for a
  // missing entry.
  EXPECT_NE(status.message().find(temp_.Join("C1.add")), std::string::npos) << status.message();
  EXPECT_NE(status.message().find("No such file or directory"), std::string::npos)
      << status.message();
}

TEST_F(FilesTest, DeleteRefusesAFolder) {
  temp_.MakeFolder("C1");
  const platform::FileStatus status = platform::DeleteFile(temp_.Join("C1"));
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find("directory"), std::string::npos) << status.message();
  // A refused delete must leave the folder in place.
  EXPECT_TRUE(fs::is_directory(temp_.Join("C1")));
}

TEST_F(FilesTest, DeleteOfALinkKeepsItsTarget) {
  temp_.WriteFile("target.adt", "x");
  fs::create_symlink(temp_.Join("target.adt"), temp_.Join("link.adt"));
  EXPECT_TRUE(platform::DeleteFile(temp_.Join("link.adt")).ok());
  // symlink_status looks at the link itself; fs::exists on the plain path would follow the link to
  // the target, which must survive.
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp_.Join("link.adt"))));
  EXPECT_TRUE(fs::exists(temp_.Join("target.adt")));
}

}  // namespace
