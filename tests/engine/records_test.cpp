// Appending, writing, cancelling and deleting records through the C interface, and the
// fields the engine maintains.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "client_engine.h"
#include "table_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::FieldText;
using enginetest::LastError;
using enginetest::RecordNumber;
using enginetest::ScanForward;
using enginetest::SetField;

class Records : public enginetest::TableFixture {
 protected:
  // Counts every record with filters ignored; a failing call is only a non-fatal expectation and
  // returns 0.
  static uint32_t Count(AdsHandle table) {
    uint32_t count = 0;
    EXPECT_EQ(AdsGetRecordCount(table, ADS_IGNORE_FILTERS, &count), ADS_OK);
    return count;
  }
};

TEST_F(Records, AnAppendedRecordHasItsNumberAtOnce) {
  Create("T", "ID,AutoInc;NAME,Character,10");
  const AdsHandle table = Open("T");
  // The helper appends and writes record 1; the bare AdsAppendRecord then starts record 2 without
  // writing it.
  AppendRecord(table, {{"NAME", "first"}});
  ASSERT_EQ(AdsAppendRecord(table), ADS_OK);
  // The new record already has number 2 and the cursor is not at EOF before anything is written.
  EXPECT_EQ(RecordNumber(table), 2u);
  uint16_t flag = 1;
  EXPECT_EQ(AdsAtEOF(table, &flag), ADS_OK);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(FieldText(table, "ID"), "2") << "the next auto-increment number shows";
  SetField(table, "NAME", "second");
  // Character values read back padded with spaces to the field width, so "second" in
  // NAME,Character,10 shows as "second" plus four spaces.
  EXPECT_EQ(FieldText(table, "NAME"), "second    ") << "the pending value reads back";
  ASSERT_EQ(AdsWriteRecord(table), ADS_OK);
  EXPECT_EQ(RecordNumber(table), 2u);
  EXPECT_EQ(Count(table), 2u);
  EXPECT_EQ(ScanForward(table), (std::vector<uint32_t>{1, 2}));
}

TEST_F(Records, ACancelledAppendLeavesNoRecord) {
  Create("T", "ID,AutoInc;NAME,Character,10");
  const AdsHandle table = Open("T");
  // Record 1 is written and becomes the record the cancel returns to.
  AppendRecord(table, {{"NAME", "kept"}});
  ASSERT_EQ(AdsAppendRecord(table), ADS_OK);
  SetField(table, "NAME", "dropped");
  // Cancelling drops the unwritten append, so the count stays 1 and the cursor goes back to record
  // 1.
  ASSERT_EQ(AdsCancelUpdate(table), ADS_OK);
  EXPECT_EQ(Count(table), 1u);
  EXPECT_EQ(RecordNumber(table), 1u) << "back on the record before the append";
  EXPECT_EQ(FieldText(table, "NAME"), "kept      ");
  // With nothing left pending, a second cancel fails with ADS_E_NOTHING_TO_CANCEL.
  EXPECT_EQ(AdsCancelUpdate(table), static_cast<uint32_t>(ADS_E_NOTHING_TO_CANCEL));
  // The cancelled append used up no auto-increment number.
  AppendRecord(table, {{"NAME", "next"}});
  // The next written record takes ID 2, and AdsGetLastAutoinc reports 2.
  EXPECT_EQ(FieldText(table, "ID"), "2");
  uint32_t last = 0;
  EXPECT_EQ(AdsGetLastAutoinc(table, &last), ADS_OK);
  EXPECT_EQ(last, 2u);
}

TEST_F(Records, EditsStayPendingUntilWrittenOrCancelled) {
  Create("T", "NAME,Character,8");
  const AdsHandle table = Open("T");
  AppendRecord(table, {{"NAME", "old"}});
  const AdsHandle other = Open("T");
  ASSERT_EQ(AdsGotoTop(other), ADS_OK);

  SetField(table, "NAME", "new");
  // A second handle on the same table still reads the stored "old", padded to the 8-character
  // width.
  EXPECT_EQ(FieldText(other, "NAME"), "old     ") << "others do not see a pending change";
  ASSERT_EQ(AdsCancelUpdate(table), ADS_OK);
  EXPECT_EQ(FieldText(table, "NAME"), "old     ");

  SetField(table, "NAME", "newer");
  ASSERT_EQ(AdsWriteRecord(table), ADS_OK);
  // The other handle sees the written value only after AdsRefreshRecord.
  ASSERT_EQ(AdsRefreshRecord(other), ADS_OK);
  EXPECT_EQ(FieldText(other, "NAME"), "newer   ");
  // Writing with no pending change returns ADS_OK.
  EXPECT_EQ(AdsWriteRecord(table), ADS_OK) << "nothing pending: nothing to do";
}

