// Memo and blob values of a table file: the `blobs` table (see table_file.h), one row per
// record and field that holds a non-empty value. The record image keeps the value's length in
// the field's first four bytes, so lengths are known without reading the value.
// Statements are prepared once and reset after each use; writes must run inside the caller's
// WriteTransaction. Threads: used with its TableFile by one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/storage/sqlite_statement.h"
#include "engine/storage/table_file.h"

namespace engine {

class BlobStore {
 public:
  explicit BlobStore(TableFile& file);
  BlobStore(const BlobStore&) = delete;
  BlobStore& operator=(const BlobStore&) = delete;

  // Replaces `out` with the stored bytes of field `fieldNumber` (1-based) of record `recno`;
  // empty when the value is empty.
  void Read(int64_t recno, int64_t fieldNumber, std::string& out);

  // Stores `bytes` as the value (an empty value removes the row). REQUIRES: in a transaction.
  void Write(int64_t recno, int64_t fieldNumber, std::string_view bytes);

 private:
  Statement read_;
  Statement write_;
  Statement remove_;
};

}  // namespace engine
