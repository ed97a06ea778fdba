/*
** A table cursor: the engine object behind a table handle.
**
** A cursor is one user's open table: its own SQLite connection to the table file, its own
** lock descriptor (lock_manager.h), a position in an order (natural order until indexes
** take over), the current record's image, and at most one pending change -- an edit of the
** current record or an appended record -- that exists only in the cursor until Write().
**
** Position. A cursor is before the first record (AtBof), on a record, or after the last one
** (AtEof); an empty table is both at once after GotoTop or GotoBottom. Moving forward from
** before the first record reaches the first visible record; moving back from after the last
** reaches the last. Visibility has one home, Accepts(): deleted records are hidden in ADT
** tables and in DBF tables unless the engine shows deleted records; filters join here.
**
** Reading ahead. Moves read records in batches (ReadAhead records per statement) and serve the
** following moves from the batch while it is current: read up to the current record, no write
** by this process since, and -- for a shared cursor -- the file's change counter unchanged
** (change_counter.h), so that changes committed by other users show at the next move. Results
** never depend on the read-ahead.
**
** Changes. SetField* on a record starts an edit (a copy of the current image); Append starts a
** new record whose number is reserved at once (the number's record lock is taken, so two
** appending users get distinct numbers). Write stores the pending change with its blob values
** in one transaction, filling auto-increment, row-version and modification-time fields; Cancel
** drops it. Moving the cursor writes a pending change first. Writing a record another user has
** locked fails with ADS_E_RECORD_LOCKED; a cursor opened exclusively takes no record locks.
**
** Encryption. Before the password is given, an encrypted table reads as its stored bytes (the
** enciphered image, see table_cipher.h) and refuses writes; after it, reads are plain.
**
** Orders, indexes and filters. Every move names the order it follows: natural order (record
** numbers) or an index order (index/index_order.h). The cursor's index tags
** (index/cursor_indexes.h) learn of every change of a record inside its transaction, so keys
** never differ from the records. The cursor's filters (index/cursor_filter.h) join Accepts:
** a move skips records that fail them, counts and places may respect them.
**
** Transactions. A cursor opened through a connection shares its table file (one SQLite
** connection) with the connection's other cursors on that table and asks the connection
** before each change whether it joins the connection's transaction (connection_files.h);
** records it changes in a transaction stay locked until the transaction ends
** (EndTransaction), whatever UnlockRecord says meanwhile.
**
** Threads: used under the API lock, one call at a time.
*/
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/handle_table.h"
#include "engine/index/record_source.h"
#include "engine/storage/blob_store.h"
#include "engine/storage/change_counter.h"
#include "engine/storage/connection_files.h"
#include "engine/storage/cursor_guard.h"
#include "engine/storage/lock_manager.h"
#include "engine/storage/record_batch.h"
#include "engine/storage/record_order.h"
#include "engine/storage/record_store.h"
#include "engine/storage/sqlite_transaction.h"
#include "engine/storage/table_cipher.h"
#include "engine/storage/table_file.h"

namespace engine {

class CursorFilter;
class CursorIndexes;

struct CursorOptions {
  std::string alias;  // the cursor's name in expressions
  bool exclusive = false;
  bool readOnly = false;
  CharType charType = kAnsiChars;  // how string values are converted for callers
  bool charTypeGiven = false;      // false: the table's own character type
  // The connection's shared table files and transaction; null: a table file of the cursor's
  // own, written outside any transaction.
  std::shared_ptr<ConnectionFiles> files;
};

class TableCursor : public HandleObject, public RecordSource {
 public:
  // The default number of records read ahead per statement.
  static constexpr size_t kDefaultReadAhead = 10;

  // Opens the table file `path`; `tableName` names it in errors. Fails as TableFile::Open, with
  // ADS_E_TABLE_IN_USE when another user's open excludes this one, with ADS_E_TABLE_READ_ONLY
  // for an exclusive open of a file that cannot be written. Positioned before the first record.
  TableCursor(const std::string& path, std::string tableName, const CursorOptions& options);
  // Writes a pending change (dropping it when the write fails) and releases the cursor's locks.
  ~TableCursor() override;
  TableCursor(const TableCursor&) = delete;
  TableCursor& operator=(const TableCursor&) = delete;

