// The calling thread's last engine error: the code and text of the most recent failing call
// made on this thread. Every thread has its own; nothing here needs a lock.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct LastError {
  uint32_t code = 0;
  std::string text;
};

// This thread's last error (code 0 and empty text when the last call succeeded).
const LastError& ThreadLastError();

// Records (code, text) as this thread's last error.
void SetThreadLastError(uint32_t code, std::string text);

// Clears this thread's last error; every API call starts with it.
void ClearThreadLastError();

}  // namespace engine
