/*
 * Implements a cursor over one table file. It positions through a RecordOrder and keeps the
 * current record's decoded image. An edit or append is buffered in a pending image with pending
 * blob values until Write stores them in a WriteTransaction. Moves read records in batches,
 * reusing a batch while the write generation and the file's change counter are unchanged. Shared
 * cursors lock records through TableLocks, and records changed in a connection transaction stay
 * locked until EndTransaction. Encryption state comes from the file's cipher_check and cipher_salt
 * properties, and sealed records are opened only when the cursor holds the matching key.
 */
#include "engine/storage/table_cursor.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/core/julian_date.h"
#include "engine/index/cursor_filter.h"
#include "engine/index/cursor_indexes.h"
#include "engine/storage/change_counter.h"
#include "engine/storage/engine_settings.h"
#include "engine/storage/field_value.h"
#include "engine/storage/natural_order.h"
#include "engine/storage/oem_charset.h"
#include "engine/storage/pack.h"
#include "engine/storage/record_checksum.h"
#include "engine/storage/sqlite_transaction.h"
#include "engine/storage/table_encryption.h"
#include "platform/paths.h"

namespace engine {

namespace {

// A blob field holds its value's length as a 32-bit integer in the record image; memcpy reads it
// from an unaligned place in machine byte order.
uint32_t LoadLength(const unsigned char* place) {
  uint32_t length;
  std::memcpy(&length, place, sizeof length);
  return length;
}

void StoreLength(uint32_t length, unsigned char* place) {
  std::memcpy(place, &length, sizeof length);
}

bool IsMemoText(uint16_t type) {
  return type == kMemoField || type == kVarCharField;
}

// The local date and time now, as a time stamp's Julian day and milliseconds.
void LocalTimeStamp(int32_t& julian, int32_t& milliseconds) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm calendar{};
  localtime_r(&now.tv_sec, &calendar);
  // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
  julian = static_cast<int32_t>(
      JulianFromCivil({calendar.tm_year + 1900, calendar.tm_mon + 1, calendar.tm_mday}));
  // Milliseconds count from local midnight: 13:05:07.250 gives ((13*60+5)*60+7)*1000+250 =
  // 47107250.
  milliseconds = ((calendar.tm_hour * 60 + calendar.tm_min) * 60 + calendar.tm_sec) * 1000 +
                 static_cast<int32_t>(now.tv_nsec / 1000000);
}

// The cursor's table file: the connection's shared one when the cursor has connection files.
std::shared_ptr<TableFile> OpenTableFile(const std::string& path, bool readOnly,
                                         const CursorOptions& options) {
  // With connection files the file comes from them and readOnly is not passed; it applies only
  // when the cursor opens the file itself.
  if (options.files != nullptr) return options.files->OpenFile(path, options.exclusive);
  return TableFile::Open(path, readOnly, options.exclusive);
}

}  // namespace

TableCursor::TableCursor(const std::string& path, std::string tableName,
                         const CursorOptions& options)
    : locks_(std::make_unique<TableLocks>(path, std::move(tableName), options.readOnly,
                                          options.exclusive)),
      counter_(options.exclusive ? -1 : locks_->Descriptor()),
      files_(options.files),
      file_(OpenTableFile(path, locks_->IsReadOnly(), options)),
      store_(*file_),
      blobs_(*file_),
      order_(std::make_unique<NaturalOrder>(store_)),
      alias_(options.alias),
      exclusive_(options.exclusive),
      read_only_(locks_->IsReadOnly() || file_->IsReadOnly()),
      char_type_(options.charTypeGiven ? options.charType : file_->StoredCharType()) {
  // The four images are one record long each, so swapping any two keeps both the right size.
  image_.assign(Layout().RecordLength(), 0);
  for (size_t i = 0; i < Layout().FieldCount(); ++i) {
    // Engine-maintained fields are collected once, so FillEngineFields visits only these on each
    // write.
    if (IsEngineMaintained(Layout().Field(i).type)) maintained_fields_.push_back(i);
  }
  pending_image_.assign(Layout().RecordLength(), 0);
  filter_image_.assign(Layout().RecordLength(), 0);
  old_image_.assign(Layout().RecordLength(), 0);
  // Without a password yet, this only notes whether the table carries a key check; no cipher is
  // built.
  RefreshEncryptionState();
  // Index expressions name the table by the cursor's alias and by its file name.
  std::vector<std::string> aliases{alias_,
                                   platform::ChangeExtension(platform::FileNamePart(path), "")};
  indexes_ =
      std::make_unique<CursorIndexes>(*file_, file_->StoredCharType(), aliases, *this, exclusive_);
  filter_ =
      std::make_unique<CursorFilter>(*file_, aliases, indexes_->Evaluator(), *this, *indexes_);
  // Attaching comes last, so a constructor that throws earlier leaves nothing registered with the
  // connection files.
  if (files_ != nullptr) files_->Attach(*this);
}

TableCursor::~TableCursor() {
  // Closing the cursor (or its connection) writes a pending change as AdsCloseTable does; a
  // write that fails here has no caller to tell, so the change is dropped.
  try {
    Write();
  } catch (const std::exception&) {
  }
  if (files_ != nullptr) {
    // HandOverTransactionLocks may move locks_ to the connection, so nothing after it may use
    // locks_.
    HandOverTransactionLocks();
    files_->Detach(*this);
  }
}

// A closing cursor gives up its own record locks, but the records it changed in the
// connection's transaction stay locked until the transaction ends: the connection keeps the
// descriptor that holds their locks.
void TableCursor::HandOverTransactionLocks() {
  // With nothing changed in the connection's transaction there are no locks for the connection to
  // keep.
  if (exclusive_ || transaction_locks_.empty()) return;
  for (int64_t recno : locked_records_) {
    // Locks taken only through LockRecord are released here; records also in transaction_locks_
    // stay locked under the handed-over descriptor.
    if (transaction_locks_.count(recno) == 0) locks_->UnlockRecord(recno);
  }
  files_->KeepLocks(Path(), std::move(locks_), std::move(transaction_locks_));
}

