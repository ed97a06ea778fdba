// Engine-wide settings of the table layer that callers change through the C interface:
// whether deleted records of DBF tables are shown (AdsShowDeleted / AdsGetDeleted; ADT tables
// always hide them), and a counter of writes made by this process, which cursors compare to
// drop records they read ahead before the write. Thread-safe: atomics.
#pragma once

#include <cstdint>

namespace engine {

// True (the default) when DBF cursors show deleted records.
bool ShowDeletedRecords();
void SetShowDeletedRecords(bool show);

// The number of table writes committed by this process so far.
uint64_t WriteGeneration();
// Counts a committed write (or a change of the show-deleted setting, which changes which
// records cursors visit).
void NoteWrite();

}  // namespace engine
