/*
 * Computes node widths: a saturating sum of text widths, and the key width of each non-character
 * type.
 */
#include "engine/expr/node.h"

#include <algorithm>

namespace engine {

uint32_t AddWidths(uint32_t a, uint32_t b) {
  // Adding in 64 bits cannot wrap, so any sum above kMaxTextWidth clamps to it.
  return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{a} + b, kMaxTextWidth));
}

uint32_t FixedWidth(ValueType type) {
  switch (type) {
    case ValueType::kLogical:
      return 1;
    case ValueType::kTime:
      return 4;
    case ValueType::kCharacter:
      return 0;
    case ValueType::kNumeric:
    case ValueType::kDate:
    case ValueType::kTimeStamp:
      return 8;
  }
  return 0;
}

}  // namespace engine
