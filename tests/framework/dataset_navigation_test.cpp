// The record-buffer window: navigation over tables of 0, 1 and many records with windows of
// 1, 2 and many buffers, resynchronisation and bookmarks.
#include <gtest/gtest.h>

#include "dataset_test_support.h"

namespace testfixture {
namespace {

// The IDs from `from` to `to` counting up or down; empty when either is 0 (no records).
std::vector<int> Ids(int from, int to) {
  // For example, Ids(3, 7) gives 3 to 7 and Ids(3, 1) gives 3, 2, 1. The loop stops at to + step,
  // so the end value is included.
  std::vector<int> ids;
  if (from == 0 || to == 0) return ids;
  const int step = from <= to ? 1 : -1;
  for (int id = from; id != to + step; id += step)
    ids.push_back(id);
  return ids;
}

struct WindowCase {
  int rows;
  int buffers;
};

// Each case opens a table of rows records and has a link request buffers record buffers, then
// walks the table both ways.
class WindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowTest, WalksEveryRecordBothWaysWithinItsWindow) {
  const WindowCase c = GetParam();
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", c.rows);
  TDataSource source(nullptr);
  source.SetDataSet(table);
  RecordingLink link;
  link.SetDataSource(&source);
  link.SetBufferCount(c.buffers);
  EXPECT_EQ(table->BufferCount(), c.buffers);
  // The test expects one buffer beyond the window to be allocated.
  EXPECT_EQ(table->buffers_allocated, c.buffers + 1);

  table->First();
  EXPECT_EQ(table->IsEmpty(), c.rows == 0);
  EXPECT_TRUE(table->Bof());
  EXPECT_EQ(table->Eof(), c.rows == 0);
  // The window holds no more records than there are buffers.
  EXPECT_EQ(table->WindowRecordCount(), std::min(c.rows, c.buffers));
  std::vector<int> forward;
  while (!table->Eof()) {
    forward.push_back(table->FieldByName("ID").AsInteger());
    EXPECT_EQ(table->RecNo(), forward.back());
    // The active record stays inside the window of both the dataset and the link, however far the
    // walk goes.
    EXPECT_LT(table->ActiveRecord(), table->BufferCount());
    EXPECT_LT(link.ActiveRecord(), link.BufferCount());
    table->Next();
  }
  EXPECT_EQ(forward, Ids(1, c.rows));

  table->Last();
  // After Last, Eof is set as well.
  EXPECT_TRUE(table->Eof());
  EXPECT_EQ(WalkBackward(*table), Ids(c.rows, 1));
  EXPECT_TRUE(table->Bof());
  EXPECT_EQ(table->RecordCount(), c.rows);
}

// Tables of 0, 1 and 7 rows against 1, 2 and 5 buffers, plus 3 rows in 5 buffers.
INSTANTIATE_TEST_SUITE_P(Windows, WindowTest,
                         ::testing::Values(WindowCase{0, 1}, WindowCase{1, 1}, WindowCase{7, 1},
                                           WindowCase{0, 2}, WindowCase{1, 2}, WindowCase{7, 2},
                                           WindowCase{0, 5}, WindowCase{1, 5}, WindowCase{7, 5},
                                           WindowCase{3, 5}));

TEST(NavigationTest, MoveByReportsTheDistanceMoved) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 5);
  EXPECT_EQ(table->MoveBy(3), 3);
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 4);
  // From record 4 only one step is left, so MoveBy returns 1 and sets Eof on record 5.
  EXPECT_EQ(table->MoveBy(10), 1);
  EXPECT_TRUE(table->Eof());
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 5);
  // Going back ten from record 5 stops after four steps on record 1, with Bof set.
  EXPECT_EQ(table->MoveBy(-10), -4);
  EXPECT_TRUE(table->Bof());
  table->SetRecNo(3);
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 3);
}

TEST(NavigationTest, ScrollEventsFireOncePerMove) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 5);
  int before = 0, after = 0;
  table->BeforeScroll = [&](TDataSet&) { ++before; };
  table->AfterScroll = [&](TDataSet&) { ++after; };
  table->MoveBy(3);
  table->Last();
  table->First();
  // MoveBy(3), Last and First each fire one scroll pair, whatever the distance moved.
  EXPECT_EQ(before, 3);
  EXPECT_EQ(after, 3);
}

