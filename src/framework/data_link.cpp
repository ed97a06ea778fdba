/*
 * Implements the link side of the dataset notification chain. A link registers with one data
 * source, takes its active and editing flags from that source's state, and keeps a window of
 * buffer_count_ records starting at first_record_, with the dataset's active record kept inside
 * it. Data events arrive through DataEvent, which refreshes the state or the window before calling
 * the virtual notifications. TMasterDataLink re-resolves its master field list whenever activity
 * or layout changes and raises the detail dataset's callbacks.
 */
#include "framework/data_link.h"

#include <algorithm>

#include "framework/data_source.h"
#include "framework/dataset.h"

namespace framework {

// Flags are cleared and the link removed from its source's list without calling UpdateState, so no
// notification runs from the destructor and the source keeps no pointer to a destroyed link.
TDataLink::~TDataLink() {
  active_ = false;
  editing_ = false;
  if (data_source_ != nullptr) data_source_->RemoveLink(*this);
  data_source_ = nullptr;
}

void TDataLink::SetDataSource(TDataSource* source) {
  if (source == data_source_) return;
  if (data_source_ != nullptr) data_source_->RemoveLink(*this);
  data_source_ = source;
  if (data_source_ != nullptr) data_source_->AddLink(*this);
  // Recomputes active and editing from the new source and fires ActiveChanged or EditingChanged
  // only when a flag differs; detaching with nullptr makes the link inactive.
  UpdateState();
}

TDataSet* TDataLink::DataSet() const {
  return data_source_ != nullptr ? data_source_->DataSet() : nullptr;
}

void TDataLink::SetReadOnly(bool read_only) {
  if (read_only_ == read_only) return;
  read_only_ = read_only;
  UpdateState();
}

void TDataLink::SetBufferCount(int count) {
  // A count below one is raised to one, so 0 or -3 both become 1.
  count = std::max(count, 1);
  if (count == buffer_count_) return;
  buffer_count_ = count;
  TDataSet* dataset = DataSet();
  // The dataset is asked to resize its buffers only while this link is active.
  if (active_ && dataset != nullptr) dataset->UpdateBufferCount();
  UpdateRange();
}

int TDataLink::ActiveRecord() const {
  const TDataSet* dataset = DataSet();
  if (!active_ || dataset == nullptr) return 0;
  // Window-relative position: dataset record 7 with first_record_ 5 gives 2.
  return dataset->ActiveRecord() - first_record_;
}

void TDataLink::SetActiveRecord(int index) {
  TDataSet* dataset = DataSet();
  // Inverse of ActiveRecord: index 2 with first_record_ 5 selects dataset record 7; does nothing
  // while inactive.
  if (active_ && dataset != nullptr) dataset->SetActiveRecord(index + first_record_);
}

int TDataLink::RecordCount() const {
  const TDataSet* dataset = DataSet();
  if (!active_ || dataset == nullptr) return 0;
  // Example: 10 records in the window, first_record_ 8, buffer_count_ 5 gives 2; with
  // first_record_ 0 it gives 5.
  return std::clamp(dataset->WindowRecordCount() - first_record_, 0, buffer_count_);
}

bool TDataLink::Edit() {
  if (!read_only_ && data_source_ != nullptr) data_source_->Edit();
  // The result is editing_ as updated by the state notification that the dataset's Edit triggers;
  // a read-only link only reports its current flag.
  return editing_;
}

void TDataLink::UpdateRecord() {
  // The updating_ flag blocks re-entry while UpdateData runs and also makes DataEvent skip
  // RecordChanged for changes this link makes itself.
  if (updating_) return;
  updating_ = true;
  // The flag is reset on both paths, so an exception from UpdateData does not leave the link
  // ignoring later updates.
  try {
    UpdateData();
  } catch (...) {
    updating_ = false;
    throw;
  }
  updating_ = false;
}

void TDataLink::DataSetScrolled(int) {
  // The default treats any scroll as a full data change and ignores the distance.
  DataSetChanged();
}

void TDataLink::FocusControl(TField*) {}

void TDataLink::RecordChanged(TField*) {}

void TDataLink::UpdateState() {
  const bool active =
      data_source_ != nullptr && data_source_->Enabled() && data_source_->State() != dsInactive;
  if (active != active_) {
    active_ = active;
    // Any change of activity restarts the window at 0; the range is recomputed only when becoming
    // active.
    first_record_ = 0;
    if (active_) UpdateRange();
    ActiveChanged();
  }
  const TDataSetState state = data_source_ != nullptr ? data_source_->State() : dsInactive;
  // Editing needs an active, non-read-only link; dsSetKey counts as editing as well as the edit
  // states.
  const bool editing = active_ && !read_only_ && (IsEditState(state) || state == dsSetKey);
  if (editing != editing_) {
    editing_ = editing;
    EditingChanged();
  }
}

void TDataLink::UpdateRange() {
  const TDataSet* dataset = DataSet();
  if (dataset == nullptr) {
    first_record_ = 0;
    return;
  }
  const int active = dataset->ActiveRecord();
  if (active < first_record_) first_record_ = active;
  // Example: first_record_ 0, buffer_count_ 5, active record 7 moves the window to start at 3,
  // covering 3 to 7.
  if (active >= first_record_ + buffer_count_) first_record_ = active - buffer_count_ + 1;
  // The upper bound keeps the window from running past the records: 4 records with buffer_count_ 5
  // pins it at 0.
  first_record_ =
      std::clamp(first_record_, 0, std::max(0, dataset->WindowRecordCount() - buffer_count_));
}

void TDataLink::DataEvent(TDataEvent event, TField* field, int info) {
  // State events are handled even while inactive, since they are how the link becomes active; all
  // other events are dropped while inactive.
  if (event == deUpdateState) {
    UpdateState();
    return;
  }
  if (!active_) return;
  switch (event) {
    case deFieldChange:
    case deRecordChange:
      if (!updating_) RecordChanged(field);
      break;
    case deDataSetChange:
      UpdateRange();
      DataSetChanged();
      break;
    case deDataSetScroll:
      UpdateRange();
      DataSetScrolled(info);
      break;
    case deLayoutChange:
      UpdateRange();
      LayoutChanged();
      break;
    case deUpdateRecord:
      UpdateRecord();
      break;
    case deCheckBrowseMode:
      CheckBrowseMode();
      break;
    case deFocusControl:
      FocusControl(field);
      break;
    default:
      break;
  }
}

void TMasterDataLink::SetFieldNames(const std::string& names) {
  if (names == field_names_) return;
  field_names_ = names;
  ActiveChanged();
}

void TMasterDataLink::ActiveChanged() {
  fields_.clear();
  // The field list exists only while active; an empty list makes RecordChanged ignore every
  // change.
  if (Active() && DataSet() != nullptr) fields_ = DataSet()->GetFieldList(field_names_);
  if (!detail_.Active()) return;
  // The detail is told only while it is open: a resolved list raises OnMasterChange, and an
  // inactive master or empty FieldNames raises OnMasterDisable.
  if (Active() && !fields_.empty()) {
    if (OnMasterChange) OnMasterChange();
  } else if (OnMasterDisable) {
    OnMasterDisable();
  }
}

void TMasterDataLink::CheckBrowseMode() {
  if (detail_.Active()) detail_.CheckBrowseMode();
}

void TMasterDataLink::LayoutChanged() {
  ActiveChanged();
}

void TMasterDataLink::RecordChanged(TField* field) {
  if (DataSource()->State() == dsSetKey || !detail_.Active() || fields_.empty()) return;
  // A null field means the whole record changed; a single field counts only when it is one of the
  // master fields.
  if (field != nullptr && std::find(fields_.begin(), fields_.end(), field) == fields_.end()) {
    return;
  }
  if (OnMasterChange) OnMasterChange();
}

}  // namespace framework
