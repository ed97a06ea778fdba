// Extra index files through the C interface: creating tags in them, opening and closing them,
// and rebuilding a file that missed changes of its table.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "client_engine.h"
#include "index_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::Codes;
using enginetest::LastError;
using enginetest::SetField;

// Runs each test against PEOPLE, created and filled with its six records before the test begins,
// so every code list below traces back to People().
class IndexFiles : public enginetest::IndexFixture {
 protected:
  void SetUp() override { CreatePeople(); }

  uint32_t NumIndexes(AdsHandle table) {
    // The count starts at 99 rather than 0, so a call that never writes it shows up as a wrong
    // count instead of a plausible empty table.
    uint32_t count = 99;
    EXPECT_EQ(AdsGetNumIndexes(table, &count), ADS_OK) << LastError().text;
    return count;
  }

  static std::string FileName(AdsHandle index, uint16_t form) {
    char name[400];
    uint16_t length = sizeof name;
    // The call rewrites length to the size of the name it wrote. The string is built from that
    // count, not from a terminator, so "extra.adi" compares exactly.
    EXPECT_EQ(AdsGetIndexFilename(index, form, name, &length), ADS_OK) << LastError().text;
    return std::string(name, length);
  }

  // Opens PEOPLE again (closing table_) with the index file `file`; returns its tags' handles.
  std::vector<AdsHandle> ReopenWith(const std::string& file) {
    // Closing first means the new cursor starts with only the table's own tags, so whatever it
    // reports comes from opening `file`.
    AdsCloseTable(table_);
    table_ = Open("PEOPLE");
    AdsHandle handles[50];
    uint32_t count = 50;
    // count goes in as the capacity, 50, and comes back as the number of tags the file holds; the
    // vector keeps only that many handles.
    EXPECT_EQ(AdsOpenIndex(table_, file.c_str(), handles, &count), ADS_OK) << LastError().text;
    return std::vector<AdsHandle>(handles, handles + count);
  }
};

TEST_F(IndexFiles, TagsLiveInNamedFilesThatOpenAndCloseWhole) {
  // Without a file name the tag goes into the table's own file. The next two tags name "extra"
  // without an extension and share that file.
  CreateIndex(table_, "Structural", "CODE");
  const AdsHandle byName = CreateIndex(table_, "ByName", "NAME", "", 0, "extra");
  const AdsHandle byCity = CreateIndex(table_, "ByCity", "CITY", "", 0, "extra");
  EXPECT_EQ(FileName(byName, ADS_INDEX_FILE_NAME), "extra.adi");
  EXPECT_EQ(FileName(byName, ADS_INDEX_FILE_BASE_NAME), "extra");
  EXPECT_EQ(FileName(byName, ADS_INDEX_FILE_FULL_PATH), folder_.Path() + "/extra.adi");
  EXPECT_EQ(NumIndexes(table_), 3u);
  // CITY is a CIString on an ADT table, so case is ignored and equal cities keep record order.
  // Berlin is records 1 and 3 (codes 5, 9), Paris is 2 and 5 (2, 7), Rome is 4 and 6 (1, 3).
  EXPECT_EQ(Codes(byCity), (std::vector<int>{5, 9, 2, 7, 1, 3}));

  ASSERT_EQ(AdsCloseIndex(byCity), ADS_OK) << LastError().text;
  EXPECT_EQ(NumIndexes(table_), 1u) << "closing a tag closes its whole file";
  char name[40];
  uint16_t length = sizeof name;
  EXPECT_EQ(AdsGetIndexName(byName, name, &length), static_cast<uint32_t>(ADS_E_INVALID_HANDLE));
  AdsHandle structural = 0;
  ASSERT_EQ(AdsGetIndexHandle(table_, "Structural", &structural), ADS_OK);
  // A tag in the table's own file cannot be closed on its own the way a tag in an extra file can.
  EXPECT_EQ(AdsCloseIndex(structural), static_cast<uint32_t>(ADS_E_STRUCTURAL_INDEX));

  // Opening returns up to the capacity of handles and 5005 when there are more.
  AdsHandle handles[2] = {0, 0};
  // The capacity is set to 1 while the array has room for 2. The call reports the shortfall, sets
  // count to the file's real tag count and still fills the first slot.
  uint32_t count = 1;
  EXPECT_EQ(AdsOpenIndex(table_, "EXTRA.ADI", handles, &count),
            static_cast<uint32_t>(ADS_E_BUFFER_TOO_SMALL));
  EXPECT_EQ(count, 2u);
  EXPECT_NE(handles[0], 0u);
  EXPECT_EQ(NumIndexes(table_), 3u) << "the file is open although the array was short";
  count = 2;
  // This name differs from the earlier "EXTRA.ADI" only in case, and the file is still reported as
  // already open.
  EXPECT_EQ(AdsOpenIndex(table_, "extra.adi", handles, &count),
            static_cast<uint32_t>(ADS_E_INDEX_FILE_OPEN));
  AdsHandle all[3];
  count = 3;
  ASSERT_EQ(AdsGetAllIndexes(table_, all, &count), ADS_OK);
  EXPECT_EQ(all[0], structural) << "structural tags come first";
  // ByName sorts NAME byte-wise, so capitals come before "adams": Adams 3, Baker 7, Brown 9, Smith
  // 5, Smithson 1, adams 2.
  EXPECT_EQ(Codes(all[1]), (std::vector<int>{3, 7, 9, 5, 1, 2}));

  // Other cursors do not have the file open until they open it.
  const AdsHandle other = Open("PEOPLE");
  EXPECT_EQ(NumIndexes(other), 1u);
  EXPECT_EQ(AdsCloseTable(other), ADS_OK);
}

