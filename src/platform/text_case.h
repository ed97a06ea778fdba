// Case-insensitive comparison of names (files, folders, initialisation-file sections and
// keys). Names coming from the original platform are compared without regard to letter case;
// only the ASCII letters are folded, every other byte compares as itself, so the order is
// the same on every machine whatever its locale.
// Thread-safe: pure functions.
#pragma once

#include <string_view>

namespace platform {

// Returns `c` with an ASCII upper-case letter turned into lower case; any other byte as is.
char FoldCase(char c);

// True when `a` and `b` have the same length and equal bytes after folding ASCII case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Three-way comparison after folding ASCII case: negative when `a` sorts before `b`, zero
// when they are equal without regard to case, positive otherwise. Bytes compare unsigned.
int CompareIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform
