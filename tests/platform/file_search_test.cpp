/*
 * Tests file searching. SplitFolderList splits folder lists, and SearchFileIn searches a given
 * folder list in order, matching names without regard to case. SearchFile searches in a standard
 * order: the program folder, the current folder, then each PATH entry. Tests set up files in a
 * per-test temporary folder and change the current folder and PATH through scoped helpers.
 */
#include "platform/file_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program_folder.h"
#include "scoped_process_state.h"
#include "temp_folder.h"

namespace {

using ::testing::ElementsAreArray;

struct SplitCase {
  std::string_view list;
  std::vector<std::string> folders;
};

// Lets test output show each case by its input list instead of raw bytes.
void PrintTo(const SplitCase& c, std::ostream* out) {
  *out << '"' << c.list << '"';
}

class SplitFolderListTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFolderListTest, SplitsAtColonsAndSemicolonsDroppingEmptyEntries) {
  EXPECT_THAT(platform::SplitFolderList(GetParam().list), ElementsAreArray(GetParam().folders));
}

// Colons and semicolons both separate entries and may be mixed; a backslash stays inside an entry;
// empty entries from leading, trailing or doubled separators are dropped.
INSTANTIATE_TEST_SUITE_P(Table, SplitFolderListTest,
                         ::testing::Values(SplitCase{"", {}}, SplitCase{"/a", {"/a"}},
                                           SplitCase{"/usr/bin:/bin", {"/usr/bin", "/bin"}},
                                           SplitCase{"/a;/b\\c", {"/a", "/b\\c"}},
                                           SplitCase{"::/a;;/b:", {"/a", "/b"}},
                                           SplitCase{"/a:/b;/c", {"/a", "/b", "/c"}}));

class FileSearchTest : public ::testing::Test {
 protected:
  testsupport::TempFolder temp_;
};

TEST_F(FileSearchTest, SearchesOnlyTheGivenFoldersInTheirOrder) {
  temp_.WriteFile("second/ads.ini", "2");
  temp_.WriteFile("third/ads.ini", "3");
  // The file in the current folder is outside the list and must not be returned, so SearchFileIn
  // does not look in the current folder.
  temp_.WriteFile("ads.ini", "outside the list");
  testsupport::ScopedCurrentFolder current(temp_.Path());
  // "first" does not exist and is skipped; the first folder that has the file wins over later
  // ones.
  EXPECT_EQ(platform::SearchFileIn(
                "ads.ini", {temp_.Join("first"), temp_.Join("second"), temp_.Join("third")}),
            temp_.Join("second/ads.ini"));
  EXPECT_EQ(platform::SearchFileIn("ads.ini", {temp_.Join("first")}), std::nullopt);
  EXPECT_EQ(platform::SearchFileIn("ads.ini", {}), std::nullopt);
}

TEST_F(FileSearchTest, NameAndFoldersMatchWithoutRegardToCase) {
  temp_.WriteFile("Config/ADS.INI", "x");
  // A backslash separator and a folder name in other case still match, and the result uses the
  // spelling found on disk.
  EXPECT_EQ(platform::SearchFileIn("ads.ini", {temp_.Path() + "\\CONFIG"}),
            temp_.Join("Config/ADS.INI"));
}

TEST_F(FileSearchTest, FolderWithTheNameIsNotAMatch) {
  // A folder with the file's name is skipped, and the search goes on to the next folder.
  temp_.MakeFolder("first/ads.ini");
  temp_.WriteFile("second/ads.ini", "x");
  EXPECT_EQ(platform::SearchFileIn("ads.ini", {temp_.Join("first"), temp_.Join("second")}),
            temp_.Join("second/ads.ini"));
}

TEST_F(FileSearchTest, NameWithFolderPartIsFoundBelowTheFolders) {
  temp_.WriteFile("base/Sub/ads.ini", "x");
  // A relative name with a folder part is resolved below each listed folder, matching the folder
  // part without regard to case too.
  EXPECT_EQ(platform::SearchFileIn("sub\\ads.ini", {temp_.Join("base")}),
            temp_.Join("base/Sub/ads.ini"));
}

