// Listing the files of a folder that match a mask, as a file-list control of the original
// platform shows them: names as stored on disk, extension included, in case-insensitive order.
// Thread-safe: reads the disk only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Returns the names of the regular files (symbolic links followed) of a folder whose names
// match the mask as MatchesMask does; folders and hidden files (name starting with '.') are
// left out. `mask` may carry a folder part ("dir\*.ADT", "/data/Company/C1/*.adt"), resolved
// as ResolvePath does; without one the current folder is listed. Names are sorted without
// regard to case, names equal but for case in byte order. A missing folder, or one that
// cannot be read, gives an empty list.
std::vector<std::string> ListFiles(std::string_view mask);

}  // namespace platform
