// The record-buffer window of TDataSet: allocation, fetching forward and backward,
// navigation, resynchronisation and bookmarks.
#include <algorithm>

#include "framework/data_source.h"
#include "framework/dataset.h"
#include "framework/messages.h"

namespace framework {

namespace {

// Runs `finish` when leaving the scope, also by an exception.
template <class F>
class Finally {
 public:
  // Runs the cleanup both on normal exit and when an exception leaves the scope. The destructor is
  // noexcept(false) so that an exception from the cleanup itself can propagate.
  explicit Finally(F finish) : finish_(std::move(finish)) {}
  ~Finally() noexcept(false) { finish_(); }
  Finally(const Finally&) = delete;
  Finally& operator=(const Finally&) = delete;

 private:
  F finish_;
};

}  // namespace

TRecordBuffer TDataSet::ActiveBuffer() const {
  // This is nullptr before the buffers are allocated and after FreeBuffers.
  if (buffers_.empty()) return nullptr;
  return buffers_[static_cast<std::size_t>(active_record_)];
}

// The window is as tall as the largest BufferCount of any link on any attached data source, and at
// least 1.
void TDataSet::UpdateBufferCount() {
  int count = 1;
  for (const TDataSource* source : data_sources_) {
    for (const TDataLink* link : source->DataLinks())
      count = std::max(count, link->BufferCount());
  }
  SetBufferCount(count);
}

// buffers_ always holds count + 1 entries. The extra one is the spare at index
// active_buffer_count_, which is where fetches land.
void TDataSet::SetBufferCount(int count) {
  if (count == buffer_count_ && !buffers_.empty()) return;
  if (buffers_.empty()) {
    for (int i = 0; i <= count; ++i)
      buffers_.push_back(NewRecordBuffer());
    buffer_count_ = count;
    return;
  }
  if (count > buffer_count_) {
    for (int i = buffer_count_; i < count; ++i)
      buffers_.push_back(NewRecordBuffer());
    buffer_count_ = count;
    if (Active()) {
      // A grown window is filled forward first and then backward, in case the end was reached.
      GetNextRecords();
      GetPriorRecords();
    }
    return;
  }
  // Shrinking: keep the active record inside the smaller window.
  while (active_buffer_count_ > count) {
    if (active_record_ < count) {
      --active_buffer_count_;
    } else {
      MoveBuffer(0, active_buffer_count_ - 1);
      --active_buffer_count_;
      --active_record_;
    }
    CursorPosChanged();
  }
  while (static_cast<int>(buffers_.size()) > count + 1) {
    DisposeRecordBuffer(buffers_.back());
    buffers_.pop_back();
  }
  buffer_count_ = count;
}

void TDataSet::FreeBuffers() {
  for (TRecordBuffer buffer : buffers_)
    DisposeRecordBuffer(buffer);
  buffers_.clear();
  buffer_count_ = 0;
  ClearBuffers();
}

void TDataSet::ReallocateBuffers() {
  if (buffers_.empty()) return;
  const int count = buffer_count_;
  FreeBuffers();
  SetBufferCount(count);
}

// An empty window has both bof_ and eof_ set.
void TDataSet::ClearBuffers() {
  active_buffer_count_ = 0;
  active_record_ = 0;
  current_record_ = -1;
  bof_ = true;
  eof_ = true;
}

void TDataSet::ActivateBuffers() {
  active_buffer_count_ = 1;
  active_record_ = 0;
  current_record_ = 0;
  bof_ = false;
  eof_ = false;
}

// The pointer is erased and reinserted, so the buffers in between shift by one. For example, from
// 3 to 0 turns [A,B,C,D] into [D,A,B,C].
void TDataSet::MoveBuffer(int from, int to) {
  if (from == to) return;
  const TRecordBuffer buffer = buffers_[static_cast<std::size_t>(from)];
  buffers_.erase(buffers_.begin() + from);
  buffers_.insert(buffers_.begin() + to, buffer);
}

void TDataSet::SetCurrentRecord(int index) {
  if (current_record_ == index) return;
  const TRecordBuffer buffer = buffers_[static_cast<std::size_t>(index)];
  // bfCurrent and bfInserted buffers carry a bookmark, while BOF and EOF buffers stand for the
  // crack positions of an empty dataset or an append.
  switch (ReadBookmarkFlag(buffer)) {
    case bfCurrent:
    case bfInserted:
      GotoBufferRecord(buffer);
      break;
    case bfBOF:
      MoveBeforeFirst();
      break;
    case bfEOF:
      MoveAfterLast();
      break;
  }
  current_record_ = index;
}

void TDataSet::UpdateCursorPos() {
  if (active_buffer_count_ > 0) SetCurrentRecord(active_record_);
}

bool TDataSet::GetNextRecord() {
  TGetMode mode = gmNext;
  if (active_buffer_count_ > 0) {
    // The cursor goes to the last window record before fetching the next one into the spare
    // buffer.
    SetCurrentRecord(active_buffer_count_ - 1);
    if (state_ == dsInsert && current_record_ == active_record_ &&
        ReadBookmarkFlag(ActiveBuffer()) == bfCurrent) {
      mode = gmCurrent;
    }
  }
  if (FetchRecord(buffers_[static_cast<std::size_t>(active_buffer_count_)], mode) != grOK) {
    // A failed fetch may still have moved the cursor.
    CursorPosChanged();
    return false;
  }
  if (active_buffer_count_ == 0) {
    ActivateBuffers();
  } else if (active_buffer_count_ < buffer_count_) {
    ++active_buffer_count_;
  } else {
    // When the window is full, the oldest buffer becomes the spare. For example, with [A,B,C,D]
    // and D just fetched, the result is [B,C,D,A]. active_record_ is left for the caller to
    // adjust.
    MoveBuffer(0, active_buffer_count_);
  }
  current_record_ = active_buffer_count_ - 1;
  return true;
}

bool TDataSet::GetPriorRecord() {
  if (active_buffer_count_ > 0) SetCurrentRecord(0);
  if (FetchRecord(buffers_[static_cast<std::size_t>(active_buffer_count_)], gmPrior) != grOK) {
    CursorPosChanged();
    return false;
  }
  if (active_buffer_count_ == 0) {
    ActivateBuffers();
  } else {
    // The fetched buffer goes to the top. When the window is full, the last record falls into the
    // spare slot and active_record_ is left unchanged.
    MoveBuffer(active_buffer_count_, 0);
    if (active_buffer_count_ < buffer_count_) {
      ++active_buffer_count_;
      ++active_record_;
    }
  }
  current_record_ = 0;
  return true;
}

int TDataSet::GetNextRecords() {
  int count = 0;
  while (active_buffer_count_ < buffer_count_ && GetNextRecord())
    ++count;
  return count;
}

int TDataSet::GetPriorRecords() {
  int count = 0;
  while (active_buffer_count_ < buffer_count_ && GetPriorRecord())
    ++count;
  return count;
}

void TDataSet::SetActiveRecord(int index) {
  if (index >= 0 && index < active_buffer_count_) active_record_ = index;
}

void TDataSet::First() {
  CheckBrowseMode();
  DoBeforeScroll();
  // The Finally sets bof_ and notifies even when a fetch throws. On an empty dataset the window
  // stays empty and eof_ also stays true.
  ClearBuffers();
  {
    Finally finish([this] {
      bof_ = true;
      DataEvent(deDataSetChange);
    });
    MoveBeforeFirst();
    GetNextRecord();
    GetNextRecords();
  }
  DoAfterScroll();
}

void TDataSet::Last() {
  CheckBrowseMode();
  DoBeforeScroll();
  ClearBuffers();
  {
    Finally finish([this] {
      eof_ = true;
      DataEvent(deDataSetChange);
    });
    MoveAfterLast();
    GetPriorRecord();
    // Each backward fetch raises active_record_ while the window grows, so the active record ends
    // on the last record.
    GetPriorRecords();
  }
  DoAfterScroll();
}

int TDataSet::MoveBy(int distance) {
  CheckBrowseMode();
  int moved = 0;
  DoBeforeScroll();
  // At an end, no move happens, but BeforeScroll and AfterScroll still fire.
  if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
    bof_ = false;
    eof_ = false;
    int scrolled = 0;
    {
      // scrolled counts how far the window shifted, negative for forward scrolls. For example, a
      // full window of 3 with active 2 and MoveBy(2) gives two rotations, scrolled -2 and moved 2.
      // Moves within the window only change active_record_.
      Finally finish([&] { DataEvent(deDataSetScroll, nullptr, scrolled); });
      while (distance > 0) {
        if (active_record_ < active_buffer_count_ - 1) {
          ++active_record_;
        } else {
          const bool full = active_buffer_count_ == buffer_count_;
          if (!GetNextRecord()) {
            eof_ = true;
            break;
          }
          if (full) --scrolled;
          active_record_ = active_buffer_count_ - 1;
        }
        --distance;
        ++moved;
      }
      while (distance < 0) {
        if (active_record_ > 0) {
          --active_record_;
        } else {
          const bool full = active_buffer_count_ == buffer_count_;
          if (!GetPriorRecord()) {
            bof_ = true;
            break;
          }
          if (full) ++scrolled;
          active_record_ = 0;
        }
        ++distance;
        --moved;
      }
    }
  }
  DoAfterScroll();
  return moved;
}

void TDataSet::SetRecNo(int number) {
  MoveToRecordNumber(number);
}

int TDataSet::RecordCount() const {
  return CountRecords();
}

void TDataSet::Resync(TResyncMode mode) {
  // The spare buffer probes whether the current record still exists. Without rmExact, the next
  // record and then the prior one are tried in turn, and when none exists the dataset is empty.
  const TRecordBuffer spare = buffers_[static_cast<std::size_t>(active_buffer_count_)];
  if (mode.Contains(rmExact)) {
    CursorPosChanged();
    if (FetchRecord(spare, gmCurrent) != grOK) DatabaseError(messages::kRecordNotFound, this);
  } else if (FetchRecord(spare, gmCurrent) != grOK && FetchRecord(spare, gmNext) != grOK &&
             FetchRecord(spare, gmPrior) != grOK) {
    ClearBuffers();
    DataEvent(deDataSetChange);
    return;
  }
  // With rmCenter and buffer_count_ 5, two records are placed above the current one. Otherwise the
  // active row is kept.
  int before = mode.Contains(rmCenter) ? (buffer_count_ - 1) / 2 : active_record_;
  MoveBuffer(active_buffer_count_, 0);
  ActivateBuffers();
  Finally finish([this] { DataEvent(deDataSetChange); });
  while (before > 0 && GetPriorRecord())
    --before;
  // The window is filled forward, and then backward again in case the end cut it short.
  GetNextRecords();
  GetPriorRecords();
}

