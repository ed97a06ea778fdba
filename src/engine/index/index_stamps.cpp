/*
 * Reads and bumps the integer and byte properties a table file keeps about its indexes; a missing
 * property reads as 0 or empty. PrepareExtraIndexes makes a 16-byte random identity only when none
 * is recorded, and sets the extra-indexes flag along with it.
 */
#include "engine/index/index_stamps.h"

#include <sodium.h>

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {

constexpr size_t kIdentityBytes = 16;

}  // namespace

int64_t ReadIndexGeneration(TableFile& table) {
  return table.IntProperty("index_generation").value_or(0);
}

void BumpIndexGeneration(TableFile& table) {
  table.SetIntProperty("index_generation", ReadIndexGeneration(table) + 1);
}

bool HasExtraIndexes(TableFile& table) {
  return table.IntProperty("extra_indexes").value_or(0) != 0;
}

int64_t ReadDataVersion(TableFile& table) {
  return table.IntProperty("data_version").value_or(0);
}

int64_t BumpDataVersion(TableFile& table) {
  const int64_t version = ReadDataVersion(table) + 1;
  table.SetIntProperty("data_version", version);
  return version;
}

std::string PrepareExtraIndexes(TableFile& table) {
  std::string identity = TableIdentity(table);
  // A recorded identity is returned unchanged, so the identity and the flag are written only once.
  if (!identity.empty()) return identity;
  identity.resize(kIdentityBytes);
  // The static runs sodium_init once per process; a failed start is remembered, so every later
  // call fails too.
  static const bool ready = sodium_init() >= 0;
  if (!ready) Fail(ADS_E_INTERNAL, "the random number source cannot be initialised");
  randombytes_buf(identity.data(), identity.size());
  table.SetBytesProperty("index_identity", identity);
  table.SetIntProperty("extra_indexes", 1);
  return identity;
}

std::string TableIdentity(TableFile& table) {
  return table.BytesProperty("index_identity").value_or(std::string());
}

}  // namespace engine
