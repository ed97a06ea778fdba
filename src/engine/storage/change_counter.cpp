#include "engine/storage/change_counter.h"

#include <unistd.h>

namespace engine {

uint32_t ReadChangeCounter(int descriptor) {
  unsigned char bytes[4] = {0, 0, 0, 0};
  if (pread(descriptor, bytes, sizeof bytes, 24) != static_cast<ssize_t>(sizeof bytes)) return 0;
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

}  // namespace engine