// ---- visibility and state checks ------------------------------------------------------------

bool TableCursor::HidesDeleted() const {
  // ADT tables always hide deleted records; other tables hide them unless ShowDeletedRecords is
  // on.
  return Layout().IsAdt() || !ShowDeletedRecords();
}

bool TableCursor::Accepts(bool deleted) const {
  return !(deleted && HidesDeleted());
}

void TableCursor::RequireWritable() {
  if (read_only_) Fail(ADS_E_TABLE_READ_ONLY, "table " + Name());
  // A table with a key check for which the cursor has no valid key cannot be written.
  if (cipher_check_ && cipher_ == nullptr) Fail(ADS_E_ENCRYPTION_NOT_ENABLED, "table " + Name());
}

bool TableCursor::Allows(CursorChange change) const {
  // Unlike RequireAllowed, this also reports false on a read-only table instead of failing.
  return !read_only_ && (guard_ == nullptr || guard_->Allows(change));
}

void TableCursor::RequireAllowed(CursorChange change) const {
  if (guard_ != nullptr && !guard_->Allows(change)) {
    Fail(ADS_E_PERMISSION_DENIED, "table " + Name());
  }
}

std::vector<unsigned char> TableCursor::NewRecordImage() const {
  std::vector<unsigned char> image = Layout().NullRecord();
  // The guard gets to adjust the null record before the append's fields are set.
  if (guard_ != nullptr) guard_->PrepareNewRecord(Layout(), image.data());
  return image;
}

void TableCursor::RequireRecord() const {
  if (at_bof_ || at_eof_) Fail(ADS_E_NO_CURRENT_RECORD, "table " + Name());
}

void TableCursor::RequireExclusive(const char* operation) const {
  if (!exclusive_) Fail(ADS_E_EXCLUSIVE_REQUIRED, std::string(operation) + " table " + Name());
}

// ---- position ------------------------------------------------------------------------------

int64_t TableCursor::RecordNumber() const {
  // A pending append reports its reserved number before it is stored; 0 stands for no current
  // record.
  if (pending_ == Pending::kAppend) return pending_recno_;
  return at_bof_ || at_eof_ ? 0 : recno_;
}

void TableCursor::GotoTop(RecordOrder& order) {
  Write();
  at_bof_ = true;
  at_eof_ = false;
  Move(order, Direction::kForward);
  // An empty order leaves both flags set, so an empty table is at BOF and EOF at once.
  if (at_eof_) at_bof_ = true;
}

void TableCursor::GotoBottom(RecordOrder& order) {
  Write();
  at_bof_ = false;
  at_eof_ = true;
  Move(order, Direction::kBackward);
  if (at_bof_) at_eof_ = true;
}

void TableCursor::GotoBof() {
  Write();
  at_bof_ = true;
  at_eof_ = false;
  recno_ = 0;
}

void TableCursor::GotoEof() {
  Write();
  at_bof_ = false;
  at_eof_ = true;
  recno_ = 0;
}

void TableCursor::Skip(RecordOrder& order, int64_t count) {
  Write();
  if (count == 0) {
    if (!at_bof_ && !at_eof_) Refresh();
    return;
  }
  const Direction direction = count > 0 ? Direction::kForward : Direction::kBackward;
  // The negation is done in uint64_t, so INT64_MIN, whose negative does not fit int64_t, still
  // gives 2^63 steps.
  const uint64_t steps =
      count > 0 ? static_cast<uint64_t>(count) : 0 - static_cast<uint64_t>(count);
  for (uint64_t i = 0; i < steps; ++i) {
    Move(order, direction);
    // The first end reached stops the skip; the remaining steps are dropped.
    if (at_bof_ || at_eof_) return;
  }
}

void TableCursor::GotoRecord(int64_t recno) {
  Write();
  bool deleted = false;
  // A deleted record the cursor hides counts as a missing one.
  if (recno <= 0 || !store_.Read(recno, deleted, scratch_) || !Accepts(deleted)) {
    Fail(ADS_E_INVALID_RECORD_NUMBER, "record " + std::to_string(recno) + " of table " + Name());
  }
  LoadStored(recno, deleted, scratch_);
}

bool TableCursor::StepFromBatch(Direction direction) {
  // A step is served only by the next entry of a batch read in the same direction; at the last
  // entry a new read is needed.
  if (batch_direction_ != direction || batch_index_ + 1 >= batch_.Size()) return false;
  ++batch_index_;
  return true;
}

uint32_t TableCursor::FileStamp() const {
  return counter_.Read();
}

bool TableCursor::BatchIsCurrent() const {
  // A batch is stale once either the write generation or the file's change counter has moved since
  // it was read.
  return batch_generation_ == WriteGeneration() && batch_stamp_ == FileStamp();
}

RecordOrder& TableCursor::SourceOrder(RecordOrder& requested) {
  // Only the cursor's natural order is replaced by the filter's source order; any other order is
  // used as passed.
  if (&requested != order_.get() || !filter_->IsActive()) return requested;
  return filter_->Source(requested, ReadMoment{WriteGeneration(), FileStamp()});
}

bool TableCursor::PassesFilters(const StoredRecord& record) {
  if (!filter_->IsActive()) return true;
  // Decoding into filter_image_ leaves image_ untouched, so a rejected record does not disturb the
  // current one.
  DecodeInto(record.bytes, filter_image_.data(), filter_sealed_);
  return filter_->Accepts(record.recno, record.deleted, filter_image_.data());
}

