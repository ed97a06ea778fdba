// Keeping a dictionary's record of a table's fields in step when the table's file is rebuilt
// with other fields (ALTER TABLE in SQL). Threads: used under the API lock.
#pragma once

#include <string>
#include <vector>

#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/storage/record_layout.h"

namespace engine {

// Records the fields `layout` gives the table, in one transaction: the entries of fields that
// are gone go with their properties (defaults, constraints, rights), new fields get entries
// with their type, length and decimals, and the fields that stay keep theirs. The index entries
// named in `droppedIndexes` (tags that went with their fields) go too.
void RecordTableFields(DictionaryFile& file, ObjectId table, const RecordLayout& layout,
                       const std::vector<std::string>& droppedIndexes);

}  // namespace engine
