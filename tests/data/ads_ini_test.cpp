/*
 * Tests the ads.ini lookup. FindAdsIni searches the folders named by the adsini_path variable, and
 * the alias readers take an entry from the [Databases] section and split it into a path and a
 * table-type code. Connection aliases give that code as a number, and data-set aliases as a
 * TAdsTableTypes value. IsPathName counts a name as a path when it contains a slash or backslash.
 */
#include "data/adsset/ads_ini.h"

#include <gtest/gtest.h>

#include <string>

#include "scoped_process_state.h"
#include "temp_folder.h"

namespace {

using testsupport::ScopedEnvironmentVariable;

// An ads.ini in a temporary folder that "adsini_path" points at.
class AdsIni : public testing::Test {
 protected:
  void WriteDatabases(const std::string& entries) {
    // Each call rewrites the whole file, so one case's entries never carry into the next.
    folder_.WriteFile("ads.ini", "[Databases]\r\n" + entries);
  }

  testsupport::TempFolder folder_;
  // Declared after folder_, so the variable is set to the existing folder path and, members being
  // destroyed in reverse order, restored before the folder is removed.
  ScopedEnvironmentVariable path_{"adsini_path", folder_.Path()};
};

TEST_F(AdsIni, FoundInTheFoldersOfAdsiniPath) {
  WriteDatabases("");
  EXPECT_EQ(data::FindAdsIni(), folder_.Join("ads.ini"));
}

TEST_F(AdsIni, AdsiniPathWithoutTheFileGivesTheBareName) {
  // The search stays in the folders the variable names, even when the current folder or the
  // program folder would hold an ads.ini.
  testsupport::TempFolder current;
  current.WriteFile("ads.ini", "[Databases]\nPAYROLL=/data/pay\n");
  testsupport::ScopedCurrentFolder inside(current.Path());
  // With no ads.ini in the named folder the bare file name comes back, and the alias in the
  // current folder's file is not read.
  EXPECT_EQ(data::FindAdsIni(), "ads.ini");
  EXPECT_FALSE(data::ReadConnectionAlias("PAYROLL").defined);
}

TEST_F(AdsIni, EntriesGiveThePathAndBothTableTypeCodings) {
  // The code after the semicolon is read regardless of case. For connections, N or NTX gives 2, C
  // gives 1, A gives 3, and anything else or nothing gives 0. For data sets, N and C map to NTX
  // and CDX, and all else maps to ADT. An empty path leaves the alias undefined even when a type
  // follows.
  const struct {
    const char* value;
    bool defined;
    const char* path;
    int connectionType;
    data::TAdsTableTypes dataSetType;
  } cases[] = {
      {"C:\\PAY\\DATA;N", true, "C:\\PAY\\DATA", 2, data::ttAdsNTX},
      {"C:\\PAY\\DATA;c", true, "C:\\PAY\\DATA", 1, data::ttAdsCDX},
      {"C:\\PAY\\DATA;A", true, "C:\\PAY\\DATA", 3, data::ttAdsADT},
      {"C:\\PAY\\DATA", true, "C:\\PAY\\DATA", 0, data::ttAdsADT},
      {"C:\\PAY\\DATA;X", true, "C:\\PAY\\DATA", 0, data::ttAdsADT},
      {"C:\\PAY\\DATA;NTX", true, "C:\\PAY\\DATA", 2, data::ttAdsNTX},
      {"C:\\PAY\\DATA;", true, "C:\\PAY\\DATA", 0, data::ttAdsADT},
      {";N", false, "", 2, data::ttAdsNTX},
      {"", false, "", 0, data::ttAdsADT},
      {"\\\\SERVER\\SHARE\\PAY\\PAY.ADD", true, "\\\\SERVER\\SHARE\\PAY\\PAY.ADD", 0,
       data::ttAdsADT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // The key is written in lower case and read as PAYROLL and Payroll, so alias names match
    // regardless of case.
    WriteDatabases(std::string("payroll=") + c.value + "\r\n");
    const data::ConnectionAlias connection = data::ReadConnectionAlias("PAYROLL");
    EXPECT_EQ(connection.defined, c.defined);
    EXPECT_EQ(connection.path, c.path);
    EXPECT_EQ(connection.tableType, c.connectionType);
    const data::DataSetAlias dataSet = data::ReadDataSetAlias("Payroll");
    EXPECT_EQ(dataSet.defined, c.defined);
    EXPECT_EQ(dataSet.path, c.path);
    EXPECT_EQ(dataSet.tableType, c.dataSetType);
  }
}

// A missing file, a missing [Databases] section and an absent name each leave the alias undefined.
TEST_F(AdsIni, MissingFileSectionOrNameIsNotDefined) {
  EXPECT_FALSE(data::ReadConnectionAlias("PAYROLL").defined);
  folder_.WriteFile("ads.ini", "[Other]\nPAYROLL=/data\n");
  EXPECT_FALSE(data::ReadConnectionAlias("PAYROLL").defined);
  WriteDatabases("OTHER=/data\n");
  EXPECT_FALSE(data::ReadDataSetAlias("PAYROLL").defined);
}

TEST(IsPathName, AnySeparatorMakesAPath) {
  EXPECT_TRUE(data::IsPathName("C:\\PAY\\DATA"));
  EXPECT_TRUE(data::IsPathName("..\\DATA"));
  EXPECT_TRUE(data::IsPathName("/data/pay"));
  EXPECT_TRUE(data::IsPathName("DATA/"));
  EXPECT_FALSE(data::IsPathName("PAYROLL"));
  // A drive name alone has no separator and so is not a path.
  EXPECT_FALSE(data::IsPathName("C:"));
  EXPECT_FALSE(data::IsPathName(""));
}

}  // namespace