TEST_F(FileSearchTest, AbsoluteNameIsCheckedItself) {
  const std::string file = temp_.WriteFile("ads.ini", "x");
  // An absolute name is checked as it stands and the folder list is ignored, so a missing absolute
  // file gives nothing.
  EXPECT_EQ(platform::SearchFileIn(file, {temp_.Join("elsewhere")}), file);
  EXPECT_EQ(platform::SearchFileIn(temp_.Join("missing.ini"), {temp_.Path()}), std::nullopt);
}

TEST_F(FileSearchTest, RelativeFolderGivesAnAbsoluteResult) {
  temp_.WriteFile("rel/ads.ini", "x");
  testsupport::ScopedCurrentFolder current(temp_.Path());
  // A relative folder is resolved against the current folder, and the result is returned as an
  // absolute path.
  EXPECT_EQ(platform::SearchFileIn("ads.ini", {"rel"}), temp_.Join("rel/ads.ini"));
}

TEST_F(FileSearchTest, StandardOrderFindsTheFileInTheCurrentFolderBeforePath) {
  temp_.WriteFile("current/dbutil-search-test.ini", "current");
  temp_.WriteFile("onpath/dbutil-search-test.ini", "path");
  testsupport::ScopedCurrentFolder current(temp_.Join("current"));
  testsupport::ScopedEnvironmentVariable path("PATH", temp_.Join("onpath"));
  // The same name exists in both places; the current folder wins over PATH.
  EXPECT_EQ(platform::SearchFile("dbutil-search-test.ini"),
            temp_.Join("current/dbutil-search-test.ini"));
}

TEST_F(FileSearchTest, StandardOrderSearchesEachPathFolderInTurn) {
  temp_.WriteFile("path2/DBUTIL-SEARCH-TEST.INI", "second");
  temp_.WriteFile("path3/dbutil-search-test.ini", "third");
  testsupport::ScopedCurrentFolder current(temp_.Path());
  testsupport::ScopedEnvironmentVariable path(
      "PATH", temp_.Join("path1") + ":" + temp_.Join("path2") + ":" + temp_.Join("path3"));
  // path1 does not exist; path2 matches despite the case difference and wins over path3.
  EXPECT_EQ(platform::SearchFile("dbutil-search-test.ini"),
            temp_.Join("path2/DBUTIL-SEARCH-TEST.INI"));
}

TEST_F(FileSearchTest, StandardOrderWithoutPathStillSearchesTheCurrentFolder) {
  temp_.WriteFile("dbutil-search-test.ini", "x");
  testsupport::ScopedCurrentFolder current(temp_.Path());
  testsupport::ScopedEnvironmentVariable path("PATH", std::nullopt);
  // With PATH unset, the current folder is still searched, and a missing file gives nothing.
  EXPECT_EQ(platform::SearchFile("dbutil-search-test.ini"), temp_.Join("dbutil-search-test.ini"));
  EXPECT_EQ(platform::SearchFile("dbutil-missing-test.ini"), std::nullopt);
}

// Places a file in the program folder (the test program's own folder) for one test.
class ProgramFolderFile {
 public:
  // Removes any file left behind under this name before writing a fresh one.
  explicit ProgramFolderFile(const std::string& name) : path_(platform::ProgramFolder() + name) {
    std::filesystem::remove(path_);
    std::ofstream(path_) << "program folder";
  }
  ~ProgramFolderFile() { std::filesystem::remove(path_); }
  // Copying is deleted so only one object removes the file.
  ProgramFolderFile(const ProgramFolderFile&) = delete;
  ProgramFolderFile& operator=(const ProgramFolderFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST_F(FileSearchTest, StandardOrderFindsTheFileInTheProgramFolderFirst) {
  const ProgramFolderFile in_program_folder("dbutil-program-folder-search-test.ini");
  temp_.WriteFile("dbutil-program-folder-search-test.ini", "current");
  testsupport::ScopedCurrentFolder current(temp_.Path());
  // The same name exists in the current folder, which is also the only PATH entry, yet the program
  // folder's copy is returned first.
  testsupport::ScopedEnvironmentVariable path("PATH", temp_.Path());
  EXPECT_EQ(platform::SearchFile("dbutil-program-folder-search-test.ini"),
            in_program_folder.path());
}

}  // namespace