TEST(ResyncTest, CentreOptionPutsTheRecordInTheMiddleOfTheWindow) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 9);
  TDataSource source(nullptr);
  source.SetDataSet(table);
  RecordingLink link;
  link.SetDataSource(&source);
  // Nine records in a window of five.
  link.SetBufferCount(5);
  table->SetRecNo(5);
  const TBookmark five = table->GetBookmark();
  table->First();
  table->GotoBookmark(five);
  // GotoBookmark centres record 5. It sits in buffer 2 of 0 to 4, and the window holds IDs 3 to 7.
  EXPECT_EQ(table->ActiveRecord(), 2);
  EXPECT_EQ(table->WindowRecordCount(), 5);
  std::vector<int> window;
  for (int i = 0; i < table->WindowRecordCount(); ++i) {
    // Selecting each buffer through the link makes the fields read that buffer's record.
    link.SetActiveRecord(i);
    window.push_back(table->FieldByName("ID").AsInteger());
  }
  // Makes the centred record the active one again.
  link.SetActiveRecord(2);
  EXPECT_EQ(window, Ids(3, 7));
}

TEST(ResyncTest, ExactResyncOfAVanishedRecordFails) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 3);
  table->Last();
  table->records.pop_back();  // another user deleted record 3
  try {
    // rmExact demands the current record itself, which is gone.
    table->Resync({rmExact});
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Table1: Record not found");
  }
  table->Resync({});
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 2) << "inexact resync takes a neighbour";
}

TEST(ResyncTest, DeletingKeepsTheWindowConsistent) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 4);
  table->SetRecNo(2);
  table->Delete();
  // Deleting record 2 moves the cursor to the next record, 3.
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 3);
  table->Last();
  table->Delete();
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 3) << "after the last, the new last";
  table->First();
  EXPECT_EQ(WalkForward(*table), (std::vector<int>{1, 3}));
  table->First();
  table->Delete();
  table->Delete();
  EXPECT_TRUE(table->IsEmpty());
  // Delete on an empty dataset raises.
  EXPECT_THROW(table->Delete(), EDatabaseError);
}

TEST(ResyncTest, InsertPutsTheRecordBeforeTheCurrentOne) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 3);
  table->SetRecNo(2);
  table->Insert();
  table->FieldByName("ID").SetAsInteger(10);
  table->Post();
  // The new record takes the position of the record it was inserted before, so RecNo is 2.
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 10);
  EXPECT_EQ(table->RecNo(), 2);
  table->First();
  EXPECT_EQ(WalkForward(*table), (std::vector<int>{1, 10, 2, 3}));
}

TEST(BookmarkTest, BookmarksSurviveMovesAndInserts) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 6);
  table->SetRecNo(3);
  const TBookmark three = table->GetBookmark();
  // The test expects a four-byte bookmark from this dataset.
  ASSERT_EQ(three.size(), 4u);
  table->Last();
  table->Insert();
  table->FieldByName("ID").SetAsInteger(99);
  table->Post();
  // The insert before record 6 does not change which record the bookmark for record 3 finds.
  table->First();
  table->GotoBookmark(three);
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 3);
  EXPECT_TRUE(table->BookmarkValid(three));

  table->First();
  const TBookmark one = table->GetBookmark();
  EXPECT_EQ(table->CompareBookmarks(one, three), -1);
  EXPECT_EQ(table->CompareBookmarks(three, one), 1);
  EXPECT_EQ(table->CompareBookmarks(three, three), 0);
  // An empty bookmark sorts after any real one.
  EXPECT_EQ(table->CompareBookmarks({}, three), 1);
  EXPECT_EQ(table->CompareBookmarks(three, {}), -1);

  table->GotoBookmark(three);
  table->Delete();
  // A bookmark of a deleted record is no longer valid, and neither is an empty one.
  EXPECT_FALSE(table->BookmarkValid(three));
  EXPECT_FALSE(table->BookmarkValid({}));
}

TEST(BookmarkTest, NoBookmarkOnAnEmptyOrClosedDataSet) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 0);
  // With no current record there is nothing to bookmark, whether the dataset is open or closed.
  EXPECT_TRUE(table->GetBookmark().empty());
  table->Close();
  EXPECT_TRUE(table->GetBookmark().empty());
}

TEST(BufferTest, ClosingFreesEveryBufferAndAutomaticField) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 3);
  // No persistent fields were created, so the three fields come from the definitions.
  EXPECT_TRUE(table->DefaultFields());
  EXPECT_EQ(table->FieldCount(), 3);
  table->Close();
  EXPECT_EQ(table->buffers_allocated, 0);
  // Closing frees the automatic fields along with every buffer, and Open creates them again.
  EXPECT_EQ(table->FieldCount(), 0);
  table->Open();
  EXPECT_EQ(WalkForward(*table), (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace testfixture
