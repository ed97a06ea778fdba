/*
 * Stores one tag's keys as (key, recno) rows of a SQLite WITHOUT ROWID table, and answers reads,
 * counts and seeks with SQL over it. Sql builds each statement kind, and Prepared prepares it on
 * first use and caches it for the table's life. Reads join main.records to leave out deleted rows
 * or to fetch images. For a tag that keeps only the first record of each key, reads, counts, entry
 * lookups and record lists add a subquery that admits only the lowest record number of each key.
 * Ranges bind as a lower key and an exclusive upper key.
 */
#include "engine/index/key_table.h"

#include <limits>

#include "client_engine.h"

namespace engine {

namespace {

// Greater than every stored key (keys have at most ADS_MAX_KEY_LENGTH bytes).
const std::string& AfterEveryKey() {
  // The sentinel is all 0xFF and one byte longer than the longest key, so under memcmp order it is
  // greater than any stored key; it is bound when a range has no upper end.
  static const std::string sentinel(ADS_MAX_KEY_LENGTH + 1, '\xFF');
  return sentinel;
}

// Paired with a key in a row-value comparison, this puts the start before every record of that
// key. A forward read from the range's lower key therefore includes that key's rows, and a
// backward read from the exclusive upper key leaves them out.
constexpr int64_t kBeforeEveryRecord = std::numeric_limits<int64_t>::min();

}  // namespace

void KeyTable::Create(sqlite3* db, std::string_view path, const std::string& qualifiedName) {
  const std::string sql = "CREATE TABLE " + qualifiedName +
                          "(key BLOB NOT NULL, recno INTEGER NOT NULL,"
                          " PRIMARY KEY(key, recno)) WITHOUT ROWID";
  ExecuteSql(db, sql.c_str(), path);
}

KeyTable::KeyTable(sqlite3* db, std::string path, std::string qualifiedName, bool firstOfEachKey)
    : db_(db),
      path_(std::move(path)),
      name_(std::move(qualifiedName)),
      first_of_each_key_(firstOfEachKey) {}

std::string KeyTable::Sql(StatementKind kind) const {
  // t: the key table; r: the table's records, joined when deleted records are left out or
  // images are read. The key table drives the join, in key order.
  const std::string from = " FROM " + name_ + " t";
  const std::string join = " CROSS JOIN main.records r ON r.recno = t.recno";
  // The correlated subquery keeps a row only when its recno is the smallest for its key, so a tag
  // built with firstOfEachKey shows each key once.
  const std::string first = first_of_each_key_ ? " AND t.recno = (SELECT min(u.recno) FROM " +
                                                     name_ + " u WHERE u.key = t.key)"
                                               : "";
  const std::string range = " t.key >= ?1 AND t.key < ?2";
  switch (kind) {
    case kInsert:
      // INSERT OR REPLACE turns inserting an existing (key, recno) pair into a no-op rather than a
      // constraint error.
      return "INSERT OR REPLACE INTO " + name_ + "(key, recno) VALUES (?1, ?2)";
    case kRemove:
      return "DELETE FROM " + name_ + " WHERE key = ?1 AND recno = ?2";
    case kClear:
      return "DELETE FROM " + name_;
    case kOtherLive:
      // Stops at the first other live record with the key; rows of deleted records are ignored.
      return "SELECT 1" + from + join + " WHERE t.key = ?1 AND t.recno <> ?2 AND r.deleted = 0" +
             " LIMIT 1";
    // The row value is the only bound on the side reads start from, so that SQLite starts its
    // search there (with a second bound on that side it would start at that one).
    case kReadForward:
      return "SELECT t.recno, r.deleted, r.image, t.key" + from + join +
             " WHERE (t.key, t.recno) > (?1, ?2) AND t.key < ?3 AND r.deleted <= ?4" + first +
             " ORDER BY t.key, t.recno LIMIT ?5";
    case kReadBackward:
      return "SELECT t.recno, r.deleted, r.image, t.key" + from + join +
             " WHERE (t.key, t.recno) < (?1, ?2) AND t.key >= ?3 AND r.deleted <= ?4" + first +
             " ORDER BY t.key DESC, t.recno DESC LIMIT ?5";
    case kCountLive:
      return "SELECT count(*)" + from + join + " WHERE" + range + " AND r.deleted = 0" + first;
    case kCountAll:
      return "SELECT count(*)" + from + " WHERE" + range + first;
    case kCountLiveUpTo:
      // The row-value bound counts every entry up to and including (?3, ?4), which gives a 1-based
      // key number when that entry is the current record's place.
      return "SELECT count(*)" + from + join + " WHERE" + range +
             " AND (t.key, t.recno) <= (?3, ?4) AND r.deleted = 0" + first;
    case kCountAllUpTo:
      return "SELECT count(*)" + from + " WHERE" + range + " AND (t.key, t.recno) <= (?3, ?4)" +
             first;
    case kEntryLive:
      return "SELECT t.key, t.recno" + from + join + " WHERE" + range + " AND r.deleted = 0" +
             first + " ORDER BY t.key, t.recno LIMIT 1 OFFSET ?3";
    case kEntryAll:
      return "SELECT t.key, t.recno" + from + " WHERE" + range + first +
             " ORDER BY t.key, t.recno LIMIT 1 OFFSET ?3";
    case kKeyOfRecord:
      return "SELECT key FROM " + name_ + " WHERE recno = ?1 LIMIT 1";
    case kRecordsIn:
      return "SELECT t.recno" + from + " WHERE" + range + first + " ORDER BY t.recno";
    case kFirstOfKey:
      // min(recno) yields a row even when no row has the key; its value is then NULL, which
      // IsFirstOfKey checks.
      return "SELECT min(recno) FROM " + name_ + " WHERE key = ?1";
    case kStatementKinds:
      break;
  }
  return {};
}

Statement& KeyTable::Prepared(StatementKind kind) {
  // The slot is a reference into statements_, so a statement prepared here stays cached for later
  // calls.
  std::unique_ptr<Statement>& statement = statements_[kind];
  if (statement == nullptr) {
    const std::string sql = Sql(kind);
    statement = std::make_unique<Statement>(db_, sql.c_str(), path_);
  }
  return *statement;
}

void KeyTable::BindRange(StatementUse& use, const KeyRange& range) {
  use->BindBlob(1, range.Lower().data(), range.Lower().size());
  // An unbounded range binds the sentinel, so one statement text serves both bounded and unbounded
  // ranges.
  const std::string& upper = range.UpperExclusive() ? *range.UpperExclusive() : AfterEveryKey();
  use->BindBlob(2, upper.data(), upper.size());
}

void KeyTable::Insert(std::string_view key, int64_t recno) {
  StatementUse use(Prepared(kInsert));
  use->BindBlob(1, key.data(), key.size());
  use->BindInt(2, recno);
  use->Run();
}

void KeyTable::Remove(std::string_view key, int64_t recno) {
  StatementUse use(Prepared(kRemove));
  use->BindBlob(1, key.data(), key.size());
  use->BindInt(2, recno);
  use->Run();
}

void KeyTable::Clear() {
  StatementUse use(Prepared(kClear));
  use->Run();
}

bool KeyTable::HasOtherLiveRecord(std::string_view key, int64_t recno) {
  StatementUse use(Prepared(kOtherLive));
  use->BindBlob(1, key.data(), key.size());
  use->BindInt(2, recno);
  return use->Step();
}

void KeyTable::ReadBatch(const KeyEntry* from, Direction direction, const KeyRange& range,
                         bool includeDeleted, size_t limit, RecordBatch& batch,
                         std::vector<KeyEntry>* keys) {
  batch.Clear();
  // An empty range reads nothing; the batch is already cleared, and keys is emptied to match it.
  if (range.IsEmpty()) {
    if (keys != nullptr) keys->clear();
    return;
  }
  const bool forward = direction == Direction::kForward;
  const std::string& upper = range.UpperExclusive() ? *range.UpperExclusive() : AfterEveryKey();
  // Reads start after `from`, but never outside the range.
  const bool fromOutside = from == nullptr || (forward ? from->key < range.Lower()
                                                       : std::string_view(from->key) >= upper);
  StatementUse use(Prepared(forward ? kReadForward : kReadBackward));
  if (fromOutside) {
    // Example: a forward read with no start over ["b", "c") binds ("b", minimum) and "c", which
    // returns every row whose key begins with "b", in key order and then record order.
    const std::string& end = forward ? range.Lower() : upper;
    use->BindBlob(1, end.data(), end.size());
    use->BindInt(2, kBeforeEveryRecord);
  } else {
    use->BindBlob(1, from->key.data(), from->key.size());
    use->BindInt(2, from->recno);
  }
  const std::string& other = forward ? upper : range.Lower();
  use->BindBlob(3, other.data(), other.size());
  use->BindInt(4, includeDeleted ? 1 : 0);
  use->BindInt(5, static_cast<int64_t>(limit));
  // The entries' strings keep their capacity from batch to batch.
  size_t count = 0;
  while (use->Step()) {
    batch.Add(use->ColumnInt(0), use->ColumnInt(1) != 0, use->ColumnBytes(2));
    if (keys == nullptr) continue;
    // The vector only grows here; the resize after the loop trims entries left over from a longer
    // earlier batch.
    if (keys->size() == count) keys->emplace_back();
    (*keys)[count].key.assign(use->ColumnBytes(3));
    (*keys)[count].recno = use->ColumnInt(0);
    ++count;
  }
  if (keys != nullptr) keys->resize(count);
}

int64_t KeyTable::Count(const KeyRange& range, bool includeDeleted, const KeyEntry* upTo) {
  if (range.IsEmpty()) return 0;
  const StatementKind kind = upTo == nullptr ? (includeDeleted ? kCountAll : kCountLive)
                                             : (includeDeleted ? kCountAllUpTo : kCountLiveUpTo);
  StatementUse use(Prepared(kind));
  BindRange(use, range);
  if (upTo != nullptr) {
    use->BindBlob(3, upTo->key.data(), upTo->key.size());
    use->BindInt(4, upTo->recno);
  }
  return use->Step() ? use->ColumnInt(0) : 0;
}

std::optional<KeyEntry> KeyTable::EntryAt(const KeyRange& range, bool includeDeleted,
                                          int64_t offset) {
  if (range.IsEmpty() || offset < 0) return std::nullopt;
  StatementUse use(Prepared(includeDeleted ? kEntryAll : kEntryLive));
  BindRange(use, range);
  use->BindInt(3, offset);
  if (!use->Step()) return std::nullopt;
  return KeyEntry{std::string(use->ColumnBytes(0)), use->ColumnInt(1)};
}

std::vector<int64_t> KeyTable::RecordsIn(const KeyRange& range) {
  std::vector<int64_t> records;
  if (range.IsEmpty()) return records;
  StatementUse use(Prepared(kRecordsIn));
  BindRange(use, range);
  while (use->Step())
    records.push_back(use->ColumnInt(0));
  return records;
}

bool KeyTable::IsFirstOfKey(std::string_view key, int64_t recno) {
  StatementUse use(Prepared(kFirstOfKey));
  use->BindBlob(1, key.data(), key.size());
  // A key with no rows gives a NULL minimum, which counts as not first.
  return use->Step() && !use->ColumnIsNull(0) && use->ColumnInt(0) == recno;
}

std::optional<std::string> KeyTable::KeyOfRecord(int64_t recno) {
  StatementUse use(Prepared(kKeyOfRecord));
  use->BindInt(1, recno);
  if (!use->Step()) return std::nullopt;
  return std::string(use->ColumnBytes(0));
}

}  // namespace engine
