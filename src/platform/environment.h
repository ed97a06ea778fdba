// Reading the process environment.
// Thread-safe as long as no thread changes the environment at the same time (the program
// never does; tests that set variables do so on their one thread).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Returns the value of the environment variable `name` (case-sensitive, as Linux names are),
// or std::nullopt when it is not set. A variable set to the empty text gives "", so the caller
// decides whether an empty value counts as absent.
std::optional<std::string> ReadEnvironmentVariable(std::string_view name);

}  // namespace platform
