// Packing a table: removing its deleted records for good and renumbering the rest 1..n in
// record order, with their blob values, in one transaction (a failure or crash leaves the
// table unpacked), then compacting the file. The caller must hold the table exclusively:
// record numbers change under every other user. Threads: one thread at a time.
#pragma once

#include "engine/storage/table_file.h"

namespace engine {

// Packs `file`. REQUIRES: the table is open exclusively and no transaction is open.
void PackTableFile(TableFile& file);

}  // namespace engine
