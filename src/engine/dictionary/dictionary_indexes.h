// The index files of dictionary tables.
//
// A table's extra index files (those that open with it besides its structural index) are
// catalogue objects under the table, named by their file name with extension; the dictionary
// records each one's path (ADS_DD_INDEX_FILE_PATH), relative to its folder when the file lies
// inside it.
//
// Threads: used under the API lock.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary/object_properties.h"

namespace engine {

// The properties of index files as callers see them (ADS_DD_COMMENT, ADS_DD_INDEX_FILE_PATH).
std::span<const PropertySpec> IndexFileProperties();

// Records the extra index file `fileName` (relative to the dictionary's folder unless absolute)
// for the table. ADS_E_PATH_NOT_FOUND when there is no such file, ADS_E_NAME_EXISTS when the
// table has an index file of that name. REQUIRES: in a write transaction.
ObjectId AddIndexFile(DictionaryFile& file, ObjectId table, std::string_view fileName,
                      std::string_view comment);

// AddIndexFile for each name of a ';'-separated list (empty entries are skipped).
void AddIndexFiles(DictionaryFile& file, ObjectId table, std::string_view list);

// The absolute path of an index file as recorded.
std::string IndexFilePath(const DictionaryFile& file, ObjectId indexFile);

// The absolute paths of all the table's extra index files.
std::vector<std::string> IndexFilePaths(const DictionaryFile& file, ObjectId table);

// Removes an index file's entry; deleteFile also deletes the file (a missing one is no error),
// in one transaction.
void RemoveIndexFile(DictionaryFile& file, ObjectId indexFile, bool deleteFile);

}  // namespace engine