// Moves to the next accepted record in `direction`, or past the end when there is none.
void TableCursor::Move(RecordOrder& requested, Direction direction) {
  const bool forward = direction == Direction::kForward;
  // Already past the end in this direction, the cursor stays where it is.
  if (forward ? at_eof_ : at_bof_) return;
  std::optional<int64_t> from;
  if (!at_bof_ && !at_eof_) from = recno_;
  // The current image is the starting key for ReadBatch (null when unreadable); after a rejected
  // record only its number is passed.
  const unsigned char* fromImage = from ? ReadableImage() : nullptr;
  RecordOrder& order = SourceOrder(requested);
  // A batch read by an earlier move serves this one when it was read from the same order up to
  // the current record and nothing has written to the file or changed the order since.
  bool continuing = from && batch_order_ == &order && batch_order_changes_ == order.Changes() &&
                    batch_index_ < batch_.Size() && batch_.At(batch_index_).recno == *from &&
                    BatchIsCurrent();
  for (;;) {
    if (!(continuing && StepFromBatch(direction))) {
      // The stamp is taken before the read, so a commit in between only costs a re-read.
      batch_stamp_ = FileStamp();
      batch_generation_ = WriteGeneration();
      batch_order_ = &order;
      batch_order_changes_ = order.Changes();
      // A move from an end (a top, a bottom, a seek) reads one record first: it is often the
      // only one wanted. A scan that keeps going reads bigger batches, up to kMaxReadAheadGrowth
      // times the read-ahead, so that long scans cost fewer statements.
      run_length_ = continuing ? std::min(run_length_ * 2, kMaxReadAheadGrowth) : 1;
      // Deleted records are read only when the cursor shows them.
      order.ReadBatch(from, fromImage, direction, !HidesDeleted(),
                      from ? read_ahead_ * run_length_ : 1, batch_);
      batch_direction_ = direction;
      batch_index_ = 0;
      // An empty batch means nothing lies further this way; the cursor goes past that end with
      // recno_ 0.
      if (batch_.Size() == 0) {
        at_eof_ = forward;
        at_bof_ = !forward;
        recno_ = 0;
        return;
      }
    }
    const StoredRecord record = batch_.At(batch_index_);
    if (Accepts(record.deleted) && PassesFilters(record)) {
      if (filter_->IsActive()) {
        // PassesFilters already decoded this record into filter_image_, so the buffers are swapped
        // instead of decoding again.
        image_.swap(filter_image_);
        sealed_ = filter_sealed_;
        recno_ = record.recno;
        deleted_ = record.deleted;
        at_bof_ = false;
        at_eof_ = false;
      } else {
        LoadStored(record.recno, record.deleted, record.bytes);
      }
      return;
    }
    // The rejected record becomes the new start, and continuing lets the next entry or a bigger
    // batch serve the following try.
    from = record.recno;
    fromImage = nullptr;
    continuing = true;
  }
}

void TableCursor::LoadStored(int64_t recno, bool deleted, std::string_view bytes) {
  DecodeInto(bytes, image_.data(), sealed_);
  recno_ = recno;
  deleted_ = deleted;
  at_bof_ = false;
  at_eof_ = false;
}

void TableCursor::DecodeInto(std::string_view bytes, unsigned char* out, bool& sealed) {
  const size_t length = Layout().RecordLength();
  // Stored bytes of exactly the record length are plain; length plus kOverhead means sealed; any
  // other size is damage. With a 100-byte record, 100 bytes are copied and 140 are opened.
  if (bytes.size() == length) {
    std::memcpy(out, bytes.data(), length);
    sealed = false;
    return;
  }
  if (bytes.size() != length + TableCipher::kOverhead) {
    Fail(ADS_E_TABLE_DAMAGED, "a record of table " + Name() + " has the wrong length");
  }
  sealed = true;
  if (cipher_ == nullptr) {
    // Without a key the enciphered bytes become the image, so the cursor can still move over
    // sealed records; sealed marks the image unreadable.
    std::memcpy(out, TableCipher::EncipheredPart(bytes).data(), length);
    return;
  }
  if (cipher_->Open(bytes, out)) return;
  // Another user may have encrypted the table again under a new salt since we looked.
  RefreshEncryptionState();
  if (cipher_ != nullptr && cipher_->Open(bytes, out)) return;
  if (cipher_ == nullptr) {
    std::memcpy(out, TableCipher::EncipheredPart(bytes).data(), length);
    return;
  }
  Fail(ADS_E_TABLE_DAMAGED, "a record of table " + Name() + " does not decrypt");
}

bool TableCursor::IsVisible() {
  if (pending_ == Pending::kAppend) return true;
  RequireRecord();
  return Accepts(deleted_) &&
         (!filter_->IsActive() || filter_->Accepts(recno_, deleted_, image_.data()));
}

const unsigned char* TableCursor::ReadableImage() const {
  if (pending_ != Pending::kNone) return pending_image_.data();
  // Null when there is no current record or its image is still enciphered.
  if (at_bof_ || at_eof_ || (sealed_ && cipher_ == nullptr)) return nullptr;
  return image_.data();
}

bool TableCursor::IsDeleted() {
  if (pending_ == Pending::kAppend) return false;
  RequireRecord();
  return deleted_;
}

int64_t TableCursor::RecordCount(bool respectFilters) {
  // With a filter, counting has to visit every record in natural order; otherwise the store counts
  // directly.
  if (respectFilters && filter_->IsActive()) return CountInOrder(*order_, true);
  return store_.Count(!HidesDeleted());
}

int64_t TableCursor::PlaceOfCurrent(bool respectFilters) {
  if (pending_ == Pending::kAppend) return pending_recno_;
  if (at_bof_ || at_eof_) return 0;
  // With a filter, the place is the number of accepted records in natural order through the
  // current one.
  if (respectFilters && filter_->IsActive()) return CountInOrder(*order_, true, recno_);
  return store_.CountUpTo(recno_, !HidesDeleted());
}

