// The exception the engine's internals throw for a failing operation. The API boundary turns
// it into the call's result code and the calling thread's last error; it never crosses the
// C ABI. Thread-safe: a plain value.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

class EngineError : public std::runtime_error {
 public:
  EngineError(uint32_t code, const std::string& text) : std::runtime_error(text), code_(code) {}

  uint32_t Code() const { return code_; }

 private:
  uint32_t code_;
};

// Throws EngineError with `code` and "<fixed text of code>" or, when detail is given,
// "<fixed text of code>: <detail>".
[[noreturn]] void Fail(uint32_t code, const std::string& detail = {});

// The fixed text of an engine result code ("Unknown engine error" for unknown codes).
const char* ErrorText(uint32_t code);

}  // namespace engine
