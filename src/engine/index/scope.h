// The scope of an index handle: a top and a bottom key, each optional, between which moves
// through the index stay (AdsSetScope, AdsGetScope, AdsClearScope). Both ends are stored key
// prefixes (key_range.h): the top admits every key not smaller than it, the bottom every key
// not greater than it or beginning with it.
// Threads: one index handle's, under the API lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/index/key_range.h"

namespace engine {

enum class ScopeEnd { kTop, kBottom };

class Scope {
 public:
  // Replaces that end's key.
  void Set(ScopeEnd end, std::string key);
  // Removes that end; false when it was not set.
  bool Clear(ScopeEnd end);
  const std::optional<std::string>& Key(ScopeEnd end) const;
  bool IsSet() const { return top_.has_value() || bottom_.has_value(); }
  // The keys the scope admits.
  KeyRange Range() const;
  // Counts the changes of the scope (orders re-read after one).
  uint64_t Changes() const { return changes_; }

 private:
  std::optional<std::string>& At(ScopeEnd end) { return end == ScopeEnd::kTop ? top_ : bottom_; }

  std::optional<std::string> top_;
  std::optional<std::string> bottom_;
  uint64_t changes_ = 0;
};

}  // namespace engine
