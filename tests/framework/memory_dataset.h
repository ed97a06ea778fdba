// An in-memory dataset written for the framework's tests: it fills the cursor, buffer,
// bookmark, field and editing hooks of TDataSet over a vector of record images, so the
// framework's state machine, window, events and links can be observed. Not a stand-in for
// the engine.
//
// Record buffer layout: record image (per field definition one null-flag byte and the
// native value), calculated area, record id (int32, the bookmark) and bookmark flag.
// Records live in `records`; a detail range (DetailFields matched to the master fields)
// and OnFilterRecord (when Filtered) hide records.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/dataset.h"

namespace testfixture {

using namespace framework;

class TMemoryDataSet : public TDataSet {
 public:
  explicit TMemoryDataSet(TComponent* owner);
  ~TMemoryDataSet() override;

  std::string ClassName() const override { return "TMemoryDataSet"; }

  struct Record {
    std::int32_t id;
    std::vector<std::uint8_t> image;
    std::map<int, std::string> blobs;  // by field number
  };
  std::vector<Record> records;

  void SetReadOnly(bool read_only) { read_only_ = read_only; }
  // The detail fields matched, in order, to the master link's fields.
  void SetDetailFields(const std::string& names) { detail_fields_ = names; }
  // Makes the next PostRecord / BeginRecordEdit / DeleteCurrentRecord fail once.
  int fail_posts = 0;
  int fail_edits = 0;
  int fail_deletes = 0;
  // Counts of hook calls, for the tests.
  int fetches = 0;
  int buffers_allocated = 0;

  void SetFiltered(bool filtered) override;

  // Test access to protected helpers.
  using TDataSet::ActiveBuffer;
  using TDataSet::Buffers;
  using TDataSet::FieldBufferForState;

 protected:
  void OpenDataSetCursor() override;
  void CloseDataSetCursor() override;
  bool CursorIsOpen() const override { return open_; }
  TRecordBuffer NewRecordBuffer() override;
  void DisposeRecordBuffer(TRecordBuffer buffer) override;
  int RecordImageSize() const override { return image_size_; }
  TGetResult FetchRecord(TRecordBuffer buffer, TGetMode mode) override;
  void MoveBeforeFirst() override { cursor_ = -1; }
  void MoveAfterLast() override { cursor_ = static_cast<int>(records.size()); }
  void GotoBookmarkData(const std::uint8_t* bookmark) override;
  void GotoBufferRecord(TRecordBuffer buffer) override;
  void CopyBookmarkOut(TRecordBuffer buffer, std::uint8_t* bookmark) override;
  void CopyBookmarkIn(TRecordBuffer buffer, const std::uint8_t* bookmark) override;
  TBookmarkFlag ReadBookmarkFlag(TRecordBuffer buffer) override;
  void WriteBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override;
  void ResetRecordInfo(TRecordBuffer buffer) override;
  bool ValidateBookmark(const std::uint8_t* bookmark) override;
  int CompareBookmarkData(const std::uint8_t* a, const std::uint8_t* b) override;
  bool CopyCurrentRecordImage(TRecordBuffer buffer) override;
  int CountRecords() const override;
  int ReadRecordNumber() const override;
  void MoveToRecordNumber(int number) override;

  bool ReadFieldData(TField& field, void* destination) override;
  void StoreFieldData(TField& field, const void* value) override;
  std::unique_ptr<TStream> OpenBlobStream(TField& field, TBlobStreamMode mode) override;
  void BuildFieldDefinitions() override {}
  TRecordBuffer FieldBufferForState() const override;

  void ClearRecordImage(TRecordBuffer buffer) override;
  void StartNewRecord() override;
  void PrepareInsert() override;
  void BeginRecordEdit() override;
  void PostRecord() override;
  void InternalAddRecord(TRecordBuffer buffer, bool append) override;
  void DeleteCurrentRecord() override;
  void CancelRecordEdit() override;
  bool CanModifyDataSet() const override { return !read_only_; }
  void ClearCalculatedArea(TRecordBuffer buffer) override;

  void MasterRecordChanged() override;
  void MasterLinkDisabled() override;

 private:
  friend class MemoryBlobStream;
  struct Slot {
    int offset;
    int size;
  };
  std::int32_t GetId(TRecordBuffer buffer) const;
  void SetId(TRecordBuffer buffer, std::int32_t id) const;
  int InfoOffset() const { return image_size_ + CalcFieldsSize(); }
  // Reads one candidate record into `buffer` and applies the range and the filter event.
  bool LoadAccepted(int position, TRecordBuffer buffer);
  void StoreBlob(TField& field, const std::string& content);
  std::string BlobOf(const TField& field);
  int IndexOfId(std::int32_t id) const;
  bool Visible(const Record& record);
  Slot SlotOf(const TField& field) const;

  bool open_ = false;
  bool read_only_ = false;
  int image_size_ = 0;
  std::vector<Slot> slots_;  // by field number - 1
  int cursor_ = -1;
  std::int32_t next_id_ = 1;
  std::vector<std::uint8_t> old_image_;
  std::map<int, std::string> pending_blobs_;
  std::string detail_fields_;
  std::vector<Variant> range_;
};

}  // namespace testfixture