  // ---- description
  const RecordLayout& Layout() const { return file_->Layout(); }
  TableType Type() const { return Layout().Type(); }
  CharType Chars() const { return char_type_; }
  const std::string& Name() const { return locks_->TableName(); }
  // The table file's path.
  const std::string& Path() const { return file_->Path(); }
  // The table file the cursor reads and writes through (shared with the connection's cursors).
  const std::shared_ptr<TableFile>& File() const { return file_; }
  const std::string& Alias() const { return alias_; }
  bool IsExclusive() const { return exclusive_; }
  // True when the cursor cannot write: opened read-only, or the file is not writable.
  bool IsReadOnly() const { return read_only_; }
  // Gives the cursor the guard of its owner (cursor_guard.h); without one it allows everything.
  void SetGuard(std::shared_ptr<CursorGuard> guard) { guard_ = std::move(guard); }
  // Whether the cursor may make changes of this kind: it is not read-only and its guard allows
  // them.
  bool Allows(CursorChange change) const;
  // The image a new record starts with: the null record with the guard's values filled in.
  std::vector<unsigned char> NewRecordImage() const;
  // The number of records to read ahead per statement (0 is taken as 1). A hint only.
  void SetReadAhead(size_t records) { read_ahead_ = records == 0 ? 1 : records; }

  // ---- orders, indexes and filters
  // Record-number order.
  RecordOrder& Natural() { return *order_; }
  CursorIndexes& Indexes() { return *indexes_; }
  CursorFilter& Filters() { return *filter_; }

  // ---- position
  // Each writes a pending change first (see the header comment). Without an order they follow
  // natural order.
  void GotoTop() { GotoTop(*order_); }
  void GotoTop(RecordOrder& order);
  void GotoBottom() { GotoBottom(*order_); }
  void GotoBottom(RecordOrder& order);
  void GotoBof();
  // Moves after the last record: no current record.
  void GotoEof();
  // Moves `count` visible records forward (negative: back) in `order`; stops at either end.
  void Skip(int64_t count) { Skip(*order_, count); }
  void Skip(RecordOrder& order, int64_t count);
  // Moves to record `recno`. ADS_E_INVALID_RECORD_NUMBER, with the position unchanged, when
  // there is no such record or it is a hidden deleted record.
  void GotoRecord(int64_t recno);
  bool AtBof() const { return at_bof_ && pending_ != Pending::kAppend; }
  bool AtEof() const { return at_eof_ && pending_ != Pending::kAppend; }
  // The current record's number, the reserved number of a pending append, or 0.
  int64_t RecordNumber() const;
  // The current record's place among the records it counts (RecordCount(respectFilters)) in
  // record-number order; 0 when not on a record; a pending append's reserved number.
  int64_t PlaceOfCurrent(bool respectFilters = false);
  // Whether the current record is visible: not a hidden deleted record, and passing the
  // filters. ADS_E_NO_CURRENT_RECORD when not on a record.
  bool IsVisible();
  bool IsDeleted();
  // Whether moves visit deleted records (DBF tables while the engine shows them).
  bool ShowsDeleted() const { return !HidesDeleted(); }
  // The number of records that are not hidden deleted records, and with respectFilters that
  // pass the filters.
  int64_t RecordCount(bool respectFilters = false);
  // The number of records that a walk through `order` from its start visits (hidden deleted
  // records and, with respectFilters, records failing the filters left out); with `through`,
  // only up to and including that record.
  int64_t CountInOrder(RecordOrder& order, bool respectFilters,
                       std::optional<int64_t> through = std::nullopt);
  // The current record's image, pending change included, when the cursor can read it
  // (decrypted); null at BOF or EOF and for an encrypted table before its password.
  const unsigned char* ReadableImage() const;
  // Reads the current record again from the file. ADS_E_NO_CURRENT_RECORD when not on one.
  void Refresh();
  // Negative, zero or positive as record a comes before, at or after b in this cursor's order.
  int CompareRecords(int64_t a, int64_t b) { return order_->Compare(a, b); }

