// What the index layer reads from a table through its cursor: every record with its image as
// callers see it (decrypted), single records, and memo values.
//
// Threads: implemented by the cursor; used under the API lock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class RecordSource {
 public:
  using Visitor = std::function<void(int64_t recno, bool deleted, const unsigned char* image)>;

  virtual ~RecordSource() = default;

  // Calls `visit` for every record of the table, deleted ones included, in record-number
  // order. Fails with ADS_E_ENCRYPTION_NOT_ENABLED when the images cannot be decrypted.
  virtual void ForEachRecord(const Visitor& visit) = 0;

  // Reads record `recno` into `image`; false when there is none. Fails as ForEachRecord.
  virtual bool ReadRecord(int64_t recno, bool& deleted, std::vector<unsigned char>& image) = 0;

  // Replaces `out` with the value of memo field `field` (0-based) of record `recno`.
  virtual void ReadMemo(int64_t recno, size_t field, std::string& out) = 0;
};

}  // namespace engine
