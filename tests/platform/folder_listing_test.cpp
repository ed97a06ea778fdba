/*
 * Checks ListFiles, which takes a folder followed by a wildcard mask and returns the names of the
 * matching entries. The tests fix the order (case-insensitive, with ties broken by byte order).
 * They also fix what is left out: folders, links to folders, names starting with a dot, and names
 * whose whole text misses the mask. A mask folder written with '\\' or in another case must be
 * resolved to the real folder. A missing folder, a file used as a folder, or no match must give an
 * empty list.
 */
#include "platform/folder_listing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scoped_process_state.h"
#include "temp_folder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FolderListingTest : public ::testing::Test {
 protected:
  testsupport::TempFolder temp_;
};

TEST_F(FolderListingTest, ListsMatchingFilesInCaseInsensitiveOrder) {
  // Only the four names ending in ".adt" in some case match. "x.adt.bak" and "PAYROLL.ADI" show
  // that the mask must cover the whole name. The folded order is b < code < employee < payroll.
  for (const char* name : {"payroll.adt", "CODE.ADT", "Employee.Adt", "b.ADT", "notes.txt",
                           "PAYROLL.ADI", "x.adt.bak"}) {
    temp_.WriteFile(name, "x");
  }
  EXPECT_THAT(platform::ListFiles(temp_.Path() + "/*.ADT"),
              ElementsAre("b.ADT", "CODE.ADT", "Employee.Adt", "payroll.adt"));
}

TEST_F(FolderListingTest, NamesEqualButForCaseAreInByteOrder) {
  for (const char* name : {"a.adt", "A.ADT", "A.adt"})
    temp_.WriteFile(name, "x");
  // All three names fold to "a.adt", so byte order decides: 'A' (0x41) sorts before 'a' (0x61),
  // and ".ADT" sorts before ".adt".
  EXPECT_THAT(platform::ListFiles(temp_.Path() + "/*.adt"), ElementsAre("A.ADT", "A.adt", "a.adt"));
}

TEST_F(FolderListingTest, FoldersAndHiddenFilesAreLeftOut) {
  temp_.WriteFile("t.adt", "x");
  temp_.WriteFile(".hidden.adt", "x");
  temp_.MakeFolder("folder.adt");
  std::filesystem::create_directory_symlink(temp_.Join("folder.adt"), temp_.Join("dirlink.adt"));
  std::filesystem::create_symlink(temp_.Join("t.adt"), temp_.Join("filelink.adt"));
  // The link to a file is listed and the link to a folder is not, so entries are judged by what
  // the link points to. The name ".hidden.adt" is dropped even though it matches the mask.
  EXPECT_THAT(platform::ListFiles(temp_.Path() + "/*.adt"), ElementsAre("filelink.adt", "t.adt"));
}

TEST_F(FolderListingTest, MaskFolderInWindowsFormAndOtherCaseIsResolved) {
  temp_.WriteFile("Company/C1/EMPLOYEE.ADT", "x");
  temp_.WriteFile("Company/C1/code.adt", "x");
  EXPECT_THAT(platform::ListFiles(temp_.Path() + "\\COMPANY\\c1\\*.ADT"),
              ElementsAre("code.adt", "EMPLOYEE.ADT"));
}

TEST_F(FolderListingTest, MaskWithoutFolderListsTheCurrentFolder) {
  temp_.WriteFile("one.adt", "x");
  temp_.WriteFile("sub/two.adt", "x");
  // Switches the current folder to temp_ for the rest of the test, so a mask with no folder, and a
  // relative one like "SUB\\*.ADT", are read against temp_.
  testsupport::ScopedCurrentFolder current(temp_.Path());
  EXPECT_THAT(platform::ListFiles("*.ADT"), ElementsAre("one.adt"));
  EXPECT_THAT(platform::ListFiles("SUB\\*.ADT"), ElementsAre("two.adt"));
}

TEST_F(FolderListingTest, StarDotStarListsNamesWithoutExtensionToo) {
  temp_.WriteFile("README", "x");
  temp_.WriteFile("a.adt", "x");
  // "*.*" also lists README, which has no dot.
  EXPECT_THAT(platform::ListFiles(temp_.Path() + "/*.*"), ElementsAre("a.adt", "README"));
}

TEST_F(FolderListingTest, MissingFolderOrNoMatchGivesAnEmptyList) {
  temp_.WriteFile("a.dbf", "x");
  EXPECT_THAT(platform::ListFiles(temp_.Path() + "/missing/*.adt"), IsEmpty());
  EXPECT_THAT(platform::ListFiles(temp_.Path() + "/*.adt"), IsEmpty());
  // A file used as the folder, and a mask that ends right after the separator, both give nothing.
  EXPECT_THAT(platform::ListFiles(temp_.Path() + "/a.dbf/*"), IsEmpty());
  EXPECT_THAT(platform::ListFiles(temp_.Path() + "/"), IsEmpty());
}

}  // namespace
