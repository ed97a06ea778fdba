/*
 * Keeps every live handle in a map from handle to kind, parent and shared object, with handles
 * drawn from a counter that only grows. Kind-filtered look-ups reject an entry before callers cast
 * its object. Remove walks descendants recursively and raises a removal counter, which
 * LastFoundHandle compares to know when a remembered object may be gone.
 */
#include "engine/api/handle_table.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

HandleTable& HandleTable::Instance() {
  // A function-local static, made on first use.
  static HandleTable table;
  return table;
}

AdsHandle HandleTable::Add(uint16_t kind, AdsHandle parent, std::shared_ptr<HandleObject> object) {
  assert(kind != 0 && object != nullptr);
  // Post-increment makes the first handle 1, so 0 is never handed out and can mean "none" in
  // KindOf and ParentOf.
  const AdsHandle handle = next_handle_++;
  entries_.emplace(handle, Entry{kind, parent, std::move(object)});
  return handle;
}

const HandleTable::Entry* HandleTable::Lookup(AdsHandle handle) const {
  const auto found = entries_.find(handle);
  return found == entries_.end() ? nullptr : &found->second;
}

const HandleTable::Entry* HandleTable::LookupOfKind(AdsHandle handle,
                                                    std::initializer_list<uint16_t> kinds) const {
  const Entry* entry = Lookup(handle);
  if (entry == nullptr) return nullptr;
  // An entry whose kind is not in `kinds` is treated like a missing handle.
  return std::find(kinds.begin(), kinds.end(), entry->kind) == kinds.end() ? nullptr : entry;
}

uint16_t HandleTable::KindOf(AdsHandle handle) const {
  const Entry* entry = Lookup(handle);
  return entry == nullptr ? 0 : entry->kind;
}

AdsHandle HandleTable::ParentOf(AdsHandle handle) const {
  const Entry* entry = Lookup(handle);
  return entry == nullptr ? 0 : entry->parent;
}

std::vector<AdsHandle> HandleTable::ChildrenOf(AdsHandle parent) const {
  std::vector<AdsHandle> children;
  // Scans the whole map on each call. Because the map is ordered by handle and handles only grow,
  // children come out oldest first.
  for (const auto& [handle, entry] : entries_) {
    if (entry.parent == parent) children.push_back(handle);
  }
  return children;
}

bool HandleTable::Remove(AdsHandle handle) {
  const auto found = entries_.find(handle);
  if (found == entries_.end()) return false;
  // Children go before the parent, and their own children before them through the recursion.
  // `found` stays usable because erasing other keys of a std::map leaves it in place.
  for (AdsHandle child : ChildrenOf(handle))
    Remove(child);
  // The object is released outside the map operation so its destructor may use the table.
  std::shared_ptr<HandleObject> object = std::move(found->second.object);
  entries_.erase(found);
  // Counts once for each removed handle, descendants included.
  ++removals_;
  // The object is destroyed here only if no other shared_ptr still owns it.
  object.reset();
  return true;
}

}  // namespace engine
