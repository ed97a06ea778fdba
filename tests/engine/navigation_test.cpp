// Moving cursors in record order, counting and asking positions through the C interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_engine.h"
#include "table_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::FieldText;
using enginetest::LastError;
using enginetest::RecordNumber;
using enginetest::ScanBackward;
using enginetest::ScanForward;

// Restores the engine-wide show-deleted setting when a test ends.
class ShowDeletedGuard {
 public:
  // Reads the current engine-wide show-deleted setting into saved_; if AdsGetDeleted does not
  // write through the pointer, saved_ keeps its initial value of 1.
  ShowDeletedGuard() { AdsGetDeleted(&saved_); }
  // Restoring in the destructor puts the setting back even when a failed ASSERT returns from the
  // test early, so later tests start with the value they found.
  ~ShowDeletedGuard() { AdsShowDeleted(saved_); }
  // Copying is deleted so that two guards cannot both restore the same saved value at different
  // times.
  ShowDeletedGuard(const ShowDeletedGuard&) = delete;
  ShowDeletedGuard& operator=(const ShowDeletedGuard&) = delete;

 private:
  // This value is restored only if the constructor's AdsGetDeleted left it untouched.
  uint16_t saved_ = 1;
};

// Cursor tests build on TableFixture's Create, Open, folder and connection; the helpers below only
// prepare tables and turn engine output into comparable values.
class Navigation : public enginetest::TableFixture {
 protected:
  // A table of `count` records whose N field holds the record number.
  AdsHandle Filled(const std::string& name, int count, uint16_t type = ADS_TABLE_ADT,
                   uint32_t options = 0) {
    // A single integer column N; the type argument selects the table format and, on the next line,
    // the file extension.
    Create(name, "N,Integer", type);
    // ADT tables are opened as name.adt and every other type as name.dbf, so Filled("T", 4,
    // ADS_TABLE_CDX) opens T.dbf with the given open options.
    const AdsHandle table = Open(name + (type == ADS_TABLE_ADT ? ".adt" : ".dbf"), options);
    // Record i gets N = i, so a record's N equals its record number and scans can be compared with
    // Numbers(1, count); a count of 0 appends nothing and leaves the table empty.
    for (int i = 1; i <= count; ++i)
      AppendRecord(table, {{"N", std::to_string(i)}});
    return table;
  }

  // Calls a flag getter that has this signature, such as AdsAtBOF or AdsAtEOF, and returns the
  // flag it wrote.
  static uint16_t Flag(uint32_t (*call)(AdsHandle, uint16_t*), AdsHandle table) {
    // A seed of 9 is neither 0 nor 1, so a getter that returns without writing the flag makes the
    // caller's expectation fail.
    uint16_t value = 9;
    // A failing call is only a non-fatal expectation here; the caller then receives the untouched
    // 9.
    EXPECT_EQ(call(table, &value), ADS_OK);
    return value;
  }

  // Inclusive on both ends: Numbers(1, 25) holds 1 through 25, and from > to yields an empty
  // vector.
  static std::vector<uint32_t> Numbers(uint32_t from, uint32_t to) {
    std::vector<uint32_t> numbers;
    for (uint32_t i = from; i <= to; ++i)
      numbers.push_back(i);
    return numbers;
  }

  // Takes its argument by value and builds the result from reverse iterators, so Reversed({1, 2,
  // 3}) is {3, 2, 1}.
  static std::vector<uint32_t> Reversed(std::vector<uint32_t> numbers) {
    return {numbers.rbegin(), numbers.rend()};
  }
};

