/*
 * Links AdsOpenTable and AdsCreateTable to the dictionary when the connection is a dictionary
 * connection. FindDictionaryTable resolves a name to a recorded table, checks read permission,
 * recreates a missing auto-create file and gathers everything a cursor needs.
 * AttachDictionaryTable then applies that to an open cursor. Creation runs in two steps around the
 * file's creation: RequireCreatableTable before it and BindCreatedTable after it. BindCreatedTable
 * records the table and undoes its own work when that fails.
 */
#include "engine/dictionary/dictionary_table_access.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/dictionary_cursor_guard.h"
#include "engine/dictionary/dictionary_properties.h"
#include "engine/dictionary/dictionary_tables.h"
#include "engine/dictionary/rights.h"
#include "engine/storage/table_cursor.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace engine {

namespace {

// A null result marks a folder connection; each public function here then does nothing or returns
// no value.
const DictionaryConnection* AsDictionary(const Connection& connection) {
  return dynamic_cast<const DictionaryConnection*>(&connection);
}

bool HasSeparator(std::string_view name) {
  return name.find_first_of("/\\") != std::string_view::npos;
}

// The dictionary name of a table created as the file `path`.
std::string CreatedTableName(const std::string& path) {
  // For "data/orders.adt" this gives "orders", with folder and extension dropped.
  return platform::ChangeExtension(platform::FileNamePart(path), "");
}

}  // namespace

std::optional<DictionaryTableAccess> FindDictionaryTable(const Connection& connection,
                                                         std::string_view name) {
  const DictionaryConnection* dictionary = AsDictionary(connection);
  // A name containing '/' or '\' is a path, so the table opens as a free table instead.
  if (dictionary == nullptr || name.empty() || HasSeparator(name)) return std::nullopt;
  const DictionaryFile& file = dictionary->File();
  const ObjectId table = RequireObject(file, ADS_OBJECT_TABLE, name);
  const uint32_t permissions =
      EffectivePermissions(file, dictionary->User(), ADS_OBJECT_TABLE, table);
  if ((permissions & ADS_PERMISSION_READ) == 0) {
    Fail(ADS_E_PERMISSION_DENIED, "the user may not read table " + ObjectName(file, table));
  }
  const std::string path = TableFilePath(file, table);
  // Auto-creation happens only when the file is missing and the flag reads exactly 1.
  if (!platform::FileExists(path) && ReadShort(file, table, ADS_DD_TABLE_AUTO_CREATE) == 1) {
    CreateTableFromRecord(file, table);
  }
  // files stays null while the connection has no ConnectionFilesSlot.
  const ConnectionFilesSlot* slot = connection.FindExtension<ConnectionFilesSlot>();
  return DictionaryTableAccess{
      path,        RecordedTableType(file, table),         TablePassword(file), &file, table,
      permissions, slot != nullptr ? slot->files : nullptr};
}

void AttachDictionaryTable(TableCursor& cursor, const DictionaryTableAccess& access) {
  // Without a dictionary table password the cursor is left unencrypted.
  if (access.password) cursor.EnableEncryption(*access.password);
  cursor.SetGuard(std::make_shared<DictionaryCursorGuard>(
      *access.file, access.table, cursor.Layout(), access.permissions, "", access.files));
}

void RequireCreatableTable(const Connection& connection, const std::string& path) {
  const DictionaryConnection* dictionary = AsDictionary(connection);
  if (dictionary == nullptr) return;
  dictionary->RequireAdministrative();
  const std::string name = CreatedTableName(path);
  if (FindObject(dictionary->File(), ADS_OBJECT_TABLE, name) ||
      FindObject(dictionary->File(), ADS_OBJECT_VIEW, name)) {
    Fail(ADS_E_NAME_EXISTS, "the dictionary has a table or view named " + name);
  }
}

std::optional<DictionaryTableAccess> BindCreatedTable(const Connection& connection,
                                                      const std::string& path, uint16_t tableType) {
  const DictionaryConnection* dictionary = AsDictionary(connection);
  if (dictionary == nullptr) return std::nullopt;
  DictionaryFile& file = dictionary->File();
  const std::string name = CheckedObjectName(CreatedTableName(path).c_str(), ADS_OBJECT_TABLE);
  try {
    AddTable(file, name, {path, tableType, ADS_CHARS_ANSI, "", ""});
    // Encryption is set only when the dictionary both encrypts new tables and has a table
    // password.
    if (EncryptsNewTables(file) && TablePassword(file)) {
      const uint16_t on = 1;
      SetTableProperty(file, RequireObject(file, ADS_OBJECT_TABLE, name), ADS_DD_TABLE_ENCRYPTION,
                       &on, sizeof on);
    }
    // Reopening through FindDictionaryTable puts the new table through the same read-permission
    // check as any other open.
    return FindDictionaryTable(connection, name);
  } catch (...) {
    // On any failure above, the dictionary entry is removed if it was added, and the created file
    // is deleted before the error passes on.
    if (const std::optional<ObjectId> added = FindObject(file, ADS_OBJECT_TABLE, name)) {
      RemoveTable(file, *added, false);
    }
    platform::DeleteFile(path);
    throw;
  }
}

}  // namespace engine