int64_t TableCursor::CountInOrder(RecordOrder& requested, bool respectFilters,
                                  std::optional<int64_t> through) {
  // Counting reads batches of 1000, each starting after the last record of the one before.
  constexpr size_t kCountBatch = 1000;
  RecordOrder& order = respectFilters ? SourceOrder(requested) : requested;
  RecordBatch batch;
  std::optional<int64_t> from;
  int64_t count = 0;
  for (;;) {
    order.ReadBatch(from, nullptr, Direction::kForward, !HidesDeleted(), kCountBatch, batch);
    if (batch.Size() == 0) return count;
    for (size_t i = 0; i < batch.Size(); ++i) {
      const StoredRecord record = batch.At(i);
      if (Accepts(record.deleted) && (!respectFilters || PassesFilters(record))) ++count;
      // The check follows the count, so the through record is itself counted when it is accepted.
      if (through && record.recno == *through) return count;
    }
    from = batch.At(batch.Size() - 1).recno;
  }
}

void TableCursor::Refresh() {
  RequireRecord();
  bool deleted = false;
  if (!store_.Read(recno_, deleted, scratch_)) {
    Fail(ADS_E_INVALID_RECORD_NUMBER, "record " + std::to_string(recno_) + " of table " + Name());
  }
  LoadStored(recno_, deleted, scratch_);
}

// ---- reading -----------------------------------------------------------------------------------

const unsigned char* TableCursor::Image() {
  // A pending edit or append is read from pending_image_, so field reads see unsaved changes.
  if (pending_ != Pending::kNone) return pending_image_.data();
  RequireRecord();
  return image_.data();
}

void TableCursor::ReadFieldText(size_t index, std::string& out) {
  FormatFieldText(Layout(), index, Image(), out);
  if (char_type_ == kOemChars && IsStringType(Layout().Field(index).type)) {
    // The OEM conversion changes only the copy in out, never the image.
    OemToAnsi(out.data(), out.size());
  }
}

bool TableCursor::IsFieldEmpty(size_t index) {
  // A blob field is empty when its value length, pending or stored, is zero.
  if (IsBlobType(Layout().Field(index).type)) return BlobLength(index) == 0;
  return Layout().IsFieldEmpty(index, Image());
}

uint32_t TableCursor::BlobLength(size_t index) {
  const auto pendingValue = pending_blobs_.find(index);
  if (pendingValue != pending_blobs_.end())
    return static_cast<uint32_t>(pendingValue->second.size());
  const unsigned char* image = Image();
  // An enciphered image has no readable length field, so the blob itself is read and measured.
  if (pending_ == Pending::kNone && sealed_ && cipher_ == nullptr) {
    std::string value;
    ReadBlob(index, value);
    return static_cast<uint32_t>(value.size());
  }
  return LoadLength(image + Layout().Field(index).offset);
}

void TableCursor::ReadBlob(size_t index, std::string& out) {
  const FieldDescriptor& field = Layout().Field(index);
  if (!IsBlobType(field.type)) Fail(ADS_E_FIELD_TYPE, "column \"" + field.name + "\"");
  const auto pendingValue = pending_blobs_.find(index);
  if (pendingValue != pending_blobs_.end()) {
    out = pendingValue->second;
    return;
  }
  const unsigned char* image = Image();
  // A pending append has no stored blobs; only values in pending_blobs_, handled above, exist for
  // it.
  if (pending_ == Pending::kAppend) {
    out.clear();
    return;
  }
  // Blob columns are numbered in the store from 1: field index plus one.
  blobs_.Read(recno_, static_cast<int64_t>(index + 1), scratch_);
  const bool imageReadable = !(sealed_ && cipher_ == nullptr);
  const size_t plainLength = imageReadable ? LoadLength(image + field.offset) : 0;
  // A blob counts as sealed when its stored size is its plain length plus kOverhead: a length of
  // 50 with 90 stored bytes is sealed, with 50 it is plain. Without a readable image, any value of
  // at least kOverhead bytes counts as sealed.
  const bool blobSealed = imageReadable ? scratch_.size() == plainLength + TableCipher::kOverhead
                                        : scratch_.size() >= TableCipher::kOverhead;
  if (!blobSealed) {
    out = scratch_;
  } else if (cipher_ == nullptr) {
    out = TableCipher::EncipheredPart(scratch_);
  } else {
    out.resize(scratch_.size() - TableCipher::kOverhead);
    if (!cipher_->Open(scratch_, reinterpret_cast<unsigned char*>(out.data()))) {
      Fail(ADS_E_TABLE_DAMAGED, "a value of column \"" + field.name + "\" does not decrypt");
    }
  }
  if (char_type_ == kOemChars && IsMemoText(field.type)) OemToAnsi(out.data(), out.size());
}

uint32_t TableCursor::StoredChecksum() {
  RequireRecord();
  bool deleted = false;
  if (!store_.Read(recno_, deleted, scratch_)) {
    Fail(ADS_E_INVALID_RECORD_NUMBER, "record " + std::to_string(recno_) + " of table " + Name());
  }
  // The checksum covers the decoded record image, then each blob's bytes as stored (sealed ones
  // stay sealed), chained in field order.
  std::vector<unsigned char> image(Layout().RecordLength());
  bool sealed = false;
  DecodeInto(scratch_, image.data(), sealed);
  uint32_t crc = RecordChecksum(image.data(), image.size());
  for (size_t i = 0; i < Layout().FieldCount(); ++i) {
    if (!IsBlobType(Layout().Field(i).type)) continue;
    blobs_.Read(recno_, static_cast<int64_t>(i + 1), scratch_);
    crc = RecordChecksum(reinterpret_cast<const unsigned char*>(scratch_.data()), scratch_.size(),
                         crc);
  }
  return crc;
}

// ---- changes -----------------------------------------------------------------------------------