// On a table with no records, both GotoTop and GotoBottom must set BOF and EOF together and report
// record number 0.
TEST_F(Navigation, EmptyTableIsAtBothEnds) {
  const AdsHandle table = Filled("EMPTY", 0);
  // The braced list holds the two move functions as pointers, so each one is checked in turn.
  for (auto move : {AdsGotoTop, AdsGotoBottom}) {
    ASSERT_EQ(move(table), ADS_OK);
    EXPECT_EQ(Flag(AdsAtBOF, table), 1);
    EXPECT_EQ(Flag(AdsAtEOF, table), 1);
    EXPECT_EQ(RecordNumber(table), 0u);
  }
  // Skipping forward from BOF on an empty table succeeds and lands on EOF instead of returning an
  // error.
  ASSERT_EQ(AdsGotoBOF(table), ADS_OK);
  ASSERT_EQ(AdsSkip(table, 1), ADS_OK);
  EXPECT_EQ(Flag(AdsAtEOF, table), 1);
  // Seeded with 9, so a 0 can only come from the call.
  uint32_t count = 9;
  EXPECT_EQ(AdsGetRecordCount(table, ADS_IGNORE_FILTERS, &count), ADS_OK);
  EXPECT_EQ(count, 0u);
  uint8_t image[4];
  uint32_t length = sizeof image;
  // With no current record the call must fail with ADS_E_NO_CURRENT_RECORD; the four-byte buffer
  // never comes into play.
  EXPECT_EQ(AdsGetRecord(table, image, &length), static_cast<uint32_t>(ADS_E_NO_CURRENT_RECORD));
  // Seeded with 7: the test expects the call to set the flag to 0 even though it returns an error.
  uint16_t visible = 7;
  EXPECT_EQ(AdsIsRecordVisible(table, &visible), static_cast<uint32_t>(ADS_E_NO_CURRENT_RECORD));
  EXPECT_EQ(visible, 0);
}

// The same 25-record table is scanned both ways under every pairing of shared or exclusive open
// with a read-ahead from 0 to 1000, including 1000, which is far more than the record count.
TEST_F(Navigation, ScansGiveEveryRecordWhateverTheReadAheadAndSharing) {
  const struct {
    uint32_t options;
    uint16_t readAhead;
  } cases[] = {{0, 0},
               {0, 1},
               {0, 10},
               {0, 100},
               {ADS_OPEN_EXCLUSIVE, 0},
               {ADS_OPEN_EXCLUSIVE, 3},
               {ADS_OPEN_EXCLUSIVE, 10},
               {ADS_OPEN_EXCLUSIVE, 1000}};
  // Counts the cases, so each one creates a fresh table named T0 to T7.
  int made = 0;
  for (const auto& c : cases) {
    // Labels any failure with the options and read-ahead of the case that produced it.
    SCOPED_TRACE("options " + std::to_string(c.options) + ", read-ahead " +
                 std::to_string(c.readAhead));
    const AdsHandle table = Filled("T" + std::to_string(made++), 25, ADS_TABLE_ADT, c.options);
    // Read-ahead is set after the records have been appended, so only the two scans below read
    // through it.
    ASSERT_EQ(AdsCacheRecords(table, c.readAhead), ADS_OK);
    EXPECT_EQ(ScanForward(table), Numbers(1, 25));
    EXPECT_EQ(ScanBackward(table), Reversed(Numbers(1, 25)));
    // Each table is closed before the next case opens its own.
    AdsCloseTable(table);
  }
}

// Each case sets a start position, skips count records and then checks the record number and both
// flags.
TEST_F(Navigation, SkipStopsAtEitherEnd) {
  const AdsHandle table = Filled("T", 10);
  const struct {
    uint32_t (*start)(AdsHandle);
    int32_t count;
    uint32_t record;  // 0: at an end
    uint16_t bof;
    uint16_t eof;
  } cases[] = {
      {AdsGotoTop, 3, 4, 0, 0},      {AdsGotoTop, 9, 10, 0, 0},    {AdsGotoTop, 10, 0, 0, 1},
      {AdsGotoTop, 500, 0, 0, 1},    {AdsGotoTop, -1, 0, 1, 0},    {AdsGotoBottom, -9, 1, 0, 0},
      {AdsGotoBottom, -50, 0, 1, 0}, {AdsGotoBottom, 1, 0, 0, 1},  {AdsGotoBOF, 1, 1, 0, 0},
      {AdsGotoBOF, -1, 0, 1, 0},     {AdsGotoBottom, 0, 10, 0, 0},
  };
  // Traces on 10 records: from the top (record 1), +3 reaches 4 and +9 reaches 10. Adding 10 or
  // 500 runs past the end to EOF with number 0, while -1 reaches BOF. From the bottom, -9 reaches
  // 1, -50 reaches BOF and 0 stays on 10. From BOF, +1 reaches record 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // Every case repositions first, so the cases do not depend on one another.
    ASSERT_EQ(c.start(table), ADS_OK);
    ASSERT_EQ(AdsSkip(table, c.count), ADS_OK);
    EXPECT_EQ(RecordNumber(table), c.record);
    EXPECT_EQ(Flag(AdsAtBOF, table), c.bof);
    EXPECT_EQ(Flag(AdsAtEOF, table), c.eof);
  }
  // From EOF one step back is the last record; from BOF one step forward the first.
  ASSERT_EQ(AdsGotoBottom(table), ADS_OK);
  // This leaves the cursor at EOF, as the {AdsGotoBottom, 1} case above showed; the next step then
  // goes back from there.
  ASSERT_EQ(AdsSkip(table, 1), ADS_OK);
  ASSERT_EQ(AdsSkip(table, -1), ADS_OK);
  EXPECT_EQ(RecordNumber(table), 10u);
}

