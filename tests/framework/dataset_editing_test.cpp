// Editing: the state machine, its events in order, error events, required fields, old
// values, read-only datasets and the errors of closed datasets.
#include <gtest/gtest.h>

#include "dataset_test_support.h"

namespace testfixture {
namespace {

// Each dataset event handler appends its name to log, so a test can compare the exact sequence of
// notifications. As the tests below rely on, the table starts open on ID 1, holds IDs 1 to 3 and
// has an AMOUNT of 1.5 on the first record.
class EditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table = MakeTable(form, "Table1", 3);
    const std::pair<TDataSetNotifyEvent*, const char*> events[] = {
        {&table->BeforeInsert, "before insert"}, {&table->AfterInsert, "after insert"},
        {&table->BeforeEdit, "before edit"},     {&table->AfterEdit, "after edit"},
        {&table->BeforePost, "before post"},     {&table->AfterPost, "after post"},
        {&table->BeforeCancel, "before cancel"}, {&table->AfterCancel, "after cancel"},
        {&table->BeforeDelete, "before delete"}, {&table->AfterDelete, "after delete"},
        {&table->BeforeScroll, "before scroll"}, {&table->AfterScroll, "after scroll"},
        {&table->OnNewRecord, "new record"}};
    for (const auto& [event, name] : events) {
      *event = [this, name = std::string(name)](TDataSet&) { log.push_back(name); };
    }
  }

  TComponent form{nullptr};
  TMemoryDataSet* table = nullptr;
  std::vector<std::string> log;
};

TEST_F(EditingTest, EditAndPostInOrder) {
  table->Edit();
  EXPECT_EQ(table->State(), dsEdit);
  table->FieldByName("NAME").SetAsString("changed");
  EXPECT_TRUE(table->Modified());
  table->Post();
  EXPECT_EQ(table->State(), dsBrowse);
  // Edit and Post do not move the cursor, so no scroll events appear between them.
  EXPECT_EQ(log,
            (std::vector<std::string>{"before edit", "after edit", "before post", "after post"}));
  table->First();
  EXPECT_EQ(table->FieldByName("NAME").AsString(), "changed");
}

TEST_F(EditingTest, InsertAndCancelReturnToTheRecordBefore) {
  table->Next();
  // Clears the scroll events of Next, so only the insert and cancel sequence is compared.
  log.clear();
  table->Insert();
  EXPECT_EQ(table->State(), dsInsert);
  EXPECT_TRUE(table->FieldByName("ID").IsNull());
  table->Cancel();
  // Insert scrolls onto a new blank record, and OnNewRecord fires before AfterInsert. Cancel
  // scrolls back. Each of these steps is wrapped in its own scroll pair.
  EXPECT_EQ(log, (std::vector<std::string>{"before insert", "before scroll", "new record",
                                           "after insert", "after scroll", "before cancel",
                                           "before scroll", "after cancel", "after scroll"}));
  // The cursor is back on record 2, and the cancelled row was never added.
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 2);
  EXPECT_EQ(table->RecordCount(), 3);
}