TEST_F(IndexFiles, ForeignAndMissingFilesAreRefused) {
  AdsHandle handles[5];
  uint32_t count = 5;
  EXPECT_EQ(AdsOpenIndex(table_, "missing.adi", handles, &count),
            static_cast<uint32_t>(ADS_E_PATH_NOT_FOUND));
  // Writes a plain text file under an index file's name into the test folder.
  std::ofstream(folder_.Path() + "/junk.adi") << "not an index file at all, just some text";
  EXPECT_EQ(AdsOpenIndex(table_, "junk.adi", handles, &count),
            static_cast<uint32_t>(ADS_E_NOT_A_TABLE));
  EXPECT_EQ(AdsOpenIndex(table_, "PEOPLE.adt", handles, &count),
            static_cast<uint32_t>(ADS_E_NOT_A_TABLE));

  Create("OTHER", "X,Integer");
  const AdsHandle other = Open("OTHER");
  AdsHandle index = 0;
  ASSERT_EQ(AdsCreateIndex(other, "other.adi", "ByX", "X", nullptr, 0, &index), ADS_OK)
      << LastError().text;
  // other.adi belongs to OTHER, so PEOPLE can neither open it nor add a tag to it.
  EXPECT_EQ(AdsOpenIndex(table_, "other.adi", handles, &count),
            static_cast<uint32_t>(ADS_E_INDEX_FILE_MISMATCH));
  EXPECT_EQ(AdsCreateIndex(table_, "other.adi", "ByName", "NAME", nullptr, 0, &index),
            static_cast<uint32_t>(ADS_E_INDEX_FILE_MISMATCH));
  ASSERT_EQ(AdsCloseTable(other), ADS_OK);
  // No tag was ever created on PEOPLE in this test, and every refused call left it with none.
  EXPECT_EQ(NumIndexes(table_), 0u);
}

