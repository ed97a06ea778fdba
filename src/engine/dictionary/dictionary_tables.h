// The tables of a data dictionary.
//
// A dictionary table is a table file bound into the catalogue under a name: the dictionary
// records the file's path (relative to the dictionary's folder when the file lies inside it),
// its type and character type, and its structure (one field object per field with type, length
// and decimals), so that a table marked ADS_DD_TABLE_AUTO_CREATE can be created again, empty,
// when its file has gone. Fields carry the constraints and defaults the dictionary adds
// (ADS_DD_FIELD_*). Whether a table is encrypted is always asked from its file; setting
// ADS_DD_TABLE_ENCRYPTION encrypts or decrypts the file with the dictionary's table password.
//
// Binding and unbinding leave the table file itself unchanged: a bound table's file can still
// be opened as a free table, and removing a table whose file has gone only removes the entry.
//
// Threads: used under the API lock.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary/object_properties.h"
#include "engine/storage/record_layout.h"

namespace engine {

struct TableBinding {
  std::string fileName;  // as the caller gave it: absolute, relative or a bare name
  uint16_t tableType;    // ADS_TABLE_NTX, ADS_TABLE_CDX or ADS_TABLE_ADT
  uint16_t charType;     // ADS_CHARS_*
  std::string indexFiles;
  std::string comment;
};

// The properties of tables and of fields as callers see them.
std::span<const PropertyDef> TableProperties();
std::span<const PropertyDef> FieldProperties();

// Binds the table file of `binding` into the dictionary as `name` (checked), in one
// transaction. The file must exist and be one of this engine's tables of the given type,
// not open exclusively elsewhere, openable with the dictionary's table password when
// encrypted, and not bound under another name. Fails with ADS_E_INVALID_ARGUMENT for a type or
// character type that does not exist, ADS_E_PATH_NOT_FOUND, ADS_E_NOT_A_TABLE,
// ADS_E_TABLE_DAMAGED, ADS_E_TABLE_TYPE_MISMATCH, ADS_E_TABLE_IN_USE, ADS_E_WRONG_PASSWORD,
// ADS_E_NAME_EXISTS. The file's own character type is recorded.
void AddTable(DictionaryFile& file, const std::string& name, const TableBinding& binding);

// Removes a table's entry with its fields, index files, rights and triggers, in one
// transaction; deleteFiles also deletes its table and index files (missing ones are no
// error). ADS_E_OBJECT_IN_USE while a rule or article names the table, ADS_E_TABLE_IN_USE when
// deleteFiles is set and the table is open.
void RemoveTable(DictionaryFile& file, ObjectId table, bool deleteFiles);

// The absolute path of a table's file as the dictionary records it.
std::string TableFilePath(const DictionaryFile& file, ObjectId table);

// The recorded type (ADS_TABLE_*) and character type (ADS_CHARS_*) of a table.
uint16_t RecordedTableType(const DictionaryFile& file, ObjectId table);
uint16_t RecordedCharType(const DictionaryFile& file, ObjectId table);

// The table's structure as recorded when it was added.
RecordLayout RecordedLayout(const DictionaryFile& file, ObjectId table);

// Creates the table's file, empty, from its recorded structure (encrypted with the table
// password when the dictionary encrypts new tables). ADS_E_TABLE_EXISTS when it exists.
void CreateTableFromRecord(const DictionaryFile& file, ObjectId table);

// True when a table of the dictionary is stored encrypted now. Tables whose file has gone
// count as plain.
bool AnyTableEncrypted(const DictionaryFile& file);

// Table and field properties: reads, and sets with their checks and effects. Setters that
// change only the dictionary run in one transaction; ADS_DD_TABLE_ENCRYPTION changes the
// table file (one transaction there) and needs it closed everywhere.
void GetTableProperty(const DictionaryFile& file, ObjectId table, uint16_t id, void* buffer,
                      uint16_t* length);
void SetTableProperty(DictionaryFile& file, ObjectId table, uint16_t id, const void* value,
                      uint16_t length);
void GetFieldProperty(const DictionaryFile& file, ObjectId field, uint16_t id, void* buffer,
                      uint16_t* length);
void SetFieldProperty(DictionaryFile& file, ObjectId field, uint16_t id, const void* value,
                      uint16_t length);

// ADS_E_UNSUPPORTED unless validateOption is 0 and failTable null or empty (existing records
// are not checked when a property changes).
void RequireNoValidation(uint16_t validateOption, const char* failTable);

}  // namespace engine
