// Calling the engine's own C interface from inside the engine.
//
// The system procedures do what the matching AdsDD calls do, so they call them: the checks and
// effects stay in one place. A nested call runs under the same (recursive) API lock; its
// failure is turned back into the EngineError it was, code and text. Threads: under the API
// lock.
#pragma once

#include <cstdint>

namespace engine {

// Throws the calling thread's last error when `result` is not ADS_OK.
void CheckEngineCall(uint32_t result);

}  // namespace engine
