// What the data dictionary knows of the indexes of its tables, kept in step by the index entry
// points: a tag created on a dictionary table is recorded as an index object of the table
// (ADS_OBJECT_INDEX, so dictionary searches list it), with its extra index file recorded as
// one of the table's index files; the recorded index files open with the table; and the
// table's primary-key property (ADS_DD_TABLE_PRIMARY_KEY) answers AdsIsIndexPrimaryKey.
// On a folder connection, or for a free table opened through a dictionary connection, none
// of this applies.
// Threads: called under the API lock.
#pragma once

#include "client_engine.h"
#include "engine/index/index_order.h"
#include "engine/storage/table_cursor.h"

namespace engine {

// Records the tag `order`, just created on the cursor `cursorHandle`, in its dictionary.
void RecordIndexInDictionary(AdsHandle cursorHandle, TableCursor& cursor, IndexOrder& order);

// Opens the index files recorded for the cursor's dictionary table.
void OpenRecordedIndexFiles(AdsHandle cursorHandle, TableCursor& cursor);

// Whether `order` is the primary key of the cursor's dictionary table.
bool IsDictionaryPrimaryKey(AdsHandle cursorHandle, TableCursor& cursor, const IndexOrder& order);

}  // namespace engine
