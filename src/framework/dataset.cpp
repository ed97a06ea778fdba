/*
 * Base dataset: state machine, opening and closing, field binding, event fan-out to data sources,
 * control disabling and master-detail links. SetActive(true) runs OpenCursor (descendant cursor,
 * field definitions, default fields, binding, buffers, first records) and then enters dsBrowse;
 * closing reverses this. Real state changes go through SetState, which broadcasts deUpdateState;
 * SetTempState and RestoreState change state_ silently so field access reads the buffer
 * FieldBufferForState picks for that state. Descendants must call CloseBeforeDestroy in their own
 * destructor.
 */
#include "framework/dataset.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "framework/binary_fields.h"
#include "framework/blob_fields.h"
#include "framework/boolean_field.h"
#include "framework/data_source.h"
#include "framework/date_time_fields.h"
#include "framework/messages.h"
#include "framework/numeric_fields.h"
#include "framework/published_properties.h"
#include "framework/string_field.h"
#include "framework/text.h"

namespace framework {

TDataSet::TDataSet(TComponent* owner)
    : TComponent(owner),
      fields_(*this),
      field_defs_(std::make_unique<TFieldDefs>(this)),
      master_link_(std::make_unique<TMasterDataLink>(*this)) {
  master_link_->OnMasterChange = [this] { MasterRecordChanged(); };
  master_link_->OnMasterDisable = [this] { MasterLinkDisabled(); };
}

TDataSet::~TDataSet() {
  // Closing belongs in the descendant's destructor because, from this base destructor, virtual
  // calls such as CloseDataSetCursor no longer reach the descendant's overrides.
  assert(!Active() && "a descendant calls CloseBeforeDestroy in its destructor");
  master_link_->SetDataSource(nullptr);
  // Each SetDataSet(nullptr) calls RemoveDataSource, shrinking data_sources_ until it is empty.
  while (!data_sources_.empty())
    data_sources_.back()->SetDataSet(nullptr);
  DestroyFields();
}

void TDataSet::CloseBeforeDestroy() {
  // destroying_ suppresses BeforeClose, AfterClose and the buffer recount in RemoveDataSource.
  destroying_ = true;
  SetActive(false);
}

// --- Opening and closing ---------------------------------------------------------------

void TDataSet::SetActive(bool active) {
  if (ComponentState().Contains(csReading)) {
    // While streaming, the value is only stored; Loaded opens the dataset afterwards.
    streamed_active_ = active;
    return;
  }
  if (active == Active()) return;
  if (active) {
    DoBeforeOpen();
    // dsOpening is set without SetState, so links hear nothing until dsBrowse.
    state_ = dsOpening;
    try {
      OpenCursor();
    } catch (...) {
      state_ = dsInactive;
      try {
        // A partly opened cursor is cleaned up; a second failure is swallowed and the first
        // rethrown.
        CloseCursor();
      } catch (...) {
        // The open failure is the one to report.
      }
      throw;
    }
    SetState(dsBrowse);
    DoAfterOpen();
    // AfterScroll fires only when a record is there.
    if (!IsEmpty()) DoAfterScroll();
  } else {
    // Links see dsInactive before the cursor is closed and default fields destroyed.
    if (!destroying_) DoBeforeClose();
    SetState(dsInactive);
    CloseCursor();
    if (!destroying_) DoAfterClose();
  }
}

void TDataSet::OpenCursor() {
  // A dataset with no fields before opening gets default fields from its definitions, destroyed
  // again on close; persistent fields survive.
  default_fields_ = FieldCount() == 0;
  OpenDataSetCursor();
  if (!field_defs_->Updated()) field_defs_->Update();
  if (default_fields_ && FieldCount() == 0) CreateFields();
  if (!fields_bound_) BindFields(true);
  UpdateBufferCount();
  ClearBuffers();
  MoveBeforeFirst();
  GetNextRecords();
}

void TDataSet::CloseCursor() {
  // Teardown runs in reverse order of OpenCursor; the CursorIsOpen check covers a failed open.
  FreeBuffers();
  if (CursorIsOpen()) CloseDataSetCursor();
  if (fields_bound_) BindFields(false);
  if (default_fields_) DestroyFields();
  ClearBuffers();
}

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError(messages::kDataSetClosed, this);
}