void TDataSet::Refresh() {
  DoBeforeRefresh();
  CheckBrowseMode();
  UpdateCursorPos();
  {
    // Resync runs even if RefreshCurrentRecord throws. BeforeRefresh fires before pending edits
    // are posted.
    Finally finish([this] { Resync({}); });
    RefreshCurrentRecord();
  }
  DoAfterRefresh();
}

bool TDataSet::BookmarkAvailable() const {
  return (state_ == dsBrowse || state_ == dsEdit || state_ == dsInsert) && !IsEmpty() &&
         const_cast<TDataSet*>(this)->ReadBookmarkFlag(ActiveBuffer()) == bfCurrent;
}

TBookmark TDataSet::GetBookmark() const {
  if (!BookmarkAvailable()) return {};
  TBookmark bookmark(static_cast<std::size_t>(bookmark_size_));
  const_cast<TDataSet*>(this)->CopyBookmarkOut(ActiveBuffer(), bookmark.data());
  return bookmark;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  if (bookmark.empty()) return;
  CheckBrowseMode();
  DoBeforeScroll();
  GotoBookmarkData(bookmark.data());
  // If the record is gone, this raises "Record not found" after BeforeScroll has fired, and
  // AfterScroll does not fire.
  Resync({rmExact, rmCenter});
  DoAfterScroll();
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) {
  // An empty bookmark reaches the hook as nullptr.
  return ValidateBookmark(bookmark.empty() ? nullptr : bookmark.data());
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
  return CompareBookmarkData(a.empty() ? nullptr : a.data(), b.empty() ? nullptr : b.data());
}

bool TDataSet::GetCurrentRecord(TRecordBuffer buffer) {
  return CopyCurrentRecordImage(buffer);
}

}  // namespace framework
