// The keys of one index tag in SQLite: a WITHOUT ROWID table of (key, record number) whose
// primary key is (key, recno), so that key order, seeks, ranges and counts are range queries on
// one B-tree. Every record with a key has exactly one row; rows of deleted records stay until a
// pack (reads join the records table to leave them out when asked).
//
// A KeyTable prepares its statements on the connection of one cursor (the table file's
// connection, to which an extra index file is attached), once each, when first used. Reads
// reset their statements before returning. Writes must run inside the caller's write
// transaction.
//
// Threads: used with its connection by one thread at a time (the API lock).
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/index/key_range.h"
#include "engine/storage/record_batch.h"
#include "engine/storage/record_store.h"
#include "engine/storage/sqlite_statement.h"

namespace engine {

// A place in a tag's order: a key and a record number.
struct KeyEntry {
  std::string key;
  int64_t recno = 0;
};

class KeyTable {
 public:
  // Creates the key table `qualifiedName` (schema.name) on db. REQUIRES: in a transaction.
  static void Create(sqlite3* db, std::string_view path, const std::string& qualifiedName);

  // Reads and writes the key table `qualifiedName` of the file `path` (for error texts) on db.
  // firstOfEachKey: only the lowest-numbered record of each key belongs to the tag (unique tags
  // of DBF tables).
  KeyTable(sqlite3* db, std::string path, std::string qualifiedName, bool firstOfEachKey);
  KeyTable(const KeyTable&) = delete;
  KeyTable& operator=(const KeyTable&) = delete;

  const std::string& QualifiedName() const { return name_; }

  // REQUIRE: in a write transaction.
  void Insert(std::string_view key, int64_t recno);
  void Remove(std::string_view key, int64_t recno);
  void Clear();
  // True when a record other than `recno` that is not deleted has the key.
  bool HasOtherLiveRecord(std::string_view key, int64_t recno);

  // Replaces `batch` (and, when given, `keys`, entry by entry) with up to `limit` records of
  // the range that follow (kForward) or precede (kBackward) `from` in key order; without
  // `from`, from the range's first (or last) key on. Deleted records are left out unless
  // includeDeleted.
  void ReadBatch(const KeyEntry* from, Direction direction, const KeyRange& range,
                 bool includeDeleted, size_t limit, RecordBatch& batch,
                 std::vector<KeyEntry>* keys);

  // The number of keys in the range; with `upTo`, only those not after it.
  int64_t Count(const KeyRange& range, bool includeDeleted, const KeyEntry* upTo = nullptr);

  // The entry at 0-based place `offset` of the range; nothing beyond its end.
  std::optional<KeyEntry> EntryAt(const KeyRange& range, bool includeDeleted, int64_t offset);

  // The numbers of the records whose keys lie in the range, deleted ones included, ascending.
  std::vector<int64_t> RecordsIn(const KeyRange& range);

  // True when `recno` is the lowest-numbered record with the key.
  bool IsFirstOfKey(std::string_view key, int64_t recno);

  // The stored key of record `recno`, found by a scan of the table; nothing when it has none.
  std::optional<std::string> KeyOfRecord(int64_t recno);

 private:
  enum StatementKind {
    kInsert,
    kRemove,
    kClear,
    kOtherLive,
    kReadForward,
    kReadBackward,
    kCountLive,
    kCountAll,
    kCountLiveUpTo,
    kCountAllUpTo,
    kEntryLive,
    kEntryAll,
    kKeyOfRecord,
    kFirstOfKey,
    kRecordsIn,
    kStatementKinds
  };

  Statement& Prepared(StatementKind kind);
  std::string Sql(StatementKind kind) const;
  // Binds the range as parameters 1 (lower key) and 2 (exclusive upper key).
  static void BindRange(StatementUse& use, const KeyRange& range);

  sqlite3* db_;
  std::string path_;
  std::string name_;
  bool first_of_each_key_;
  std::array<std::unique_ptr<Statement>, kStatementKinds> statements_;
};

}  // namespace engine
