// TDataSet: the generic dataset. The framework owns the state machine, the fields, the
// record-buffer window, the events and the data-link notifications; a descendant owns the
// cursor and fills the hooks below (see FRAMEWORK.md for when each is called).
//
// Record-buffer window: the dataset keeps BufferCount() + 1 buffers from NewRecordBuffer
// (BufferCount is 1, or the largest window a data link asks for). WindowRecordCount() of
// them hold consecutive records, ActiveRecord() is the current one, and the framework
// remembers which buffer matches the descendant's cursor position (-1 when unknown:
// CursorPosChanged). Moving forward fetches into the next free buffer, or scrolls the window
// when it is full; UpdateCursorPos puts the cursor on the active record (GotoBufferRecord,
// or MoveBeforeFirst / MoveAfterLast for the crack buffers of an empty dataset or an
// append); Resync re-reads the window around the current record (rmExact: the record must
// still be there, else EDatabaseError "Record not found"; rmCenter: the record goes to the
// middle of the window).
//
// Field values live in the buffer the descendant chooses for the current state
// (FieldBufferForState). The framework switches the state temporarily, and restores it in
// every case, to compute calculated and lookup fields (dsCalcFields), to read old, new and
// current values, and where a descendant asks it to (SetTempState / RestoreState).
//
// Event order: Open: BeforeOpen, OpenDataSetCursor, fields, first window, AfterOpen,
// AfterScroll. Close: BeforeClose, CloseDataSetCursor, AfterClose. Moves: BeforeScroll,
// move, AfterScroll (once per move). Insert/Append: BeforeInsert, BeforeScroll,
// PrepareInsert, ResetRecordInfo, StartNewRecord (OnNewRecord), AfterInsert, AfterScroll.
// Edit: BeforeEdit, BeginRecordEdit, AfterEdit. Post: BeforePost, required fields,
// PostRecord, AfterPost. Cancel: BeforeCancel, CancelRecordEdit, AfterCancel. Delete:
// BeforeDelete, BeforeScroll, DeleteCurrentRecord, AfterDelete, AfterScroll. A failing
// PostRecord, BeginRecordEdit or DeleteCurrentRecord asks OnPostError, OnEditError or
// OnDeleteError: daFail raises (the dataset stays in its state), daAbort ends quietly
// (EAbort), daRetry calls the hook again.
//
// Errors are EDatabaseError with the dataset's name as prefix ("Table1: …").
//
// Threading: a dataset is used by one thread at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component.h"
#include "framework/data_link.h"
#include "framework/dataset_types.h"
#include "framework/exception.h"
#include "framework/field.h"
#include "framework/field_defs.h"
#include "framework/fields.h"
#include "framework/variant.h"

namespace framework {

class TCollection;
class TDataSource;
class TStream;

using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
using TDataSetErrorEvent = std::function<void(TDataSet&, EDatabaseError&, TDataAction&)>;
using TFilterRecordEvent = std::function<void(TDataSet&, bool& accept)>;

class TDataSet : public TComponent {
 public:
  explicit TDataSet(TComponent* owner);
  ~TDataSet() override;

  std::string ClassName() const override { return "TDataSet"; }

  // --- Opening, closing, state ---------------------------------------------------------

  bool Active() const { return state_ != dsInactive && state_ != dsOpening; }
  // Opens or closes. While the component is being read from a form the value is kept and
  // applied by Loaded.
  void SetActive(bool active);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return state_; }
  // A field value was changed since the record was loaded or the edit started.
  bool Modified() const { return modified_; }
  // Raises EDatabaseError "Cannot perform this operation on a closed dataset".
  void CheckActive() const;
  // Raises "Cannot perform this operation on an open dataset" (closes instead while the
  // component is being designed or loaded).
  void CheckInactive();
  // Finishes pending work before a move: tells the links, posts or cancels an edit
  // (posts when modified) and posts key entry.
  void CheckBrowseMode();

  // --- Fields --------------------------------------------------------------------------

