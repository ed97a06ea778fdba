#include "engine/api/last_error.h"

#include <utility>

namespace engine {

namespace {
thread_local LastError last_error;
}  // namespace

const LastError& ThreadLastError() {
  return last_error;
}

void SetThreadLastError(uint32_t code, std::string text) {
  last_error.code = code;
  last_error.text = std::move(text);
}

void ClearThreadLastError() {
  // Keeps the text's storage: every call clears the error, and most find it clear already.
  last_error.code = 0;
  last_error.text.clear();
}

}  // namespace engine
