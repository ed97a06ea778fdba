/*
 * Implements prefix bounds on a key range by keeping an inclusive lower key and an exclusive upper
 * key; each narrowing can only tighten one end or the other.
 */
#include "engine/index/key_range.h"

namespace engine {

std::optional<std::string> PrefixSuccessor(std::string_view prefix) {
  std::string successor(prefix);
  // Trailing 0xFF bytes cannot be incremented, so they are dropped first: the successor of
  // "ab\xFF" is "ac".
  while (!successor.empty() && static_cast<unsigned char>(successor.back()) == 0xFF)
    successor.pop_back();
  if (successor.empty()) return std::nullopt;
  successor.back() = static_cast<char>(static_cast<unsigned char>(successor.back()) + 1);
  return successor;
}

void KeyRange::RaiseLower(std::string_view prefix) {
  if (prefix > std::string_view(lower_)) lower_ = prefix;
}

void KeyRange::LowerUpper(std::string_view prefix) {
  const std::optional<std::string> end = PrefixSuccessor(prefix);
  // A prefix with no successor sets no upper bound, so the range stays unbounded above.
  if (!end) return;
  if (!upper_ || *end < *upper_) upper_ = end;
}

void KeyRange::RequirePrefix(std::string_view prefix) {
  RaiseLower(prefix);
  LowerUpper(prefix);
}

void KeyRange::Intersect(const KeyRange& other) {
  RaiseLower(other.lower_);
  if (other.upper_ && (!upper_ || *other.upper_ < *upper_)) upper_ = other.upper_;
}

bool KeyRange::IsEmpty() const {
  return upper_ && *upper_ <= lower_;
}

bool KeyRange::Contains(std::string_view key) const {
  return key >= std::string_view(lower_) && (!upper_ || key < std::string_view(*upper_));
}

}  // namespace engine
