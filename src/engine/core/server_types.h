// The engine-wide server-type setting (AdsSetServerType) and its check. This engine is
// local only: any request that excludes the local server is refused.
#pragma once

#include <cstdint>

namespace engine {

// Checks that `mask` allows the local server, failing with ADS_E_SERVER_NOT_AVAILABLE.
void RequireLocalServer(uint16_t mask);

// Stores the engine-wide mask after checking it.
void SetEngineServerTypes(uint16_t mask);

// The engine-wide mask (ADS_SERVER_LOCAL until set).
uint16_t EngineServerTypes();

}  // namespace engine