void TDataSet::CheckInactive() {
  if (!Active()) return;
  // At design or load time an open dataset is closed instead of raising an error.
  if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) {
    Close();
    return;
  }
  DatabaseError(messages::kDataSetOpen, this);
}

void TDataSet::SetState(TDataSetState state) {
  if (state == state_) return;
  state_ = state;
  // Every real state change clears the modified flag.
  modified_ = false;
  DataEvent(deUpdateState);
}

TDataSetState TDataSet::SetTempState(TDataSetState state) {
  // No event is sent; callers pair it with RestoreState on both the normal and exception paths.
  const TDataSetState previous = state_;
  state_ = state;
  return previous;
}

void TDataSet::RestoreState(TDataSetState state) {
  state_ = state;
}

void TDataSet::Loaded() {
  TComponent::Loaded();
  if (!streamed_active_) return;
  try {
    SetActive(true);
  } catch (...) {
    // At design time a failed open is reported instead of thrown, so loading continues.
    if (!ComponentState().Contains(csDesigning)) throw;
    ReportException();
  }
}

void TDataSet::ListPublishedProperties(TPropertyList& list) {
  TComponent::ListPublishedProperties(list);
  list.Boolean(
      "Active", [this] { return Active(); }, [this](bool v) { SetActive(v); }, false);
  list.Boolean(
      "AutoCalcFields", [this] { return auto_calc_fields_; },
      [this](bool v) { auto_calc_fields_ = v; }, true);
  list.String(
      "Filter", [this] { return filter_text_; }, [this](const std::string& v) { SetFilter(v); });
  list.Boolean(
      "Filtered", [this] { return filtered_; }, [this](bool v) { SetFiltered(v); }, false);
}

// --- Fields ----------------------------------------------------------------------------

TFieldClass TDataSet::FieldClassFor(TFieldType type) const {
  // Both text types map to TStringField, blob and memo kinds share classes, and an unlisted type
  // gives nullptr.
  switch (type) {
    case ftString:
    case ftFixedChar:
      return &CreateFieldOf<TStringField>;
    case ftSmallint:
      return &CreateFieldOf<TSmallintField>;
    case ftInteger:
      return &CreateFieldOf<TIntegerField>;
    case ftWord:
      return &CreateFieldOf<TWordField>;
    case ftAutoInc:
      return &CreateFieldOf<TAutoIncField>;
    case ftLargeint:
      return &CreateFieldOf<TLargeintField>;
    case ftBoolean:
      return &CreateFieldOf<TBooleanField>;
    case ftFloat:
      return &CreateFieldOf<TFloatField>;
    case ftCurrency:
      return &CreateFieldOf<TCurrencyField>;
    case ftBCD:
      return &CreateFieldOf<TBCDField>;
    case ftDate:
      return &CreateFieldOf<TDateField>;
    case ftTime:
      return &CreateFieldOf<TTimeField>;
    case ftDateTime:
      return &CreateFieldOf<TDateTimeField>;
    case ftBytes:
      return &CreateFieldOf<TBytesField>;
    case ftVarBytes:
      return &CreateFieldOf<TVarBytesField>;
    case ftBlob:
    case ftTypedBinary:
      return &CreateFieldOf<TBlobField>;
    case ftMemo:
    case ftFmtMemo:
      return &CreateFieldOf<TMemoField>;
    case ftGraphic:
      return &CreateFieldOf<TGraphicField>;
    default:
      return nullptr;
  }
}

void TDataSet::ReadFieldDefinitions() {
  // An open cursor is reused; otherwise it is opened only for the read, under a temporary
  // dsOpening, and closed on both paths.
  if (CursorIsOpen()) {
    BuildFieldDefinitions();
    return;
  }
  const TDataSetState saved = SetTempState(dsOpening);
  try {
    OpenDataSetCursor();
    BuildFieldDefinitions();
  } catch (...) {
    if (CursorIsOpen()) CloseDataSetCursor();
    RestoreState(saved);
    throw;
  }
  CloseDataSetCursor();
  RestoreState(saved);
}

