// Files the engine makes for its own use: the tables that hold static results.
//
// They live in one folder per process, made on first use with a unique name and only the
// owner's access, and removed with whatever is left in it when the process ends normally. The
// folder lies under TMPDIR when it is set, else in the memory file system /dev/shm when there
// is one (the files are private and short-lived, so they need no disk), else under /tmp.
// Thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// A path in the process's temporary folder that no other call returned, ending in `suffix`.
// The file is not created. ADS_E_FILE_OPERATION when the folder cannot be made.
std::string NewTemporaryPath(std::string_view suffix);

// Removes a temporary file and the journal SQLite may have left beside it.
void RemoveTemporaryFile(const std::string& path);

}  // namespace engine