TEST_F(EditingTest, AppendAddsAtTheEnd) {
  table->Append();
  table->FieldByName("ID").SetAsInteger(4);
  table->Post();
  EXPECT_EQ(table->RecNo(), 4);
  // MoveBy returns 0 and Eof is set, so the appended record is the last one.
  EXPECT_TRUE(table->MoveBy(1) == 0 && table->Eof());
  table->First();
  EXPECT_EQ(WalkForward(*table), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(EditingTest, DeleteFiresItsEvents) {
  // Deleting the first record fires a scroll pair, because the cursor lands on the next record, ID
  // 2.
  table->Delete();
  EXPECT_EQ(log, (std::vector<std::string>{"before delete", "before scroll", "after delete",
                                           "after scroll"}));
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 2);
}

TEST_F(EditingTest, AFailingPostLeavesTheDataSetEditing) {
  table->Edit();
  table->FieldByName("NAME").SetAsString("x");
  // Arms the test dataset to fail one post, so the second Post below succeeds.
  table->fail_posts = 1;
  try {
    table->Post();
    FAIL();
  } catch (const EDatabaseError& e) {
    // Database errors carry the dataset name as a prefix.
    EXPECT_EQ(e.Message(), "Table1: Post failed");
  }
  // A failed post keeps the edit state and the typed value, so the post can be tried again.
  EXPECT_EQ(table->State(), dsEdit);
  EXPECT_EQ(table->FieldByName("NAME").AsString(), "x");
  table->Post();
  EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(EditingTest, ErrorEventsDecideFailAbortOrRetry) {
  struct Case {
    TDataAction action;
    bool raises_database_error;
    bool raises_abort;
  };
  // daFail rethrows the EDatabaseError and daAbort turns it into an EAbort. daRetry posts again,
  // which succeeds because only one failure was armed, so it ends in dsBrowse.
  const Case cases[] = {{daFail, true, false}, {daAbort, false, true}, {daRetry, false, false}};
  for (const Case& c : cases) {
    int asked = 0;
    table->OnPostError = [&](TDataSet&, EDatabaseError&, TDataAction& action) {
      ++asked;
      action = c.action;
    };
    table->Edit();
    table->FieldByName("NAME").SetAsString("y");
    table->fail_posts = 1;
    bool database_error = false, aborted = false;
    try {
      table->Post();
    } catch (const EAbort&) {
      aborted = true;
    } catch (const EDatabaseError&) {
      database_error = true;
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(database_error, c.raises_database_error);
    EXPECT_EQ(aborted, c.raises_abort);
    EXPECT_EQ(table->State(), c.action == daRetry ? dsBrowse : dsEdit);
    // Ends any edit left by a failing case, so the next case starts its Edit from browse.
    table->Cancel();
  }
}

TEST_F(EditingTest, AFailingEditStaysInBrowseState) {
  // Arms one failing edit. The exception leaves the state unchanged.
  table->fail_edits = 1;
  EXPECT_THROW(table->Edit(), EDatabaseError);
  EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(EditingTest, RequiredFieldsAreCheckedBeforePosting) {
  table->Insert();
  // Only NAME is set, so the required ID field is still null.
  table->FieldByName("NAME").SetAsString("no id");
  try {
    table->Post();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Table1: Field 'ID' must have a value");
  }
  // The refused post stays in insert mode with the typed values.
  EXPECT_EQ(table->State(), dsInsert);
}

TEST_F(EditingTest, CheckBrowseModePostsModifiedAndCancelsUntouchedRecords) {
  table->Insert();
  table->Next();  // the untouched insert is cancelled, then the move goes on to record 2
  EXPECT_EQ(table->RecordCount(), 3);
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 2);
  table->Edit();
  table->FieldByName("NAME").SetAsString("kept");
  table->First();  // the modified edit is posted
  // Moves back to record 2 to read what the posting First wrote.
  table->SetRecNo(2);
  EXPECT_EQ(table->FieldByName("NAME").AsString(), "kept");
}

TEST_F(EditingTest, OldValueIsTheValueWhenTheEditStarted) {
  table->Edit();
  table->FieldByName("AMOUNT").SetAsFloat(100);
  // OldValue keeps the 1.5 the record had when Edit began, while Value shows the pending 100.
  EXPECT_EQ(table->FieldByName("AMOUNT").OldValue().AsDouble(), 1.5);
  EXPECT_EQ(table->FieldByName("AMOUNT").Value().AsDouble(), 100);
  table->Cancel();
  // Cancel restores the old value.
  EXPECT_EQ(table->FieldByName("AMOUNT").AsFloat(), 1.5);
}

TEST_F(EditingTest, InsertAndAppendRecordWithValues) {
  // Values go to ID, NAME and AMOUNT in field order, and Variant::Null leaves AMOUNT null.
  table->InsertRecord({Variant(7), Variant("seven"), Variant::Null()});
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 7);
  EXPECT_TRUE(table->FieldByName("AMOUNT").IsNull());
  table->AppendRecord({8, "eight", 12.0});
  // InsertRecord and AppendRecord both post at once, so the table now holds five rows and the
  // appended one is last.
  EXPECT_EQ(table->RecNo(), 5);
  EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(EditingTest, FieldWritesOutsideEditingAreRefused) {
  try {
    table->FieldByName("NAME").SetAsString("x");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Table1: Dataset not in edit or insert mode");
  }
  // Post outside edit or insert mode raises too.
  EXPECT_THROW(table->Post(), EDatabaseError);
}

TEST_F(EditingTest, ValidationSeesTheNewValueAndCanRefuseIt) {
  TField& amount = table->FieldByName("AMOUNT");
  amount.OnValidate = [](TField& field) {
    if (field.AsFloat() < 0) throw EDatabaseError("negative");
  };
  table->Edit();
  // The validator sees -1 through AsFloat before the value is stored, and its exception reaches
  // the caller of SetAsFloat.
  EXPECT_THROW(amount.SetAsFloat(-1), EDatabaseError);
  EXPECT_EQ(amount.AsFloat(), 1.5) << "the refused value is not stored";
  amount.SetAsFloat(2);
  EXPECT_EQ(amount.AsFloat(), 2);
}

TEST_F(EditingTest, ReadOnlyDataSetsAndFieldsRefuseChanges) {
  table->FieldByName("NAME").SetReadOnly(true);
  // The dataset itself still allows Edit; only this one field refuses writes.
  table->Edit();
  try {
    table->FieldByName("NAME").SetAsString("x");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Table1: Field 'NAME' cannot be modified");
  }
  table->Cancel();
  // A read-only dataset refuses Edit, Insert and Delete alike.
  table->SetReadOnly(true);
  try {
    table->Edit();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Table1: Cannot modify a read-only dataset");
  }
  EXPECT_THROW(table->Insert(), EDatabaseError);
  EXPECT_THROW(table->Delete(), EDatabaseError);
}

// Uses no fixture. It checks the errors for an unknown field, for an operation that needs a closed
// dataset, and for navigation on a closed one.
TEST(DataSetStateTest, ClosedAndOpenDataSetErrors) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 1);
  try {
    table->FieldByName("MISSING");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Table1: Field 'MISSING' not found");
  }
  try {
    table->CheckInactive();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Table1: Cannot perform this operation on an open dataset");
  }
  table->Close();
  try {
    table->First();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Table1: Cannot perform this operation on a closed dataset");
  }
}

TEST(DataSetStateTest, OpenAndCloseEventsAndLinkStates) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 2);
  // Closes first, so the handlers see a full open and close cycle.
  table->Close();
  std::vector<std::string> log;
  table->BeforeOpen = [&](TDataSet&) { log.push_back("before open"); };
  table->AfterOpen = [&](TDataSet& d) {
    // AfterOpen already sees the first record.
    log.push_back("after open " + std::to_string(d.FieldByName("ID").AsInteger()));
  };
  table->BeforeClose = [&](TDataSet&) { log.push_back("before close"); };
  table->AfterClose = [&](TDataSet&) { log.push_back("after close"); };
  TDataSource source(nullptr);
  source.SetDataSet(table);
  RecordingLink link;
  link.SetDataSource(&source);
  table->Open();
  table->Close();
  EXPECT_EQ(log, (std::vector<std::string>{"before open", "after open 1", "before close",
                                           "after close"}));
  // A link on a data source reports each change in the dataset's active state.
  EXPECT_EQ(link.log, (std::vector<std::string>{"active", "inactive"}));
}

}  // namespace
}  // namespace testfixture
