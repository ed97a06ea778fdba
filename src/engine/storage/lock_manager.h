/*
** Table-open locks and record locks between users of a table file.
**
** Each open table (cursor) has its own open file description of the table file, so that two
** processes -- or two connections in one process -- see each other's locks exactly as two
** users would:
**  - the open lock is flock() on that description: shared for a shared open, exclusive for an
**    exclusive one, never waiting; a refused open is ADS_E_TABLE_IN_USE naming the table;
**  - record locks are open-file-description byte-range locks (F_OFD_SETLK), one byte per
**    record number at kRecordLockBase + recno, far above anything SQLite locks (its lock
**    bytes sit at 1 GiB), so they never meet SQLite's own locking. An append reserves its new
**    record number by locking that byte too, so two concurrent appends get distinct numbers.
**
** Why descriptors are pooled: SQLite keeps POSIX locks on the same file, and POSIX drops all
** of a process's locks on a file when the process closes any descriptor of it. A descriptor
** given back while other users of the same file remain in the process is therefore parked
** (its own locks released) and reused or closed only when the last user of the file goes.
**
** Threads: TableLocks is used by one thread at a time; the descriptor pool has its own mutex.
*/
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class TableLocks {
 public:
  static constexpr int64_t kRecordLockBase = int64_t{1} << 40;

  // Gets a descriptor of the table file `path` and takes its open lock, exclusive or shared,
  // without waiting; `tableName` names the table in errors. The descriptor is read-only when
  // readOnly is asked or the system refuses writing. Fails with ADS_E_PATH_NOT_FOUND when
  // there is no file, ADS_E_NOT_A_TABLE when it is not a regular file, ADS_E_TABLE_IN_USE when
  // another user's open excludes this one, ADS_E_FILE_OPERATION when the file cannot be opened.
  TableLocks(const std::string& path, std::string tableName, bool readOnly, bool exclusive);
  // Releases every lock of this descriptor and gives the descriptor back.
  ~TableLocks();
  TableLocks(const TableLocks&) = delete;
  TableLocks& operator=(const TableLocks&) = delete;

  // Tries to lock record `recno` (idempotent for this descriptor); false when another user
  // holds it. Fails with ADS_E_TABLE_READ_ONLY on a read-only descriptor.
  bool TryLockRecord(int64_t recno);

  // Releases this descriptor's lock of record `recno` (nothing when it holds none).
  void UnlockRecord(int64_t recno);
  // Releases this descriptor's locks of records first..last, in one call.
  // REQUIRES: first <= last.
  void UnlockRecords(int64_t first, int64_t last);

  const std::string& TableName() const { return table_name_; }
  // The descriptor itself, for reading the file's change counter (change_counter.h).
  int Descriptor() const { return descriptor_; }
  // True when the descriptor cannot write (asked read-only or refused by the system).
  bool IsReadOnly() const { return read_only_; }

 private:
  void LockOpen(bool exclusive);

  int descriptor_;
  bool read_only_;
  uint64_t device_;
  uint64_t inode_;
  std::string table_name_;
};

}  // namespace engine
