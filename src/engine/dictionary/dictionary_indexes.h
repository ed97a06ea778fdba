// The indexes of dictionary tables: their index files and their tags.
//
// A table's extra index files (those that open with it besides its structural index) are
// catalogue objects under the table, named by their file name with extension; the dictionary
// records each one's path (ADS_DD_INDEX_FILE_PATH), relative to its folder when the file lies
// inside it. The tags of the structural index and of the recorded files are index objects
// under the table, so that searches list them; what a tag is (expression, condition, options,
// key length, the file holding it) is always read from the files themselves, which the index
// layer keeps (index/index_file.h).
//
// Threads: used under the API lock.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary/object_properties.h"
#include "engine/expr/key_expression.h"
#include "engine/index/index_tag.h"

namespace engine {

// A tag of a dictionary table as its file holds it.
struct TableIndex {
  TagDefinition definition;
  std::string fileName;  // the name of the file holding it, as ADS_DD_INDEX_FILE reports it
  uint32_t keyLength;
  std::vector<KeySegment> segments;
};

// The properties of index files and of indexes as callers see them.
std::span<const PropertyDef> IndexFileProperties();
std::span<const PropertyDef> IndexProperties();

// Records the tags of the table's structural index as index objects. REQUIRES: in a write
// transaction.
void RecordStructuralIndexes(DictionaryFile& file, ObjectId table);

// Records the extra index file `fileName` (relative to the dictionary's folder unless absolute)
// for the table, as the index layer does for a file it has just made for the table's tag.
// ADS_E_PATH_NOT_FOUND when there is no such file, ADS_E_NAME_EXISTS when the table has an
// index file of that name. REQUIRES: in a write transaction.
ObjectId AddIndexFile(DictionaryFile& file, ObjectId table, std::string_view fileName,
                      std::string_view comment);

// As AddIndexFile for a file a caller names: it must be an index file of this table
// (ADS_E_NOT_A_TABLE, ADS_E_INDEX_FILE_MISMATCH), and its tags are recorded too (those recorded
// already are kept). ADS_E_TABLE_IN_USE while another user holds the table exclusively.
// REQUIRES: in a write transaction.
ObjectId AddCheckedIndexFile(DictionaryFile& file, ObjectId table, std::string_view fileName,
                             std::string_view comment);

// AddCheckedIndexFile for each name of a ';'-separated list (empty entries are skipped).
void AddCheckedIndexFiles(DictionaryFile& file, ObjectId table, std::string_view list);

// The absolute path of an index file as recorded.
std::string IndexFilePath(const DictionaryFile& file, ObjectId indexFile);

// The absolute paths of all the table's extra index files.
std::vector<std::string> IndexFilePaths(const DictionaryFile& file, ObjectId table);

// The tags the table's files hold now: the structural index's, then each recorded file's.
// ADS_E_TABLE_IN_USE while another user holds the table exclusively.
std::vector<TableIndex> ReadTableIndexes(const DictionaryFile& file, ObjectId table);

// The tag `name` of the table: ADS_E_NOT_IN_DICTIONARY unless the dictionary records it and a
// file of the table holds it.
TableIndex RequireTableIndex(const DictionaryFile& file, ObjectId table, std::string_view name);

// Reads an index property (ADS_DD_COMMENT, ADS_DD_INDEX_*).
void GetIndexProperty(const DictionaryFile& file, ObjectId table, ObjectId index, uint16_t id,
                      void* buffer, uint16_t* length);

// Removes an index file's entry and its tags' index objects; deleteFile also deletes the file
// (a missing one is no error), in one transaction. ADS_E_OBJECT_IN_USE when one of its tags is
// the primary key or serves a rule.
void RemoveIndexFile(DictionaryFile& file, ObjectId indexFile, bool deleteFile);

// Deletes the tag `index` of the table from the file that holds it, and its entry.
// ADS_E_OBJECT_IN_USE when it is the primary key or serves a rule, ADS_E_TABLE_IN_USE while the
// table is open. A default index (ADS_DD_TABLE_DEFAULT_INDEX) naming it is cleared.
void DeleteIndex(DictionaryFile& file, ObjectId table, ObjectId index);

}  // namespace engine
