/*
 * Implements the in-memory dataset's TDataSet hooks over the records vector. Opening lays out one
 * slot per field definition. FetchRecord moves cursor_ from record to record and copies each
 * visible, accepted image into the caller's buffer, with its id and bookmark flag stored after the
 * calculated area. Edits go into the active buffer, and blob writes go into pending_blobs_ through
 * MemoryBlobStream. PostRecord writes both back, either replacing the edited record or inserting a
 * new one with the next id. Bookmarks are record ids, so every position lookup is a linear search.
 */
#include "memory_dataset.h"

#include <algorithm>
#include <cstring>

#include "framework/blob_fields.h"
#include "framework/messages.h"
#include "framework/stream.h"

namespace testfixture {

namespace {

// Gives the native value bytes for one field definition, not counting its null-flag byte. Strings
// add a terminator and VarBytes add a two-byte length. Types not listed, such as memos, get 0, so
// only their flag byte is kept in the image.
int NativeSize(const TFieldDef& def) {
  switch (def.DataType()) {
    case ftString:
    case ftFixedChar:
      return def.Size() + 1;
    case ftSmallint:
    case ftWord:
    case ftBoolean:
      return 2;
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime:
      return 4;
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
      return 8;
    case ftBCD:
      return static_cast<int>(sizeof(TBcd));
    case ftBytes:
      return def.Size();
    case ftVarBytes:
      return def.Size() + 2;
    default:
      return 0;
  }
}

}  // namespace

// A blob value being read or written; a written value goes to the record being edited
// when the stream is destroyed.
class MemoryBlobStream : public TMemoryStream {
 public:
  // Read and read-write streams start holding the stored or pending value, positioned at 0. Write
  // streams start empty, so they replace the value.
  MemoryBlobStream(TMemoryDataSet& dataset, TField& field, TBlobStreamMode mode)
      : dataset_(dataset), field_(field), mode_(mode) {
    if (mode != bmWrite) {
      const std::string content = dataset.BlobOf(field);
      WriteBuffer(content.data(), static_cast<std::int64_t>(content.size()));
      SetPosition(0);
    }
  }
  // In every mode except bmRead, the whole content goes to StoreBlob when the stream is destroyed,
  // so the field changes only when the stream is released.
  ~MemoryBlobStream() override {
    if (mode_ == bmRead) return;
    dataset_.StoreBlob(field_, std::string(Bytes().begin(), Bytes().end()));
  }