  TFields& Fields() { return fields_; }
  const TFields& Fields() const { return fields_; }
  int FieldCount() const { return fields_.Count(); }
  TFieldDefs& FieldDefs() { return *field_defs_; }
  TField* FindField(std::string_view name) const { return fields_.FindField(name); }
  // Raises EDatabaseError "DataSet: Field 'X' not found".
  TField& FieldByName(std::string_view name) const { return fields_.FieldByName(name); }
  // The fields named in `names` (separated by ";"), in order; raises for a missing one.
  std::vector<TField*> GetFieldList(std::string_view names) const;
  // The value of one field, or an array of the values of several ("A;B").
  Variant FieldValues(std::string_view names) const;
  void SetFieldValues(std::string_view names, const Variant& values);
  // The fields were created automatically at open from the field definitions.
  bool DefaultFields() const { return default_fields_; }
  // Bytes the calculated and lookup fields take in a record buffer: per field one flag
  // byte and DataSize() bytes, at each field's Offset().
  int CalcFieldsSize() const { return calc_fields_size_; }
  int BlobFieldCount() const { return blob_field_count_; }
  // The descendant's record image size.
  int RecordSize() const { return RecordImageSize(); }
  bool AutoCalcFields() const { return auto_calc_fields_; }
  void SetAutoCalcFields(bool value) { auto_calc_fields_ = value; }

  // --- Navigation ----------------------------------------------------------------------

  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  // Moves up to `distance` records (negative: back); returns the distance moved.
  int MoveBy(int distance);
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  bool IsEmpty() const { return active_record_ >= active_buffer_count_; }
  // The descendant's record number of the current record, and moving to a record number.
  int RecNo() const { return ReadRecordNumber(); }
  void SetRecNo(int number);
  int RecordCount() const;
  bool IsSequenced() const { return IsSequencedCursor(); }
  // Re-reads the current record from the cursor and the window around it.
  void Refresh();
  void Resync(TResyncMode mode);

  // --- Bookmarks -----------------------------------------------------------------------

  int BookmarkSize() const { return bookmark_size_; }
  // A bookmark is available in browse, edit and insert state on a record that exists.
  bool BookmarkAvailable() const;
  // The current record's bookmark, or an empty one.
  TBookmark GetBookmark() const;
  void GotoBookmark(const TBookmark& bookmark);
  bool BookmarkValid(const TBookmark& bookmark);
  int CompareBookmarks(const TBookmark& a, const TBookmark& b);
  // Copies the current record's image into `buffer`; false when there is none.
  bool GetCurrentRecord(TRecordBuffer buffer);

  // --- Editing -------------------------------------------------------------------------

  virtual void Edit();
  virtual void Insert();
  virtual void Append();
  virtual void Post();
  virtual void Cancel();
  virtual void Delete();
  // Insert or append a record with the given field values (in field order; null clears)
  // and post it.
  void InsertRecord(const std::vector<Variant>& values);
  void AppendRecord(const std::vector<Variant>& values);
  // Asks the links to hand over pending edits; requires edit or insert state.
  void UpdateRecord();
  // Clears every field of the record being edited.
  void ClearFields();
  bool CanModify() const { return CanModifyDataSet(); }

