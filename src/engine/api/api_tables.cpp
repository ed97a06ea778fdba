// Entry points for creating, opening and closing tables and describing their fields.
#include <memory>
#include <optional>
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/cursor_arguments.h"
#include "engine/api/handle_table.h"
#include "engine/api/index_dictionary.h"
#include "engine/api/text_output.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_table_access.h"
#include "engine/sql/transaction.h"
#include "engine/storage/field_list.h"
#include "engine/storage/table_cursor.h"
#include "engine/storage/table_file.h"
#include "platform/files.h"
#include "platform/paths.h"

using engine::Fail;
using engine::FieldIndex;
using engine::FindCursor;
using engine::RequireArgument;
using engine::RunCursorCall;

namespace {

// The table file a caller names: relative names are taken in the connection's folder, and a
// name without extension gets the extension of the table type.
std::string TablePath(const engine::Connection& connection, const std::string& name,
                      uint16_t tableType) {
  // An empty name fails. For example, "orders" with ADS_TABLE_NTX or ADS_TABLE_CDX gives
  // "orders.dbf". With any other type, ADS_TABLE_DEFAULT included, it gives "orders.adt". A name
  // that already has an extension keeps it.
  if (name.empty()) Fail(ADS_E_INVALID_ARGUMENT, "no table name given");
  std::string file = name;
  if (platform::ExtensionOf(file).empty()) {
    file += tableType == ADS_TABLE_NTX || tableType == ADS_TABLE_CDX ? ".dbf" : ".adt";
  }
  // The connection resolves the file name, including relative names, into the final path.
  return connection.ResolvePath(file);
}

std::string DefaultAlias(const std::string& name) {
  // Takes the file part of the name and gives it an empty extension; the result serves as the
  // alias when the caller gives none.
  return platform::ChangeExtension(platform::FileNamePart(name), "");
}

// Only upper bounds are checked. The codes are unsigned, so every value from 0 up to the highest
// allowed one passes.
void CheckCodes(uint16_t tableType, uint16_t charType, uint16_t lockType, uint16_t checkRights) {
  if (tableType > ADS_TABLE_ADT)
    Fail(ADS_E_INVALID_ARGUMENT, "table type " + std::to_string(tableType));
  if (charType > ADS_CHARS_OEM)
    Fail(ADS_E_INVALID_ARGUMENT, "character type " + std::to_string(charType));
  if (lockType > ADS_LOCKING_PROPRIETARY) {
    Fail(ADS_E_INVALID_ARGUMENT, "lock type " + std::to_string(lockType));
  }
  if (checkRights > ADS_RIGHTS_IGNORE) {
    Fail(ADS_E_INVALID_ARGUMENT, "rights checking " + std::to_string(checkRights));
  }
}

// Opens a cursor on the table file `path`; a dictionary table gets what its dictionary gives,
// its recorded index files included.
AdsHandle OpenCursor(AdsHandle connection, const std::string& path, const std::string& name,
                     const char* alias, uint16_t charType, uint32_t options,
                     const std::optional<engine::DictionaryTableAccess>& bound) {
  engine::CursorOptions cursorOptions;
  // An alias that is null or empty falls back to the name's file part.
  cursorOptions.alias = alias != nullptr && *alias != '\0' ? alias : DefaultAlias(name);
  cursorOptions.exclusive = (options & ADS_OPEN_EXCLUSIVE) != 0;
  cursorOptions.readOnly = (options & ADS_OPEN_READ_ONLY) != 0;
  // A charType of 0 means the caller chose none. Any nonzero code other than ADS_CHARS_OEM is
  // taken as ANSI.
  cursorOptions.charTypeGiven = charType != 0;
  cursorOptions.charType = charType == ADS_CHARS_OEM ? engine::kOemChars : engine::kAnsiChars;
  // The cursor reaches its files through the connection's transaction object.
  cursorOptions.files = engine::ConnectionTransaction::Of(connection);
  auto cursor = std::make_shared<engine::TableCursor>(path, name, cursorOptions);
  // Dictionary access is attached before the cursor is registered, so the handle never exists
  // without it.
  if (bound) engine::AttachDictionaryTable(*cursor, *bound);
  const AdsHandle handle =
      engine::HandleTable::Instance().Add(ADS_HANDLE_TABLE, connection, cursor);
  // A free table is finished once it is registered; a dictionary table also opens its recorded
  // index files.
  if (!bound) return handle;
  // If opening the recorded index files throws, the new handle is removed before the rethrow, so a
  // failed open leaves no registered cursor behind.
  try {
    engine::OpenRecordedIndexFiles(handle, *cursor);
  } catch (...) {
    engine::HandleTable::Instance().Remove(handle);
    throw;
  }
  return handle;
}

// Only a named folder is checked. A bare file name has an empty folder part and passes.
void RequireFolderOf(const std::string& path) {
  const std::string folder = platform::FolderPart(path);
  if (!folder.empty() && !platform::FolderExists(folder)) Fail(ADS_E_PATH_NOT_FOUND, folder);
}

}  // namespace