// Record numbers 0, 6 (one past the fifth and last record) and 1000000 must each be refused.
TEST_F(Navigation, GotoRecordRefusesNumbersWithoutARecord) {
  const AdsHandle table = Filled("T", 5);
  ASSERT_EQ(AdsGotoRecord(table, 3), ADS_OK);
  // Because Filled sets N to the record number, the text "3" confirms that the cursor is on record
  // 3.
  EXPECT_EQ(FieldText(table, "N"), "3");
  for (uint32_t number : {0u, 6u, 1000000u}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(AdsGotoRecord(table, number), static_cast<uint32_t>(ADS_E_INVALID_RECORD_NUMBER));
    // Every refused goto leaves the cursor on record 3, including the goto to 1000000 after the
    // one to 6.
    EXPECT_EQ(RecordNumber(table), 3u) << "the position is unchanged";
  }
  ASSERT_EQ(AdsSkip(table, 1), ADS_OK);
  EXPECT_EQ(RecordNumber(table), 4u) << "moves go on from the kept position";
}

// Even with show-deleted switched on, deleted records in an ADT table are skipped by scans,
// refused by goto and left out of visible counts and positions.
TEST_F(Navigation, DeletedRecordsAreHiddenInAdtTables) {
  ShowDeletedGuard guard;
  // Turning the setting on makes this test show that ADT tables hide deleted records regardless of
  // it; the guard puts the old value back afterwards.
  ASSERT_EQ(AdsShowDeleted(1), ADS_OK);
  const AdsHandle table = Filled("T", 6);
  // Deleting the first, a middle and the last record makes both scans skip a record at one of
  // their ends.
  for (uint32_t number : {1u, 4u, 6u}) {
    ASSERT_EQ(AdsGotoRecord(table, number), ADS_OK);
    ASSERT_EQ(AdsDeleteRecord(table), ADS_OK);
    uint16_t deleted = 0;
    EXPECT_EQ(AdsIsRecordDeleted(table, &deleted), ADS_OK);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(RecordNumber(table), number) << "the cursor stays on the deleted record";
    uint16_t visible = 1;
    // Seeded with 1 so that the expected 0 must be written by the call; the deleted record is
    // current but not visible.
    EXPECT_EQ(AdsIsRecordVisible(table, &visible), ADS_OK);
    EXPECT_EQ(visible, 0);
  }
  // Records 2, 3 and 5 are what remains of the six.
  EXPECT_EQ(ScanForward(table), (std::vector<uint32_t>{2, 3, 5}));
  EXPECT_EQ(ScanBackward(table), (std::vector<uint32_t>{5, 3, 2}));
  uint32_t count = 0;
  // Respecting filters together with ADS_FRESH_COUNT counts only the three visible records.
  EXPECT_EQ(AdsGetRecordCount(table, ADS_RESPECT_FILTERS | ADS_FRESH_COUNT, &count), ADS_OK);
  EXPECT_EQ(count, 3u);
  // A deleted record's number is refused in the same way as a number that never existed.
  EXPECT_EQ(AdsGotoRecord(table, 4), static_cast<uint32_t>(ADS_E_INVALID_RECORD_NUMBER));
  ASSERT_EQ(AdsGotoRecord(table, 5), ADS_OK);
  uint32_t place = 0;
  // With ADS_RESPECT_FILTERS, the number is the record's position among the visible records: with
  // 2, 3 and 5 visible, record 5 comes third.
  EXPECT_EQ(AdsGetRecordNum(table, ADS_RESPECT_FILTERS, &place), ADS_OK);
  EXPECT_EQ(place, 3u) << "record 5 is the third visible record";
}