unsigned char* TableCursor::PendingImage() {
  // The first change copies the current image to pending_image_; later changes write into that
  // copy until Write or Cancel.
  if (pending_ == Pending::kNone) {
    RequireRecord();
    RequireAllowed(CursorChange::kUpdate);
    pending_image_ = image_;
    pending_recno_ = recno_;
    pending_ = Pending::kEdit;
  }
  return pending_image_.data();
}

void TableCursor::SetFieldText(size_t index, std::string_view text) {
  const FieldDescriptor& field = Layout().Field(index);
  if (IsBlobType(field.type)) {
    SetBlob(index, text);
    return;
  }
  RequireWritable();
  if (IsEngineMaintained(field.type)) Fail(ADS_E_FIELD_READ_ONLY, "column \"" + field.name + "\"");
  if (char_type_ == kOemChars && IsStringType(field.type)) {
    // Converting in scratch_ leaves the caller's text as given.
    scratch_.assign(text);
    AnsiToOem(scratch_.data(), scratch_.size());
    StoreFieldText(Layout(), index, scratch_, PendingImage());
    return;
  }
  StoreFieldText(Layout(), index, text, PendingImage());
}

void TableCursor::SetFieldRaw(size_t index, const unsigned char* bytes, size_t length) {
  const FieldDescriptor& field = Layout().Field(index);
  RequireWritable();
  if (IsBlobType(field.type)) Fail(ADS_E_FIELD_TYPE, "column \"" + field.name + "\"");
  if (IsEngineMaintained(field.type)) Fail(ADS_E_FIELD_READ_ONLY, "column \"" + field.name + "\"");
  // Raw bytes must fill the field exactly: a 4-byte field takes exactly 4 bytes.
  if (length != field.length) {
    Fail(ADS_E_INVALID_ARGUMENT, "column \"" + field.name + "\" takes " +
                                     std::to_string(field.length) + " bytes, " +
                                     std::to_string(length) + " given");
  }
  std::memcpy(PendingImage() + field.offset, bytes, length);
}

void TableCursor::SetFieldEmpty(size_t index) {
  const FieldDescriptor& field = Layout().Field(index);
  if (IsBlobType(field.type)) {
    SetBlob(index, {});
    return;
  }
  RequireWritable();
  if (IsEngineMaintained(field.type)) Fail(ADS_E_FIELD_READ_ONLY, "column \"" + field.name + "\"");
  Layout().ClearField(index, PendingImage());
}

void TableCursor::SetBlob(size_t index, std::string_view value) {
  const FieldDescriptor& field = Layout().Field(index);
  if (!IsBlobType(field.type)) Fail(ADS_E_FIELD_TYPE, "column \"" + field.name + "\"");
  RequireWritable();
  if (value.size() > std::numeric_limits<uint32_t>::max()) {
    Fail(ADS_E_VALUE_TOO_LARGE, "column \"" + field.name + "\"");
  }
  // PendingImage runs before the value is kept, so a failed record or permission check leaves
  // pending_blobs_ unchanged.
  unsigned char* image = PendingImage();
  pending_blobs_[index].assign(value);
  // The image holds the plain length; the value itself, sealed when there is a key, is stored only
  // by Write.
  StoreLength(static_cast<uint32_t>(value.size()), image + field.offset);
}

void TableCursor::Append() {
  RequireWritable();
  RequireAllowed(CursorChange::kInsert);
  Write();
  // The number is reserved before the image is built, so RecordNumber already reports it.
  ReserveAppendNumber();
  pending_image_ = NewRecordImage();
  pending_blobs_.clear();
  pending_ = Pending::kAppend;
  ShowNextAutoIncrement();
}

void TableCursor::ShowNextAutoIncrement() {
  for (const FieldDescriptor& field : Layout().Fields()) {
    if (field.type != kAutoIncrementField) continue;
    // This only shows the stored last value plus one; FillEngineFields takes the number again when
    // the record is written.
    const auto next = static_cast<int32_t>(file_->IntProperty("last_autoinc").value_or(0) + 1);
    std::memcpy(pending_image_.data() + field.offset, &next, sizeof next);
  }
}

void TableCursor::ReserveAppendNumber() {
  if (exclusive_) {
    // Nobody else appends to a table held exclusively: the last number is known after the
    // first look.
    if (last_recno_ == 0) last_recno_ = store_.LastRecordNumber();
    pending_recno_ = last_recno_ + 1;
    return;
  }
  int64_t candidate = store_.LastRecordNumber() + 1;
  for (;;) {
    // Locking a candidate reserves it among shared users; a lock held elsewhere sends the loop to
    // the next number.
    if (locks_->TryLockRecord(candidate)) {
      // The number is ours unless a record with it was written before we locked it.
      const int64_t last = store_.LastRecordNumber();
      if (last < candidate) {
        pending_recno_ = candidate;
        return;
      }
      locks_->UnlockRecord(candidate);
      candidate = last + 1;
      continue;
    }
    ++candidate;
  }
}

bool TableCursor::TakeWriteLock(int64_t recno) {
  // False means this call took no lock, because the cursor is exclusive or already holds the
  // record; Write then leaves it locked afterwards.
  if (exclusive_ || locked_records_.count(recno) != 0) return false;
  // A record the connection's transaction changed is locked for the whole connection.
  if (files_ != nullptr && files_->HoldsTransactionLock(*file_, recno)) return false;
  if (!locks_->TryLockRecord(recno)) {
    Fail(ADS_E_RECORD_LOCKED,
         "record " + std::to_string(recno) + " of table " + Name() + " is locked by another user");
  }
  return true;
}

void TableCursor::ReleaseWriteLock(int64_t recno, bool taken) {
  // A record in transaction_locks_ stays locked until the transaction ends, even when this write
  // took its lock.
  if (taken && transaction_locks_.count(recno) == 0) locks_->UnlockRecord(recno);
}

