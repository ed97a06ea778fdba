/*
 * Component factories are kept in one process-wide map keyed by the upper-cased class name, behind
 * a mutex that every function here takes, so registering and lookup can run on any thread.
 * Register first, then find by name in any letter case.
 */
#include "framework/class_registry.h"

#include <map>
#include <mutex>

#include "framework/exception.h"
#include "framework/messages.h"
#include "framework/text.h"

namespace framework {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, TComponentFactory> classes;  // by upper-case name
};

Registry& TheRegistry() {
  // A function-local static is built on first use, so RegisterClass works from static initialisers
  // in any translation unit.
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterClass(const std::string& name, TComponentFactory factory) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // Assigning through operator[] replaces any earlier factory of the same name.
  registry.classes[UpperCase(name)] = std::move(factory);
}

bool IsClassRegistered(std::string_view name) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.classes.count(UpperCase(name)) > 0;
}

TComponentFactory FindClass(std::string_view name) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const auto it = registry.classes.find(UpperCase(name));
  if (it == registry.classes.end()) {
    throw EClassNotFound(Format(messages::kClassNotFound, {name}));
  }
  // The factory is returned by value, so the caller runs it after the lock is released.
  return it->second;
}

}  // namespace framework
