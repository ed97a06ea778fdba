// Connection transactions.
//
// Every connection has a ConnectionTransaction (its extension, connection.h), which is also
// the ConnectionFiles its cursors share (storage/connection_files.h). A transaction is
// begun, committed or rolled back as a whole for the connection; meanwhile every table file
// a cursor or statement of the connection writes joins it: the file's SQLite transaction is
// begun at the first write and stays open, so the changes, with their blobs and index keys,
// are seen by the connection's own cursors at once and by other users only after the commit.
// Savepoints nest: each is a SQLite savepoint in every joined file (a file joining later gets
// the savepoints made before it joined, which for it all mark its state at joining); rolling
// back to one undoes what every file did since and keeps the savepoint.
//
// Atomicity holds per table file: a commit commits the joined files one after the other.
// When the first commit fails nothing is committed and the transaction stays open; when a
// later one fails, the files committed before it stay committed, the others are rolled back,
// and the failure says so. A crash during the transaction leaves every file as it was before
// it; a crash during a commit can leave some files committed and others not.
//
// Other connections in this process that write a file taking part in the transaction fail at
// once with ADS_E_TABLE_BUSY; other processes wait for the file's write lock as SQLite does
// and then fail with ADS_E_TABLE_BUSY. Dictionary changes and table definitions are not part
// of transactions; a table definition is refused while the connection has one.
//
// Statements. Each SQL statement that changes tables is atomic by itself: outside a transaction
// it runs in one of its own (StatementScope), inside one as a savepoint that is rolled back when
// it fails. A statement that changes nothing needs neither.
//
// Threads: used under the API lock.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/connection.h"
#include "engine/storage/connection_files.h"
#include "engine/storage/lock_manager.h"
#include "engine/storage/table_file.h"

namespace engine {

class ConnectionTransaction : public ConnectionFiles {
 public:
  ConnectionTransaction() = default;
  // Rolls back a transaction that is still open.
  ~ConnectionTransaction() override;
  ConnectionTransaction(const ConnectionTransaction&) = delete;
  ConnectionTransaction& operator=(const ConnectionTransaction&) = delete;

  // The transaction of `connection` (a live connection handle), made on first use.
  static std::shared_ptr<ConnectionTransaction> Of(AdsHandle connection);

  bool IsActive() const { return active_; }

  // ADS_E_TRANSACTION_ACTIVE when one is active.
  void Begin();
  // ADS_E_NO_TRANSACTION when none is active; see the header comment for failures.
  void Commit();
  // Undoes every change of the transaction and ends it. ADS_E_NO_TRANSACTION.
  void Rollback();
  // Marks a savepoint named `name` (a later one of the same name hides the earlier).
  // ADS_E_NO_TRANSACTION.
  void CreateSavepoint(const std::string& name);
  // Undoes the changes made since the savepoint, drops later savepoints, keeps it.
  // ADS_E_NO_TRANSACTION, ADS_E_SAVEPOINT_NOT_FOUND.
  void RollbackToSavepoint(const std::string& name);

  // ---- ConnectionFiles
  std::shared_ptr<TableFile> OpenFile(const std::string& path, bool exclusive) override;
  bool JoinWrite(TableFile& file) override;
  bool HoldsTransactionLock(const TableFile& file, int64_t recno) const override;
  void KeepLocks(const std::string& path, std::unique_ptr<TableLocks> locks,
                 std::set<int64_t> records) override;
  void Attach(TableCursor& cursor) override { cursors_.insert(&cursor); }
  void Detach(TableCursor& cursor) override { cursors_.erase(&cursor); }

 private:
  friend class StatementScope;

  // A savepoint of the engine's own (a statement's), not visible to savepoint names.
  size_t PushInternalSavepoint();
  void ReleaseSavepoint(size_t index);
  void RollbackTo(size_t index);
  void End(bool rolledBack);
  void RequireActive() const;

  std::map<std::string, std::weak_ptr<TableFile>> files_;
  std::vector<std::shared_ptr<TableFile>> joined_;
  // The open savepoints in order; an internal one has no name.
  std::vector<std::optional<std::string>> savepoints_;
  std::set<TableCursor*> cursors_;
  // The record locks of cursors closed during the transaction (KeepLocks), released at its end.
  struct KeptLocks {
    std::string path;
    std::unique_ptr<TableLocks> locks;
    std::set<int64_t> records;
  };
  std::vector<KeptLocks> kept_;
  bool active_ = false;
};

// True when the table file `path` takes part in a transaction of some connection of this
// process (table definitions refuse such files).
bool IsFileInTransaction(const std::string& path);

// Makes one SQL statement atomic: outside a transaction it begins one and commits it when the
// statement succeeds; inside one it marks a savepoint and releases it. When the statement
// fails (Complete was not called) its changes are rolled back.
class StatementScope {
 public:
  explicit StatementScope(AdsHandle connection);
  ~StatementScope();
  StatementScope(const StatementScope&) = delete;
  StatementScope& operator=(const StatementScope&) = delete;

  void Complete();

 private:
  std::shared_ptr<ConnectionTransaction> transaction_;
  bool own_transaction_ = false;
  size_t savepoint_ = 0;
  bool open_ = true;
};

}  // namespace engine
