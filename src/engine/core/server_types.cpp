/*
 * Keeps the engine-wide server-type mask in one file-local variable. SetEngineServerTypes stores a
 * mask only after RequireLocalServer accepts it, so a refused mask leaves the stored one as it
 * was.
 */
#include "engine/core/server_types.h"

#include <string>

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {
uint16_t engine_server_types = ADS_SERVER_LOCAL;
}

void RequireLocalServer(uint16_t mask) {
  if ((mask & ADS_SERVER_LOCAL) == 0) {
    Fail(ADS_E_SERVER_NOT_AVAILABLE, "server type mask " + std::to_string(mask));
  }
}

void SetEngineServerTypes(uint16_t mask) {
  RequireLocalServer(mask);
  engine_server_types = mask;
}

uint16_t EngineServerTypes() {
  return engine_server_types;
}

}  // namespace engine
