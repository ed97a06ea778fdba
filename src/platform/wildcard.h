// File-name masks with the wildcards of the original platform: '*' stands for any run of
// characters (also none), '?' for exactly one character, and every other character for
// itself without regard to ASCII case, so "*.ADT" matches "a.adt".
// Thread-safe: pure function.
#pragma once

#include <string_view>

namespace platform {

// True when the whole of `name` matches `mask`. As on the original platform, the mask "*.*"
// matches every name, with or without a dot. An empty mask matches only an empty name.
bool MatchesMask(std::string_view name, std::string_view mask);

}  // namespace platform
