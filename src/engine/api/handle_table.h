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
    const Entry* entry = LookupOfKind(handle, kinds);
    return entry == nullptr ? nullptr : std::dynamic_pointer_cast<T>(entry->object);
  }

  // Like Find, without sharing ownership: for the calls that only use the object while the
  // API lock is held (cheaper on every navigation and field call).
  template <typename T>
  T* Get(AdsHandle handle, std::initializer_list<uint16_t> kinds) const {
    const Entry* entry = LookupOfKind(handle, kinds);
    return entry == nullptr ? nullptr : dynamic_cast<T*>(entry->object.get());
  }

  // The parent handle of a live handle (0 when none or not live).
  AdsHandle ParentOf(AdsHandle handle) const;

  // The live children of `parent`, oldest first.
  std::vector<AdsHandle> ChildrenOf(AdsHandle parent) const;

  // Removes handle and all its descendants (deepest first). Returns false when not live.
  bool Remove(AdsHandle handle);

  // How many handles have been removed so far: while it stays the same, every handle found
  // live is still live and stands for the same object.
  uint64_t Removals() const { return removals_; }

 private:
  struct Entry {
    uint16_t kind;
    AdsHandle parent;
    std::shared_ptr<HandleObject> object;
  };

  const Entry* Lookup(AdsHandle handle) const;
  // The entry of a live handle of one of `kinds`; nullptr otherwise.
  const Entry* LookupOfKind(AdsHandle handle, std::initializer_list<uint16_t> kinds) const;

  std::map<AdsHandle, Entry> entries_;
  AdsHandle next_handle_ = 1;
  uint64_t removals_ = 0;
};

// The object last found for one handle, remembered until a handle is removed: the calls of a
// loop name one handle again and again, and this spares them the look-up and type check.
// Threads: used under the API lock.
template <typename T>
class LastFoundHandle {
 public:
  // The object of `handle`: the remembered one, or what `find(handle)` gives (nullptr when
  // the handle does not stand for a T).
  template <typename Find>
  T* Get(AdsHandle handle, Find&& find) {
    const uint64_t removals = HandleTable::Instance().Removals();
    if (handle != handle_ || removals != removals_ || object_ == nullptr) {
      object_ = find(handle);
      handle_ = handle;
      removals_ = removals;
    }
    return object_;
  }

 private:
  AdsHandle handle_ = 0;
  uint64_t removals_ = 0;
  T* object_ = nullptr;
};

}  // namespace engine
