/*
 * Carries out connection transactions over the table files their cursors write. A process-wide
 * map, guarded by a mutex, records which transaction owns each file and lets JoinWrite refuse a
 * file that belongs to another connection. A file joins at its first write, when its SQLite
 * transaction is begun and every open savepoint is marked in it again. From then on, commit,
 * rollback and savepoints walk joined_ in join order. End drops ownership and state and tells the
 * attached cursors. StatementScope wraps one statement in either its own transaction or an
 * internal savepoint.
 */
#include "engine/sql/transaction.h"

#include <unistd.h>

#include <mutex>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/core/engine_error.h"
#include "engine/storage/engine_settings.h"
#include "engine/storage/sqlite_statement.h"
#include "engine/storage/table_cursor.h"

namespace engine {

namespace {

// Which transaction each table file of this process takes part in.
struct JoinedFiles {
  std::mutex mutex;
  // The owner pointers are only compared here and never used to reach the transaction.
  std::map<std::string, const ConnectionTransaction*> owners;
};

JoinedFiles& Joined() {
  static JoinedFiles joined;
  return joined;
}

const ConnectionTransaction* OwnerOf(const std::string& path) {
  JoinedFiles& joined = Joined();
  std::lock_guard lock(joined.mutex);
  const auto found = joined.owners.find(path);
  return found == joined.owners.end() ? nullptr : found->second;
}

void SetOwner(const std::string& path, const ConnectionTransaction* owner) {
  JoinedFiles& joined = Joined();
  std::lock_guard lock(joined.mutex);
  if (owner == nullptr) {
    joined.owners.erase(path);
  } else {
    joined.owners[path] = owner;
  }
}

std::string SavepointName(size_t index) {
  // Savepoints are named by their position, so the savepoint at index 2 is engine_savepoint_2 in
  // every joined file, and caller names never reach SQL.
  return "engine_savepoint_" + std::to_string(index);
}

// Savepoint `index` in one file. A statement's own savepoint is always the innermost while it
// lives, so it uses the file's prepared write savepoint (sqlite_transaction.h), which costs no
// parsing; savepoints that callers name are addressed by their place.
void RunStep(TableFile& file, TableFile::TransactionStep step) {
  StatementUse use(file.TransactionStatement(step));
  use->Run();
}

void MarkIn(TableFile& file, size_t index, bool internal) {
  // An internal savepoint uses the file's prepared statement, so `index` is not needed.
  if (internal) return RunStep(file, TableFile::kSavepoint);
  ExecuteSql(file.Db(), ("SAVEPOINT " + SavepointName(index)).c_str(), file.Path());
}

void ReleaseIn(TableFile& file, size_t index, bool internal) {
  if (internal) return RunStep(file, TableFile::kRelease);
  ExecuteSql(file.Db(), ("RELEASE " + SavepointName(index)).c_str(), file.Path());
}

void RollBackIn(TableFile& file, size_t index, bool internal) {
  if (internal) return RunStep(file, TableFile::kRollbackTo);
  file.ForgetHeldState();
  ExecuteSql(file.Db(), ("ROLLBACK TO " + SavepointName(index)).c_str(), file.Path());
}

}  // namespace

bool IsFileInTransaction(const std::string& path) {
  return OwnerOf(path) != nullptr;
}

// Each joined file is rolled back with TryRun so that no failure escapes the destructor, and
// ownership is dropped file by file.
ConnectionTransaction::~ConnectionTransaction() {
  if (!active_) return;
  for (const std::shared_ptr<TableFile>& file : joined_) {
    file->TransactionStatement(TableFile::kRollback).TryRun();
    SetOwner(file->Path(), nullptr);
  }
  NoteWrite();
}

std::shared_ptr<ConnectionTransaction> ConnectionTransaction::Of(AdsHandle connection) {
  // The transaction is the connection's ConnectionFiles; it goes (and rolls back) with the
  // connection and the last cursor that uses it.
  std::shared_ptr<ConnectionFiles>& files =
      FindConnection(connection)->Extension<ConnectionFilesSlot>().files;
  // The cast relies on the slot only ever holding an object made here.
  if (files == nullptr) files = std::make_shared<ConnectionTransaction>();
  return std::static_pointer_cast<ConnectionTransaction>(files);
}

void ConnectionTransaction::RequireActive() const {
  if (!active_) Fail(ADS_E_NO_TRANSACTION);
}

void ConnectionTransaction::Begin() {
  if (active_) Fail(ADS_E_TRANSACTION_ACTIVE);
  active_ = true;
}

void ConnectionTransaction::Commit() {
  RequireActive();
  // Files commit in join order. For joined [A, B, C] with B failing at i=1: A stays committed and
  // is erased from joined_, Rollback undoes B and C, and the error names A.
  for (size_t i = 0; i < joined_.size(); ++i) {
    try {
      StatementUse commit(joined_[i]->TransactionStatement(TableFile::kCommit));
      commit->Run();
    } catch (const EngineError& error) {
      // Nothing is committed yet: the transaction stays open for another try or a rollback.
      if (i == 0) throw;
      std::string committed;
      for (size_t j = 0; j < i; ++j)
        committed += (j == 0 ? "" : ", ") + joined_[j]->Path();
      // The committed files are removed first, so that Rollback does not try to roll them back.
      joined_.erase(joined_.begin(), joined_.begin() + static_cast<std::ptrdiff_t>(i));
      Rollback();
      throw EngineError(error.Code(),
                        std::string(error.what()) + "; committed before the failure: " + committed);
    }
    // Ownership is dropped as soon as a file commits, because a later failure leaves that file
    // committed.
    SetOwner(joined_[i]->Path(), nullptr);
  }
  End(false);
}

void ConnectionTransaction::Rollback() {
  RequireActive();
  for (const std::shared_ptr<TableFile>& file : joined_) {
    // SQLite may have rolled back on its own after a failure; nothing is left to do then.
    file->TransactionStatement(TableFile::kRollback).TryRun();
  }
  End(true);
}

void ConnectionTransaction::End(bool rolledBack) {
  for (const std::shared_ptr<TableFile>& file : joined_)
    SetOwner(file->Path(), nullptr);
  joined_.clear();
  savepoints_.clear();
  kept_.clear();
  active_ = false;
  // Cursors drop records they read ahead, and hear of the end (kept locks, current records).
  NoteWrite();
  // The loop runs over a copy, so cursors that attach or detach during the call do not disturb it.
  const std::set<TableCursor*> cursors = cursors_;
  for (TableCursor* cursor : cursors)
    cursor->EndTransaction(rolledBack);
}

void ConnectionTransaction::CreateSavepoint(const std::string& name) {
  RequireActive();
  if (name.empty()) Fail(ADS_E_INVALID_ARGUMENT, "no savepoint name given");
  // The new savepoint's index is the count of open savepoints. Files that join later get it marked
  // through JoinWrite.
  const size_t index = savepoints_.size();
  for (const std::shared_ptr<TableFile>& file : joined_)
    MarkIn(*file, index, false);
  savepoints_.push_back(name);
}

void ConnectionTransaction::RollbackToSavepoint(const std::string& name) {
  RequireActive();
  // The search starts with the newest entry: with [a, internal, a], rolling back to "a" goes to
  // index 2, and internal entries never match.
  for (size_t i = savepoints_.size(); i-- > 0;) {
    if (savepoints_[i] && *savepoints_[i] == name) {
      RollbackTo(i);
      return;
    }
  }
  Fail(ADS_E_SAVEPOINT_NOT_FOUND, name);
}

size_t ConnectionTransaction::PushInternalSavepoint() {
  const size_t index = savepoints_.size();
  for (const std::shared_ptr<TableFile>& file : joined_)
    MarkIn(*file, index, true);
  savepoints_.push_back(std::nullopt);
  return index;
}

void ConnectionTransaction::ReleaseSavepoint(size_t index) {
  const bool internal = !savepoints_[index];
  for (const std::shared_ptr<TableFile>& file : joined_)
    ReleaseIn(*file, index, internal);
  // The savepoint and every later one are dropped.
  savepoints_.resize(index);
}

void ConnectionTransaction::RollbackTo(size_t index) {
  const bool internal = !savepoints_[index];
  for (const std::shared_ptr<TableFile>& file : joined_)
    RollBackIn(*file, index, internal);
  // The savepoint itself stays and the ones after it go, as SQLite's ROLLBACK TO does.
  savepoints_.resize(index + 1);
  NoteWrite();
  const std::set<TableCursor*> cursors = cursors_;
  for (TableCursor* cursor : cursors)
    cursor->AfterRollback();
}

std::shared_ptr<TableFile> ConnectionTransaction::OpenFile(const std::string& path,
                                                           bool exclusive) {
  // Entries whose files were closed are pruned on each open.
  for (auto entry = files_.begin(); entry != files_.end();) {
    entry = entry->second.expired() ? files_.erase(entry) : std::next(entry);
  }
  std::weak_ptr<TableFile>& slot = files_[path];
  // A file already open through the connection is returned as it is, whatever `exclusive` asks.
  if (std::shared_ptr<TableFile> open = slot.lock()) return open;
  // Read-write whenever the system allows it: cursors that were asked to be read-only refuse
  // writes themselves, and share the file with the connection's writing cursors.
  std::shared_ptr<TableFile> file =
      TableFile::Open(path, access(path.c_str(), W_OK) != 0, exclusive);
  slot = file;
  return file;
}

bool ConnectionTransaction::JoinWrite(TableFile& file) {
  const ConnectionTransaction* owner = OwnerOf(file.Path());
  // This check comes before the active_ check, so a connection without a transaction is refused as
  // well.
  if (owner != nullptr && owner != this) {
    Fail(ADS_E_TABLE_BUSY, file.Path() + " takes part in another connection's transaction");
  }
  if (!active_) return false;
  if (owner == this) return true;
  std::shared_ptr<TableFile> shared = files_[file.Path()].lock();
  // joined_ keeps the connection's shared pointer, so the file must be the very object that
  // OpenFile handed out.
  if (shared.get() != &file) {
    Fail(ADS_E_INTERNAL, file.Path() + " was not opened through the connection");
  }
  {
    StatementUse begin(file.TransactionStatement(TableFile::kBegin));
    begin->Run();
  }
  try {
    // Each open savepoint is marked at the file's state on joining. With two open, rolling back to
    // either undoes everything this file did since it joined.
    for (size_t i = 0; i < savepoints_.size(); ++i)
      MarkIn(file, i, !savepoints_[i]);
  } catch (...) {
    file.TransactionStatement(TableFile::kRollback).TryRun();
    throw;
  }
  joined_.push_back(std::move(shared));
  // Ownership is recorded only once begin and every savepoint have succeeded.
  SetOwner(file.Path(), this);
  return true;
}

bool ConnectionTransaction::HoldsTransactionLock(const TableFile& file, int64_t recno) const {
  // Live cursors are checked first, then the locks kept from cursors closed during the
  // transaction.
  for (const TableCursor* cursor : cursors_) {
    if (cursor->Path() == file.Path() && cursor->HoldsTransactionLock(recno)) return true;
  }
  for (const KeptLocks& kept : kept_) {
    if (kept.path == file.Path() && kept.records.count(recno) != 0) return true;
  }
  return false;
}

void ConnectionTransaction::KeepLocks(const std::string& path, std::unique_ptr<TableLocks> locks,
                                      std::set<int64_t> records) {
  kept_.push_back({path, std::move(locks), std::move(records)});
}

// ---- StatementScope ------------------------------------------------------------------------

StatementScope::StatementScope(AdsHandle connection)
    : transaction_(ConnectionTransaction::Of(connection)) {
  if (transaction_->IsActive()) {
    savepoint_ = transaction_->PushInternalSavepoint();
  } else {
    transaction_->Begin();
    own_transaction_ = true;
  }
}

StatementScope::~StatementScope() {
  // open_ is still true when Complete was never called or threw before it finished.
  if (!open_) return;
  try {
    if (own_transaction_) {
      transaction_->Rollback();
    } else {
      // RollbackTo keeps the savepoint, so it is released afterwards to pop it.
      transaction_->RollbackTo(savepoint_);
      transaction_->ReleaseSavepoint(savepoint_);
    }
  } catch (const std::exception&) {
    // The statement's own failure is what the caller hears of.
  }
}

void StatementScope::Complete() {
  if (own_transaction_) {
    transaction_->Commit();
  } else {
    transaction_->ReleaseSavepoint(savepoint_);
  }
  // This is only reached when the commit or release did not throw, so a failed Complete still
  // rolls back in the destructor.
  open_ = false;
}

}  // namespace engine