TEST_F(Records, MovingOrClosingWritesAPendingChange) {
  Create("T", "N,Integer");
  AdsHandle table = Open("T");
  AppendRecord(table, {{"N", "1"}});
  AppendRecord(table, {{"N", "2"}});
  ASSERT_EQ(AdsGotoTop(table), ADS_OK);
  SetField(table, "N", "10");
  // Skipping away from record 1 writes its pending 10; closing the table later writes record 2's
  // pending 20.
  ASSERT_EQ(AdsSkip(table, 1), ADS_OK);
  SetField(table, "N", "20");
  ASSERT_EQ(AdsCloseTable(table), ADS_OK);
  table = Open("T");
  ASSERT_EQ(AdsGotoTop(table), ADS_OK);
  EXPECT_EQ(FieldText(table, "N"), "10");
  ASSERT_EQ(AdsSkip(table, 1), ADS_OK);
  EXPECT_EQ(FieldText(table, "N"), "20");
}

TEST_F(Records, DisconnectingWritesPendingChanges) {
  Create("T", "N,Integer");
  // A separate connection whose table handle is left with a pending append when it disconnects.
  AdsHandle other = enginetest::Connect(folder_.Path());
  AdsHandle table = 0;
  ASSERT_EQ(AdsOpenTable(other, "T", nullptr, 0, 0, 0, 1, 0, &table), ADS_OK);
  ASSERT_EQ(AdsAppendRecord(table), ADS_OK);
  SetField(table, "N", "7");
  // Disconnecting writes the pending record, and the fixture's own connection then reads N = 7.
  ASSERT_EQ(AdsDisconnect(other), ADS_OK);
  const AdsHandle reader = Open("T");
  ASSERT_EQ(AdsGotoTop(reader), ADS_OK);
  EXPECT_EQ(FieldText(reader, "N"), "7");
}

TEST_F(Records, EngineMaintainedFieldsAreFilledAndCannotBeWritten) {
  Create("T", "ID,AutoInc;V,RowVersion;M,ModTime;N,Integer");
  const AdsHandle table = Open("T");
  AppendRecord(table, {{"N", "1"}});
  AppendRecord(table, {{"N", "2"}});
  EXPECT_EQ(FieldText(table, "ID"), "2");
  const std::string secondVersion = FieldText(table, "V");
  ASSERT_EQ(AdsGotoTop(table), ADS_OK);
  EXPECT_EQ(FieldText(table, "ID"), "1");
  const std::string firstVersion = FieldText(table, "V");
  // Row versions are compared as integers: record 1 was written before record 2 and must have the
  // lower version.
  EXPECT_LT(std::stoll(firstVersion), std::stoll(secondVersion));
  SetField(table, "N", "11");
  ASSERT_EQ(AdsWriteRecord(table), ADS_OK);
  // Rewriting record 1 gives it a version above record 2's.
  EXPECT_GT(std::stoll(FieldText(table, "V")), std::stoll(secondVersion))
      << "every write takes the table's next row version";

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char today[16];
  // Today's local date is formatted as mm/dd/yyyy and must match the first 10 characters of the
  // ModTime text.
  std::strftime(today, sizeof today, "%m/%d/%Y", &local);
  const std::string stamp = FieldText(table, "M");
  EXPECT_EQ(stamp.substr(0, 10), today) << stamp;

  // Each engine-maintained field refuses both a value and an empty setting with
  // ADS_E_FIELD_READ_ONLY.
  for (const char* field : {"ID", "V", "M"}) {
    SCOPED_TRACE(field);
    const std::string value = "5";
    EXPECT_EQ(AdsSetField(table, field, value.data(), 1),
              static_cast<uint32_t>(ADS_E_FIELD_READ_ONLY));
    EXPECT_EQ(AdsSetEmpty(table, field), static_cast<uint32_t>(ADS_E_FIELD_READ_ONLY));
  }
}

