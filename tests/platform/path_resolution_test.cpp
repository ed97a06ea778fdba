/*
 * Checks ResolvePath, which maps a path written in Windows form and in any letter case onto the
 * entries that really exist. Each component is matched without regard to case, and an exact name
 * wins. Ties are broken first by which variant holds more of the rest of the path, then by byte
 * order. From the first missing component on, the text is kept as written. Relative paths stay
 * relative, and "." and ".." are kept.
 */
#include "platform/path_resolution.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scoped_process_state.h"
#include "temp_folder.h"

namespace {

class PathResolutionTest : public ::testing::Test {
 protected:
  // The root ends in a separator, so Root() + relative is one path. Expected values use the same
  // root, so only the part below it is compared.
  std::string Root() const { return temp_.PathWithSeparator(); }
  std::string Resolve(const std::string& relative) const {
    return platform::ResolvePath(Root() + relative);
  }

  testsupport::TempFolder temp_;
};

TEST_F(PathResolutionTest, ExistingPathInWindowsFormReachesTheNativePath) {
  temp_.WriteFile("COMPANY/C1/EMPLOYEE.ADT", "x");
  EXPECT_EQ(Resolve("COMPANY\\C1\\EMPLOYEE.ADT"), Root() + "COMPANY/C1/EMPLOYEE.ADT");
  // Doubled and mixed separators collapse to a single '/'.
  EXPECT_EQ(platform::ResolvePath(temp_.Path() + "\\\\COMPANY//C1\\/EMPLOYEE.ADT"),
            Root() + "COMPANY/C1/EMPLOYEE.ADT");
}

TEST_F(PathResolutionTest, ComponentsAreMatchedWithoutRegardToCase) {
  temp_.WriteFile("Company/c1/Employee.Adt", "x");
  EXPECT_EQ(Resolve("COMPANY\\C1\\EMPLOYEE.ADT"), Root() + "Company/c1/Employee.Adt");
  EXPECT_EQ(Resolve("company/C1/employee.adt"), Root() + "Company/c1/Employee.Adt");
}

TEST_F(PathResolutionTest, MissingFileKeepsItsNameAfterTheResolvedFolders) {
  temp_.MakeFolder("Company/c1");
  // The folders take their on-disk case ("Company/c1"), while the missing file keeps "C1.add" as
  // written.
  EXPECT_EQ(Resolve("COMPANY\\C1\\C1.add"), Root() + "Company/c1/C1.add");
}

TEST_F(PathResolutionTest, ComponentsFromTheFirstMissingOneAreKeptAsWritten) {
  temp_.MakeFolder("Company");
  // "COMPANY" resolves to "Company", and "New", "Sub" and "x.adt" exist nowhere, so they stay as
  // given.
  EXPECT_EQ(Resolve("COMPANY\\New\\Sub\\x.adt"), Root() + "Company/New/Sub/x.adt");
}

TEST_F(PathResolutionTest, ExactNameWinsOverCaseVariants) {
  temp_.WriteFile("data", "lower");
  temp_.WriteFile("DATA", "upper");
  EXPECT_EQ(Resolve("data"), Root() + "data");
  EXPECT_EQ(Resolve("DATA"), Root() + "DATA");
}

TEST_F(PathResolutionTest, AmongEqualVariantsTheFirstInByteOrderIsTaken) {
  temp_.WriteFile("data", "lower");
  temp_.WriteFile("DATA", "upper");
  // Neither "data" nor "DATA" equals "Data", and 'D' (0x44) sorts before 'd' (0x64), so "DATA" is
  // taken.
  EXPECT_EQ(Resolve("Data"), Root() + "DATA");
}

TEST_F(PathResolutionTest, TheVariantThatHoldsTheRestOfThePathIsTaken) {
  temp_.WriteFile("COMPANY/C1/x.adt", "x");
  temp_.WriteFile("Company/C2/y.adt", "y");
  // Both "COMPANY" and "Company" match "company". Only "COMPANY" holds C1, and only "Company"
  // holds C2, so each lookup takes the variant that contains the rest.
  EXPECT_EQ(Resolve("company/c1/X.ADT"), Root() + "COMPANY/C1/x.adt");
  EXPECT_EQ(Resolve("company/c2/Y.ADT"), Root() + "Company/C2/y.adt");
}

TEST_F(PathResolutionTest, TheVariantThatHoldsMostOfAMissingPathIsTaken) {
  temp_.MakeFolder("DAT/one");
  temp_.MakeFolder("Dat/one/two");
  // "DAT" holds only "one", while "Dat" holds "one/two". The deeper match wins even though new.txt
  // exists in neither.
  EXPECT_EQ(Resolve("dat/ONE/TWO/new.txt"), Root() + "Dat/one/two/new.txt");
}

TEST_F(PathResolutionTest, VariantsHoldingEquallyMuchOfAMissingPathGoByByteOrder) {
  temp_.MakeFolder("Dat/one");
  temp_.MakeFolder("DAT/one");
  // Both variants hold "dat/one" equally, so byte order picks "DAT" ('A' 0x41 before 'a' 0x61).
  EXPECT_EQ(Resolve("dat/ONE/new.txt"), Root() + "DAT/one/new.txt");
}

TEST_F(PathResolutionTest, InnerComponentsMatchFoldersOnly) {
  temp_.WriteFile("cfg", "a file, not the folder");
  temp_.WriteFile("CFG/x.ini", "x");
  // "cfg" is a file, so despite being an exact match it cannot stand in the middle of a path; the
  // folder "CFG" is taken.
  EXPECT_EQ(Resolve("cfg/x.ini"), Root() + "CFG/x.ini");
}

TEST_F(PathResolutionTest, TrailingSeparatorIsKeptAndAsksForAFolder) {
  temp_.WriteFile("list", "a file");
  temp_.MakeFolder("LIST");
  // The trailing separator asks for a folder, so "LIST" beats the exact file "list". Without the
  // separator, the exact name wins.
  EXPECT_EQ(Resolve("list\\"), Root() + "LIST/");
  EXPECT_EQ(Resolve("list"), Root() + "list");
}

TEST_F(PathResolutionTest, SymbolicLinkToAFolderIsFollowed) {
  temp_.WriteFile("target/T.adt", "x");
  std::filesystem::create_directory_symlink(temp_.Join("target"), temp_.Join("Link"));
  // The result keeps the link's own name, "Link", not the target folder's name, while "T.adt" is
  // found through the link.
  EXPECT_EQ(Resolve("LINK\\t.ADT"), Root() + "Link/T.adt");
}

TEST_F(PathResolutionTest, RelativePathIsResolvedAgainstTheCurrentFolderAndStaysRelative) {
  temp_.WriteFile("Company/C1/t.adt", "x");
  testsupport::ScopedCurrentFolder current(temp_.Path());
  EXPECT_EQ(platform::ResolvePath("COMPANY\\c1\\T.ADT"), "Company/C1/t.adt");
  // "." and ".." are kept as components, and the names after them still get their on-disk case.
  EXPECT_EQ(platform::ResolvePath("./company/../COMPANY/c1"), "./Company/../Company/C1");
}

// These inputs need no temp folder. A lone '\\' becomes "/", and an empty path stays empty.
TEST(PathResolutionEdgeTest, RootAndEmptyPathStayAsTheyAre) {
  EXPECT_EQ(platform::ResolvePath("/"), "/");
  EXPECT_EQ(platform::ResolvePath("\\"), "/");
  EXPECT_EQ(platform::ResolvePath(""), "");
}

}  // namespace
