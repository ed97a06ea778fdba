/*
 * Turns a failed C call result into an EngineError, keeping the thread's last error text when it
 * matches.
 */
#include "engine/sql/engine_calls.h"

#include "client_engine.h"
#include "engine/api/last_error.h"
#include "engine/core/engine_error.h"

namespace engine {

void CheckEngineCall(uint32_t result) {
  if (result == ADS_OK) return;
  const LastError& error = ThreadLastError();
  // The last error's text is used only when its code equals result. Otherwise the generic text for
  // the code is used.
  throw EngineError(result, error.code == result ? error.text : ErrorText(result));
}

}  // namespace engine
