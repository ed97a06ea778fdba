/*
 * Opens table files and places the whole-table and per-record locks of one table handle.
 * TableLocks takes a descriptor from the process-wide DescriptorPool, which keys files by device
 * and inode. It then takes a non-blocking flock for the open, and record locks are
 * open-file-description fcntl write locks on single bytes past kRecordLockBase. The destructor
 * drops every lock before handing the descriptor back, and the pool closes descriptors only when
 * the file has no users left. The pool's map is guarded by its mutex.
 */
#include "engine/storage/lock_manager.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {

struct FileUsers {
  int users = 0;
  std::vector<std::pair<int, bool>> idle;  // parked descriptors and whether read-only
};

// Descriptors of table files by (device, inode); see the header for why they are parked.
class DescriptorPool {
 public:
  // Returns a descriptor of path, writable unless readOnly is asked or writing is refused (then
  // readOnly is set).
  int Acquire(const std::string& path, bool& readOnly, uint64_t& device, uint64_t& inode) {
    struct stat status {};
    // stat runs first, so a missing file is reported as ADS_E_PATH_NOT_FOUND and a non-regular
    // file as ADS_E_NOT_A_TABLE before anything is opened.
    if (stat(path.c_str(), &status) != 0) {
      Fail(errno == ENOENT ? ADS_E_PATH_NOT_FOUND : ADS_E_FILE_OPERATION,
           path + " (" + std::strerror(errno) + ")");
    }
    if (!S_ISREG(status.st_mode)) Fail(ADS_E_NOT_A_TABLE, path + " is not a file");
    device = status.st_dev;
    inode = status.st_ino;
    std::lock_guard lock(mutex_);
    // Keying by device and inode rather than by path makes two paths to one file share an entry;
    // operator[] creates the entry when it is missing.
    FileUsers& file = files_[{device, inode}];
    for (auto it = file.idle.begin(); it != file.idle.end(); ++it) {
      // Only a parked descriptor of the same access mode is reused, so a read-only caller never
      // receives a writable descriptor, nor the reverse.
      if (it->second == readOnly) {
        const int parked = it->first;
        file.idle.erase(it);
        ++file.users;
        return parked;
      }
    }
    int descriptor = open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    // A refused read-write open falls back to read-only and reports this through readOnly, which
    // TableLocks keeps in read_only_.
    if (descriptor < 0 && !readOnly && (errno == EACCES || errno == EROFS)) {
      readOnly = true;
      descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (descriptor < 0) {
      // errno is copied before the map changes, and an entry with no users and nothing parked is
      // removed so that the failed open leaves no entry behind.
      const int error = errno;
      if (file.users == 0 && file.idle.empty()) files_.erase({device, inode});
      Fail(ADS_E_FILE_OPERATION, path + " (" + std::strerror(error) + ")");
    }
    ++file.users;
    return descriptor;
  }

  void Release(int descriptor, bool readOnly, uint64_t device, uint64_t inode) {
    std::lock_guard lock(mutex_);
    const auto found = files_.find({device, inode});
    if (found == files_.end()) {
      close(descriptor);
      return;
    }
    FileUsers& file = found->second;
    // While the file has other users, the descriptor is parked instead of closed; the last release
    // closes it along with every parked one and drops the entry.
    if (--file.users > 0) {
      file.idle.emplace_back(descriptor, readOnly);
      return;
    }
    close(descriptor);
    for (const auto& [parked, unused] : file.idle)
      close(parked);
    files_.erase(found);
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<uint64_t, uint64_t>, FileUsers> files_;
};

DescriptorPool& Pool() {
  static DescriptorPool pool;
  return pool;
}

struct flock RecordRange(short type, int64_t first, int64_t last) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  // Each record is one byte at kRecordLockBase plus its number, and the range is inclusive:
  // records 3 to 5 lock three bytes starting at kRecordLockBase + 3.
  range.l_start = TableLocks::kRecordLockBase + first;
  range.l_len = last - first + 1;
  return range;
}

}  // namespace

TableLocks::TableLocks(const std::string& path, std::string tableName, bool readOnly,
                       bool exclusive)
    : read_only_(readOnly), table_name_(std::move(tableName)) {
  descriptor_ = Pool().Acquire(path, read_only_, device_, inode_);
  // A constructor that throws runs no destructor, so the descriptor is handed back here before the
  // exception continues.
  try {
    LockOpen(exclusive);
  } catch (...) {
    Pool().Release(descriptor_, read_only_, device_, inode_);
    throw;
  }
}

TableLocks::~TableLocks() {
  struct flock everything {};
  everything.l_type = F_UNLCK;
  everything.l_whence = SEEK_SET;
  // Start 0 with l_len 0 covers the whole file, so every record lock on this descriptor is gone
  // before the descriptor can be parked and reused.
  fcntl(descriptor_, F_OFD_SETLK, &everything);
  flock(descriptor_, LOCK_UN);
  Pool().Release(descriptor_, read_only_, device_, inode_);
}

void TableLocks::LockOpen(bool exclusive) {
  // Normal opens take a shared flock and exclusive opens an exclusive one, without waiting. flock
  // locks belong to the open file description, so handles with different descriptors conflict even
  // within one process.
  if (flock(descriptor_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return;
  if (errno == EWOULDBLOCK) {
    Fail(ADS_E_TABLE_IN_USE,
         "table " + table_name_ +
             (exclusive ? " is open by another user" : " is open exclusively by another user"));
  }
  Fail(ADS_E_FILE_OPERATION, "locking table " + table_name_ + " (" + std::strerror(errno) + ")");
}

bool TableLocks::TryLockRecord(int64_t recno) {
  // An fcntl write lock on a descriptor opened read-only cannot succeed, so the request is refused
  // first with its own error.
  if (read_only_) Fail(ADS_E_TABLE_READ_ONLY, "table " + table_name_ + " is open read-only");
  struct flock range = RecordRange(F_WRLCK, recno, recno);
  if (fcntl(descriptor_, F_OFD_SETLK, &range) == 0) return true;
  // EAGAIN or EACCES means another holder has an overlapping lock; the call does not wait and
  // returns false.
  if (errno == EAGAIN || errno == EACCES) return false;
  Fail(ADS_E_FILE_OPERATION,
       "locking a record of table " + table_name_ + " (" + std::strerror(errno) + ")");
}

void TableLocks::UnlockRecord(int64_t recno) {
  UnlockRecords(recno, recno);
}

void TableLocks::UnlockRecords(int64_t first, int64_t last) {
  struct flock range = RecordRange(F_UNLCK, first, last);
  // The result is ignored; unlocking bytes that hold no lock is not an error for fcntl.
  fcntl(descriptor_, F_OFD_SETLK, &range);
}

}  // namespace engine
