/*
 * Keeps connection and creating-thread pairs in a vector guarded by a mutex, held in one
 * function-local static instance. Add appends an entry, Remove erases every entry for a pointer,
 * and Find scans in insertion order under the same lock.
 */
#include "data/adscnnct/connection_registry.h"

#include <algorithm>

namespace data {

ConnectionRegistry& ConnectionRegistry::Instance() {
  static ConnectionRegistry registry;
  return registry;
}

void ConnectionRegistry::Add(TAdsConnection* connection, uint32_t creatingThread) {
  std::lock_guard guard(lock_);
  entries_.push_back({connection, creatingThread});
}

void ConnectionRegistry::Remove(TAdsConnection* connection) {
  std::lock_guard guard(lock_);
  std::erase_if(entries_, [&](const Entry& entry) { return entry.connection == connection; });
}

TAdsConnection* ConnectionRegistry::Find(const std::function<bool(const Entry&)>& match) {
  std::lock_guard guard(lock_);
  // The match runs while the non-recursive lock is held, so it must not call back into the
  // registry.
  const auto found = std::find_if(entries_.begin(), entries_.end(), match);
  return found == entries_.end() ? nullptr : found->connection;
}

}  // namespace data
