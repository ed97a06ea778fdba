/*
 * Counts structure changes per table path for the whole process, in one map behind one mutex. A
 * path never noted reads 0, and each NoteStructureChange adds one. Prepared statements compare the
 * count they saw with the present one.
 */
#include "engine/sql/structure_generations.h"

#include <map>
#include <mutex>

namespace engine {

namespace {

struct Generations {
  std::mutex mutex;
  std::map<std::string, uint64_t> byPath;
};

Generations& Registry() {
  static Generations generations;
  return generations;
}

}  // namespace

uint64_t StructureGeneration(const std::string& path) {
  Generations& registry = Registry();
  std::lock_guard lock(registry.mutex);
  const auto found = registry.byPath.find(path);
  return found == registry.byPath.end() ? 0 : found->second;
}

void NoteStructureChange(const std::string& path) {
  Generations& registry = Registry();
  std::lock_guard lock(registry.mutex);
  // operator[] starts an unseen path at 0, so its first change makes 1.
  ++registry.byPath[path];
}

}  // namespace engine
