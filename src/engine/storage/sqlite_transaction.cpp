#include "engine/storage/sqlite_transaction.h"

namespace engine {

WriteTransaction::WriteTransaction(TableFile& file) : file_(file) {
  StatementUse begin(file_.TransactionStatement(TableFile::kBegin));
  begin->Run();
}

WriteTransaction::~WriteTransaction() {
  if (!open_) return;
  // A failed rollback (SQLite may have rolled back already) leaves nothing to do.
  file_.TransactionStatement(TableFile::kRollback).TryRun();
}

void WriteTransaction::Commit() {
  StatementUse commit(file_.TransactionStatement(TableFile::kCommit));
  commit->Run();
  open_ = false;
}

}  // namespace engine
