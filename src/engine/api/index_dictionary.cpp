/*
 * Keeps a data dictionary in step with the indexes of its tables. Each entry point first finds the
 * dictionary table behind a cursor. The cursor's parent handle must be a dictionary connection,
 * and the table is the catalogue table whose file path equals the cursor's path. Without such a
 * table, recording and opening do nothing and the primary-key test answers false.
 */
#include "engine/api/index_dictionary.h"

#include <optional>

#include "engine/api/handle_table.h"
#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/dictionary_indexes.h"
#include "engine/dictionary/dictionary_tables.h"
#include "engine/dictionary/object_properties.h"
#include "engine/index/cursor_indexes.h"
#include "platform/text_case.h"

namespace engine {

namespace {

struct DictionaryTable {
  DictionaryFile& file;
  ObjectId table;
};

// The dictionary table the cursor is open on, through its connection; nothing for a free
// table or a folder connection.
std::optional<DictionaryTable> TableOfCursor(AdsHandle cursorHandle, const TableCursor& cursor) {
  const HandleTable& handles = HandleTable::Instance();
  // A cursor's parent handle is its connection.
  const AdsHandle connection = handles.ParentOf(cursorHandle);
  const uint16_t kind = handles.KindOf(connection);
  // A folder connection, or a handle of any other kind, has no dictionary.
  if (kind != ADS_HANDLE_DICTIONARY && kind != ADS_HANDLE_DICTIONARY_ADMIN) return std::nullopt;
  DictionaryFile& file = FindDictionaryConnection(connection)->File();
  // Scans every table of the catalogue and compares paths as exact strings, so a free table opened
  // through the dictionary connection matches none.
  for (const CatalogueEntry& table : ListObjects(file, ADS_OBJECT_TABLE)) {
    if (TableFilePath(file, table.id) == cursor.Path()) return DictionaryTable{file, table.id};
  }
  return std::nullopt;
}

bool RecordsIndexFile(const DictionaryFile& file, ObjectId table, const std::string& path) {
  for (const std::string& recorded : IndexFilePaths(file, table)) {
    if (recorded == path) return true;
  }
  return false;
}

}  // namespace

void RecordIndexInDictionary(AdsHandle cursorHandle, TableCursor& cursor, IndexOrder& order) {
  const std::optional<DictionaryTable> bound = TableOfCursor(cursorHandle, cursor);
  if (!bound) return;
  const std::string& name = order.Tag().Name();
  // The index object is looked up by tag name within this table.
  const bool newIndex = !FindObject(bound->file, ADS_OBJECT_INDEX, name, bound->table);
  const std::string& path = order.File().Path();
  // A structural index file is never counted as new; only another file not yet listed for the
  // table is.
  const bool newFile =
      !order.File().IsStructural() && !RecordsIndexFile(bound->file, bound->table, path);
  // When both are recorded already, no transaction is opened.
  if (!newIndex && !newFile) return;
  // Both additions share one transaction. If AddObject or AddIndexFile throws, Commit is never
  // reached.
  DictionaryTransaction transaction(bound->file);
  if (newIndex) AddObject(bound->file, ADS_OBJECT_INDEX, name, bound->table);
  if (newFile) AddIndexFile(bound->file, bound->table, path, "");
  transaction.Commit();
}

void OpenRecordedIndexFiles(AdsHandle cursorHandle, TableCursor& cursor) {
  const std::optional<DictionaryTable> bound = TableOfCursor(cursorHandle, cursor);
  if (!bound) return;
  // Opens each recorded file on the cursor, in the order the dictionary lists them.
  for (const std::string& path : IndexFilePaths(bound->file, bound->table))
    cursor.Indexes().OpenFile(path);
}

bool IsDictionaryPrimaryKey(AdsHandle cursorHandle, TableCursor& cursor, const IndexOrder& order) {
  const std::optional<DictionaryTable> bound = TableOfCursor(cursorHandle, cursor);
  if (!bound) return false;
  const std::optional<std::string> primaryKey =
      ReadText(bound->file, bound->table, ADS_DD_TABLE_PRIMARY_KEY);
  // An unset property means no primary key. The names are compared without regard to case, so
  // "CustId" matches "CUSTID".
  return primaryKey && platform::EqualsIgnoreCase(*primaryKey, order.Tag().Name());
}

}  // namespace engine
