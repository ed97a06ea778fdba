// Opening and creating tables through a dictionary connection (AdsOpenTable, AdsCreateTable).
//
// On a dictionary connection a table name without '/' or '\' names a dictionary table: the
// dictionary gives its file, requires the connected user's read permission to open it
// (ADS_E_PERMISSION_DENIED), creates its file empty from the recorded structure when the file
// has gone and the table is marked ADS_DD_TABLE_AUTO_CREATE, hands the cursor the table password
// and a guard for the user's other rights (dictionary_cursor_guard.h). Any other name is a file
// path: the table opens as a free table through the same connection, without dictionary
// rights. A table created through a dictionary connection is added to the dictionary under its
// file name without folder and extension.
//
// Threads: used under the API lock.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/connection.h"
#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/dictionary/dictionary_file.h"
#include "engine/storage/connection_files.h"

namespace engine {

class TableCursor;

struct DictionaryTableAccess {
  std::string path;                     // the table's file
  uint16_t tableType;                   // ADS_TABLE_*, as recorded
  std::optional<std::string> password;  // the dictionary's table password, when it has one
  const DictionaryFile* file;           // the dictionary (its connection outlives the access)
  ObjectId table;
  uint32_t permissions;  // the connected user's ADS_PERMISSION_* bits
  // The connection's shared table files (connection_files.h), which the changes referential
  // integrity carries on to other tables join; null when the connection has none yet.
  std::shared_ptr<ConnectionFiles> files;
};

// For a table named `name` on `connection`: the dictionary's answer when it is a dictionary
// connection and the name is not empty and has no separator, else nothing. ADS_E_NOT_IN_DICTIONARY
// for an unknown table, ADS_E_PERMISSION_DENIED without read permission, ADS_E_PATH_NOT_FOUND when
// the file has gone (and the table is not created automatically).
std::optional<DictionaryTableAccess> FindDictionaryTable(const Connection& connection,
                                                         std::string_view name);

// Gives a cursor opened on a dictionary table its password and a guard made for its fields.
// Fails with ADS_E_WRONG_PASSWORD when an encrypted table does not open with the table
// password.
void AttachDictionaryTable(TableCursor& cursor, const DictionaryTableAccess& access);

// Before AdsCreateTable makes the file `path` on `connection`: on a dictionary connection, the
// connection must be administrative (ADS_E_PERMISSION_DENIED) and the table's dictionary name
// free (ADS_E_NAME_EXISTS). Nothing on a folder connection.
void RequireCreatableTable(const Connection& connection, const std::string& path);

// After AdsCreateTable made the file `path`: on a dictionary connection, adds the table to the
// dictionary, encrypts it when the dictionary encrypts new tables, and returns what a cursor on
// it needs; when that fails the file is deleted again. Nothing on a folder connection.
std::optional<DictionaryTableAccess> BindCreatedTable(const Connection& connection,
                                                      const std::string& path, uint16_t tableType);

}  // namespace engine
