/*
 * Keeps the index tags open on one table cursor: files_ holds the structural index first, then any
 * attached extra files, each with its IndexOrders. LoadTags brings the orders in line with the
 * tags stored in each file, and Refresh does so whenever the table's index generation has moved.
 * Creating a tag writes the tag and builds its keys in one transaction, then bumps that
 * generation. Record changes arrive as RecordChanging followed by RecordChanged, which carry each
 * tag's old key across the change in old_keys_ and then advance the table's data version. Extra
 * files stamped with an older data version are rebuilt from the records before their keys are
 * used.
 */
#include "engine/index/cursor_indexes.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "client_engine.h"
#include "engine/api/handle_table.h"
#include "engine/core/engine_error.h"
#include "engine/index/index_stamps.h"
#include "engine/storage/sqlite_statement.h"
#include "engine/storage/sqlite_transaction.h"
#include "platform/files.h"
#include "platform/text_case.h"

namespace engine {

namespace {

bool IsIn(const std::vector<IndexFile*>& files, const IndexFile* file) {
  return std::find(files.begin(), files.end(), file) != files.end();
}

}  // namespace

CursorIndexes::CursorIndexes(TableFile& table, CharType storedChars,
                             std::vector<std::string> aliases, RecordSource& source, bool exclusive)
    : table_(table),
      stored_chars_(storedChars),
      aliases_(std::move(aliases)),
      source_(source),
      exclusive_(exclusive),
      evaluator_(table.Layout(), storedChars, source) {
  // files_ always begins with the structural index, so a size of 1 means that no extra file is
  // attached.
  files_.push_back({std::make_unique<IndexFile>(table_), {}});
  Reload();
}

CursorIndexes::~CursorIndexes() {
  for (OpenIndexFile& entry : files_)
    CloseOrders(entry);
}

std::shared_ptr<IndexOrder> CursorIndexes::MakeOrder(IndexFile& file, const StoredTag& stored) {
  return MakeOrder(file, stored.number,
                   std::make_unique<IndexTag>(stored.definition, table_.Layout(), aliases_));
}

std::shared_ptr<IndexOrder> CursorIndexes::MakeOrder(IndexFile& file, int64_t number,
                                                     std::unique_ptr<IndexTag> tag) {
  // Each order gets a callback to RequireCurrent, so it can have its stale file rebuilt before
  // reading keys.
  return std::make_shared<IndexOrder>(std::move(tag), file, number, table_.Layout(), stored_chars_,
                                      evaluator_, source_,
                                      [this](IndexFile& stale) { RequireCurrent(stale); });
}

void CursorIndexes::LoadTags(OpenIndexFile& entry) {
  const std::vector<StoredTag> stored = entry.file->ReadTags();
  const auto recorded = [&](int64_t number) {
    return std::any_of(stored.begin(), stored.end(),
                       [number](const StoredTag& tag) { return tag.number == number; });
  };
  // Tags gone from the file (a creation rolled back with a transaction) are closed.
  std::erase_if(entry.orders, [&](const std::shared_ptr<IndexOrder>& order) {
    // Orders whose tag number is still stored are kept, so their handles stay valid across
    // reloads.
    if (recorded(order->Number())) return false;
    // Cleared before the close, so LastPositionedBy is not left pointing at a closed order.
    if (order.get() == last_positioned_by_) last_positioned_by_ = nullptr;
    order->Close();
    if (order->Handle() != 0) HandleTable::Instance().Remove(order->Handle());
    return true;
  });
  for (const StoredTag& tag : stored) {
    const bool loaded =
        std::any_of(entry.orders.begin(), entry.orders.end(),
                    [&](const auto& order) { return order->Number() == tag.number; });
    // Tags new in the file are compiled and appended; a tag that no longer compiles throws here.
    if (!loaded) entry.orders.push_back(MakeOrder(*entry.file, tag));
  }
}

void CursorIndexes::Reload() {
  // The generation is read before the tags, so a tag change made between the two reads moves the
  // generation again and is picked up by the next Refresh.
  generation_ = ReadIndexGeneration(table_);
  has_extra_indexes_ = HasExtraIndexes(table_);
  for (OpenIndexFile& entry : files_)
    LoadTags(entry);
}

void CursorIndexes::Refresh() {
  if (ReadIndexGeneration(table_) != generation_) Reload();
}

void CursorIndexes::RefreshIfShared() {
  if (!exclusive_) Refresh();
}

std::vector<std::shared_ptr<IndexOrder>> CursorIndexes::Orders() {
  RefreshIfShared();
  std::vector<std::shared_ptr<IndexOrder>> orders;
  for (const OpenIndexFile& entry : files_)
    orders.insert(orders.end(), entry.orders.begin(), entry.orders.end());
  return orders;
}

std::shared_ptr<IndexOrder> CursorIndexes::Find(std::string_view name) {
  for (const std::shared_ptr<IndexOrder>& order : Orders()) {
    if (platform::EqualsIgnoreCase(order->Tag().Name(), name)) return order;
  }
  return nullptr;
}

CursorIndexes::OpenIndexFile* CursorIndexes::FindFile(const std::string& path) {
  for (OpenIndexFile& entry : files_) {
    if (!entry.file->IsStructural() && entry.file->Path() == path) return &entry;
  }
  return nullptr;
}

CursorIndexes::OpenIndexFile& CursorIndexes::AttachFile(const std::string& path) {
  // Cursors of one connection share the table file's SQLite connection
  // (storage/connection_files.h), so schema names are unique in the process, not per cursor.
  static std::atomic<uint64_t> nextSchema{1};
  // Names run x1, x2, and so on, from a process-wide atomic counter; a name is never reused, even
  // after its file is detached.
  const std::string schema = "x" + std::to_string(nextSchema++);
  files_.push_back({std::make_unique<IndexFile>(table_, path, schema, TableIdentity(table_)), {}});
  try {
    // Any failure while loading or rebuilding detaches the file again, so files_ keeps no
    // half-attached entry.
    LoadTags(files_.back());
    RequireCurrent(*files_.back().file);
  } catch (...) {
    DetachFile(files_.back());
    throw;
  }
  return files_.back();
}

void CursorIndexes::CloseOrders(OpenIndexFile& entry) {
  for (const std::shared_ptr<IndexOrder>& order : entry.orders) {
    if (order.get() == last_positioned_by_) last_positioned_by_ = nullptr;
    order->Close();
  }
}

std::shared_ptr<IndexOrder> CursorIndexes::CreateTag(const std::string& path,
                                                     TagDefinition definition) {
  if (Find(definition.name) != nullptr) {
    Fail(ADS_E_NAME_EXISTS, "the table has an index named " + definition.name);
  }
  // Compiled first, so that a bad expression changes nothing.
  auto tag = std::make_unique<IndexTag>(definition, table_.Layout(), aliases_);
  if (path.empty()) return AddTag(files_.front(), definition, std::move(tag));
  if (OpenIndexFile* open = FindFile(path)) return AddTag(*open, definition, std::move(tag));
  // Only a file created here is removed on failure; an existing file that fails to attach stays on
  // disk.
  const bool created = !platform::PathExists(path);
  if (created) CreateExtraFile(path);
  try {
    return AddTag(AttachFile(path), definition, std::move(tag));
  } catch (...) {
    if (created) {
      // AttachFile detaches the file itself when it fails, so FindFile finds it only when the
      // failure came later, in AddTag.
      if (OpenIndexFile* open = FindFile(path)) DetachFile(*open);
      unlink(path.c_str());
    }
    throw;
  }
}

void CursorIndexes::CreateExtraFile(const std::string& path) {
  std::string identity;
  int64_t version = 0;
  {
    // Preparing the table, reading its data version and bumping the generation are committed
    // together, before the file exists.
    WriteTransaction transaction(table_);
    identity = PrepareExtraIndexes(table_);
    version = ReadDataVersion(table_);
    BumpIndexGeneration(table_);
    transaction.Commit();
  }
  has_extra_indexes_ = true;
  // Stamped with the table's current data version, the new file counts as current from the start.
  IndexFile::CreateExtra(path, identity, version);
}

std::shared_ptr<IndexOrder> CursorIndexes::AddTag(OpenIndexFile& entry,
                                                  const TagDefinition& definition,
                                                  std::unique_ptr<IndexTag> tag) {
  std::shared_ptr<IndexOrder> order;
  {
    WriteTransaction transaction(table_);
    // A throw from here up to the commit leaves the transaction uncommitted, and the order is not
    // yet in entry.orders.
    const int64_t number = entry.file->AddTag(definition);
    order = MakeOrder(*entry.file, number, std::move(tag));
    // Built with uniqueness enforced, so a unique ADT tag that meets one key on two live records
    // fails the whole creation.
    FillKeys(*order, true);
    BumpIndexGeneration(table_);
    transaction.Commit();
  }
  // Taking the generation just committed keeps this cursor's next Refresh from reloading for its
  // own change.
  generation_ = ReadIndexGeneration(table_);
  entry.orders.push_back(order);
  return order;
}

void CursorIndexes::DetachFile(OpenIndexFile& entry) {
  CloseOrders(entry);
  // entry must be an element of files_; its position is found from its address.
  files_.erase(files_.begin() + (&entry - files_.data()));
}

std::vector<std::shared_ptr<IndexOrder>> CursorIndexes::OpenFile(const std::string& path) {
  if (FindFile(path) != nullptr) Fail(ADS_E_INDEX_FILE_OPEN, path);
  return AttachFile(path).orders;
}

std::vector<std::shared_ptr<IndexOrder>> CursorIndexes::CloseFile(const IndexOrder& order) {
  auto entry = std::find_if(files_.begin(), files_.end(), [&](const OpenIndexFile& open) {
    return open.file.get() == &order.File();
  });
  if (entry == files_.end()) Fail(ADS_E_INVALID_HANDLE, "the index is not open");
  if (entry->file->IsStructural()) {
    Fail(ADS_E_STRUCTURAL_INDEX, "index " + order.Tag().Name() + " is part of the table");
  }
  // Copied because DetachFile destroys the entry.
  std::vector<std::shared_ptr<IndexOrder>> closed = entry->orders;
  DetachFile(*entry);
  return closed;
}

void CursorIndexes::FillKeys(IndexOrder& order, bool enforceUnique) {
  IndexTag& tag = order.Tag();
  KeyTable& keys = order.Keys();
  // Uniqueness applies only when it is asked for, the tag is unique and the table is ADT; rebuilds
  // pass false.
  const bool unique = enforceUnique && tag.IsUnique() && table_.Layout().IsAdt();
  source_.ForEachRecord([&](int64_t recno, bool deleted, const unsigned char* image) {
    // A record for which KeyOf yields no key gets no entry; new_key_ is a buffer reused across
    // records.
    if (!evaluator_.KeyOf(tag, recno, deleted, image, new_key_)) return;
    if (unique && !deleted && keys.HasOtherLiveRecord(new_key_, recno)) {
      Fail(ADS_E_DUPLICATE_KEY, "index " + tag.Name() + ": record " + std::to_string(recno) +
                                    " has the key of another record");
    }
    keys.Insert(new_key_, recno);
  });
}

void CursorIndexes::RebuildFile(OpenIndexFile& entry) {
  WriteTransaction transaction(table_);
  for (const std::shared_ptr<IndexOrder>& order : entry.orders) {
    order->Keys().Clear();
    FillKeys(*order, false);
  }
  // The stamp marks a rebuilt extra file as current for RequireCurrent and CurrentExtraFiles;
  // structural files are always treated as current.
  if (!entry.file->IsStructural()) entry.file->SetDataVersion(ReadDataVersion(table_));
  transaction.Commit();
}

void CursorIndexes::Rebuild(const IndexOrder* order) {
  RefreshIfShared();
  for (OpenIndexFile& entry : files_) {
    if (order == nullptr || &order->File() == entry.file.get()) {
      RebuildFile(entry);
    }
  }
}

void CursorIndexes::RequireCurrent(IndexFile& file) {
  // Example: a table at data version 9 and a file stamped 7 means the file missed changes, so
  // every tag in it is rebuilt.
  if (file.IsStructural() || file.DataVersion() == ReadDataVersion(table_)) return;
  for (OpenIndexFile& entry : files_) {
    if (entry.file.get() == &file) RebuildFile(entry);
  }
}

bool CursorIndexes::TracksChanges() {
  RefreshIfShared();
  // When the table has extra index files, changes are counted even if none is open here, so files
  // not open on this cursor are later found stale.
  if (has_extra_indexes_) return true;
  return std::any_of(files_.begin(), files_.end(),
                     [](const OpenIndexFile& entry) { return !entry.orders.empty(); });
}

std::vector<IndexFile*> CursorIndexes::CurrentExtraFiles() {
  std::vector<IndexFile*> current;
  if (files_.size() == 1) return current;
  const int64_t version = ReadDataVersion(table_);
  for (OpenIndexFile& entry : files_) {
    // Taken before the change, so only files that were current then are restamped by
    // CountDataChange.
    if (!entry.file->IsStructural() && entry.file->DataVersion() == version) {
      current.push_back(entry.file.get());
    }
  }
  return current;
}

void CursorIndexes::CountDataChange(const std::vector<IndexFile*>& currentFiles) {
  if (!has_extra_indexes_) return;
  // Example: version 7 becomes 8; a listed file stamped 7 is restamped 8, while a file stamped 5
  // keeps 5 and is rebuilt when next required.
  const int64_t version = BumpDataVersion(table_);
  for (IndexFile* file : currentFiles)
    file->SetDataVersion(version);
}

void CursorIndexes::MoveKeys(OldKey& old, int64_t recno, const unsigned char* after,
                             bool afterDeleted) {
  IndexOrder& order = *old.order;
  IndexTag& tag = order.Tag();
  const bool hasKey = evaluator_.KeyOf(tag, recno, afterDeleted, after, new_key_);
  const bool unchanged = old.present && hasKey && old.key == new_key_;
  // A record becomes a live holder of its key when the key changed or the record was deleted
  // before. So an undeleted record that keeps its key is still checked against the other live
  // records.
  const bool becomesLive = !unchanged || old.deleted;
  // The check runs before any key moves, so a refusal leaves this tag's keys as they were.
  if (hasKey && !afterDeleted && becomesLive && tag.IsUnique() && table_.Layout().IsAdt() &&
      order.Keys().HasOtherLiveRecord(new_key_, recno)) {
    Fail(ADS_E_DUPLICATE_KEY,
         "index " + tag.Name() + ": another record has the key of record " + std::to_string(recno));
  }
  if (unchanged) return;
  // A record can lose its key, gain one, or move from one key to another.
  if (old.present) order.Keys().Remove(old.key, recno);
  if (hasKey) order.Keys().Insert(new_key_, recno);
}

void CursorIndexes::RecordChanging(int64_t recno, const unsigned char* before, bool beforeDeleted) {
  changing_in_ = CurrentExtraFiles();
  old_keys_.clear();
  for (OpenIndexFile& entry : files_) {
    // Stale extra files are skipped: they will be rebuilt from the records, so their keys need not
    // be moved.
    if (!entry.file->IsStructural() && !IsIn(changing_in_, entry.file.get())) continue;
    for (const std::shared_ptr<IndexOrder>& order : entry.orders) {
      OldKey old{order.get(), false, beforeDeleted, {}};
      // A new record, with a null before, starts with no key in any tag.
      if (before != nullptr) {
        old.present = evaluator_.KeyOf(order->Tag(), recno, beforeDeleted, before, old.key);
      }
      old_keys_.push_back(std::move(old));
    }
  }
}

void CursorIndexes::RecordChanged(int64_t recno, const unsigned char* after, bool afterDeleted) {
  for (OldKey& old : old_keys_)
    MoveKeys(old, recno, after, afterDeleted);
  old_keys_.clear();
  // changing_in_ was taken in RecordChanging, before the change, so each RecordChanged must follow
  // its RecordChanging.
  CountDataChange(changing_in_);
}

void CursorIndexes::RenumberKeys(IndexOrder& order) {
  const std::string& name = order.Keys().QualifiedName();
  // The inner join keeps only keys whose old number appears in temp.pack_numbers, so keys of
  // records without a new number disappear. The rest are written back in key, recno order.
  const std::string sql =
      "CREATE TEMP TABLE pack_keys AS SELECT k.key AS key, p.new AS recno FROM " + name +
      " k JOIN temp.pack_numbers p ON p.old = k.recno;"
      "DELETE FROM " +
      name +
      ";"
      "INSERT INTO " +
      name +
      "(key, recno) SELECT key, recno FROM temp.pack_keys ORDER BY key, recno;"
      "DROP TABLE temp.pack_keys;";
  ExecuteSql(table_.Db(), sql.c_str(), table_.Path());
}

void CursorIndexes::RecordsRenumbered() {
  RefreshIfShared();
  const std::vector<IndexFile*> current = CurrentExtraFiles();
  for (OpenIndexFile& entry : files_) {
    if (!entry.file->IsStructural() && !IsIn(current, entry.file.get())) continue;
    for (const std::shared_ptr<IndexOrder>& order : entry.orders) {
      // A key that reads the record number changes with the renumbering, so that tag is rebuilt
      // rather than remapped.
      if (order->Tag().ReadsRecordNumber()) {
        order->Keys().Clear();
        FillKeys(*order, false);
      } else {
        RenumberKeys(*order);
      }
    }
  }
  // Counted like a record change: the extra files that were current are restamped.
  CountDataChange(current);
}

}  // namespace engine