  // --- Controls ------------------------------------------------------------------------

  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disable_count_ > 0; }

  // --- Filtering and searching ---------------------------------------------------------

  const std::string& Filter() const { return filter_text_; }
  virtual void SetFilter(const std::string& text);
  bool Filtered() const { return filtered_; }
  virtual void SetFiltered(bool filtered);
  TFilterOptions FilterOptions() const { return filter_options_; }
  virtual void SetFilterOptions(TFilterOptions options);
  // The last find moved to a matching record.
  bool Found() const { return found_; }
  bool FindFirst() { return FindInDirection(true, true); }
  bool FindNext() { return FindInDirection(false, true); }
  bool FindPrior() { return FindInDirection(false, false); }
  bool FindLast() { return FindInDirection(true, false); }
  // Moves to the first record whose `key_fields` equal `key_values` (one value, or an array
  // for several fields); false and no move when there is none. The framework's version
  // scans the records; descendants search their cursor.
  virtual bool Locate(std::string_view key_fields, const Variant& key_values,
                      TLocateOptions options);
  // The value of `result_fields` of the first record whose key fields equal the values,
  // without moving; null when there is none.
  virtual Variant Lookup(std::string_view key_fields, const Variant& key_values,
                         std::string_view result_fields);

  // --- Master-detail -------------------------------------------------------------------

  TDataSource* MasterSource() const;
  // Follows `source`'s dataset; refused with "Circular Data Link" when that dataset follows
  // this one. nullptr ends the link and empties MasterFields.
  virtual void SetMasterSource(TDataSource* source);
  const std::string& MasterFields() const { return master_link_->FieldNames(); }
  virtual void SetMasterFields(const std::string& names);
  TMasterDataLink& MasterLink() { return *master_link_; }
  // The data source this dataset follows (the master source by default).
  virtual TDataSource* GetDataSource() const { return MasterSource(); }
  // True when following data sources from this dataset leads to `source`.
  bool IsLinkedTo(const TDataSource* source) const;

  // --- Index fields and definitions ------------------------------------------------------

  // Whether `field` belongs to the current index (asked before key-entry writes).
  virtual bool IsIndexField(const TField& field) const;

  // --- Data events and the window, for links and descendants ---------------------------

  // Tells the dataset and its links of a change. `field` accompanies field events, `info`
  // the scroll distance.
  virtual void DataEvent(TDataEvent event, TField* field = nullptr, int info = 0);
  int BufferCount() const { return buffer_count_; }
  int ActiveRecord() const { return active_record_; }
  int WindowRecordCount() const { return active_buffer_count_; }
  // Makes window record `index` the active one (for controls that draw several records).
  void SetActiveRecord(int index);
  int BlockReadSize() const { return block_read_size_; }
  // A positive size enters dsBlockRead (links are not told of moves); 0 leaves it.
  void SetBlockReadSize(int size);

  // --- Events --------------------------------------------------------------------------

  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
  TDataSetNotifyEvent OnNewRecord, OnCalcFields;
  TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;
  TFilterRecordEvent OnFilterRecord;

  void ListPublishedProperties(TPropertyList& list) override;
  void Loaded() override;

 protected:
  // --- Hooks: the cursor ---------------------------------------------------------------

  // Opens the cursor (and may fill field definitions and bind fields itself).
  virtual void OpenDataSetCursor() = 0;
  virtual void CloseDataSetCursor() = 0;
  virtual bool CursorIsOpen() const = 0;
  virtual TRecordBuffer NewRecordBuffer() = 0;
  virtual void DisposeRecordBuffer(TRecordBuffer buffer) = 0;
  virtual int RecordImageSize() const = 0;
  // Reads the current, next or prior record into `buffer` (computing calculated fields and
  // applying filters); grBOF / grEOF at the ends, grError when there is no such record.
  virtual TGetResult FetchRecord(TRecordBuffer buffer, TGetMode mode) = 0;
  virtual void MoveBeforeFirst() = 0;
  virtual void MoveAfterLast() = 0;
  virtual void GotoBookmarkData(const std::uint8_t* bookmark) = 0;
  virtual void GotoBufferRecord(TRecordBuffer buffer) = 0;
  virtual void CopyBookmarkOut(TRecordBuffer buffer, std::uint8_t* bookmark) = 0;
  virtual void CopyBookmarkIn(TRecordBuffer buffer, const std::uint8_t* bookmark) = 0;
  virtual TBookmarkFlag ReadBookmarkFlag(TRecordBuffer buffer) = 0;
  virtual void WriteBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) = 0;
  // Initialises a new record: ClearRecordImage, ClearCalculatedArea and the flag
  // bfInserted. Descendants add their own record information after calling it.
  virtual void ResetRecordInfo(TRecordBuffer buffer);
  // The default answers false.
  virtual bool ValidateBookmark(const std::uint8_t* bookmark);
  // -1, 0 or 1; nullptr stands for no bookmark. The default compares the bytes.
  virtual int CompareBookmarkData(const std::uint8_t* a, const std::uint8_t* b);
  // The default answers false.
  virtual bool CopyCurrentRecordImage(TRecordBuffer buffer);
  // Defaults: -1 (not known), -1, and no move.
  virtual int CountRecords() const { return -1; }
  virtual int ReadRecordNumber() const { return -1; }
  virtual void MoveToRecordNumber(int number);
  virtual bool IsSequencedCursor() const { return true; }
  virtual void RefreshCurrentRecord() {}
  // Hands the exception being handled to the application; the default does nothing.
  virtual void ReportException() {}

  // --- Hooks: fields -------------------------------------------------------------------

  virtual bool ReadFieldData(TField& field, void* destination) = 0;
  virtual void StoreFieldData(TField& field, const void* value) = 0;
  // The default raises EDatabaseError "Dataset does not support blob streams".
  virtual std::unique_ptr<TStream> OpenBlobStream(TField& field, TBlobStreamMode mode);
  // Called after a post or cancel for each modified blob field; the default does nothing.
  virtual void CloseBlob(TField& field);
  // Fills FieldDefs from the open cursor.
  virtual void BuildFieldDefinitions() = 0;
  // Fills FieldDefs on request (FieldDefs().Update()): from the open cursor, or the default
  // opens the cursor for the purpose and closes it again.
  virtual void ReadFieldDefinitions();
  // The field class for a data type (the framework's standard classes by default).
  virtual TFieldClass FieldClassFor(TFieldType type) const;
  // The buffer field reads and writes address in the current state: by default the active
  // buffer in browse (none when empty), edit, insert, new-value and block-read state, the
  // calculation buffer in dsCalcFields, the filter buffer in dsFilter, none otherwise.
  virtual TRecordBuffer FieldBufferForState() const;
  // The value of a field in a given state (old, new, current values); the default reads
  // the field in that state, null for calculated and lookup fields.
  virtual Variant StateFieldValue(TDataSetState state, TField& field);
  virtual void SetStateFieldValue(TDataSetState state, TField& field, const Variant& value);

  // --- Hooks: editing ------------------------------------------------------------------

  virtual void ClearRecordImage(TRecordBuffer buffer) = 0;
  // After a new record is initialised: the default fires OnNewRecord.
  virtual void StartNewRecord();
  virtual void PrepareInsert() {}
  virtual void BeginRecordEdit() {}
  virtual void PostRecord() = 0;
  virtual void InternalAddRecord(TRecordBuffer buffer, bool append) = 0;
  virtual void DeleteCurrentRecord() = 0;
  virtual void CancelRecordEdit() {}
  virtual bool CanModifyDataSet() const { return true; }
  virtual void ClearCalculatedArea(TRecordBuffer) {}

  // --- Hooks: the open and close steps and the events ------------------------------------

  // The framework's open step: OpenDataSetCursor, field definitions, fields, buffers.
  virtual void OpenCursor();
  // The framework's close step: buffers, CloseDataSetCursor, fields.
  virtual void CloseCursor();
  virtual void DoBeforeOpen();
  virtual void DoAfterOpen();
  virtual void DoBeforeClose();
  virtual void DoAfterClose();
  virtual void DoBeforeInsert();
  virtual void DoAfterInsert();
  virtual void DoBeforeEdit();
  virtual void DoAfterEdit();
  virtual void DoBeforePost();
  virtual void DoAfterPost();
  virtual void DoBeforeCancel();
  virtual void DoAfterCancel();
  virtual void DoBeforeDelete();
  virtual void DoAfterDelete();
  virtual void DoBeforeScroll();
  virtual void DoAfterScroll();
  virtual void DoBeforeRefresh();
  virtual void DoAfterRefresh();

  // --- Hooks: searching, masters, definitions -------------------------------------------

  // Moves to the first/next/prior/last record accepted by OnFilterRecord (any record when
  // it is not assigned); the default scans the records.
  virtual bool FindInDirection(bool restart, bool forward);
  // The master moved or changed; the default does nothing (descendants apply a range).
  virtual void MasterRecordChanged() {}
  // The master closed; the default does nothing.
  virtual void MasterLinkDisabled() {}
  // Fills index definitions on request (TIndexDefs::Update); the default does nothing.
  virtual void UpdateIndexDefs() {}
  // Field or index definitions were changed from outside; the default does nothing.
  virtual void DefinitionsChanged(TCollection& definitions);

  // --- Helpers for descendants ---------------------------------------------------------

  void SetState(TDataSetState state);
  // Switches the state without notification and returns the previous one.
  TDataSetState SetTempState(TDataSetState state);
  void RestoreState(TDataSetState state);
  void SetModified(bool modified) { modified_ = modified; }
  void SetFound(bool found) { found_ = found; }
  void SetBookmarkSize(int size) { bookmark_size_ = size; }
  TRecordBuffer ActiveBuffer() const;
  TRecordBuffer Buffers(int index) const { return buffers_[static_cast<std::size_t>(index)]; }
  TRecordBuffer CalcBuffer() const { return calc_buffer_; }
  TRecordBuffer FilterBuffer() const { return filter_buffer_; }
  void SetFilterBuffer(TRecordBuffer buffer) { filter_buffer_ = buffer; }
  // Computes calculated and lookup fields into `buffer` (in dsCalcFields): clears the
  // calculated area, looks up lookup fields, fires OnCalcFields.
  void CalculateFields(TRecordBuffer buffer);
  // The cursor may have moved: the window no longer knows which buffer it is on.
  void CursorPosChanged() { current_record_ = -1; }
  // Puts the cursor on the active record.
  void UpdateCursorPos();
  // Frees the record buffers and allocates them again (after the descendant changed its
  // layout); the window is empty afterwards: Resync fills it. Nothing happens while no
  // buffers are allocated (during OpenDataSetCursor).
  void ReallocateBuffers();
  // Closes without the close events; descendants call it first in their destructor, since
  // the cursor hooks cannot run once the descendant is gone.
  void CloseBeforeDestroy();
  // Creates a field for every field definition (automatic fields).
  void CreateFields();
  void DestroyFields();
  // Binds the fields to the definitions (field numbers, calculated offsets, blob indexes)
  // or unbinds them.
  void BindFields(bool binding);
  bool FieldsBound() const { return fields_bound_; }
  void CheckRequiredFields();
  void CheckCanModify() const;

 private:
  friend class TField;
  friend class TBlobField;
  friend class TFieldDef;
  friend class TFieldDefs;
  friend class TIndexDefs;
  friend class TDataSource;
  friend class TDataLink;

  using Operation = void (TDataSet::*)();

  void OpenCursorComplete();
  void SetBufferCount(int count);
  void UpdateBufferCount();
  void FreeBuffers();
  void ClearBuffers();
  void ActivateBuffers();
  void MoveBuffer(int from, int to);
  void SetCurrentRecord(int index);
  bool GetNextRecord();
  bool GetPriorRecord();
  int GetNextRecords();
  int GetPriorRecords();
  void BeginInsertAppend();
  void EndInsertAppend();
  void PlaceInsertBuffer();
  void PlaceAppendBuffer();
  void PostWith(Operation operation);
  void CheckedPostRecord();
  void CheckOperation(Operation operation, const TDataSetErrorEvent& on_error);
  void InternalAddActiveRecord();
  void InternalAppendActiveRecord();
  void SetFieldsFromValues(const std::vector<Variant>& values);
  void FreeFieldBuffers();
  void CalculateLookupValue(TField& field);
  bool RecordMatches(const std::vector<TField*>& fields, const Variant& values,
                     TLocateOptions options) const;
  bool AcceptsRecord(TRecordBuffer buffer);
  // Fetches records into the spare buffer from the cursor in one direction until `accept`
  // takes one; true when one was taken (the cursor stays on it).
  bool ScanRecords(bool restart, bool forward, const std::function<bool()>& accept);
  void AddDataSource(TDataSource& source);
  void RemoveDataSource(TDataSource& source);

  TFields fields_;
  std::unique_ptr<TFieldDefs> field_defs_;
  std::unique_ptr<TMasterDataLink> master_link_;
  std::vector<TDataSource*> data_sources_;

  TDataSetState state_ = dsInactive;
  bool streamed_active_ = false;
  bool destroying_ = false;
  bool modified_ = false;
  bool default_fields_ = false;
  bool fields_bound_ = false;
  bool auto_calc_fields_ = true;
  int calc_fields_size_ = 0;
  int blob_field_count_ = 0;
  int bookmark_size_ = 0;

  std::vector<TRecordBuffer> buffers_;
  int buffer_count_ = 0;
  int active_buffer_count_ = 0;
  int active_record_ = 0;
  int current_record_ = -1;
  bool bof_ = true;
  bool eof_ = true;
  TRecordBuffer calc_buffer_ = nullptr;
  TRecordBuffer filter_buffer_ = nullptr;

  int disable_count_ = 0;
  TDataSetState disable_state_ = dsInactive;
  TDataEvent enable_event_ = deDataSetChange;
  int block_read_size_ = 0;

  std::string filter_text_;
  bool filtered_ = false;
  TFilterOptions filter_options_;
  bool found_ = false;
};

}  // namespace framework
