// The checksum of a record image (AdsGetRecordCRC): CRC-32 (the IEEE polynomial, as zlib
// computes it) over the record's bytes. Optimistic locking compares it before and after an
// edit to notice a change by another user. Pure function; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The CRC-32 of `bytes` continued from `previous` (the CRC of the bytes before; 0 to start).
uint32_t RecordChecksum(const unsigned char* bytes, size_t length, uint32_t previous = 0);

}  // namespace engine