TEST_F(Records, AutoIncrementNumbersAreNeverReused) {
  Create("T", "ID,AutoInc");
  AdsHandle table = Open("T", ADS_OPEN_EXCLUSIVE);
  for (int i = 0; i < 3; ++i)
    AppendRecord(table, {});
  ASSERT_EQ(AdsGotoBottom(table), ADS_OK);
  ASSERT_EQ(AdsDeleteRecord(table), ADS_OK);
  // Record 3 (ID 3) is deleted and packed away; the next append reuses record number 3 but takes
  // ID 4.
  ASSERT_EQ(AdsPackTable(table), ADS_OK);
  AppendRecord(table, {});
  EXPECT_EQ(FieldText(table, "ID"), "4");
  EXPECT_EQ(RecordNumber(table), 3u);
}

TEST_F(Records, SettersNeedACurrentRecord) {
  Create("T", "N,Integer");
  const AdsHandle table = Open("T");
  // The table is empty, so GotoTop leaves no current record for the setters.
  ASSERT_EQ(AdsGotoTop(table), ADS_OK);
  const std::string value = "1";
  EXPECT_EQ(AdsSetField(table, "N", value.data(), 1),
            static_cast<uint32_t>(ADS_E_NO_CURRENT_RECORD));
  EXPECT_EQ(AdsDeleteRecord(table), static_cast<uint32_t>(ADS_E_NO_CURRENT_RECORD));
  // A null value with length 3 is refused with ADS_E_INVALID_ARGUMENT, and the unknown field NOPE
  // with ADS_E_FIELD_NOT_FOUND, even though there is no current record; both checks come before
  // the record check.
  EXPECT_EQ(AdsSetField(table, "N", nullptr, 3), static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));
  EXPECT_EQ(AdsSetField(table, "NOPE", value.data(), 1),
            static_cast<uint32_t>(ADS_E_FIELD_NOT_FOUND));
}

TEST_F(Records, AFailedWriteKeepsTheChangePending) {
  Create("T", "N,Integer");
  const AdsHandle table = Open("T");
  AppendRecord(table, {{"N", "1"}});
  const AdsHandle other = Open("T");
  ASSERT_EQ(AdsGotoTop(other), ADS_OK);
  // The other handle locks record 1, so this handle's write of the same record fails.
  ASSERT_EQ(AdsLockRecord(other, 1), ADS_OK);
  SetField(table, "N", "2");
  EXPECT_EQ(AdsWriteRecord(table), static_cast<uint32_t>(ADS_E_RECORD_LOCKED));
  // The failed write leaves "2" pending on this handle, and it succeeds once the lock is released.
  EXPECT_EQ(FieldText(table, "N"), "2") << "still pending";
  ASSERT_EQ(AdsUnlockRecord(other, 1), ADS_OK);
  ASSERT_EQ(AdsWriteRecord(table), ADS_OK);
  ASSERT_EQ(AdsRefreshRecord(other), ADS_OK);
  EXPECT_EQ(FieldText(other, "N"), "2");
}

TEST_F(Records, ClosingWithAFailingWriteStillCloses) {
  Create("T", "N,Integer");
  const AdsHandle table = Open("T");
  AppendRecord(table, {{"N", "1"}});
  const AdsHandle other = Open("T");
  ASSERT_EQ(AdsLockRecord(other, 1), ADS_OK);
  SetField(table, "N", "2");
  // Closing reports the failed write's error but still closes the handle, which AdsGetHandleType
  // then rejects as invalid.
  EXPECT_EQ(AdsCloseTable(table), static_cast<uint32_t>(ADS_E_RECORD_LOCKED));
  uint16_t kind = 0;
  EXPECT_EQ(AdsGetHandleType(table, &kind), static_cast<uint32_t>(ADS_E_INVALID_HANDLE));
  // The other handle was never positioned, so it has no record to refresh until GotoTop, which
  // then reads the unchanged 1.
  ASSERT_EQ(AdsRefreshRecord(other), static_cast<uint32_t>(ADS_E_NO_CURRENT_RECORD));
  ASSERT_EQ(AdsGotoTop(other), ADS_OK);
  EXPECT_EQ(FieldText(other, "N"), "1") << "the change was discarded";
}

}  // namespace
