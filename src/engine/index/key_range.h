// A range of an index's stored keys, as seeks, scopes and filters narrow it.
//
// Stored keys are byte strings ordered by memcmp (key_encoding.h; a descending tag stores the
// inverted bytes, so its order is still memcmp order of what is stored). A bound given by a
// caller is a prefix: a lower bound admits every key that is not smaller, an upper bound every
// key that is not greater or begins with it. KeyRange keeps both ends in the form SQL compares
// directly: an inclusive lower key and an exclusive upper key (the prefix's successor).
// Plain value; safe to copy between threads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class KeyRange {
 public:
  // Every key.
  KeyRange() = default;

  // Keys not smaller than `prefix`.
  void RaiseLower(std::string_view prefix);
  // Keys not greater than `prefix`, or beginning with it.
  void LowerUpper(std::string_view prefix);
  // Keys that begin with `prefix`.
  void RequirePrefix(std::string_view prefix);
  // The keys in both this and `other`.
  void Intersect(const KeyRange& other);

  // The smallest admitted key: the empty string when unbounded below.
  const std::string& Lower() const { return lower_; }
  // The exclusive upper end; nothing when unbounded above.
  const std::optional<std::string>& UpperExclusive() const { return upper_; }
  // True when no key can lie in the range.
  bool IsEmpty() const;
  // True when `key` lies in the range.
  bool Contains(std::string_view key) const;

 private:
  std::string lower_;
  std::optional<std::string> upper_;
};

// The smallest byte string greater than every string that begins with `prefix`; nothing when
// there is none (the prefix is empty or all 0xFF bytes).
std::optional<std::string> PrefixSuccessor(std::string_view prefix);

}  // namespace engine
