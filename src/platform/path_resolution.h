// Turning a caller's path into the native path of an existing entry. Folders and files copied
// from Windows keep their mixed case ("Company", "EMPLOYEE.ADT") while callers compose names
// in their own case, so a path component that does not exist under its exact name is matched
// against the entries of its folder without regard to case.
// Thread-safe: reads the disk only; the answer reflects the disk at the time of the call.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Returns the native form of `path`: separators normalised as NormalizeSeparators does, and
// each component that does not exist under its exact name replaced by the on-disk name of an
// entry of the same folder whose name equals it without regard to case.
//
// Every component but the last must name a folder (symbolic links followed); so must the
// last when `path` ends with a separator, which the result keeps. The exact name always wins
// when it exists. When several entries differ from the component only in case, they are tried
// in byte order of their names and the first under which the most of the remaining path
// exists is taken. Components from the first one that matches nothing on are kept as written,
// so the path of a file still to be created resolves its existing folders. A relative path is
// resolved against the current folder and stays relative.
std::string ResolvePath(std::string_view path);

}  // namespace platform
