/*
 * Holds process-wide settings in relaxed atomics: whether deleted records are shown, and a write
 * generation that NoteWrite increments.
 */
#include "engine/storage/engine_settings.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> show_deleted{true};
std::atomic<uint64_t> write_generation{0};
}  // namespace

bool ShowDeletedRecords() {
  return show_deleted.load(std::memory_order_relaxed);
}

void SetShowDeletedRecords(bool show) {
  show_deleted.store(show, std::memory_order_relaxed);
  // Also increments the write generation, so a change of visibility shows up as a new generation.
  NoteWrite();
}

uint64_t WriteGeneration() {
  return write_generation.load(std::memory_order_relaxed);
}

void NoteWrite() {
  write_generation.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
