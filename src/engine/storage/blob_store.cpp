/*
 * Keeps memo and blob values in the file's blobs table, keyed by record number and field number,
 * through three statements that the constructor prepares once and that each call borrows with
 * StatementUse.
 */
#include "engine/storage/blob_store.h"

namespace engine {

BlobStore::BlobStore(TableFile& file)
    : read_(file.Db(), "SELECT value FROM blobs WHERE recno = ? AND field = ?", file.Path()),
      write_(file.Db(), "INSERT OR REPLACE INTO blobs(recno, field, value) VALUES (?, ?, ?)",
             file.Path()),
      remove_(file.Db(), "DELETE FROM blobs WHERE recno = ? AND field = ?", file.Path()) {}

void BlobStore::Read(int64_t recno, int64_t fieldNumber, std::string& out) {
  StatementUse use(read_);
  use->BindInt(1, recno);
  use->BindInt(2, fieldNumber);
  if (use->Step()) {
    out.assign(use->ColumnBytes(0));
  } else {
    out.clear();
  }
}

void BlobStore::Write(int64_t recno, int64_t fieldNumber, std::string_view bytes) {
  // An empty value deletes the row instead of storing zero bytes, so Read finds no row and clears
  // `out`, giving the same empty result.
  StatementUse use(bytes.empty() ? remove_ : write_);
  use->BindInt(1, recno);
  use->BindInt(2, fieldNumber);
  if (!bytes.empty()) use->BindBlob(3, bytes.data(), bytes.size());
  use->Run();
}

}  // namespace engine
