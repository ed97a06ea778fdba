// What the table cursors of one connection share: their table files and the connection's
// transaction.
//
// Cursors opened through a connection get their table file (one SQLite connection to it)
// from the connection's ConnectionFiles, so all cursors of a connection on one table read and
// write through the same SQLite connection and see each other's changes at once, committed or
// not. Before a cursor changes a table file it asks JoinWrite: while the connection has a
// transaction the file joins it -- its SQLite transaction stays open until the connection's
// transaction ends -- and the change runs as a nested step of it (see sqlite_transaction.h);
// the records the change locked stay locked until the transaction ends (against other
// connections; the connection's own cursors may change them again). When it ends, every
// attached cursor hears of it (TableCursor::EndTransaction), so kept locks are released and,
// after a rollback, current records read again. A cursor closed while it keeps such locks hands
// them to the connection (KeepLocks), which holds them to the end, so a record changed in the
// transaction stays locked against other users however its cursor is closed.
//
// A cursor opened without a ConnectionFiles (the engine's own helper cursors) has a private
// table file and writes outside any transaction.
//
// Threads: used under the API lock.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/core/connection.h"

namespace engine {

class TableCursor;
class TableFile;
class TableLocks;

class ConnectionFiles {
 public:
  virtual ~ConnectionFiles() = default;

  // The connection's table file `path` (an absolute native path), opened when no cursor of
  // the connection has it open; `exclusive` as TableFile::Open takes it for the first opener.
  // Fails as TableFile::Open.
  virtual std::shared_ptr<TableFile> OpenFile(const std::string& path, bool exclusive) = 0;

  // Called by a cursor right before it changes `file`. Returns true when the change is part
  // of the connection's transaction (the file has joined it). Fails with ADS_E_TABLE_BUSY when
  // the file is part of another connection's transaction in this process.
  virtual bool JoinWrite(TableFile& file) = 0;

  // Whether record `recno` of `file` was changed in the connection's transaction by one of its
  // cursors, which holds its lock: the connection's other cursors may change it too.
  virtual bool HoldsTransactionLock(const TableFile& file, int64_t recno) const = 0;

  // Takes over, until the transaction ends, the lock descriptor of a closing cursor of table
  // file `path` that holds the locks of `records`, changed in the transaction.
  virtual void KeepLocks(const std::string& path, std::unique_ptr<TableLocks> locks,
                         std::set<int64_t> records) = 0;

  // Cursors attach when they open and detach when they close.
  virtual void Attach(TableCursor& cursor) = 0;
  virtual void Detach(TableCursor& cursor) = 0;
};

// Where a connection keeps its ConnectionFiles (connection.h extensions), so that layers that
// open cursors for the connection's sake (the dictionary's rule cursors) can share them. The
// layer that owns transactions puts them there; empty until it does.
struct ConnectionFilesSlot : ConnectionExtension {
  std::shared_ptr<ConnectionFiles> files;
};

}  // namespace engine
