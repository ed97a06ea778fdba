/*
 * Computes a table-driven CRC-32 over record bytes. A 256-entry table, built at compile time,
 * holds the remainder of each byte value, and RecordChecksum folds in one byte per step.
 */
#include "engine/storage/record_checksum.h"

#include <array>

namespace engine {

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t value = i;
    for (int bit = 0; bit < 8; ++bit)
      value = (value & 1) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
    table[i] = value;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t RecordChecksum(const unsigned char* bytes, size_t length, uint32_t previous) {
  // Inverting the value on entry and again on return lets a result be passed back as `previous` to
  // continue over more bytes.
  uint32_t crc = previous ^ 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i)
    crc = kTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace engine
