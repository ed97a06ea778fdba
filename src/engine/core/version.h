// The engine's own version, reported by AdsGetVersion.
#pragma once

#include <cstdint>

namespace engine {

inline constexpr uint32_t kVersionMajor = 1;
inline constexpr uint32_t kVersionMinor = 0;
inline constexpr char kVersionLetter = ' ';
inline constexpr const char* kVersionDescription = "Embedded client engine on SQLite";

}  // namespace engine