// Before a change of the table file: true when it joins the connection's transaction.
bool TableCursor::JoinTransaction() {
  return files_ != nullptr && files_->JoinWrite(*file_);
}

// After a change of record `recno` was stored: a record changed in a transaction keeps its
// lock until the transaction ends; otherwise the lock taken for the write goes.
void TableCursor::FinishWriteLock(int64_t recno, bool taken, bool inTransaction) {
  if (exclusive_) return;
  if (inTransaction) {
    // Appends come in ascending order: the hint makes their insertion constant time.
    transaction_locks_.insert(transaction_locks_.end(), recno);
    return;
  }
  ReleaseWriteLock(recno, taken);
}

void TableCursor::RefreshEncryptionState() {
  std::optional<std::string> check = file_->BytesProperty("cipher_check");
  // Nothing is rebuilt when the stored check is unchanged and a key is held or none can be built;
  // a new check or a first password rebuilds the cipher.
  if (check == cipher_check_ && (cipher_ != nullptr || !password_ || !check)) return;
  cipher_check_ = std::move(check);
  cipher_.reset();
  if (!cipher_check_ || !password_) return;
  const std::optional<std::string> salt = file_->BytesProperty("cipher_salt");
  if (!salt) Fail(ADS_E_TABLE_DAMAGED, "table " + Name() + " has a key check but no salt");
  auto cipher = std::make_unique<TableCipher>(*password_, *salt);
  // A key whose check differs from the stored one is dropped, leaving cipher_ null, instead of
  // failing.
  if (cipher->KeyCheck() == *cipher_check_) cipher_ = std::move(cipher);
}

void TableCursor::FillEngineFields() {
  for (size_t index : maintained_fields_) {
    const FieldDescriptor& field = Layout().Field(index);
    unsigned char* place = pending_image_.data() + field.offset;
    // Auto-increment is filled only on append; row version and modification time are set on every
    // write.
    if (field.type == kAutoIncrementField && pending_ == Pending::kAppend) {
      const int64_t value = file_->IntProperty("last_autoinc").value_or(0) + 1;
      // The counter is 64-bit in the file but 32-bit in the record, so 2147483647 is the last
      // value handed out.
      if (value > std::numeric_limits<int32_t>::max()) {
        Fail(ADS_E_VALUE_TOO_LARGE, "column \"" + field.name + "\": auto-increment exhausted");
      }
      file_->SetIntProperty("last_autoinc", value);
      const auto stored = static_cast<int32_t>(value);
      std::memcpy(place, &stored, sizeof stored);
      // Write puts last_autoinc_ back when the write fails.
      last_autoinc_ = value;
    } else if (field.type == kRowVersionField) {
      const int64_t value = file_->IntProperty("row_version").value_or(0) + 1;
      file_->SetIntProperty("row_version", value);
      std::memcpy(place, &value, sizeof value);
    } else if (field.type == kModificationTimeField) {
      int32_t julian = 0;
      int32_t milliseconds = 0;
      LocalTimeStamp(julian, milliseconds);
      EncodeTimeStamp(julian, milliseconds, place);
    }
  }
}

void TableCursor::StoreBlobs(int64_t recno) {
  for (const auto& [index, value] : pending_blobs_) {
    std::string_view bytes = value;
    std::string converted;
    if (char_type_ == kOemChars && IsMemoText(Layout().Field(index).type)) {
      converted = value;
      AnsiToOem(converted.data(), converted.size());
      bytes = converted;
    }
    // Empty blob values stay unsealed; ReadBlob then sees a length of 0 with 0 stored bytes and
    // takes them as plain.
    if (cipher_ != nullptr && !bytes.empty()) {
      cipher_->Seal(bytes, sealed_buffer_);
      bytes = sealed_buffer_;
    }
    blobs_.Write(recno, static_cast<int64_t>(index + 1), bytes);
  }
}

void TableCursor::Write(NestedUndo undo) {
  if (pending_ == Pending::kNone) return;
  if (read_only_) Fail(ADS_E_TABLE_READ_ONLY, "table " + Name());
  const int64_t recno = pending_recno_;
  const bool appending = pending_ == Pending::kAppend;
  if (guard_ != nullptr) {
    guard_->BeforeStore(*this, appending ? CursorChange::kInsert : CursorChange::kUpdate);
  }
  // An append takes no write lock: ReserveAppendNumber already locked its number, or the cursor is
  // exclusive.
  const bool taken = appending ? false : TakeWriteLock(recno);
  // Kept so a failed write can restore the value FillEngineFields may change.
  const int64_t autoinc = last_autoinc_;
  bool inTransaction = false;
  try {
    // Joining comes before the WriteTransaction is built, as it picks transaction or savepoint
    // from whether SQLite is already inside one.
    inTransaction = JoinTransaction();
    WriteTransaction transaction(*file_, undo);
    // The key is checked after the transaction began, so check and store happen in the same
    // transaction.
    RequireKeyInTransaction();
    FillEngineFields();
    std::string_view bytes(reinterpret_cast<const char*>(pending_image_.data()),
                           pending_image_.size());
    if (cipher_ != nullptr) {
      cipher_->Seal(bytes, sealed_buffer_);
      bytes = sealed_buffer_;
    }
    const bool tracked = indexes_->TracksChanges();
    bool deleted = false;
    if (tracked) {
      // Index tracking gets the record as stored (null for an append) before the store changes,
      // then the new image after it.
      const bool stored = !appending && ReadDecoded(recno, deleted, old_image_);
      indexes_->RecordChanging(recno, stored ? old_image_.data() : nullptr, deleted);
    }
    if (appending) {
      store_.Insert(recno, bytes);
    } else {
      store_.Update(recno, bytes);
    }
    StoreBlobs(recno);
    if (tracked) indexes_->RecordChanged(recno, pending_image_.data(), deleted);
    transaction.Commit();
  } catch (...) {
    last_autoinc_ = autoinc;
    ReleaseWriteLock(recno, taken);
    throw;
  }
  FinishWriteLock(recno, taken, inTransaction);
  if (appending && exclusive_) last_recno_ = recno;
  // An appended record's number was reserved by locking it; the lock goes now unless the
  // cursor locked the record itself or a transaction keeps it.
  if (appending && !exclusive_ && !inTransaction && locked_records_.count(recno) == 0) {
    locks_->UnlockRecord(recno);
  }
  NoteWrite();
  // A swap makes the stored image current; pending_image_ keeps the old one until the next edit
  // copies over it.
  image_.swap(pending_image_);
  recno_ = recno;
  if (appending) deleted_ = false;
  // image_ is plain either way; sealed_ records how the record is stored, and ReadableImage treats
  // it as unreadable only without a cipher.
  sealed_ = cipher_ != nullptr;
  at_bof_ = false;
  at_eof_ = false;
  ClearPending();
}

