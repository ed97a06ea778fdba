/*
 * Resolves handles for the entry points, accepting folder connections and both dictionary handle
 * kinds, and fails with the handle number in the message otherwise.
 */
#include "engine/api/api_arguments.h"

#include "engine/api/handle_table.h"

namespace engine {

std::shared_ptr<Connection> FindConnection(AdsHandle handle) {
  auto connection = HandleTable::Instance().Find<Connection>(
      handle, {ADS_HANDLE_CONNECTION, ADS_HANDLE_DICTIONARY, ADS_HANDLE_DICTIONARY_ADMIN});
  if (connection == nullptr) Fail(ADS_E_INVALID_CONNECTION, "handle " + std::to_string(handle));
  return connection;
}

}  // namespace engine