// In a CDX (.dbf) table, deleted record 2 is scanned, counted and reachable when show-deleted is
// 1, and hidden from all three when it is 0.
TEST_F(Navigation, DeletedDbfRecordsFollowTheShowDeletedSetting) {
  ShowDeletedGuard guard;
  const AdsHandle table = Filled("T", 4, ADS_TABLE_CDX);
  ASSERT_EQ(AdsGotoRecord(table, 2), ADS_OK);
  ASSERT_EQ(AdsDeleteRecord(table), ADS_OK);
  const struct {
    uint16_t show;
    std::vector<uint32_t> visited;
    uint32_t count;
  } cases[] = {{1, {1, 2, 3, 4}, 4}, {0, {1, 3, 4}, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.show);
    ASSERT_EQ(AdsShowDeleted(c.show), ADS_OK);
    uint16_t shown = 9;
    EXPECT_EQ(AdsGetDeleted(&shown), ADS_OK);
    EXPECT_EQ(shown, c.show);
    EXPECT_EQ(ScanForward(table), c.visited);
    uint32_t count = 0;
    // Even with ADS_IGNORE_FILTERS, hiding deleted records drops the count from 4 to 3.
    EXPECT_EQ(AdsGetRecordCount(table, ADS_IGNORE_FILTERS, &count), ADS_OK);
    EXPECT_EQ(count, c.count);
    // With show-deleted off, going to the deleted record 2 gives ADS_E_INVALID_RECORD_NUMBER.
    EXPECT_EQ(AdsGotoRecord(table, 2), c.show != 0 ? ADS_OK : ADS_E_INVALID_RECORD_NUMBER);
  }
}

// In an NTX table with deleted records hidden, deleting the last record while on it and then
// skipping forward must still reach EOF.
TEST_F(Navigation, DeletingTheLastVisibleRecordThenSkippingReachesEof) {
  ShowDeletedGuard guard;
  ASSERT_EQ(AdsShowDeleted(0), ADS_OK);
  // Filled must run after AdsShowDeleted(0), so the setting is already in force when the table is
  // opened.
  const AdsHandle table = Filled("T", 3, ADS_TABLE_NTX);
  ASSERT_EQ(AdsGotoBottom(table), ADS_OK);
  ASSERT_EQ(AdsDeleteRecord(table), ADS_OK);
  ASSERT_EQ(AdsSkip(table, 1), ADS_OK);
  EXPECT_EQ(Flag(AdsAtEOF, table), 1);
}

TEST_F(Navigation, SharedCursorsSeeOtherUsersChangesAtOnce) {
  const AdsHandle reader = Filled("T", 5);
  // A read-ahead of 100 covers all five records, so the checks below show that cached read-ahead
  // does not hide another connection's write.
  ASSERT_EQ(AdsCacheRecords(reader, 100), ADS_OK);
  // A second connection to the same folder; ScopedConnection provides its handle to AdsOpenTable.
  enginetest::ScopedConnection other(folder_.Path());
  AdsHandle writer = 0;
  ASSERT_EQ(AdsOpenTable(other.handle(), "T", nullptr, 0, 0, 0, 1, 0, &writer), ADS_OK);
  ASSERT_EQ(AdsGotoTop(reader), ADS_OK);
  // The reader now sits on record 2, so its next skip reads record 3 after the writer has changed
  // it.
  ASSERT_EQ(AdsSkip(reader, 1), ADS_OK);
  ASSERT_EQ(AdsGotoRecord(writer, 3), ADS_OK);
  enginetest::SetField(writer, "N", "33");
  ASSERT_EQ(AdsWriteRecord(writer), ADS_OK);
  ASSERT_EQ(AdsSkip(reader, 1), ADS_OK);
  // The reader sees the value written by the other connection as soon as it moves onto record 3.
  EXPECT_EQ(FieldText(reader, "N"), "33");
  ASSERT_EQ(AdsGotoRecord(writer, 3), ADS_OK);
  enginetest::SetField(writer, "N", "333");
  ASSERT_EQ(AdsWriteRecord(writer), ADS_OK);
  // The reader is already on record 3 and does not pick up the second write until AdsRefreshRecord
  // re-reads it.
  EXPECT_EQ(FieldText(reader, "N"), "33") << "the current record is kept until re-read";
  ASSERT_EQ(AdsRefreshRecord(reader), ADS_OK);
  EXPECT_EQ(FieldText(reader, "N"), "333");
}