void TDataSet::CreateFields() {
  for (int i = 0; i < field_defs_->Count(); ++i) {
    const TFieldDef& def = field_defs_->Items(i);
    // Definitions flagged faHiddenCol get no field.
    if (!def.Attributes().Contains(faHiddenCol)) def.CreateField(this);
  }
}

void TDataSet::DestroyFields() {
  while (fields_.Count() > 0)
    delete &fields_[fields_.Count() - 1];
  fields_bound_ = false;
}

namespace {

bool TypesCompatible(TFieldType field_type, TFieldType def_type) {
  if (field_type == def_type) return true;
  const auto text = [](TFieldType t) { return t == ftString || t == ftFixedChar; };
  const auto blob = [](TFieldType t) {
    return t == ftBlob || t == ftMemo || t == ftGraphic || t == ftFmtMemo || t == ftTypedBinary;
  };
  // Exact types match, as do two text types or two blob types: an ftMemo field on an ftBlob
  // definition binds, ftInteger on ftSmallint does not.
  return (text(field_type) && text(def_type)) || (blob(field_type) && blob(def_type));
}

}  // namespace

void TDataSet::BindFields(bool binding) {
  // Offsets are rebuilt on every bind.
  calc_fields_size_ = 0;
  blob_field_count_ = 0;
  for (TField* field : fields_) {
    if (!binding) {
      field->Bind(false);
      continue;
    }
    if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc) {
      const int index = field_defs_->IndexOf(field->FieldName());
      if (index < 0) {
        // A missing definition is an error for a data field; an internal calc field just gets -1.
        if (field->FieldKind() == fkData) {
          DatabaseErrorFmt(messages::kFieldNotFound, {field->FieldName()}, this);
        }
        field->field_no_ = -1;
      } else {
        const TFieldDef& def = field_defs_->Items(index);
        if (!TypesCompatible(field->DataType(), def.DataType())) {
          DatabaseErrorFmt(messages::kFieldTypeMismatch,
                           {field->DisplayName(), FieldTypeName(field->DataType()),
                            FieldTypeName(def.DataType())},
                           this);
        }
        field->field_no_ = def.FieldNo();
      }
    } else {
      field->field_no_ = -1;
      field->offset_ = calc_fields_size_;
      // Calculated fields are packed into the calc area at DataSize + 1 bytes each: sizes 4 and 8
      // give offsets 0 and 5 and a total of 14.
      calc_fields_size_ += field->DataSize() + 1;
    }
    // Blob fields' offset is overwritten with a running blob index 0, 1, 2.
    if (field->IsBlob()) field->offset_ = blob_field_count_++;
    field->Bind(true);
  }
  fields_bound_ = binding;
}

std::vector<TField*> TDataSet::GetFieldList(std::string_view names) const {
  std::vector<TField*> list;
  for (const std::string& name : SplitFieldNames(names))
    list.push_back(&FieldByName(name));
  return list;
}

Variant TDataSet::FieldValues(std::string_view names) const {
  const std::vector<TField*> list = GetFieldList(names);
  // One name gives the value itself; several give an array in name order.
  if (list.size() == 1) return list[0]->AsVariant();
  std::vector<Variant> values;
  for (const TField* field : list)
    values.push_back(field->AsVariant());
  return Variant(std::move(values));
}

void TDataSet::SetFieldValues(std::string_view names, const Variant& values) {
  const std::vector<TField*> list = GetFieldList(names);
  // One field with a plain value is set directly; otherwise items pair with fields by position,
  // and extras on either side are ignored.
  if (list.size() == 1 && !values.IsArray()) {
    list[0]->SetAsVariant(values);
    return;
  }
  const std::vector<Variant>& items = values.Items();
  for (std::size_t i = 0; i < list.size() && i < items.size(); ++i) {
    list[i]->SetAsVariant(items[i]);
  }
}

TRecordBuffer TDataSet::FieldBufferForState() const {
  switch (state_) {
    case dsBrowse:
    case dsBlockRead:
      // An empty dataset in browse has no buffer to read.
      return IsEmpty() ? nullptr : ActiveBuffer();
    case dsEdit:
    case dsInsert:
    case dsNewValue:
      return ActiveBuffer();
    case dsCalcFields:
      return calc_buffer_;
    case dsFilter:
      return filter_buffer_;
    default:
      return nullptr;
  }
}

