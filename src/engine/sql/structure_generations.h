// Which table files have changed structure, process-wide.
//
// A statement prepared against a table's fields must not run after its fields changed: the
// engine's table definitions (ALTER TABLE, DROP TABLE, CREATE TABLE over a dropped name)
// count a change of the file's structure here, and prepared statements compare the number
// they saw with the present one (ADS_E_SQL_PREPARE_AGAIN). Thread-safe: one mutex.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The number of structure changes of the table file `path` (an absolute native path) so far.
uint64_t StructureGeneration(const std::string& path);

// Counts a structure change of the table file `path`.
void NoteStructureChange(const std::string& path);

}  // namespace engine