TEST_F(Navigation, RecordNumbersFollowThePosition) {
  const AdsHandle table = Filled("T", 3);
  ASSERT_EQ(AdsGotoBottom(table), ADS_OK);
  EXPECT_EQ(RecordNumber(table), 3u);
  uint32_t number = 0;
  // A filter option of 0 is refused with ADS_E_INVALID_ARGUMENT.
  EXPECT_EQ(AdsGetRecordNum(table, 0, &number), static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));
  EXPECT_EQ(AdsRefreshRecord(table), ADS_OK);
  ASSERT_EQ(AdsGotoBOF(table), ADS_OK);
  // At BOF there is no record to refresh, so the refresh that succeeded on record 3 now fails.
  EXPECT_EQ(AdsRefreshRecord(table), static_cast<uint32_t>(ADS_E_NO_CURRENT_RECORD));
}

TEST_F(Navigation, BookmarksRememberRecordsInTheirOrder) {
  const AdsHandle table = Filled("T", 4);
  uint32_t length = 0;
  // The bookmark length for this table is 8 bytes, which is why the buffers below are sized 8.
  ASSERT_EQ(AdsGetBookmarkLength(table, &length), ADS_OK);
  ASSERT_EQ(length, 8u);
  std::vector<uint8_t> second(8), fourth(8);
  ASSERT_EQ(AdsGotoRecord(table, 2), ADS_OK);
  ASSERT_EQ(AdsGetBookmark60(table, second.data(), &length), ADS_OK);
  // Record 2 is expected as the bytes 2, 0, 0, 0, so the record number is stored low byte first.
  EXPECT_EQ(second[0], 2) << "the first four bytes are the record number";
  EXPECT_EQ(second[1] | second[2] | second[3], 0);
  ASSERT_EQ(AdsGotoRecord(table, 4), ADS_OK);
  ASSERT_EQ(AdsGetBookmark60(table, fourth.data(), &length), ADS_OK);
  uint32_t simple = 0;
  // AdsGetBookmark gives the plain record number of the current record, here 4.
  EXPECT_EQ(AdsGetBookmark(table, &simple), ADS_OK);
  EXPECT_EQ(simple, 4u);

  int32_t result = 9;
  // Record 2's bookmark compares as before record 4's, the reversed pair as after, and a bookmark
  // compared with itself as equal.
  EXPECT_EQ(AdsCompareBookmarks(second.data(), fourth.data(), &result), ADS_OK);
  EXPECT_EQ(result, ADS_BOOKMARK_BEFORE);
  EXPECT_EQ(AdsCompareBookmarks(fourth.data(), second.data(), &result), ADS_OK);
  EXPECT_EQ(result, ADS_BOOKMARK_AFTER);
  EXPECT_EQ(AdsCompareBookmarks(second.data(), second.data(), &result), ADS_OK);
  EXPECT_EQ(result, ADS_BOOKMARK_EQUAL);

  // AdsGotoBookmark takes a plain record number: 2 moves to record 2, and 99 is beyond the four
  // records and is refused.
  ASSERT_EQ(AdsGotoBookmark(table, 2), ADS_OK);
  EXPECT_EQ(RecordNumber(table), 2u);
  EXPECT_EQ(AdsGotoBookmark(table, 99), static_cast<uint32_t>(ADS_E_INVALID_RECORD_NUMBER));

  // Bookmarks from a second handle on the same table cannot be compared with this handle's, even
  // when both point at record 2.
  const AdsHandle other = Open("T");
  ASSERT_EQ(AdsGotoRecord(other, 2), ADS_OK);
  std::vector<uint8_t> foreign(8);
  ASSERT_EQ(AdsGetBookmark60(other, foreign.data(), &length), ADS_OK);
  EXPECT_EQ(AdsCompareBookmarks(second.data(), foreign.data(), &result),
            static_cast<uint32_t>(ADS_E_BOOKMARK_MISMATCH));

  // A four-byte buffer is refused, and the call writes the required length of 8 back into small.
  uint32_t small = 4;
  EXPECT_EQ(AdsGetBookmark60(table, second.data(), &small),
            static_cast<uint32_t>(ADS_E_BUFFER_TOO_SMALL));
  EXPECT_EQ(small, 8u);
  ASSERT_EQ(AdsGotoBOF(table), ADS_OK);
  // At BOF the eight-byte bookmark call fails for lack of a record, while the plain bookmark call
  // below succeeds and returns 0.
  EXPECT_EQ(AdsGetBookmark60(table, second.data(), &length),
            static_cast<uint32_t>(ADS_E_NO_CURRENT_RECORD));
  EXPECT_EQ(AdsGetBookmark(table, &simple), ADS_OK);
  EXPECT_EQ(simple, 0u);
}

}  // namespace