  // ---- reading (the pending change when there is one, else the current record)
  // The record image (RecordLength() bytes). ADS_E_NO_CURRENT_RECORD when there is none.
  const unsigned char* Image();
  // The text form of field `index` (field_value.h), strings converted to ANSI.
  void ReadFieldText(size_t index, std::string& out);
  bool IsFieldEmpty(size_t index);
  // The byte length of memo or blob field `index`.
  uint32_t BlobLength(size_t index);
  // The value of memo or blob field `index` (memo text converted to ANSI).
  void ReadBlob(size_t index, std::string& out);
  // CRC-32 of the current record as stored now (read again from the file): its image and
  // then its blob values in field order.
  uint32_t StoredChecksum();
  // The auto-increment value given to the last record this cursor appended (0 when none).
  int64_t LastAutoIncrement() const { return last_autoinc_; }

  // ---- changes
  // Each fails with ADS_E_TABLE_READ_ONLY on a read-only cursor, ADS_E_ENCRYPTION_NOT_ENABLED
  // on an encrypted table without its password, ADS_E_FIELD_READ_ONLY for engine-maintained
  // fields, and as StoreFieldText for values that do not convert or fit.
  void SetFieldText(size_t index, std::string_view text);
  // Copies `length` record-image bytes into the field; ADS_E_INVALID_ARGUMENT unless length is
  // the field's length. ADS_E_FIELD_TYPE for memo and blob fields.
  void SetFieldRaw(size_t index, const unsigned char* bytes, size_t length);
  void SetFieldEmpty(size_t index);
  // Sets the whole value of memo or blob field `index`. ADS_E_FIELD_TYPE otherwise.
  void SetBlob(size_t index, std::string_view value);
  // Starts a new record (writing any pending change first); its number is known at once and
  // auto-increment fields show the next number (given for good when the record is written).
  void Append();
  // Stores the pending change (nothing when there is none). With NestedUndo::kByCaller the
  // caller rolls back the connection's transaction to a savepoint of its own when the write
  // fails (sqlite_transaction.h).
  void Write(NestedUndo undo = NestedUndo::kOwnSavepoint);
  // Drops the pending change; ADS_E_NOTHING_TO_CANCEL when there is none.
  void Cancel();
  // Marks the current record deleted (writing any pending change first).
  void Delete();

  // ---- locks
  // Locks record `recno` (0: the current record) for this cursor and reads it again when it is
  // the current one. ADS_E_RECORD_LOCKED when another user holds it, naming the table.
  void LockRecord(int64_t recno);
  // Releases this cursor's lock of record `recno` (0: the current record).
  void UnlockRecord(int64_t recno);

  // ---- encryption and pack
  // Gives the table's password: checked at once against an encrypted table
  // (ADS_E_WRONG_PASSWORD), kept for Encrypt() on a plain one.
  void EnableEncryption(std::string_view password);
  bool IsEncryptionEnabled() const { return password_.has_value(); }
  // Whether the table is encrypted now (asked from the file).
  bool IsEncrypted();
  // Encrypts / decrypts the whole table in one transaction; nothing happens when it already is.
  // ADS_E_EXCLUSIVE_REQUIRED unless opened exclusively, ADS_E_ENCRYPTION_NOT_ENABLED without a
  // password.
  void Encrypt();
  void Decrypt();
  // Removes deleted records and renumbers; ADS_E_EXCLUSIVE_REQUIRED unless opened exclusively.
  void Pack();

  // ---- transactions (connection_files.h)
  // The connection's transaction ended: records changed in it are unlocked unless the cursor
  // locked them itself; after a rollback the cursor reads its current record again, or stands
  // before the first record when the record is gone.
  void EndTransaction(bool rolledBack);
  // The connection's transaction rolled back to a savepoint: the cursor reads its current
  // record again as after a rollback.
  void AfterRollback();
  // Whether the cursor holds locks of records changed in the connection's transaction (all of
  // them, or record `recno`).
  bool HasTransactionLocks() const { return !transaction_locks_.empty(); }
  bool HoldsTransactionLock(int64_t recno) const { return transaction_locks_.count(recno) != 0; }

  // ---- RecordSource (what the index layer reads; fail with ADS_E_ENCRYPTION_NOT_ENABLED for
  // an encrypted table before its password)
  void ForEachRecord(const Visitor& visit) override;
  bool ReadRecord(int64_t recno, bool& deleted, std::vector<unsigned char>& image) override;
  void ReadMemo(int64_t recno, size_t field, std::string& out) override;

