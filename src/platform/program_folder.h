// The folder of the running executable, home of the program's configuration file and of its
// company folders.
// Thread-safe.
#pragma once

#include <string>

namespace platform {

// Returns the absolute folder of the running executable with a trailing kPathSeparator, so
// that callers append file names directly. Throws std::system_error when the executable's
// path cannot be read (std::filesystem::filesystem_error is one).
std::string ProgramFolder();

}  // namespace platform
