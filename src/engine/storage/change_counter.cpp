/*
 * Reads the 4-byte big-endian counter at offset 24 of a SQLite file. It uses a read-only shared
 * mapping of the first page when the constructor could map one, and pread on the descriptor
 * otherwise; every failure reads as 0.
 */
#include "engine/storage/change_counter.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr off_t kCounterOffset = 24;
// The SQLite header is 100 bytes; a shorter file is not mapped.
constexpr off_t kHeaderBytes = 100;

uint32_t FromBigEndian(const volatile unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

}  // namespace

ChangeCounter::ChangeCounter(int descriptor) : descriptor_(descriptor) {
  struct stat status {};
  // A negative descriptor, a failed fstat or a file shorter than the 100-byte header leaves
  // header_ null. Read then uses pread, or returns 0 at once for a negative descriptor.
  if (descriptor_ < 0 || fstat(descriptor_, &status) != 0 || status.st_size < kHeaderBytes) return;
  const auto pageBytes = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* mapped = mmap(nullptr, pageBytes, PROT_READ, MAP_SHARED, descriptor_, 0);
  if (mapped == MAP_FAILED) return;
  header_ = static_cast<const volatile unsigned char*>(mapped);
  mapped_bytes_ = pageBytes;
}

ChangeCounter::~ChangeCounter() {
  if (header_ != nullptr) munmap(const_cast<unsigned char*>(header_), mapped_bytes_);
}

uint32_t ChangeCounter::Read() const {
  if (header_ != nullptr) return FromBigEndian(header_ + kCounterOffset);
  if (descriptor_ < 0) return 0;
  unsigned char bytes[4] = {0, 0, 0, 0};
  // Anything short of all four bytes counts as a failure and reads as 0. A file that ends before
  // byte 28 is one such case.
  if (pread(descriptor_, bytes, sizeof bytes, kCounterOffset) !=
      static_cast<ssize_t>(sizeof bytes)) {
    return 0;
  }
  return FromBigEndian(bytes);
}

}  // namespace engine
