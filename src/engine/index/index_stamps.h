// What a table file records about its indexes, as properties of its table_info
// (table_file.h):
//
//   "index_generation"  counts changes of the tag lists of the table's index files (structural
//                       and extra); a cursor reloads its tags when it finds it changed
//   "extra_indexes"     1 once an extra index file has been made for the table; from then on
//                       every change of the table's records counts in "data_version"
//   "data_version"      counts those changes, so that an extra index file that missed one
//                       (its cursor did not have it open) is known to be stale
//   "index_identity"    random bytes naming the table to its extra index files
//
// Threads: used with the table file under the API lock.
#pragma once

#include <cstdint>
#include <string>

#include "engine/storage/table_file.h"

namespace engine {

int64_t ReadIndexGeneration(TableFile& table);
// REQUIRES: in a write transaction.
void BumpIndexGeneration(TableFile& table);

bool HasExtraIndexes(TableFile& table);
int64_t ReadDataVersion(TableFile& table);
// Counts one change of the table's records; returns the new version. REQUIRES: in a write
// transaction.
int64_t BumpDataVersion(TableFile& table);

// The table's identity, made and recorded (with "extra_indexes") when the table has none yet.
// REQUIRES: in a write transaction.
std::string PrepareExtraIndexes(TableFile& table);
// The table's identity; empty when no extra index file was ever made for it.
std::string TableIdentity(TableFile& table);

}  // namespace engine
