// A critical section: a lock that one thread holds at a time and that the holding thread may
// take again (each lock() then needs its own unlock()). The original platform's critical
// sections are re-entrant for their owner, and the code that guards process-wide lists with
// one may call, while holding it, other code that takes it again; a plain mutex would
// deadlock there. Meets the standard Lockable requirements, so it works with
// std::lock_guard, std::unique_lock and std::scoped_lock.
// Thread-safe: that is its purpose. Not copyable or movable.
#pragma once

#include <mutex>

namespace platform {

class CriticalSection {
 public:
  CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  // Waits until no other thread holds the section, then takes it (again, if the calling
  // thread already holds it).
  void lock() { mutex_.lock(); }
  // Takes the section if no other thread holds it; returns whether it did. Never waits.
  bool try_lock() { return mutex_.try_lock(); }
  // Releases one hold taken by the calling thread; the section is free after the last one.
  void unlock() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

}  // namespace platform
