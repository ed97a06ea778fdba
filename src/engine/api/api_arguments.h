// Checks and conversions of the arguments the C entry points receive.
#pragma once

#include <memory>
#include <string>

#include "client_engine.h"
#include "engine/core/connection.h"
#include "engine/core/engine_error.h"

namespace engine {

// Fails with ADS_E_INVALID_ARGUMENT naming `what` when pointer is null.
template <typename T>
void RequireArgument(const T* pointer, const char* what) {
  if (pointer == nullptr) Fail(ADS_E_INVALID_ARGUMENT, std::string("no ") + what + " given");
}

// The text of a nullable input string.
inline std::string TextOrEmpty(const char* text) {
  return text == nullptr ? std::string() : text;
}

// The connection of a live connection handle (folder or dictionary); ADS_E_INVALID_CONNECTION
// otherwise.
std::shared_ptr<Connection> FindConnection(AdsHandle handle);

}  // namespace engine
