// Rebuilding a table file with other fields (ALTER TABLE).
//
// The new file is built beside the old one under a temporary name: every record, deleted
// ones too, keeps its number, its deleted mark and the values of the fields that stay; added
// fields hold their empty value; the table's auto-increment and row-version counters carry
// over; the tags of its structural index are made again with their keys, except those whose
// key or condition names a dropped field. Extra index files keep knowing the table and are
// rebuilt when they are opened next (one whose tag names a dropped field then fails to open). An
// encrypted table is opened with its password and the new file encrypted again under a new salt
// before it takes the old file's place in one rename, so a crash at any moment leaves either the
// old table or the new one. While it works the table is held exclusively (ADS_E_TABLE_IN_USE when
// anyone has it open). Threads: under the API lock.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/sql/engine_statement.h"
#include "engine/storage/record_layout.h"

namespace engine {

// The fields after `actions`: the old ones without the dropped ones, then the added ones.
// ADS_E_SQL (kSqlUnknownColumn) for dropping a field the table lacks; as RecordLayout for
// fields that break the field rules (an added name in use, no field left).
RecordLayout AlteredLayout(const RecordLayout& old, const std::vector<AlterTableAction>& actions);

// Rebuilds the table file `path` (named `tableName` in errors) with `layout`, whose fields
// that the old file has too are matched by name, and returns the names of the structural tags
// left out. `password` opens an encrypted table (ADS_E_ENCRYPTION_NOT_ENABLED without one,
// ADS_E_WRONG_PASSWORD for a wrong one).
std::vector<std::string> RebuildTableFile(const std::string& path, const std::string& tableName,
                                          const RecordLayout& layout,
                                          const std::optional<std::string>& password);

}  // namespace engine
