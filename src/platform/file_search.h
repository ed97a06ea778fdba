// Searching a file along a list of folders, the way the original platform located its
// engine configuration file: in folders the caller names, or else in the standard order.
// Thread-safe as long as no thread changes the environment or the current folder meanwhile.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Splits a list of folders such as the value of PATH at ':' and ';' (Linux lists use the
// one, lists copied from Windows the other); empty entries are dropped.
std::vector<std::string> SplitFolderList(std::string_view list);

// Looks for the file `name` in each of `folders` in turn, and nowhere else; returns the
// absolute native path of the first regular file found, or std::nullopt. The name may hold
// folder parts; it and each folder are resolved as ResolvePath does, so the name matches
// without regard to case. A `name` starting with a separator is absolute: it is returned when
// it exists and no folder is searched.
std::optional<std::string> SearchFileIn(std::string_view name,
                                        const std::vector<std::string>& folders);

// Looks for the file `name` in the standard order: the program folder, the current folder,
// then each folder of the PATH environment variable. Otherwise as SearchFileIn.
std::optional<std::string> SearchFile(std::string_view name);

}  // namespace platform
