// Cursors the dictionary opens on its own tables to keep referential integrity: on a rule's
// other table while a record is checked or its change carried on, and on fail tables that
// receive rejected records.
//
// A rule cursor opens the table's file as the dictionary records it, shared, with the table
// password and the table's recorded index files, and with a guard that holds every permission:
// changes a rule carries on to another table are the rule's, not the user's, but they keep that
// table's own rules. A rule cursor shares the table files of the connection whose change it
// carries on (connection_files.h), so it sees that connection's uncommitted changes and its own
// changes join the connection's transaction; without connection files they are committed at
// once. Records copied to fail tables are committed at once either way: they record refusals.
//
// Threads: used under the API lock.
#pragma once

#include <memory>
#include <string>

#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/index/index_order.h"
#include "engine/storage/table_cursor.h"

namespace engine {

// A rule cursor on the dictionary table `table`, read-only unless `writable`, through `files`
// (may be null). Its guard keeps every rule of the table but `exemptRule` (the rule whose change
// the cursor carries on, which its parent's change is about to satisfy; empty: none).
std::unique_ptr<TableCursor> OpenRuleCursor(const DictionaryFile& file, ObjectId table,
                                            bool writable, const std::string& exemptRule,
                                            std::shared_ptr<ConnectionFiles> files = nullptr);

// The open tag `tag` of the cursor; ADS_E_INDEX_NOT_FOUND naming the rule when it has none.
IndexOrder& RuleOrder(TableCursor& cursor, const std::string& tag, const std::string& rule);

// Appends a copy of the current record of `source` (its pending change included) to the fail
// table `failTable`, a table file named as AdsDDAddTable names files; it is created with the
// fields of `source` when missing. Fields the engine maintains keep the values it gives.
void CopyToFailTable(const DictionaryFile& file, const std::string& failTable, TableCursor& source);

}  // namespace engine