// Inside a write transaction: makes sure the cursor holds the key of the table as it is now.
// Only a shared cursor needs to look, as another user may have encrypted or decrypted since.
void TableCursor::RequireKeyInTransaction() {
  if (!exclusive_) RefreshEncryptionState();
  if (cipher_check_ && cipher_ == nullptr) Fail(ADS_E_ENCRYPTION_NOT_ENABLED, "table " + Name());
}

void TableCursor::ClearPending() {
  pending_ = Pending::kNone;
  pending_recno_ = 0;
  pending_blobs_.clear();
}

void TableCursor::Cancel() {
  if (pending_ == Pending::kNone) Fail(ADS_E_NOTHING_TO_CANCEL, "table " + Name());
  // A shared append holds the lock reserving its number; cancelling gives the number back.
  if (pending_ == Pending::kAppend && !exclusive_) locks_->UnlockRecord(pending_recno_);
  ClearPending();
}

void TableCursor::Delete() {
  RequireWritable();
  Write();
  RequireRecord();
  // Deleting only marks the record; index tracking sees the same image with its deleted flag going
  // to true.
  if (guard_ != nullptr) guard_->BeforeStore(*this, CursorChange::kDelete);
  const int64_t recno = recno_;
  const bool taken = TakeWriteLock(recno);
  bool inTransaction = false;
  try {
    inTransaction = JoinTransaction();
    WriteTransaction transaction(*file_);
    RequireKeyInTransaction();
    const bool tracked = indexes_->TracksChanges();
    bool deleted = false;
    if (tracked) {
      ReadDecoded(recno, deleted, old_image_);
      indexes_->RecordChanging(recno, old_image_.data(), deleted);
    }
    store_.SetDeleted(recno, true);
    if (tracked) indexes_->RecordChanged(recno, old_image_.data(), true);
    transaction.Commit();
  } catch (...) {
    ReleaseWriteLock(recno, taken);
    throw;
  }
  FinishWriteLock(recno, taken, inTransaction);
  NoteWrite();
  deleted_ = true;
}

// ---- locks ---------------------------------------------------------------------------------

void TableCursor::LockRecord(int64_t recno) {
  // Record number 0 stands for the current record.
  if (recno == 0) {
    RequireRecord();
    recno = recno_;
  }
  bool deleted = false;
  if (recno < 0 || !store_.Read(recno, deleted, scratch_)) {
    Fail(ADS_E_INVALID_RECORD_NUMBER, "record " + std::to_string(recno) + " of table " + Name());
  }
  // A record already in locked_records_ is not locked again, and an exclusive cursor notes the
  // lock without asking TableLocks.
  if (!exclusive_ && locked_records_.count(recno) == 0 && !locks_->TryLockRecord(recno)) {
    Fail(ADS_E_RECORD_LOCKED,
         "record " + std::to_string(recno) + " of table " + Name() + " is locked by another user");
  }
  locked_records_.insert(recno);
  // The locked record is read again so that an edit starts from what others last wrote.
  if (pending_ == Pending::kNone && !at_bof_ && !at_eof_ && recno == recno_) {
    LoadStored(recno, deleted, scratch_);
  }
}

void TableCursor::UnlockRecord(int64_t recno) {
  if (recno == 0) {
    RequireRecord();
    recno = recno_;
  }
  // Only a lock this cursor noted is released, and not while the transaction still keeps the
  // record.
  if (locked_records_.erase(recno) != 0 && !exclusive_ && transaction_locks_.count(recno) == 0) {
    locks_->UnlockRecord(recno);
  }
}

// ---- transactions ----------------------------------------------------------------------------

void TableCursor::EndTransaction(bool rolledBack) {
  // Exclusive cursors took no record locks, but their list is cleared all the same.
  if (!exclusive_) ReleaseTransactionLocks();
  transaction_locks_.clear();
  if (rolledBack) AfterRollback();
}

// Unlocks the records changed in the transaction that the cursor did not lock itself, a run of
// consecutive numbers (as appends leave) at a time.
void TableCursor::ReleaseTransactionLocks() {
  std::optional<std::pair<int64_t, int64_t>> run;
  for (int64_t recno : transaction_locks_) {
    if (locked_records_.count(recno) != 0) continue;
    // Records 5, 6, 7 and 10 unlock as the ranges 5 to 7 and 10 to 10; records also locked through
    // LockRecord are skipped and stay locked.
    if (run && run->second + 1 == recno) {
      run->second = recno;
      continue;
    }
    if (run) locks_->UnlockRecords(run->first, run->second);
    run.emplace(recno, recno);
  }
  if (run) locks_->UnlockRecords(run->first, run->second);
}

