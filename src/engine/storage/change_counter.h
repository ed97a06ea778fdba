// The change counter of a table file: the 4-byte big-endian number at offset 24 of every SQLite
// database file, which SQLite increments whenever a transaction that modified the file ends
// (outside exclusive locking mode). Reading it needs no lock and one system call, so a shared
// cursor can tell whether the file changed since it read records ahead, far more cheaply than
// by starting a read transaction. A counter read while another process commits may show the
// state before that commit, which is a state the file really had.
// Thread-safe: reads the file only.
#pragma once

#include <cstdint>

namespace engine {

// The change counter of the SQLite file open on `descriptor` (0 when it cannot be read).
uint32_t ReadChangeCounter(int descriptor);

}  // namespace engine
