/*
 * Keeps the dictionary's index and index-file objects in step with the tags actually stored in a
 * table's index files. OpenedIndexes holds the table's lock and its file, with the structural
 * index first and any extra index files attached after it. Listing, lookup and property reads go
 * through it, and adding an index file records each of its tags as an index object under the
 * table. Removal first refuses tags that are the primary key or serve a rule. DeleteIndex then
 * removes the tag in a table write transaction that commits before the dictionary transaction.
 */
#include "engine/dictionary/dictionary_indexes.h"

#include <atomic>
#include <memory>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_tables.h"
#include "engine/dictionary/referential_integrity.h"
#include "engine/index/index_file.h"
#include "engine/index/index_stamps.h"
#include "engine/storage/lock_manager.h"
#include "engine/storage/sqlite_transaction.h"
#include "engine/storage/table_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text_case.h"

namespace engine {

namespace {

// The position of each entry matters, because AddIndexFile writes the path through
// kIndexFileProperties[1].
const PropertyDef kIndexFileProperties[] = {
    kCommentProperty,
    {ADS_DD_INDEX_FILE_PATH, ValueKind::kText, PropertyAccess::kReadOnly},
};

// Apart from the comment, GetIndexProperty reads each of these from the tag stored in the index
// files, not from the dictionary.
const PropertyDef kIndexProperties[] = {
    kCommentProperty,
    {ADS_DD_INDEX_FILE, ValueKind::kText, PropertyAccess::kReadOnly},
    {ADS_DD_INDEX_EXPRESSION, ValueKind::kText, PropertyAccess::kReadOnly},
    {ADS_DD_INDEX_CONDITION, ValueKind::kText, PropertyAccess::kReadOnly},
    {ADS_DD_INDEX_FLAGS, ValueKind::kShort, PropertyAccess::kReadOnly},
    {ADS_DD_INDEX_KEY_LENGTH, ValueKind::kShort, PropertyAccess::kReadOnly},
};

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // Trims spaces at both ends only, so "  a b " gives "a b", and text made only of spaces gives an
  // empty view.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A schema name for attaching an extra index file, unique in the process like the index
// layer's own.
std::string NextSchema() {
  // Produces dictionary_index_1, then dictionary_index_2, and so on. The atomic counter keeps the
  // names distinct across threads.
  static std::atomic<uint64_t> next{1};
  return "dictionary_index_" + std::to_string(next++);
}

// A table's file opened to read or change its tags: the structural index and the given extra
// index files attached. The table's open lock is taken first (shared to read, exclusive to
// change), so a table that another user holds exclusively is refused at once
// (ADS_E_TABLE_IN_USE) instead of waiting for its file lock. The files are detached before the
// table file closes.
class OpenedIndexes {
 public:
  OpenedIndexes(const std::string& tablePath, const std::string& tableName,
                const std::vector<std::string>& extraFiles, bool writable)
      : locks_(tablePath, tableName, !writable, writable),
        table_(TableFile::Open(tablePath, !writable, writable)) {
    files_.push_back(std::make_unique<IndexFile>(*table_));
    for (const std::string& path : extraFiles)
      Attach(path);
  }
  // The index files are detached first, while table_ and the lock are still held.
  ~OpenedIndexes() { files_.clear(); }
  OpenedIndexes(const OpenedIndexes&) = delete;
  OpenedIndexes& operator=(const OpenedIndexes&) = delete;

  // Attaches the extra index file `path`, checking that it indexes this table.
  IndexFile& Attach(const std::string& path) {
    files_.push_back(
        std::make_unique<IndexFile>(*table_, path, NextSchema(), TableIdentity(*table_)));
    return *files_.back();
  }

  TableFile& Table() { return *table_; }
  const std::vector<std::unique_ptr<IndexFile>>& Files() const { return files_; }