 private:
  enum class Pending { kNone, kEdit, kAppend };

  bool HidesDeleted() const;
  bool Accepts(bool deleted) const;
  void RequireWritable();
  void RequireAllowed(CursorChange change) const;
  void RequireRecord() const;
  void RequireExclusive(const char* operation) const;
  unsigned char* PendingImage();
  void Move(RecordOrder& requested, Direction direction);
  bool StepFromBatch(Direction direction);
  // The order a move through `requested` reads from (the filters may narrow natural order).
  RecordOrder& SourceOrder(RecordOrder& requested);
  // Whether a stored record passes the filters; decodes it into filter_image_ to ask them.
  bool PassesFilters(const StoredRecord& record);
  // Reads and decodes the stored image of record `recno` for the index layer.
  bool ReadDecoded(int64_t recno, bool& deleted, std::vector<unsigned char>& image);
  void RequireReadable(bool sealed) const;
  uint32_t FileStamp() const;
  bool BatchIsCurrent() const;
  void LoadStored(int64_t recno, bool deleted, std::string_view bytes);
  void DecodeInto(std::string_view bytes, unsigned char* out, bool& sealed);
  void RefreshEncryptionState();
  void FillEngineFields();
  void RequireKeyInTransaction();
  void StoreBlobs(int64_t recno);
  bool TakeWriteLock(int64_t recno);
  void ReleaseWriteLock(int64_t recno, bool taken);
  bool JoinTransaction();
  void FinishWriteLock(int64_t recno, bool taken, bool inTransaction);
  void ReserveAppendNumber();
  void ShowNextAutoIncrement();
  void ClearPending();
  void ReleaseTransactionLocks();
  void HandOverTransactionLocks();

  std::unique_ptr<TableLocks> locks_;  // handed to the connection when closed in a transaction
  ChangeCounter counter_;  // of locks_'s descriptor; watches nothing for an exclusive cursor
  std::shared_ptr<ConnectionFiles> files_;
  std::shared_ptr<TableFile> file_;
  RecordStore store_;
  BlobStore blobs_;
  std::unique_ptr<RecordOrder> order_;
  std::shared_ptr<CursorGuard> guard_;
  std::string alias_;
  bool exclusive_;
  bool read_only_;
  CharType char_type_;
  std::vector<size_t> maintained_fields_;  // auto-increment, row version, modification time
  size_t read_ahead_ = kDefaultReadAhead;
  // How many times the read-ahead the next batch of a scan reads (it doubles while batches
  // follow each other).
  size_t run_length_ = 1;
  static constexpr size_t kMaxReadAheadGrowth = 16;

  bool at_bof_ = true;
  bool at_eof_ = false;
  int64_t recno_ = 0;
  bool deleted_ = false;
  bool sealed_ = false;  // the current record is stored sealed
  std::vector<unsigned char> image_;

  RecordBatch batch_;
  size_t batch_index_ = 0;
  Direction batch_direction_ = Direction::kForward;
  uint64_t batch_generation_ = 0;
  uint32_t batch_stamp_ = 0;
  std::string scratch_;

  Pending pending_ = Pending::kNone;
  int64_t pending_recno_ = 0;
  std::vector<unsigned char> pending_image_;
  std::map<size_t, std::string> pending_blobs_;
  std::string sealed_buffer_;

  std::set<int64_t> locked_records_;
  std::set<int64_t> transaction_locks_;  // records changed in the connection's transaction
  int64_t last_recno_ = 0;               // exclusive cursors: the highest record number, once known
  int64_t last_autoinc_ = 0;

  std::optional<std::string> password_;
  std::unique_ptr<TableCipher> cipher_;  // the key of the table's current salt
  std::optional<std::string> cipher_check_;

  // The order the batch was read from, and its changes count then.
  const RecordOrder* batch_order_ = nullptr;
  uint64_t batch_order_changes_ = 0;
  std::vector<unsigned char> filter_image_;  // a record decoded for the filters
  bool filter_sealed_ = false;
  std::vector<unsigned char> old_image_;  // a record's stored image before a change

  // Last, so that they go first: they read records through the members above.
  std::unique_ptr<CursorIndexes> indexes_;
  std::unique_ptr<CursorFilter> filter_;
};

}  // namespace engine