void TableCursor::AfterRollback() {
  // Appends may have been undone, and encryption and the creation of index tags too.
  last_recno_ = 0;
  RefreshEncryptionState();
  indexes_->Reload();
  // A pending change or an end position is kept. Otherwise the current record is read again, or
  // the cursor goes to BOF when the rollback removed it.
  if (pending_ != Pending::kNone || at_bof_ || at_eof_) return;
  bool deleted = false;
  if (store_.Read(recno_, deleted, scratch_)) {
    LoadStored(recno_, deleted, scratch_);
  } else {
    GotoBof();
  }
}

// ---- encryption and pack ---------------------------------------------------------------------

void TableCursor::EnableEncryption(std::string_view password) {
  const StoredEncryption stored = ReadStoredEncryption(*file_);
  // On an encrypted table the password must match the stored key check; on a plain one it is only
  // kept for a later Encrypt.
  if (stored.IsEncrypted()) {
    auto cipher = std::make_unique<TableCipher>(password, *stored.salt);
    if (!stored.check || cipher->KeyCheck() != *stored.check) {
      Fail(ADS_E_WRONG_PASSWORD, "table " + Name());
    }
    cipher_ = std::move(cipher);
  }
  cipher_check_ = stored.check;
  password_ = std::string(password);
  if (pending_ == Pending::kNone && !at_bof_ && !at_eof_) Refresh();
}

bool TableCursor::IsEncrypted() {
  RefreshEncryptionState();
  return cipher_check_.has_value();
}

void TableCursor::Encrypt() {
  RequireExclusive("encrypting");
  if (read_only_) Fail(ADS_E_TABLE_READ_ONLY, "table " + Name());
  Write();
  // Encrypting an already encrypted table does nothing.
  if (IsEncrypted()) return;
  if (!password_) Fail(ADS_E_ENCRYPTION_NOT_ENABLED, "table " + Name());
  JoinTransaction();
  const std::string salt = TableCipher::NewSalt();
  auto cipher = std::make_unique<TableCipher>(*password_, salt);
  // When EncryptTableFile returns false, the new cipher is dropped and the encryption state is
  // read again from the file.
  if (EncryptTableFile(*file_, *cipher, salt)) {
    cipher_check_ = cipher->KeyCheck();
    cipher_ = std::move(cipher);
  } else {
    RefreshEncryptionState();
  }
  if (!at_bof_ && !at_eof_) Refresh();
}

void TableCursor::Decrypt() {
  RequireExclusive("decrypting");
  if (read_only_) Fail(ADS_E_TABLE_READ_ONLY, "table " + Name());
  Write();
  if (!IsEncrypted()) return;
  // Decrypting needs the current key to open every sealed record.
  if (cipher_ == nullptr) Fail(ADS_E_ENCRYPTION_NOT_ENABLED, "table " + Name());
  JoinTransaction();
  DecryptTableFile(*file_, *cipher_);
  cipher_.reset();
  cipher_check_.reset();
  if (!at_bof_ && !at_eof_) Refresh();
}

void TableCursor::Pack() {
  RequireExclusive("packing");
  if (read_only_) Fail(ADS_E_TABLE_READ_ONLY, "table " + Name());
  Write();
  JoinTransaction();
  // The callback lets the indexes follow the new record numbers the pack gives.
  PackTableFile(*file_, [this] { indexes_->RecordsRenumbered(); });
  // The cursor is exclusive here, so its lock list is cleared without unlocking; numbers changed,
  // so the known last number is reset too.
  locked_records_.clear();
  last_recno_ = 0;
  GotoTop();
}

}  // namespace engine

// ---- RecordSource ---------------------------------------------------------------------------

namespace engine {

void TableCursor::RequireReadable(bool sealed) const {
  // A sealed record without a key fails here instead of handing out enciphered bytes.
  if (sealed && cipher_ == nullptr) {
    Fail(ADS_E_ENCRYPTION_NOT_ENABLED, "the records of table " + Name() + " cannot be read");
  }
}

bool TableCursor::ReadDecoded(int64_t recno, bool& deleted, std::vector<unsigned char>& image) {
  if (!store_.Read(recno, deleted, scratch_)) return false;
  image.resize(Layout().RecordLength());
  bool sealed = false;
  DecodeInto(scratch_, image.data(), sealed);
  RequireReadable(sealed);
  return true;
}

void TableCursor::ForEachRecord(const Visitor& visit) {
  constexpr size_t kVisitBatch = 1000;
  RecordBatch batch;
  std::vector<unsigned char> image(Layout().RecordLength());
  std::optional<int64_t> from;
  for (;;) {
    // Visits every stored record, deleted ones included, in store order 1000 at a time; a sealed
    // record without a key stops the visit with a failure.
    store_.ReadBatch(from, Direction::kForward, true, kVisitBatch, batch);
    if (batch.Size() == 0) return;
    for (size_t i = 0; i < batch.Size(); ++i) {
      const StoredRecord record = batch.At(i);
      bool sealed = false;
      DecodeInto(record.bytes, image.data(), sealed);
      RequireReadable(sealed);
      visit(record.recno, record.deleted, image.data());
    }
    from = batch.At(batch.Size() - 1).recno;
  }
}

bool TableCursor::ReadRecord(int64_t recno, bool& deleted, std::vector<unsigned char>& image) {
  return ReadDecoded(recno, deleted, image);
}

void TableCursor::ReadMemo(int64_t recno, size_t field, std::string& out) {
  std::string stored;
  blobs_.Read(recno, static_cast<int64_t>(field + 1), stored);
  out = stored;
  // Blob values are sealed exactly when their record is; an authentic seal tells.
  if (cipher_ != nullptr && stored.size() >= TableCipher::kOverhead) {
    std::string plain(stored.size() - TableCipher::kOverhead, '\0');
    if (cipher_->Open(stored, reinterpret_cast<unsigned char*>(plain.data()))) out = plain;
  }
  if (char_type_ == kOemChars && IsMemoText(Layout().Field(field).type)) {
    OemToAnsi(out.data(), out.size());
  }
}

}  // namespace engine