 private:
  TMemoryDataSet& dataset_;
  TField& field_;
  TBlobStreamMode mode_;
};

TMemoryDataSet::TMemoryDataSet(TComponent* owner) : TDataSet(owner) {}

TMemoryDataSet::~TMemoryDataSet() {
  // Runs here while the object is still a TMemoryDataSet, because virtual calls made from the base
  // destructor would not reach this class's overrides.
  CloseBeforeDestroy();
}

void TMemoryDataSet::SetFiltered(bool filtered) {
  TDataSet::SetFiltered(filtered);
  // Filtering changes which records are accepted, so the cursor goes back to the first one.
  if (Active()) First();
}

void TMemoryDataSet::OpenDataSetCursor() {
  // Each slot is a null-flag byte followed by the value bytes, and offsets add up. For example, ID
  // (4) sits at 0, NAME of size 10 (11) at 5 and AMOUNT (8) at 17, giving a 26-byte image.
  slots_.clear();
  image_size_ = 0;
  for (int i = 0; i < FieldDefs().Count(); ++i) {
    const int size = NativeSize(FieldDefs()[i]);
    slots_.push_back({image_size_, size});
    image_size_ += 1 + size;
  }
  // Existing records are resized to the new image size and keep their leading bytes.
  for (Record& record : records)
    record.image.resize(static_cast<std::size_t>(image_size_));
  SetBookmarkSize(4);
  // -1 means before the first record.
  cursor_ = -1;
  open_ = true;
}

void TMemoryDataSet::CloseDataSetCursor() {
  open_ = false;
}

TRecordBuffer TMemoryDataSet::NewRecordBuffer() {
  ++buffers_allocated;
  // Holds the image, the calculated area, a 4-byte id and a 1-byte bookmark flag, all zero-filled
  // by the value-initialising new.
  return new std::uint8_t[static_cast<std::size_t>(InfoOffset() + 5)]();
}

void TMemoryDataSet::DisposeRecordBuffer(TRecordBuffer buffer) {
  --buffers_allocated;
  delete[] buffer;
}

std::int32_t TMemoryDataSet::GetId(TRecordBuffer buffer) const {
  std::int32_t id = 0;
  std::memcpy(&id, buffer + InfoOffset(), 4);
  return id;
}

void TMemoryDataSet::SetId(TRecordBuffer buffer, std::int32_t id) const {
  std::memcpy(buffer + InfoOffset(), &id, 4);
}

// Returns -1 when no record has the id, for example after a delete or for an unposted buffer whose
// id is 0.
int TMemoryDataSet::IndexOfId(std::int32_t id) const {
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// With a detail range set, a record is visible only when each detail field, read from that
// record's image, equals the master value at the same position. Extra fields or values are
// ignored. The fields are read by switching to dsFilter with the image as the filter buffer, and
// both are restored afterwards.
bool TMemoryDataSet::Visible(const Record& record) {
  if (range_.empty()) return true;
  const std::vector<TField*> fields = GetFieldList(detail_fields_);
  const TDataSetState saved = SetTempState(dsFilter);
  const TRecordBuffer saved_buffer = FilterBuffer();
  SetFilterBuffer(const_cast<std::uint8_t*>(record.image.data()));
  bool visible = true;
  for (std::size_t i = 0; i < fields.size() && i < range_.size(); ++i) {
    if (!(fields[i]->AsVariant() == range_[i])) visible = false;
  }
  SetFilterBuffer(saved_buffer);
  RestoreState(saved);
  return visible;
}

// The range is checked before copying, so a hidden record never reaches the buffer. The filter
// event then sees the copied buffer, and calculated fields are computed only for accepted records.
bool TMemoryDataSet::LoadAccepted(int position, TRecordBuffer buffer) {
  const Record& record = records[static_cast<std::size_t>(position)];
  if (!Visible(record)) return false;
  std::memcpy(buffer, record.image.data(), static_cast<std::size_t>(image_size_));
  SetId(buffer, record.id);
  WriteBookmarkFlag(buffer, bfCurrent);
  if (Filtered() && OnFilterRecord) {
    const TDataSetState saved = SetTempState(dsFilter);
    const TRecordBuffer saved_buffer = FilterBuffer();
    SetFilterBuffer(buffer);
    bool accept = true;
    OnFilterRecord(*this, accept);
    SetFilterBuffer(saved_buffer);
    RestoreState(saved);
    if (!accept) return false;
  }
  CalculateFields(buffer);
  return true;
}

// gmCurrent reloads the record at cursor_ and fails if it is out of range or hidden. gmNext and
// gmPrior skip hidden records, and running off either end parks cursor_ at -1 or at
// records.size(). For example, with 3 records and cursor_ at 2, gmNext tries 3 and returns grEOF
// with cursor_ at 3.
TGetResult TMemoryDataSet::FetchRecord(TRecordBuffer buffer, TGetMode mode) {
  ++fetches;
  if (!open_) return grError;
  const int size = static_cast<int>(records.size());
  if (mode == gmCurrent) {
    if (cursor_ < 0 || cursor_ >= size || !LoadAccepted(cursor_, buffer)) return grError;
    return grOK;
  }
  const int step = mode == gmNext ? 1 : -1;
  int position = cursor_;
  while (true) {
    position += step;
    if (position < 0) {
      cursor_ = -1;
      return grBOF;
    }
    if (position >= size) {
      cursor_ = size;
      return grEOF;
    }
    if (LoadAccepted(position, buffer)) {
      cursor_ = position;
      return grOK;
    }
  }
}

void TMemoryDataSet::GotoBookmarkData(const std::uint8_t* bookmark) {
  std::int32_t id = 0;
  std::memcpy(&id, bookmark, 4);
  const int index = IndexOfId(id);
  // An unknown id leaves the cursor where it was.
  if (index >= 0) cursor_ = index;
}

void TMemoryDataSet::GotoBufferRecord(TRecordBuffer buffer) {
  std::uint8_t bookmark[4];
  CopyBookmarkOut(buffer, bookmark);
  GotoBookmarkData(bookmark);
}

void TMemoryDataSet::CopyBookmarkOut(TRecordBuffer buffer, std::uint8_t* bookmark) {
  std::memcpy(bookmark, buffer + InfoOffset(), 4);
}

void TMemoryDataSet::CopyBookmarkIn(TRecordBuffer buffer, const std::uint8_t* bookmark) {
  std::memcpy(buffer + InfoOffset(), bookmark, 4);
}

TBookmarkFlag TMemoryDataSet::ReadBookmarkFlag(TRecordBuffer buffer) {
  return static_cast<TBookmarkFlag>(buffer[InfoOffset() + 4]);
}

void TMemoryDataSet::WriteBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) {
  buffer[InfoOffset() + 4] = static_cast<std::uint8_t>(flag);
}

void TMemoryDataSet::ResetRecordInfo(TRecordBuffer buffer) {
  TDataSet::ResetRecordInfo(buffer);
  SetId(buffer, 0);
}

// A bookmark is valid only while the dataset is active and its id still names a record.
bool TMemoryDataSet::ValidateBookmark(const std::uint8_t* bookmark) {
  if (bookmark == nullptr || !Active()) return false;
  std::int32_t id = 0;
  std::memcpy(&id, bookmark, 4);
  return IndexOfId(id) >= 0;
}

// Orders bookmarks by the current positions of their records. Two ids that are not found both give
// -1 and so compare equal.
int TMemoryDataSet::CompareBookmarkData(const std::uint8_t* a, const std::uint8_t* b) {
  if (a == nullptr || b == nullptr) return TDataSet::CompareBookmarkData(a, b);
  std::int32_t ida = 0, idb = 0;
  std::memcpy(&ida, a, 4);
  std::memcpy(&idb, b, 4);
  const int pa = IndexOfId(ida), pb = IndexOfId(idb);
  return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

bool TMemoryDataSet::CopyCurrentRecordImage(TRecordBuffer buffer) {
  // Refuses when the dataset is empty or the active buffer is not flagged bfCurrent.
  if (IsEmpty() || ReadBookmarkFlag(ActiveBuffer()) != bfCurrent) return false;
  UpdateCursorPos();
  std::memcpy(buffer, ActiveBuffer(), static_cast<std::size_t>(image_size_));
  return true;
}

// Counts only the records the detail range lets through. The filter event is not applied here.
int TMemoryDataSet::CountRecords() const {
  auto* self = const_cast<TMemoryDataSet*>(this);
  return static_cast<int>(std::count_if(records.begin(), records.end(),
                                        [&](const Record& r) { return self->Visible(r); }));
}

// Record numbers are 1-based among visible records. The active record's id is found, then the
// visible records up to and including it are counted. The result is 0 when the dataset is empty or
// the id is unknown.
int TMemoryDataSet::ReadRecordNumber() const {
  const TRecordBuffer buffer = State() == dsCalcFields ? CalcBuffer()
                               : IsEmpty()             ? nullptr
                                                       : ActiveBuffer();
  if (buffer == nullptr) return 0;
  const int index = IndexOfId(GetId(buffer));
  if (index < 0) return 0;
  auto* self = const_cast<TMemoryDataSet*>(this);
  int number = 0;
  for (int i = 0; i <= index; ++i) {
    if (self->Visible(records[static_cast<std::size_t>(i)])) ++number;
  }
  return number;
}

// Selects the visible record with the given 1-based number and resyncs around it. A number out of
// range leaves cursor_ unchanged.
void TMemoryDataSet::MoveToRecordNumber(int number) {
  CheckBrowseMode();
  DoBeforeScroll();
  int seen = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (Visible(records[i]) && ++seen == number) cursor_ = static_cast<int>(i);
  }
  Resync({rmCenter});
  DoAfterScroll();
}

TRecordBuffer TMemoryDataSet::FieldBufferForState() const {
  // In dsOldValue, fields read the image saved by BeginRecordEdit. When there is none, as during
  // an insert, they read as null.
  if (State() == dsOldValue) {
    return old_image_.empty() ? nullptr : const_cast<std::uint8_t*>(old_image_.data());
  }
  return TDataSet::FieldBufferForState();
}

// Fields with a definition use its slot. Fields with FieldNo below 1 sit in the calculated area
// after the image, at their own Offset and DataSize.
TMemoryDataSet::Slot TMemoryDataSet::SlotOf(const TField& field) const {
  if (field.FieldNo() >= 1) return slots_[static_cast<std::size_t>(field.FieldNo() - 1)];
  return {image_size_ + field.Offset(), field.DataSize()};
}

bool TMemoryDataSet::ReadFieldData(TField& field, void* destination) {
  const TRecordBuffer buffer = FieldBufferForState();
  if (buffer == nullptr) return false;
  // Fields without a definition slot can be read only in browse, edit, insert, calculated-field
  // and filter states. In any other state they read as null.
  if (field.FieldNo() < 1) {
    const TDataSetState state = State();
    if (state != dsBrowse && state != dsEdit && state != dsInsert && state != dsCalcFields &&
        state != dsFilter) {
      return false;
    }
  }
  const Slot slot = SlotOf(field);
  // A zero flag byte means null. A null destination only tests whether there is a value.
  if (buffer[slot.offset] == 0) return false;
  if (destination != nullptr && slot.size > 0) {
    std::memcpy(destination, buffer + slot.offset + 1, static_cast<std::size_t>(slot.size));
  }
  return true;
}

// Refuses writes outside edit-like states. Defined fields cannot be set while calculating fields.
// Read-only fields can be set only in key and filter states. Only edit states run Validate. A null
// value clears the flag and zeroes the bytes, and calculated, filter and new-value writes raise no
// field-change event.
void TMemoryDataSet::StoreFieldData(TField& field, const void* value) {
  const TDataSetState state = State();
  if (!IsEditState(state) && state != dsSetKey && state != dsCalcFields && state != dsFilter &&
      state != dsNewValue) {
    DatabaseError(messages::kNotEditing, this);
  }
  const TRecordBuffer buffer = FieldBufferForState();
  if (buffer == nullptr) return;
  if (field.FieldNo() >= 1) {
    if (state == dsCalcFields) DatabaseError(messages::kNotEditing, this);
    if (field.ReadOnly() && state != dsSetKey && state != dsFilter) {
      DatabaseErrorFmt(messages::kFieldReadOnly, {field.DisplayName()}, this);
    }
    if (IsEditState(state)) field.Validate(value);
  }
  const Slot slot = SlotOf(field);
  buffer[slot.offset] = value != nullptr ? 1 : 0;
  if (slot.size > 0) {
    if (value != nullptr) {
      std::memcpy(buffer + slot.offset + 1, value, static_cast<std::size_t>(slot.size));
    } else {
      std::memset(buffer + slot.offset + 1, 0, static_cast<std::size_t>(slot.size));
    }
  }
  if (state != dsCalcFields && state != dsFilter && state != dsNewValue) {
    DataEvent(deFieldChange, &field);
  }
}

std::string TMemoryDataSet::BlobOf(const TField& field) {
  // While editing, a value written through a blob stream takes precedence over the stored one.
  // Otherwise the blob comes from the record whose id is in the current buffer, and it is empty
  // when there is no such record.
  if (const auto pending = pending_blobs_.find(field.FieldNo());
      pending != pending_blobs_.end() && IsEditState(State())) {
    return pending->second;
  }
  const TRecordBuffer buffer = FieldBufferForState();
  if (buffer == nullptr) return "";
  const int index = IndexOfId(GetId(buffer));
  if (index < 0) return "";
  const auto& blobs = records[static_cast<std::size_t>(index)].blobs;
  const auto it = blobs.find(field.FieldNo());
  return it == blobs.end() ? "" : it->second;
}

void TMemoryDataSet::StoreBlob(TField& field, const std::string& content) {
  pending_blobs_[field.FieldNo()] = content;
  // The null flag follows the content, so writing an empty blob makes the field null.
  ActiveBuffer()[SlotOf(field).offset] = content.empty() ? 0 : 1;
  static_cast<TBlobField&>(field).SetModified(true);
  DataEvent(deFieldChange, &field);
}

std::unique_ptr<TStream> TMemoryDataSet::OpenBlobStream(TField& field, TBlobStreamMode mode) {
  // Only bmRead streams are allowed outside edit states.
  if (mode != bmRead && !IsEditState(State())) DatabaseError(messages::kNotEditing, this);
  return std::make_unique<MemoryBlobStream>(*this, field, mode);
}

void TMemoryDataSet::ClearRecordImage(TRecordBuffer buffer) {
  std::memset(buffer, 0, static_cast<std::size_t>(image_size_));
}

void TMemoryDataSet::ClearCalculatedArea(TRecordBuffer buffer) {
  std::memset(buffer + image_size_, 0, static_cast<std::size_t>(CalcFieldsSize()));
}

void TMemoryDataSet::StartNewRecord() {
  // A new detail record gets the master's values in its detail fields, so it stays visible in the
  // range.
  if (MasterLink().Active() && !range_.empty()) {
    const std::vector<TField*> fields = GetFieldList(detail_fields_);
    for (std::size_t i = 0; i < fields.size() && i < range_.size(); ++i) {
      fields[i]->SetAsVariant(range_[i]);
    }
  }
  TDataSet::StartNewRecord();
}

void TMemoryDataSet::PrepareInsert() {
  old_image_.clear();
  pending_blobs_.clear();
}

void TMemoryDataSet::BeginRecordEdit() {
  // Each count in fail_edits makes one edit fail before any old image is saved.
  if (fail_edits > 0) {
    --fail_edits;
    DatabaseError("Record is locked", this);
  }
  // dsOldValue reads the image saved here.
  old_image_.assign(ActiveBuffer(), ActiveBuffer() + image_size_);
  pending_blobs_.clear();
}

void TMemoryDataSet::PostRecord() {
  if (fail_posts > 0) {
    --fail_posts;
    DatabaseError("Post failed", this);
  }
  const TRecordBuffer buffer = ActiveBuffer();
  std::vector<std::uint8_t> image(buffer, buffer + image_size_);
  // In edit, the record with the buffer's id is overwritten. Only the blobs written during this
  // edit replace the stored ones.
  if (State() == dsEdit) {
    Record& record = records[static_cast<std::size_t>(IndexOfId(GetId(buffer)))];
    record.image = std::move(image);
    for (auto& [field_no, content] : pending_blobs_)
      record.blobs[field_no] = content;
    cursor_ = IndexOfId(record.id);
  } else {
    // An insert goes at the end by default. A bfBOF flag puts it first, and bfInserted or
    // bfCurrent with an id that is still found puts it before that record. The new record takes
    // next_id_, and the buffer is given that id and bfCurrent so it now names the posted record.
    int position = static_cast<int>(records.size());
    const TBookmarkFlag flag = ReadBookmarkFlag(buffer);
    if (flag == bfBOF) position = 0;
    if (flag == bfInserted || flag == bfCurrent) {
      const int before = IndexOfId(GetId(buffer));
      if (before >= 0) position = before;
    }
    Record record{next_id_++, std::move(image), pending_blobs_};
    SetId(buffer, record.id);
    WriteBookmarkFlag(buffer, bfCurrent);
    records.insert(records.begin() + position, std::move(record));
    cursor_ = position;
  }
  pending_blobs_.clear();
}

void TMemoryDataSet::InternalAddRecord(TRecordBuffer buffer, bool) {
  // Only the active buffer can be added, because PostRecord reads ActiveBuffer.
  if (buffer != ActiveBuffer()) DatabaseError("Unexpected buffer", this);
  PostRecord();
}

void TMemoryDataSet::DeleteCurrentRecord() {
  if (fail_deletes > 0) {
    --fail_deletes;
    DatabaseError("Delete failed", this);
  }
  const int index = IndexOfId(GetId(ActiveBuffer()));
  records.erase(records.begin() + index);
  // cursor_ keeps the index. It now names the record that followed the deleted one, or equals
  // records.size() when the last record was deleted.
  cursor_ = index;
}

void TMemoryDataSet::CancelRecordEdit() {
  pending_blobs_.clear();
}

// The range takes the master fields' current values, and the cursor returns to the first visible
// record.
void TMemoryDataSet::MasterRecordChanged() {
  range_.clear();
  for (TField* field : MasterLink().Fields())
    range_.push_back(field->AsVariant());
  if (Active()) First();
}

void TMemoryDataSet::MasterLinkDisabled() {
  // With the range cleared, no record is hidden by the master link.
  range_.clear();
  if (Active()) First();
}

}  // namespace testfixture
