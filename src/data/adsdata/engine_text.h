// Reading the engine's last error for the components' error classes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace data {

struct EngineError {
  uint32_t code;
  std::string text;
};

// The calling thread's last engine error, read with a 600-character buffer (the text up to
// its first zero), or nothing when the engine cannot report it.
std::optional<EngineError> ReadEngineLastError();

}  // namespace data
