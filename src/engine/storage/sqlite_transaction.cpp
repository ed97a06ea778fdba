/*
 * Begins, commits or rolls back a write on a table file through the file's prepared statements. It
 * picks a top-level transaction or a savepoint from SQLite's autocommit state at construction.
 */
#include "engine/storage/sqlite_transaction.h"

namespace engine {

WriteTransaction::WriteTransaction(TableFile& file, NestedUndo undo)
    : file_(file),
      nested_(sqlite3_get_autocommit(file.Db()) == 0),
      marked_(!nested_ || undo == NestedUndo::kOwnSavepoint) {
  if (!marked_) return;
  StatementUse begin(
      file_.TransactionStatement(nested_ ? TableFile::kSavepoint : TableFile::kBegin));
  begin->Run();
}

WriteTransaction::~WriteTransaction() {
  if (!open_ || !marked_) return;
  // A failed rollback (SQLite may have rolled back already) leaves nothing to do.
  if (nested_) {
    // Rolling back to the savepoint undoes the write's changes but keeps the savepoint, so the
    // release that follows removes it.
    file_.TransactionStatement(TableFile::kRollbackTo).TryRun();
    file_.TransactionStatement(TableFile::kRelease).TryRun();
    return;
  }
  file_.TransactionStatement(TableFile::kRollback).TryRun();
}

void WriteTransaction::Commit() {
  if (marked_) {
    StatementUse commit(
        file_.TransactionStatement(nested_ ? TableFile::kRelease : TableFile::kCommit));
    commit->Run();
  }
  // This is set only after Run succeeds, so a failing commit leaves open_ true and the destructor
  // rolls back.
  open_ = false;
}

}  // namespace engine
