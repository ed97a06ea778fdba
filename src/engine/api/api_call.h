// The boundary every C entry point passes through.
//
// RunApiCall takes the engine-wide lock (one recursive mutex serialises all calls, so the
// engine's internals need no locks of their own), clears the thread's last error, runs the
// body and turns whatever it throws into a result code: an EngineError keeps its code and
// text, any other exception becomes ADS_E_INVALID_ARGUMENT or an out-of-memory error. Every
// failure is recorded as the thread's last error. Nothing thrown crosses the C ABI.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

namespace engine {

// The engine-wide lock taken by every API call.
std::recursive_mutex& ApiMutex();

// Runs body under the API lock and returns ADS_OK, or the code of the failure it threw.
uint32_t RunApiCall(const std::function<void()>& body);

}  // namespace engine