Variant TDataSet::StateFieldValue(TDataSetState state, TField& field) {
  if (field.FieldKind() != fkData && field.FieldKind() != fkInternalCalc) return Variant::Null();
  // The temporary state directs the field read to that state's buffer; it is restored on both
  // paths.
  const TDataSetState saved = SetTempState(state);
  Variant value;
  try {
    value = field.AsVariant();
  } catch (...) {
    RestoreState(saved);
    throw;
  }
  RestoreState(saved);
  return value;
}

void TDataSet::SetStateFieldValue(TDataSetState state, TField& field, const Variant& value) {
  const TDataSetState saved = SetTempState(state);
  try {
    field.SetAsVariant(value);
  } catch (...) {
    RestoreState(saved);
    throw;
  }
  RestoreState(saved);
}

std::unique_ptr<TStream> TDataSet::OpenBlobStream(TField&, TBlobStreamMode) {
  DatabaseError(messages::kBlobNotSupported, this);
}

void TDataSet::CloseBlob(TField&) {}

bool TDataSet::IsIndexField(const TField&) const {
  return false;
}

void TDataSet::DefinitionsChanged(TCollection&) {}

void TDataSet::ResetRecordInfo(TRecordBuffer buffer) {
  ClearRecordImage(buffer);
  ClearCalculatedArea(buffer);
  WriteBookmarkFlag(buffer, bfInserted);
}

bool TDataSet::ValidateBookmark(const std::uint8_t*) {
  return false;
}

int TDataSet::CompareBookmarkData(const std::uint8_t* a, const std::uint8_t* b) {
  // Null bookmarks sort after any other; otherwise memcmp over bookmark_size_ bytes, reduced to
  // -1, 0 or 1.
  if (a == nullptr && b == nullptr) return 0;
  if (a == nullptr) return 1;
  if (b == nullptr) return -1;
  const int order = std::memcmp(a, b, static_cast<std::size_t>(bookmark_size_));
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool TDataSet::CopyCurrentRecordImage(TRecordBuffer) {
  return false;
}

void TDataSet::MoveToRecordNumber(int) {}

void TDataSet::StartNewRecord() {
  if (OnNewRecord) OnNewRecord(*this);
}

// --- Events ----------------------------------------------------------------------------

namespace {

void Fire(const TDataSetNotifyEvent& event, TDataSet& dataset) {
  if (event) event(dataset);
}

}  // namespace

void TDataSet::DoBeforeOpen() {
  Fire(BeforeOpen, *this);
}
void TDataSet::DoAfterOpen() {
  Fire(AfterOpen, *this);
}
void TDataSet::DoBeforeClose() {
  Fire(BeforeClose, *this);
}
void TDataSet::DoAfterClose() {
  Fire(AfterClose, *this);
}
void TDataSet::DoBeforeInsert() {
  Fire(BeforeInsert, *this);
}
void TDataSet::DoAfterInsert() {
  Fire(AfterInsert, *this);
}
void TDataSet::DoBeforeEdit() {
  Fire(BeforeEdit, *this);
}
void TDataSet::DoAfterEdit() {
  Fire(AfterEdit, *this);
}
void TDataSet::DoBeforePost() {
  Fire(BeforePost, *this);
}
void TDataSet::DoAfterPost() {
  Fire(AfterPost, *this);
}
void TDataSet::DoBeforeCancel() {
  Fire(BeforeCancel, *this);
}
void TDataSet::DoAfterCancel() {
  Fire(AfterCancel, *this);
}
void TDataSet::DoBeforeDelete() {
  Fire(BeforeDelete, *this);
}
void TDataSet::DoAfterDelete() {
  Fire(AfterDelete, *this);
}
void TDataSet::DoBeforeScroll() {
  Fire(BeforeScroll, *this);
}
void TDataSet::DoAfterScroll() {
  Fire(AfterScroll, *this);
}
void TDataSet::DoBeforeRefresh() {
  Fire(BeforeRefresh, *this);
}
void TDataSet::DoAfterRefresh() {
  Fire(AfterRefresh, *this);
}

// --- Data events, controls and data sources ----------------------------------------------

void TDataSet::DataEvent(TDataEvent event, TField* field, int info) {
  if (event == deFieldChange && field != nullptr) {
    // A field change marks the record modified and, for a data field edited while calculated
    // fields exist and AutoCalcFields is on, recalculates them before the field's own Change.
    if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc) SetModified(true);
    if (state_ != dsSetKey && calc_fields_size_ > 0 && auto_calc_fields_ &&
        field->FieldKind() == fkData && IsEditState(state_)) {
      CalculateFields(ActiveBuffer());
    }
    field->Change();
  }
  // During a block read only state events reach the data sources.
  if (state_ == dsBlockRead && event != deUpdateState) return;
  if (disable_count_ == 0) {
    // Iterates a copy for the same reason as TDataSource::NotifyLinks.
    const std::vector<TDataSource*> sources = data_sources_;
    for (TDataSource* source : sources) {
      if (std::find(data_sources_.begin(), data_sources_.end(), source) != data_sources_.end()) {
        source->DataEvent(event, field, info);
      }
    }
  } else if ((event == deUpdateState && state_ == dsInactive) || event == deLayoutChange) {
    enable_event_ = deLayoutChange;
  }
}

