// Packing a table: removing its deleted records for good and renumbering the rest 1..n in
// record order, with their blob values, in one transaction (a failure or crash leaves the
// table unpacked), then compacting the file (not inside a connection transaction, where
// SQLite cannot compact; the pack then joins the transaction and is rolled back with it). The
// caller must hold the table exclusively: record numbers change under every other user.
// Threads: one thread at a time.
#pragma once

#include <functional>

#include "engine/storage/table_file.h"

namespace engine {

// Packs `file`. `renumbered` runs inside the pack's transaction once the records have their
// new numbers, while the temporary table temp.pack_numbers(old, new) still maps the old numbers
// to the new ones (the index layer renumbers its keys there). REQUIRES: the table is open
// exclusively and no transaction other than a connection transaction is open.
void PackTableFile(TableFile& file, const std::function<void()>& renumbered);

}  // namespace engine