TEST_F(IndexFiles, AFileThatMissedChangesIsRebuiltWhenOpened) {
  CreateIndex(table_, "ByName", "NAME", "", 0, "names.adi");
  ASSERT_EQ(AdsCloseTable(table_), ADS_OK);
  // Changes made without the file open.
  table_ = Open("PEOPLE");
  // Rename record 1 to Aaron, append Zed as record 7 with code 10 and delete record 3 (Brown), all
  // while names.adi is closed.
  ASSERT_EQ(AdsGotoRecord(table_, 1), ADS_OK);
  SetField(table_, "NAME", "Aaron");
  ASSERT_EQ(AdsWriteRecord(table_), ADS_OK);
  AppendRecord(table_, {{"NAME", "Zed"}, {"CODE", "10"}});
  ASSERT_EQ(AdsGotoRecord(table_, 3), ADS_OK);
  ASSERT_EQ(AdsDeleteRecord(table_), ADS_OK);

  const std::vector<AdsHandle> tags = ReopenWith("names.adi");
  ASSERT_EQ(tags.size(), 1u);
  // Rebuilt order: Aaron 5, Adams 3, Baker 7, Smithson 1, Zed 10, adams 2. The deleted Brown (code
  // 9) does not appear.
  EXPECT_EQ(Codes(tags[0]), (std::vector<int>{5, 3, 7, 1, 10, 2}));

  // A cursor with the file open keeps it current; one without makes it stale again, which a
  // cursor that has it open notices before its next use.
  const AdsHandle without = Open("PEOPLE");
  ASSERT_EQ(AdsGotoRecord(without, 2), ADS_OK);
  SetField(without, "NAME", "Abc");
  ASSERT_EQ(AdsWriteRecord(without), ADS_OK);
  ASSERT_EQ(AdsCloseTable(without), ADS_OK);
  // Record 2 became Abc through the cursor that lacked the file, and it now sorts second: Aaron 5,
  // Abc 2, Adams 3, Baker 7, Smithson 1, Zed 10.
  EXPECT_EQ(Codes(tags[0]), (std::vector<int>{5, 2, 3, 7, 1, 10}));
  ASSERT_EQ(AdsGotoRecord(table_, 6), ADS_OK);
  SetField(table_, "NAME", "Zzzz");
  ASSERT_EQ(AdsWriteRecord(table_), ADS_OK);
  // Record 6, Adams with code 3, is renamed Zzzz and moves to the end.
  EXPECT_EQ(Codes(tags[0]), (std::vector<int>{5, 2, 7, 1, 10, 3}));

  // Reindexing through the tag and then through the table must keep the order already reached.
  ASSERT_EQ(AdsReindex(tags[0]), ADS_OK);
  EXPECT_EQ(Codes(tags[0]), (std::vector<int>{5, 2, 7, 1, 10, 3}));
  ASSERT_EQ(AdsReindex(table_), ADS_OK);
  EXPECT_EQ(Codes(tags[0]), (std::vector<int>{5, 2, 7, 1, 10, 3}));
}

TEST_F(IndexFiles, PackingWithoutTheFileMakesItStale) {
  CreateIndex(table_, "ByName", "NAME", "", 0, "names.adi");
  ASSERT_EQ(AdsGotoRecord(table_, 1), ADS_OK);
  ASSERT_EQ(AdsDeleteRecord(table_), ADS_OK);
  ASSERT_EQ(AdsCloseTable(table_), ADS_OK);
  table_ = Open("PEOPLE", ADS_OPEN_EXCLUSIVE);
  // Packing removes the deleted Smith and renumbers the rest down by one: adams 1, Brown 2,
  // Smithson 3, Baker 4, Adams 5.
  ASSERT_EQ(AdsPackTable(table_), ADS_OK) << LastError().text;
  const std::vector<AdsHandle> tags = ReopenWith("names.adi");
  ASSERT_EQ(tags.size(), 1u);
  // By name the packed records run Adams 5, Baker 4, Brown 2, Smithson 3, adams 1.
  EXPECT_EQ(enginetest::ScanForward(tags[0]), (std::vector<uint32_t>{5, 4, 2, 3, 1}));
}

}  // namespace
