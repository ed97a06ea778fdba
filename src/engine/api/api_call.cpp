/*
 * Runs each C entry point's body under one process-wide recursive lock and turns what the body
 * throws into a result code plus thread last-error text. An EngineError keeps its own code and
 * message. std::bad_alloc becomes ADS_E_OUT_OF_MEMORY, and any other std::exception becomes
 * ADS_E_INTERNAL with its what() text appended to the standard wording.
 */
#include "engine/api/api_call.h"

#include <new>
#include <string>

#include "client_engine.h"
#include "engine/api/last_error.h"
#include "engine/core/engine_error.h"

namespace engine {

std::recursive_mutex& ApiMutex() {
  // This is a function-local static, so it is built on first use. Because it is recursive, a body
  // that reaches RunApiCall again on the same thread does not deadlock.
  static std::recursive_mutex mutex;
  return mutex;
}

uint32_t RunApiCall(const std::function<void()>& body) {
  std::lock_guard lock(ApiMutex());
  // The error is cleared before the body runs, so a call that succeeds leaves no stale error from
  // an earlier call on this thread.
  ClearThreadLastError();
  try {
    body();
    return ADS_OK;
  } catch (const EngineError& error) {
    SetThreadLastError(error.Code(), error.what());
    return error.Code();
  } catch (const std::bad_alloc&) {
    SetThreadLastError(ADS_E_OUT_OF_MEMORY, ErrorText(ADS_E_OUT_OF_MEMORY));
    return ADS_E_OUT_OF_MEMORY;
  } catch (const std::exception& error) {
    const std::string text = std::string(ErrorText(ADS_E_INTERNAL)) + ": " + error.what();
    SetThreadLastError(ADS_E_INTERNAL, text);
    return ADS_E_INTERNAL;
  }
}

}  // namespace engine
