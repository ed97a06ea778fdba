/*
 * Keeps the two optional scope ends and counts the changes that actually happen. Range turns the
 * top into a lower bound and the bottom into a prefix-inclusive upper bound.
 */
#include "engine/index/scope.h"

namespace engine {

void Scope::Set(ScopeEnd end, std::string key) {
  At(end) = std::move(key);
  ++changes_;
}

bool Scope::Clear(ScopeEnd end) {
  // Clearing an end that is not set changes nothing and is not counted.
  if (!At(end)) return false;
  At(end).reset();
  ++changes_;
  return true;
}

const std::optional<std::string>& Scope::Key(ScopeEnd end) const {
  return end == ScopeEnd::kTop ? top_ : bottom_;
}

KeyRange Scope::Range() const {
  KeyRange range;
  if (top_) range.RaiseLower(*top_);
  if (bottom_) range.LowerUpper(*bottom_);
  return range;
}

}  // namespace engine
