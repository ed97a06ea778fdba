// Damaged and truncated table files through the C interface: every call answers with a code,
// nothing crashes, and reading leaves the file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "client_engine.h"
#include "table_fixture.h"

namespace {

using enginetest::AppendRecord;

class Damage : public enginetest::TableFixture {
 protected:
  // Four hundred records with a 300-character name and a memo make the file span many pages, so
  // damage at half its size lands inside record data.
  void SetUp() override {
    Create("T", "NAME,Character,300;NOTE,Memo");
    const AdsHandle table = Open("T", ADS_OPEN_EXCLUSIVE);
    for (int i = 0; i < 400; ++i)
      AppendRecord(table, {{"NAME", "record " + std::to_string(i)}, {"NOTE", "note"}});
    ASSERT_EQ(AdsCloseTable(table), ADS_OK);
  }

  // Opens T and reads every record; the set of result codes met.
  std::set<uint32_t> ReadEverything() {
    std::set<uint32_t> codes;
    AdsHandle table = 0;
    // A failed open ends the read at once, and its code is the only one reported.
    const uint32_t opened = TryOpen("T", 0, &table);
    codes.insert(opened);
    if (opened != ADS_OK) return codes;
    codes.insert(AdsGotoTop(table));
    // The bound of 500 exceeds the 400 records, so the loop ends on end of file or a failed skip,
    // and it cannot run forever over a broken record chain.
    for (int i = 0; i < 500; ++i) {
      char value[200];
      uint32_t length = sizeof value;
      codes.insert(AdsGetField(table, "NOTE", value, &length, ADS_TRIM_NONE));
      const uint32_t skipped = AdsSkip(table, 1);
      codes.insert(skipped);
      uint16_t eof = 0;
      // The result of the end-of-file query is not collected; only its flag is used.
      AdsAtEOF(table, &eof);
      if (skipped != ADS_OK || eof != 0) break;
    }
    uint32_t count = 0;
    codes.insert(AdsGetRecordCount(table, ADS_IGNORE_FILTERS, &count));
    AdsCloseTable(table);
    return codes;
  }

  // Opening for both input and output keeps the existing bytes, so only the chosen span changes;
  // every byte written is 0xA5.
  void Overwrite(size_t offset, size_t length) {
    std::fstream file(folder_.Join("T.adt"), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    const std::string garbage(length, '\xA5');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
};

TEST_F(Damage, OverwrittenPagesAreReportedAsDamage) {
  const size_t size = std::filesystem::file_size(folder_.Join("T.adt"));
  // 8 KB is overwritten from the middle of the file, which leaves the header intact.
  Overwrite(size / 2, 8192);
  const std::string before = folder_.ReadFile("T.adt");
  const std::set<uint32_t> codes = ReadEverything();
  EXPECT_TRUE(codes.count(ADS_E_TABLE_DAMAGED) == 1) << "the damage is noticed";
  for (uint32_t code : codes) {
    EXPECT_TRUE(code == ADS_OK || code == ADS_E_TABLE_DAMAGED) << code;
  }
  // The whole file is compared byte by byte, so any write made while reading shows up.
  EXPECT_TRUE(folder_.ReadFile("T.adt") == before) << "reading changed the file";
}

TEST_F(Damage, ATruncatedFileIsReportedAsDamage) {
  const std::string path = folder_.Join("T.adt");
  // Halving the file cuts off the later records.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  const std::set<uint32_t> codes = ReadEverything();
  EXPECT_TRUE(codes.count(ADS_E_TABLE_DAMAGED) == 1);
  for (uint32_t code : codes) {
    EXPECT_TRUE(code == ADS_OK || code == ADS_E_TABLE_DAMAGED) << code;
  }
}

TEST_F(Damage, ADamagedHeaderIsNotATable) {
  // The first 100 bytes hit the header, so the open reports ADS_E_NOT_A_TABLE rather than damage.
  Overwrite(0, 100);
  const std::string before = folder_.ReadFile("T.adt");
  AdsHandle table = 0;
  EXPECT_EQ(TryOpen("T", 0, &table), static_cast<uint32_t>(ADS_E_NOT_A_TABLE));
  EXPECT_TRUE(folder_.ReadFile("T.adt") == before);
}

}  // namespace
