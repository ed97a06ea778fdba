// The process-wide table of engine handles.
//
// Every engine object the C interface hands out (connection, table, index, statement,
// search) is registered here under a 32-bit handle with its kind and its parent handle.
// Handles are never reused while the process lives, so a stale handle is reported as
// invalid instead of reaching another object. Removing a handle removes its descendants
// first (closing a connection closes its tables, closing a table its indexes).
//
// Threads: not synchronised itself; callers hold the API lock (see api_call.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client_engine.h"

namespace engine {

// Base of every object that lives behind a handle.
class HandleObject {
 public:
  virtual ~HandleObject() = default;
};

class HandleTable {
 public:
  static HandleTable& Instance();

  // Registers object under a new handle of `kind`, child of `parent` (0 for none).
  AdsHandle Add(uint16_t kind, AdsHandle parent, std::shared_ptr<HandleObject> object);

  // The kind of a live handle, or 0 when the handle is not live.
  uint16_t KindOf(AdsHandle handle) const;

  // The object of a live handle of one of `kinds` and type T; nullptr otherwise.
  template <typename T>
  std::shared_ptr<T> Find(AdsHandle handle, std::initializer_list<uint16_t> kinds) const {
    const Entry* entry = Lookup(handle);
    if (entry == nullptr) return nullptr;
    for (uint16_t kind : kinds) {
      if (entry->kind == kind) return std::dynamic_pointer_cast<T>(entry->object);
    }
    return nullptr;
  }

  // The parent handle of a live handle (0 when none or not live).
  AdsHandle ParentOf(AdsHandle handle) const;

  // The live children of `parent`, oldest first.
  std::vector<AdsHandle> ChildrenOf(AdsHandle parent) const;

  // Removes handle and all its descendants (deepest first). Returns false when not live.
  bool Remove(AdsHandle handle);

 private:
  struct Entry {
    uint16_t kind;
    AdsHandle parent;
    std::shared_ptr<HandleObject> object;
  };

  const Entry* Lookup(AdsHandle handle) const;

  std::map<AdsHandle, Entry> entries_;
  AdsHandle next_handle_ = 1;
};

}  // namespace engine
