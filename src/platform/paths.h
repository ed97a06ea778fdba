// Lexical path handling: separators, joining, and the folder, name and extension parts of a
// path. Paths reach the program from Windows-style sources (settings, composed names such as
// folder + "COMPANY\" + code), so both '\' and '/' count as separators everywhere here; the
// program itself composes new paths with kPathSeparator. Nothing here touches the disk (see
// path_resolution.h for matching names on disk).
// Thread-safe: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The native separator; the program composes its own paths with it.
inline constexpr char kPathSeparator = '/';

// True for '/' and '\'.
bool IsPathSeparator(char c);

// Returns `path` with every '\' turned into '/' and each run of separators reduced to one
// (so "a\\b//c\" becomes "a/b/c/"). Other characters are kept as written.
std::string NormalizeSeparators(std::string_view path);

// Joins `folder` and `name` with one native separator (none is added when `folder` is empty
// or already ends with a separator of either kind) and normalises the separators of the
// result, so JoinPath("/p/", "COMPANY\\C1") is "/p/COMPANY/C1".
std::string JoinPath(std::string_view folder, std::string_view name);

// The part of `path` up to and including its last separator of either kind, as written;
// empty when `path` holds no separator.
std::string FolderPart(std::string_view path);

// The part of `path` after its last separator of either kind, as written.
std::string FileNamePart(std::string_view path);

// The extension of the file-name part of `path`, dot included, as written (".ADT"); empty
// when the name has no dot. A dot that starts the name (".profile") does not start an
// extension, and dots in folder names are ignored.
std::string ExtensionOf(std::string_view path);

// True when the extension of `path` equals `extension` (dot included) without regard to
// case: HasExtension("a.adt", ".ADT") holds. An empty `extension` matches a name without one.
bool HasExtension(std::string_view path, std::string_view extension);

// Returns `path` with its extension replaced by `extension` (dot included), or with
// `extension` appended when it has none; an empty `extension` removes the extension.
std::string ChangeExtension(std::string_view path, std::string_view extension);

}  // namespace platform