void TDataSet::DisableControls() {
  if (disable_count_ == 0) {
    // The first disable records the state and defaults the pending event to deDataSetChange.
    disable_state_ = state_;
    enable_event_ = deDataSetChange;
  }
  ++disable_count_;
}

void TDataSet::EnableControls() {
  if (disable_count_ == 0) return;
  // An extra EnableControls is ignored; only the outermost call sends events.
  if (--disable_count_ > 0) return;
  // Example: disabled in browse and enabled in edit sends deUpdateState then deDataSetChange;
  // inactive at either end sends only the state event.
  if (disable_state_ != state_) DataEvent(deUpdateState);
  if (disable_state_ != dsInactive && state_ != dsInactive) DataEvent(enable_event_);
}

void TDataSet::AddDataSource(TDataSource& source) {
  data_sources_.push_back(&source);
  if (Active()) UpdateBufferCount();
}

void TDataSet::RemoveDataSource(TDataSource& source) {
  data_sources_.erase(std::remove(data_sources_.begin(), data_sources_.end(), &source),
                      data_sources_.end());
  if (Active() && !destroying_) UpdateBufferCount();
}

void TDataSet::SetBlockReadSize(int size) {
  // A positive size enters dsBlockRead directly, without deUpdateState; zero or less returns to
  // browse and sends one deDataSetChange so controls refresh.
  if (size > 0) {
    CheckBrowseMode();
    block_read_size_ = size;
    state_ = dsBlockRead;
    return;
  }
  block_read_size_ = 0;
  if (state_ == dsBlockRead) {
    state_ = dsBrowse;
    DataEvent(deDataSetChange);
  }
}

// --- Master-detail ---------------------------------------------------------------------

TDataSource* TDataSet::MasterSource() const {
  return master_link_->DataSource();
}

void TDataSet::SetMasterSource(TDataSource* source) {
  // The cycle check runs before the link changes, so a refused source leaves it untouched.
  if (source != nullptr && IsLinkedTo(source)) DatabaseError(messages::kCircularDataLink, this);
  master_link_->SetDataSource(source);
  // Clearing the master source also clears the master field names.
  if (source == nullptr) master_link_->SetFieldNames("");
}

void TDataSet::SetMasterFields(const std::string& names) {
  master_link_->SetFieldNames(names);
}

bool TDataSet::IsLinkedTo(const TDataSource* source) const {
  // Walks source, its dataset, that dataset's own data source and so on; reaching this dataset
  // means attaching would form a cycle.
  while (source != nullptr) {
    const TDataSet* dataset = source->DataSet();
    if (dataset == nullptr) return false;
    if (dataset == this) return true;
    source = dataset->GetDataSource();
  }
  return false;
}

}  // namespace framework
