// Cursors the dictionary opens on its own tables to keep referential integrity: on a rule's
// other table while a record is checked or its change carried on, and on fail tables that
// receive rejected records.
//
// A rule cursor opens the table's file as the dictionary records it, shared, with the table
// password and the table's recorded index files, and with a guard that holds every permission:
// changes a rule carries on to another table are the rule's, not the user's, but they keep that
// table's own rules. Rule cursors belong to no connection, so their changes are committed at
// once, outside any transaction of the connection that caused them.
//
// Threads: used under the API lock.
#pragma once

#include <memory>
#include <string>

#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/index/index_order.h"
#include "engine/storage/table_cursor.h"

namespace engine {

// A rule cursor on the dictionary table `table`, read-only unless `writable`. Its guard keeps
// every rule of the table but `exemptRule` (the rule whose change the cursor carries on, which
// its parent's change is about to satisfy; empty: none).
std::unique_ptr<TableCursor> OpenRuleCursor(const DictionaryFile& file, ObjectId table,
                                            bool writable, const std::string& exemptRule);

// The open tag `tag` of the cursor; ADS_E_INDEX_NOT_FOUND naming the rule when it has none.
IndexOrder& RuleOrder(TableCursor& cursor, const std::string& tag, const std::string& rule);

// Appends a copy of the current record of `source` (its pending change included) to the fail
// table `failTable`, a table file named as AdsDDAddTable names files; it is created with the
// fields of `source` when missing. Fields the engine maintains keep the values it gives.
void CopyToFailTable(const DictionaryFile& file, const std::string& failTable, TableCursor& source);

}  // namespace engine
