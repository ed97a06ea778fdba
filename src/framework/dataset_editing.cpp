// Editing in TDataSet: edit, insert, append, post, cancel, delete, and the operations that
// insert or append a record with values.
#include "framework/dataset.h"
#include "framework/messages.h"

namespace framework {

void TDataSet::CheckBrowseMode() {
  CheckActive();
  DataEvent(deCheckBrowseMode);
  switch (state_) {
    case dsEdit:
    case dsInsert:
      UpdateRecord();
      if (modified_) {
        Post();
      } else {
        Cancel();
      }
      break;
    case dsSetKey:
      Post();
      break;
    default:
      break;
  }
}

void TDataSet::UpdateRecord() {
  // Key entry (dsSetKey) is accepted as well as the edit states; deUpdateRecord is the signal for
  // links to write the values their controls still hold into the fields.
  if (!IsEditState(state_) && state_ != dsSetKey) DatabaseError(messages::kNotEditing, this);
  DataEvent(deUpdateRecord);
}

void TDataSet::CheckCanModify() const {
  if (!CanModify()) DatabaseError(messages::kDataSetReadOnly, this);
}

// Only writable data fields that are required and null fail, so calculated and lookup fields are
// never checked. The first failing field gets the focus and is named in the error, and the scan
// stops there.
void TDataSet::CheckRequiredFields() {
  for (TField* field : fields_) {
    if (field->Required() && !field->ReadOnly() && field->FieldKind() == fkData &&
        field->IsNull()) {
      field->FocusControl();
      DatabaseErrorFmt(messages::kFieldRequired, {field->DisplayName()}, this);
    }
  }
}

// The loop ends on success, on daFail (rethrow) or on daAbort (Abort raises EAbort); any other
// action, such as daRetry, runs the hook again. The cursor is put back on the active record before
// each attempt, since a failed attempt may have moved it. Only EDatabaseError reaches the handler;
// other exceptions pass straight through.
void TDataSet::CheckOperation(Operation operation, const TDataSetErrorEvent& on_error) {
  while (true) {
    try {
      UpdateCursorPos();
      (this->*operation)();
      return;
    } catch (EDatabaseError& error) {
      TDataAction action = daFail;
      if (on_error) on_error(*this, error, action);
      if (action == daFail) throw;
      if (action == daAbort) Abort();
    }
  }
}

void TDataSet::FreeFieldBuffers() {
  for (TField* field : fields_)
    field->FreeBuffers();
}

void TDataSet::Edit() {
  // An empty window has no record to edit, so Edit turns into Insert.
  if (IsEditState(state_)) return;
  if (active_buffer_count_ == 0) {
    Insert();
    return;
  }
  CheckBrowseMode();
  CheckCanModify();
  DoBeforeEdit();
  // CheckBrowseMode first posts or cancels any pending edit, and the calculated fields are
  // recomputed after BeginRecordEdit and before the state becomes dsEdit.
  CheckOperation(&TDataSet::BeginRecordEdit, OnEditError);
  CalculateFields(ActiveBuffer());
  SetState(dsEdit);
  DataEvent(deRecordChange);
  DoAfterEdit();
}

void TDataSet::BeginInsertAppend() {
  CheckBrowseMode();
  CheckCanModify();
  DoBeforeInsert();
  DoBeforeScroll();
}

// The state becomes dsInsert before StartNewRecord, so that OnNewRecord can write field values. If
// it throws, the cursor is placed again, the state returns to browse and Resync drops the new
// buffer before the exception is rethrown.
void TDataSet::EndInsertAppend() {
  SetState(dsInsert);
  try {
    StartNewRecord();
  } catch (...) {
    UpdateCursorPos();
    FreeFieldBuffers();
    SetState(dsBrowse);
    Resync({});
    throw;
  }
  // Cleared after OnNewRecord, so defaults written there do not count: CheckBrowseMode cancels an
  // untouched new record.
  modified_ = false;
  DataEvent(deDataSetChange);
  DoAfterInsert();
  DoAfterScroll();
}

void TDataSet::PlaceInsertBuffer() {
  // The bookmark is taken before the move, while the active buffer still holds the record that the
  // new one goes before.
  const TBookmark before = GetBookmark();
  // The spare buffer (index active_buffer_count_) moves into the active slot and pushes the rest
  // down. For example, with a full window of 3, active 1 and buffers [A,B,C,S], the result is
  // [A,S,B,C], and C falls into the spare slot.
  MoveBuffer(active_buffer_count_, active_record_);
  const TRecordBuffer buffer = ActiveBuffer();
  ResetRecordInfo(buffer);
  // With no record to stand before, the flag bfBOF makes UpdateCursorPos call MoveBeforeFirst.
  if (active_buffer_count_ == 0 || before.empty()) {
    WriteBookmarkFlag(buffer, bfBOF);
  } else {
    CopyBookmarkIn(buffer, before.data());
  }
  if (active_buffer_count_ < buffer_count_) ++active_buffer_count_;
  PrepareInsert();
}

void TDataSet::PlaceAppendBuffer() {
  // The new record is alone in buffer 0, flagged bfEOF, so positioning means MoveAfterLast.
  // GetPriorRecords then fills the window from the end, and each fetch bumps active_record_, which
  // leaves the new record at the bottom.
  ClearBuffers();
  const TRecordBuffer buffer = buffers_[0];
  ResetRecordInfo(buffer);
  WriteBookmarkFlag(buffer, bfEOF);
  active_buffer_count_ = 1;
  bof_ = false;
  GetPriorRecords();
  PrepareInsert();
}

void TDataSet::Insert() {
  BeginInsertAppend();
  PlaceInsertBuffer();
  EndInsertAppend();
}

void TDataSet::Append() {
  BeginInsertAppend();
  PlaceAppendBuffer();
  EndInsertAppend();
}

void TDataSet::PostWith(Operation operation) {
  // UpdateRecord raises unless the state is edit, insert or key entry. On failure, daFail leaves
  // the dataset in its state, and Resync re-reads the window around wherever the descendant left
  // the cursor.
  UpdateRecord();
  if (!IsEditState(state_)) return;
  DataEvent(deCheckBrowseMode);
  DoBeforePost();
  CheckOperation(operation, OnPostError);
  FreeFieldBuffers();
  SetState(dsBrowse);
  Resync({});
  DoAfterPost();
}

void TDataSet::CheckedPostRecord() {
  // The required-field check runs inside the retried operation, so a missing value also goes to
  // OnPostError.
  CheckRequiredFields();
  PostRecord();
}

void TDataSet::InternalAddActiveRecord() {
  CheckRequiredFields();
  InternalAddRecord(ActiveBuffer(), false);
}

void TDataSet::InternalAppendActiveRecord() {
  CheckRequiredFields();
  InternalAddRecord(ActiveBuffer(), true);
}

void TDataSet::Post() {
  PostWith(&TDataSet::CheckedPostRecord);
}

void TDataSet::SetFieldsFromValues(const std::vector<Variant>& values) {
  // Values are matched to fields by position, values past the last field are ignored, and empty
  // values leave the field as OnNewRecord set it.
  for (std::size_t i = 0; i < values.size() && static_cast<int>(i) < FieldCount(); ++i) {
    TField& field = fields_[static_cast<int>(i)];
    if (!values[i].IsEmpty()) field.SetAsVariant(values[i]);
  }
}

void TDataSet::InsertRecord(const std::vector<Variant>& values) {
  Insert();
  SetFieldsFromValues(values);
  PostWith(&TDataSet::InternalAddActiveRecord);
}

void TDataSet::AppendRecord(const std::vector<Variant>& values) {
  Append();
  SetFieldsFromValues(values);
  PostWith(&TDataSet::InternalAppendActiveRecord);
}

void TDataSet::Cancel() {
  if (!IsEditState(state_)) return;
  DataEvent(deCheckBrowseMode);
  DoBeforeCancel();
  // Cancelling an insert removes a buffer from the window, so it counts as a scroll.
  const bool scrolls = state_ == dsInsert;
  if (scrolls) DoBeforeScroll();
  UpdateCursorPos();
  CancelRecordEdit();
  FreeFieldBuffers();
  SetState(dsBrowse);
  Resync({});
  DoAfterCancel();
  if (scrolls) DoAfterScroll();
}

void TDataSet::Delete() {
  CheckActive();
  // Deleting an unposted new record, or deleting during key entry, just cancels.
  if (state_ == dsInsert || state_ == dsSetKey) {
    Cancel();
    return;
  }
  if (active_buffer_count_ == 0) DatabaseError(messages::kDataSetEmpty, this);
  CheckCanModify();
  DataEvent(deCheckBrowseMode);
  DoBeforeDelete();
  DoBeforeScroll();
  CheckOperation(&TDataSet::DeleteCurrentRecord, OnDeleteError);
  FreeFieldBuffers();
  SetState(dsBrowse);
  // Resync({}) keeps active_record_ as the row count above the cursor, so the record that now
  // holds the cursor appears at the same row.
  Resync({});
  DoAfterDelete();
  DoAfterScroll();
}

void TDataSet::ClearFields() {
  if (!IsEditState(state_)) DatabaseError(messages::kNotEditing, this);
  DataEvent(deCheckBrowseMode);
  FreeFieldBuffers();
  ClearRecordImage(ActiveBuffer());
  // The cleared image gets freshly computed calculated fields before controls are told to redraw.
  CalculateFields(ActiveBuffer());
  DataEvent(deRecordChange);
}

}  // namespace framework
