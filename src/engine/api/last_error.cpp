#include "engine/api/last_error.h"

#include <utility>

namespace engine {

namespace {
thread_local LastError last_error;
}

const LastError& ThreadLastError() {
  return last_error;
}

void SetThreadLastError(uint32_t code, std::string text) {
  last_error.code = code;
  last_error.text = std::move(text);
}

void ClearThreadLastError() {
  SetThreadLastError(0, {});
}

}  // namespace engine