extern "C" {

uint32_t AdsCreateTable(AdsHandle connection, const char* name, const char* alias,
                        uint16_t tableType, uint16_t charType, uint16_t lockType,
                        uint16_t checkRights, const char* fields, AdsHandle* table) {
  return RunCursorCall([&] {
    // The table output is optional here: a null pointer means the table is created but not opened.
    if (table != nullptr) *table = 0;
    auto owner = engine::FindConnection(connection);
    // The connection is found before the codes are checked, so an unknown connection is reported
    // first.
    CheckCodes(tableType, charType, lockType, checkRights);
    RequireArgument(fields, "field list");
    // The default type becomes ADT before the path is built, so "orders" with ADS_TABLE_DEFAULT
    // becomes "orders.adt", and the layout uses the ADT type as well.
    const uint16_t type =
        tableType == ADS_TABLE_DEFAULT ? static_cast<uint16_t>(ADS_TABLE_ADT) : tableType;
    const std::string given = engine::TextOrEmpty(name);
    const std::string path = TablePath(*owner, given, type);
    // The folder and the creatability checks both run before any file is written, so a refused
    // create leaves nothing on disk.
    RequireFolderOf(path);
    engine::RequireCreatableTable(*owner, path);
    const engine::RecordLayout layout(static_cast<engine::TableType>(type),
                                      engine::ParseFieldList(fields));
    engine::TableFile::Create(path, layout,
                              charType == ADS_CHARS_OEM ? engine::kOemChars : engine::kAnsiChars);
    // Binding to the dictionary comes after the file exists. The cursor then opens with options 0,
    // which is neither exclusive nor read-only.
    const auto bound = engine::BindCreatedTable(*owner, path, type);
    if (table != nullptr) *table = OpenCursor(connection, path, given, alias, charType, 0, bound);
  });
}

uint32_t AdsOpenTable(AdsHandle connection, const char* name, const char* alias, uint16_t tableType,
                      uint16_t charType, uint16_t lockType, uint16_t checkRights, uint32_t options,
                      AdsHandle* table) {
  return RunCursorCall([&] {
    // Unlike AdsCreateTable, the handle output is required here.
    RequireArgument(table, "table handle output");
    *table = 0;
    auto owner = engine::FindConnection(connection);
    CheckCodes(tableType, charType, lockType, checkRights);
    const std::string given = engine::TextOrEmpty(name);
    // A name the connection's dictionary knows uses the dictionary's path. Any other name is
    // resolved as a file with the extension for its type.
    const auto bound = engine::FindDictionaryTable(*owner, given);
    const std::string path = bound ? bound->path : TablePath(*owner, given, tableType);
    const AdsHandle opened = OpenCursor(connection, path, given, alias, charType, options, bound);
    // The stored type is only known after opening. A type that does not match removes the freshly
    // opened handle before failing, while ADS_TABLE_DEFAULT accepts any stored type.
    const uint16_t stored = FindCursor(opened).Type();
    if (tableType != ADS_TABLE_DEFAULT && tableType != stored) {
      engine::HandleTable::Instance().Remove(opened);
      Fail(ADS_E_TABLE_TYPE_MISMATCH, "table " + given + " has type " + std::to_string(stored) +
                                          ", not " + std::to_string(tableType));
    }
    *table = opened;
  });
}

uint32_t AdsCloseTable(AdsHandle table) {
  return RunCursorCall([&] {
    // A failed final write is held until the handle has been removed, so the table closes anyway
    // and that failure is still returned. An invalid handle is rethrown at once, because there is
    // nothing to remove.
    std::optional<engine::EngineError> failure;
    try {
      FindCursor(table).Write();
    } catch (const engine::EngineError& error) {
      if (error.Code() == ADS_E_INVALID_HANDLE) throw;
      failure = error;
    }
    engine::HandleTable::Instance().Remove(table);
    if (failure) throw *failure;
  });
}

uint32_t AdsGetTableType(AdsHandle table, uint16_t* tableType) {
  return RunCursorCall([&] {
    const engine::TableCursor& cursor = FindCursor(table);
    RequireArgument(tableType, "table type output");
    *tableType = cursor.Type();
  });
}

uint32_t AdsGetTableCharType(AdsHandle table, uint16_t* charType) {
  return RunCursorCall([&] {
    const engine::TableCursor& cursor = FindCursor(table);
    RequireArgument(charType, "character type output");
    *charType = cursor.Chars() == engine::kOemChars ? ADS_CHARS_OEM : ADS_CHARS_ANSI;
  });
}

uint32_t AdsGetTableOpenOptions(AdsHandle table, uint32_t* options) {
  return RunCursorCall([&] {
    const engine::TableCursor& cursor = FindCursor(table);
    RequireArgument(options, "options output");
    // The bits are built from what the cursor allows. For example, a cursor that allows only
    // deletes gets neither the update nor the insert bit, and since it allows a change it does not
    // get ADS_OPEN_READ_ONLY either.
    uint32_t bits = cursor.IsExclusive() ? ADS_OPEN_EXCLUSIVE : 0;
    if (cursor.Allows(engine::CursorChange::kUpdate)) bits |= ADS_OPEN_UPDATE_ALLOWED;
    if (cursor.Allows(engine::CursorChange::kInsert)) bits |= ADS_OPEN_INSERT_ALLOWED;
    const bool changes = cursor.Allows(engine::CursorChange::kUpdate) ||
                         cursor.Allows(engine::CursorChange::kInsert) ||
                         cursor.Allows(engine::CursorChange::kDelete);
    if (!changes) bits |= ADS_OPEN_READ_ONLY;
    *options = bits;
  });
}

uint32_t AdsGetRecordLength(AdsHandle table, uint32_t* length) {
  return RunCursorCall([&] {
    const engine::TableCursor& cursor = FindCursor(table);
    RequireArgument(length, "length output");
    *length = cursor.Layout().RecordLength();
  });
}

uint32_t AdsGetNumFields(AdsHandle table, uint32_t* count) {
  return RunCursorCall([&] {
    const engine::TableCursor& cursor = FindCursor(table);
    RequireArgument(count, "count output");
    *count = static_cast<uint32_t>(cursor.Layout().FieldCount());
  });
}

uint32_t AdsGetFieldName(AdsHandle table, uint16_t fieldNumber, char* name, uint16_t* length) {
  return RunCursorCall([&] {
    const engine::TableCursor& cursor = FindCursor(table);
    // The number goes through ADS_FIELD into the same FieldIndex lookup that the other getters use
    // with a name.
    const size_t index = FieldIndex(cursor, ADS_FIELD(fieldNumber));
    engine::CopyTextOut(cursor.Layout().Field(index).name, name, length);
  });
}

uint32_t AdsGetFieldType(AdsHandle table, const char* field, uint16_t* fieldType) {
  return RunCursorCall([&] {
    const engine::TableCursor& cursor = FindCursor(table);
    // The field is resolved before the output is checked, so an unknown field fails first even
    // when the output pointer is null; the getters below follow the same order.
    const size_t index = FieldIndex(cursor, field);
    RequireArgument(fieldType, "field type output");
    *fieldType = cursor.Layout().Field(index).type;
  });
}

uint32_t AdsGetFieldLength(AdsHandle table, const char* field, uint32_t* length) {
  return RunCursorCall([&] {
    const engine::TableCursor& cursor = FindCursor(table);
    const size_t index = FieldIndex(cursor, field);
    RequireArgument(length, "length output");
    *length = cursor.Layout().Field(index).length;
  });
}

uint32_t AdsGetFieldDecimals(AdsHandle table, const char* field, uint16_t* decimals) {
  return RunCursorCall([&] {
    const engine::TableCursor& cursor = FindCursor(table);
    const size_t index = FieldIndex(cursor, field);
    RequireArgument(decimals, "decimals output");
    *decimals = cursor.Layout().Field(index).decimals;
  });
}

uint32_t AdsGetFieldOffset(AdsHandle table, const char* field, uint32_t* offset) {
  return RunCursorCall([&] {
    const engine::TableCursor& cursor = FindCursor(table);
    const size_t index = FieldIndex(cursor, field);
    RequireArgument(offset, "offset output");
    *offset = cursor.Layout().Field(index).offset;
  });
}

uint32_t AdsGetColumnPermissions(AdsHandle table, const char* field, uint16_t* permissions) {
  return RunCursorCall([&] {
    const engine::TableCursor& cursor = FindCursor(table);
    // The lookup only checks that the field exists. The permissions come from the cursor, so every
    // column of a cursor reports the same: read always, plus update and insert when the cursor
    // allows them.
    FieldIndex(cursor, field);
    RequireArgument(permissions, "permissions output");
    *permissions = ADS_COLUMN_READ;
    if (cursor.Allows(engine::CursorChange::kUpdate)) *permissions |= ADS_COLUMN_UPDATE;
    if (cursor.Allows(engine::CursorChange::kInsert)) *permissions |= ADS_COLUMN_INSERT;
  });
}

}  // extern "C"
