// Packing tables through the C interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_engine.h"
#include "table_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::FieldText;
using enginetest::RecordNumber;
using enginetest::ScanForward;

// Pack tests share one table builder; every table is opened exclusively, as AdsPackTable requires.
class Pack : public enginetest::TableFixture {
 protected:
  // Table NAME of `count` records with N = record number and a memo "m<n>"; the listed
  // records are deleted.
  AdsHandle Filled(const std::string& name, uint16_t type, int count,
                   const std::vector<uint32_t>& deleted) {
    // PAD is never filled, but it makes each record at least 1000 bytes wide, so removing records
    // changes the file size a lot.
    Create(name, "N,Integer;M,Memo;PAD,Character,1000", type);
    const AdsHandle table =
        Open(name + (type == ADS_TABLE_ADT ? ".adt" : ".dbf"), ADS_OPEN_EXCLUSIVE);
    for (int i = 1; i <= count; ++i)
      AppendRecord(table, {{"N", std::to_string(i)}, {"M", "m" + std::to_string(i)}});
    // Deletion starts only after all appends, so the listed numbers are the original record
    // numbers.
    for (uint32_t number : deleted) {
      EXPECT_EQ(AdsGotoRecord(table, number), ADS_OK);
      EXPECT_EQ(AdsDeleteRecord(table), ADS_OK);
    }
    return table;
  }
};

TEST_F(Pack, RemovesDeletedRecordsAndRenumbersTheRestWithTheirBlobs) {
  uint16_t shown = 1;
  // Saves the show-deleted setting and then turns it on, so a scan would still list deleted
  // records if the pack left any behind.
  AdsGetDeleted(&shown);
  AdsShowDeleted(1);
  for (uint16_t type : {ADS_TABLE_ADT, ADS_TABLE_CDX}) {
    SCOPED_TRACE(type);
    // Deleting 1, 4 and 5 of 7 records leaves 2, 3, 6 and 7, which become records 1 to 4.
    const AdsHandle table = Filled("T" + std::to_string(type), type, 7, {1, 4, 5});
    ASSERT_EQ(AdsPackTable(table), ADS_OK);
    EXPECT_EQ(RecordNumber(table), 1u) << "the cursor is at the top";
    EXPECT_EQ(ScanForward(table), (std::vector<uint32_t>{1, 2, 3, 4}));
    // kept[i] is the original N of the record that becomes number i + 1; its memo "m" + N must
    // move along with it.
    const char* kept[] = {"2", "3", "6", "7"};
    for (uint32_t number = 1; number <= 4; ++number) {
      ASSERT_EQ(AdsGotoRecord(table, number), ADS_OK);
      EXPECT_EQ(FieldText(table, "N"), kept[number - 1]);
      EXPECT_EQ(FieldText(table, "M"), std::string("m") + kept[number - 1]);
      uint16_t deleted = 1;
      EXPECT_EQ(AdsIsRecordDeleted(table, &deleted), ADS_OK);
      EXPECT_EQ(deleted, 0);
    }
    uint32_t count = 0;
    EXPECT_EQ(AdsGetRecordCount(table, ADS_IGNORE_FILTERS, &count), ADS_OK);
    EXPECT_EQ(count, 4u);
  }
  AdsShowDeleted(shown);
}

TEST_F(Pack, NeedsAnExclusiveWritableOpen) {
  const AdsHandle table = Filled("T", ADS_TABLE_ADT, 3, {2});
  ASSERT_EQ(AdsCloseTable(table), ADS_OK);
  // A shared open and a shared read-only open both give ADS_E_EXCLUSIVE_REQUIRED, so the missing
  // exclusive open is reported before the read-only mode.
  for (uint32_t options : {0u, static_cast<uint32_t>(ADS_OPEN_READ_ONLY)}) {
    const AdsHandle shared = Open("T", options);
    EXPECT_EQ(AdsPackTable(shared), static_cast<uint32_t>(ADS_E_EXCLUSIVE_REQUIRED));
    AdsCloseTable(shared);
  }
  const AdsHandle readOnly = Open("T", ADS_OPEN_EXCLUSIVE | ADS_OPEN_READ_ONLY);
  // An exclusive but read-only open gets past the exclusive check and fails with
  // ADS_E_TABLE_READ_ONLY.
  EXPECT_EQ(AdsPackTable(readOnly), static_cast<uint32_t>(ADS_E_TABLE_READ_ONLY));
  ASSERT_EQ(AdsGotoRecord(readOnly, 3), ADS_OK);
  EXPECT_EQ(FieldText(readOnly, "N"), "3") << "nothing was renumbered";
}

TEST_F(Pack, APackedTableShrinks) {
  const AdsHandle table = Filled("T", ADS_TABLE_ADT, 100, {});
  ASSERT_EQ(AdsGotoTop(table), ADS_OK);
  // Deletes the current record and skips to the next one, 95 times, so records 1 to 95 are deleted
  // and 96 to 100 remain.
  for (int i = 0; i < 95; ++i) {
    ASSERT_EQ(AdsDeleteRecord(table), ADS_OK);
    ASSERT_EQ(AdsSkip(table, 1), ADS_OK);
  }
  const size_t before = folder_.ReadFile("T.adt").size();
  ASSERT_EQ(AdsPackTable(table), ADS_OK);
  // Five of the 100 wide records remain, so the packed file is expected to be under half of its
  // earlier size.
  EXPECT_LT(folder_.ReadFile("T.adt").size(), before / 2);
  EXPECT_EQ(ScanForward(table).size(), 5u);
}

}  // namespace