 private:
  TableLocks locks_;
  std::unique_ptr<TableFile> table_;
  std::vector<std::unique_ptr<IndexFile>> files_;
};

OpenedIndexes OpenIndexes(const DictionaryFile& file, ObjectId table,
                          const std::vector<std::string>& extraFiles, bool writable) {
  // OpenedIndexes can be neither copied nor moved, so this relies on C++17 building the returned
  // prvalue directly in the caller.
  return OpenedIndexes(TableFilePath(file, table), ObjectName(file, table), extraFiles, writable);
}

std::vector<std::string> ExistingIndexFiles(const DictionaryFile& file, ObjectId table) {
  std::vector<std::string> paths = IndexFilePaths(file, table);
  // Recorded index files that are no longer on disk are skipped, so listings still work after such
  // a file has gone.
  std::erase_if(paths, [](const std::string& path) { return !platform::FileExists(path); });
  return paths;
}

TableIndex Describe(const StoredTag& stored, const IndexFile& holder, const RecordLayout& layout) {
  // The tag is rebuilt against the table's layout only to compute its key length and segments. The
  // stored definition and the holder's file name are returned as they are.
  const IndexTag tag(stored.definition, layout, {});
  return {stored.definition, platform::FileNamePart(holder.Path()), tag.KeyLength(),
          tag.Segments()};
}

void RecordTags(DictionaryFile& file, ObjectId table, IndexFile& holder) {
  // Adds an object only for tags not yet recorded under this table, so recording the same file
  // twice adds nothing.
  for (const StoredTag& tag : holder.ReadTags()) {
    if (!FindObject(file, ADS_OBJECT_INDEX, tag.definition.name, table)) {
      AddObject(file, ADS_OBJECT_INDEX, tag.definition.name, table);
    }
  }
}

void RemoveTagEntries(DictionaryFile& file, ObjectId table, IndexFile& holder) {
  for (const StoredTag& tag : holder.ReadTags()) {
    if (const auto index = FindObject(file, ADS_OBJECT_INDEX, tag.definition.name, table)) {
      RemoveObject(file, *index);
    }
  }
}

// ADS_E_OBJECT_IN_USE when the tag `name` is the table's primary key or serves a rule.
void RequireUnused(const DictionaryFile& file, ObjectId table, std::string_view name) {
  const std::string primaryKey =
      ReadText(file, table, ADS_DD_TABLE_PRIMARY_KEY).value_or(std::string());
  // Names compare without regard to case, as object names do.
  if (platform::EqualsIgnoreCase(primaryKey, name)) {
    Fail(ADS_E_OBJECT_IN_USE,
         "index " + std::string(name) + " is the primary key of table " + ObjectName(file, table));
  }
  if (const std::optional<std::string> rule = RuleUsingIndex(file, table, name)) {
    Fail(ADS_E_OBJECT_IN_USE, "index " + std::string(name) + " serves the rule " + *rule);
  }
}

}  // namespace

std::span<const PropertyDef> IndexFileProperties() {
  return kIndexFileProperties;
}

std::span<const PropertyDef> IndexProperties() {
  return kIndexProperties;
}

void RecordStructuralIndexes(DictionaryFile& file, ObjectId table) {
  OpenedIndexes opened = OpenIndexes(file, table, {}, false);
  // Records only the structural index's tags, since no extra files are attached here.
  RecordTags(file, table, *opened.Files().front());
}

ObjectId AddIndexFile(DictionaryFile& file, ObjectId table, std::string_view fileName,
                      std::string_view comment) {
  const std::string path = file.AbsolutePath(fileName);
  if (!platform::FileExists(path)) Fail(ADS_E_PATH_NOT_FOUND, path);
  const std::string name = platform::FileNamePart(path);
  // The object is named after the file name part. Its path is stored through RecordedPath, so a
  // file in the dictionary's folder is kept relative and resolves against wherever that folder is.
  const std::string checked = CheckedObjectName(name.c_str(), ADS_OBJECT_INDEX_FILE);
  const ObjectId indexFile = AddObject(file, ADS_OBJECT_INDEX_FILE, checked, table);
  WriteProperty(file, indexFile, kIndexFileProperties[1], file.RecordedPath(path));
  WriteProperty(file, indexFile, kCommentProperty, std::string(comment));
  return indexFile;
}

ObjectId AddCheckedIndexFile(DictionaryFile& file, ObjectId table, std::string_view fileName,
                             std::string_view comment) {
  const ObjectId indexFile = AddIndexFile(file, table, fileName, comment);
  // Opens the table read-only and attaches the new file, which checks that the file indexes this
  // table, then records its tags. No transaction is begun here, so the function runs within
  // whatever transaction the caller holds.
  OpenedIndexes opened = OpenIndexes(file, table, {}, false);
  RecordTags(file, table, opened.Attach(IndexFilePath(file, indexFile)));
  return indexFile;
}

void AddCheckedIndexFiles(DictionaryFile& file, ObjectId table, std::string_view list) {
  while (!list.empty()) {
    const size_t end = list.find(';');
    // Entries are separated by ';' and trimmed, and empty ones are skipped. For example, " a.adi ;
    // ;b.adi" adds a.adi, skips the blank entry, then adds b.adi.
    const std::string_view entry = Trimmed(list.substr(0, end));
    if (!entry.empty()) AddCheckedIndexFile(file, table, entry, "");
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
  }
}

std::string IndexFilePath(const DictionaryFile& file, ObjectId indexFile) {
  const std::optional<std::string> recorded = ReadText(file, indexFile, ADS_DD_INDEX_FILE_PATH);
  // An index-file object without a path counts as damage.
  if (!recorded) {
    Fail(ADS_E_TABLE_DAMAGED, "index file " + ObjectName(file, indexFile) + " has no path");
  }
  return file.AbsolutePath(*recorded);
}

std::vector<std::string> IndexFilePaths(const DictionaryFile& file, ObjectId table) {
  std::vector<std::string> paths;
  for (const CatalogueEntry& indexFile : ListObjects(file, ADS_OBJECT_INDEX_FILE, table))
    paths.push_back(IndexFilePath(file, indexFile.id));
  return paths;
}

std::vector<TableIndex> ReadTableIndexes(const DictionaryFile& file, ObjectId table) {
  // Tags come from the structural index first, then from each existing extra file in recorded
  // order.
  OpenedIndexes opened = OpenIndexes(file, table, ExistingIndexFiles(file, table), false);
  std::vector<TableIndex> indexes;
  for (const std::unique_ptr<IndexFile>& holder : opened.Files()) {
    for (const StoredTag& stored : holder->ReadTags())
      indexes.push_back(Describe(stored, *holder, opened.Table().Layout()));
  }
  return indexes;
}

TableIndex RequireTableIndex(const DictionaryFile& file, ObjectId table, std::string_view name) {
  // RequireObject fails when the dictionary lacks the index. A name still in the dictionary but
  // gone from the files falls through to the failure below.
  RequireObject(file, ADS_OBJECT_INDEX, name, table);
  for (TableIndex& index : ReadTableIndexes(file, table)) {
    if (platform::EqualsIgnoreCase(index.definition.name, name)) return std::move(index);
  }
  Fail(ADS_E_NOT_IN_DICTIONARY, "index \"" + std::string(name) +
                                    "\" is no longer in the files of " + ObjectName(file, table));
}

void GetIndexProperty(const DictionaryFile& file, ObjectId table, ObjectId index, uint16_t id,
                      void* buffer, uint16_t* length) {
  const PropertyDef& def = FindPropertyDef(kIndexProperties, id, ADS_OBJECT_INDEX);
  // The comment is the only index property kept in the dictionary. Every other property reopens
  // the table files to find the tag.
  if (id == ADS_DD_COMMENT) {
    GetStoredProperty(file, index, def, buffer, length);
    return;
  }
  const TableIndex tag = RequireTableIndex(file, table, ObjectName(file, index));
  switch (id) {
    case ADS_DD_INDEX_FILE:
      ValueToCaller(tag.fileName, buffer, length);
      return;
    case ADS_DD_INDEX_EXPRESSION:
      ValueToCaller(tag.definition.expression, buffer, length);
      return;
    case ADS_DD_INDEX_CONDITION:
      ValueToCaller(tag.definition.condition, buffer, length);
      return;
    case ADS_DD_INDEX_FLAGS:
      ValueToCaller(int64_t{tag.definition.options}, buffer, length);
      return;
    // This branch serves ADS_DD_INDEX_KEY_LENGTH, the last entry in kIndexProperties.
    default:
      ValueToCaller(int64_t{tag.keyLength}, buffer, length);
  }
}

void RemoveIndexFile(DictionaryFile& file, ObjectId indexFile, bool deleteFile) {
  const ObjectId table = ObjectParent(file, indexFile);
  const std::string path = IndexFilePath(file, indexFile);
  DictionaryTransaction transaction(file);
  // When the file is still present, its tags are checked for use and their index objects removed.
  // A file already gone only loses its index-file object.
  if (platform::FileExists(path)) {
    OpenedIndexes opened = OpenIndexes(file, table, {}, false);
    IndexFile& holder = opened.Attach(path);
    for (const StoredTag& tag : holder.ReadTags())
      RequireUnused(file, table, tag.definition.name);
    RemoveTagEntries(file, table, holder);
  }
  RemoveObject(file, indexFile);
  if (deleteFile && platform::FileExists(path)) {
    // The file is deleted before Commit, so a failed deletion throws and the dictionary change
    // rolls back with the transaction.
    const platform::FileStatus status = platform::DeleteFile(path);
    if (!status.ok()) Fail(ADS_E_FILE_OPERATION, status.message());
  }
  transaction.Commit();
}

void DeleteIndex(DictionaryFile& file, ObjectId table, ObjectId index) {
  const std::string name = ObjectName(file, index);
  RequireUnused(file, table, name);
  // The table is opened writable, taking its exclusive lock, before the dictionary transaction
  // begins. A table held by another user therefore fails before any dictionary change.
  OpenedIndexes opened = OpenIndexes(file, table, ExistingIndexFiles(file, table), true);
  DictionaryTransaction change(file);
  RemoveObject(file, index);
  const std::string defaultIndex =
      ReadText(file, table, ADS_DD_TABLE_DEFAULT_INDEX).value_or(std::string());
  // A default index naming this tag is cleared so it does not point at a tag that no longer
  // exists.
  if (platform::EqualsIgnoreCase(defaultIndex, name)) {
    WriteProperty(file, table,
                  {ADS_DD_TABLE_DEFAULT_INDEX, ValueKind::kText, PropertyAccess::kReadWrite},
                  std::string());
  }
  for (const std::unique_ptr<IndexFile>& holder : opened.Files()) {
    for (const StoredTag& tag : holder->ReadTags()) {
      // Only the first tag matching the name, in file order, is removed. The table change commits
      // before the dictionary change.
      if (!platform::EqualsIgnoreCase(tag.definition.name, name)) continue;
      WriteTransaction tagChange(opened.Table());
      holder->RemoveTag(tag.number);
      BumpIndexGeneration(opened.Table());
      tagChange.Commit();
      change.Commit();
      return;
    }
  }
  // No file holds the tag, so Fail unwinds, and the destructor of change rolls back the object
  // removal.
  Fail(ADS_E_NOT_IN_DICTIONARY,
       "index \"" + name + "\" is no longer in the files of " + ObjectName(file, table));
}

}  // namespace engine
