// A batch of stored records read in one statement: record number, deleted flag and the
// stored bytes of each (a record image, or a sealed one in an encrypted table). Cursors read
// records in batches so that a forward or backward scan costs one statement execution per
// batch, not per record. The batch owns its bytes and reuses its memory between fills.
// Threads: owned by one cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct StoredRecord {
  int64_t recno = 0;
  bool deleted = false;
  std::string_view bytes;  // valid until the batch is cleared or refilled
};

class RecordBatch {
 public:
  void Clear() {
    entries_.clear();
    bytes_.clear();
  }

  void Add(int64_t recno, bool deleted, std::string_view bytes) {
    entries_.push_back({recno, deleted, bytes_.size(), bytes.size()});
    bytes_.append(bytes);
  }

  size_t Size() const { return entries_.size(); }

  // REQUIRES: index < Size().
  StoredRecord At(size_t index) const {
    const Entry& entry = entries_[index];
    return {entry.recno, entry.deleted, std::string_view(bytes_).substr(entry.offset, entry.size)};
  }

 private:
  struct Entry {
    int64_t recno;
    bool deleted;
    size_t offset;
    size_t size;
  };
  std::vector<Entry> entries_;
  std::string bytes_;
};

}  // namespace engine
