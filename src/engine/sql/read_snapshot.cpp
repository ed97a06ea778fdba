#include "engine/sql/read_snapshot.h"

namespace engine {

ReadSnapshot::~ReadSnapshot() {
  for (const std::shared_ptr<TableFile>& file : files_) {
    // A read transaction ends the same by commit or rollback; the rollback only makes sure.
    if (!file->TransactionStatement(TableFile::kCommit).TryRun()) {
      file->TransactionStatement(TableFile::kRollback).TryRun();
    }
  }
}

void ReadSnapshot::Join(const std::shared_ptr<TableFile>& file) {
  if (sqlite3_get_autocommit(file->Db()) == 0) return;
  StatementUse begin(file->TransactionStatement(TableFile::kBeginRead));
  begin->Run();
  files_.push_back(file);
}

}  // namespace engine
