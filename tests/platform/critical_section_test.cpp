/*
 * Tests the recursive critical section. The owning thread may take it again, and it frees only
 * after as many releases as acquisitions. It also keeps concurrent updates from being lost.
 * Ownership is probed from a second thread, since a probe from the owner would succeed.
 */
#include "platform/critical_section.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

// Whether another thread could take the section right now.
bool OtherThreadCanTake(platform::CriticalSection& section) {
  // The probe runs on its own thread and releases at once if it got the section, so the caller's
  // state is unchanged after join.
  bool taken = false;
  std::thread other([&] {
    taken = section.try_lock();
    if (taken) section.unlock();
  });
  other.join();
  return taken;
}

TEST(CriticalSectionTest, OwnerMayTakeItAgain) {
  platform::CriticalSection section;
  std::lock_guard outer(section);
  // The owner takes it again; it is now held twice, and three times inside the inner block.
  EXPECT_TRUE(section.try_lock());
  {
    std::lock_guard inner(section);
    EXPECT_FALSE(OtherThreadCanTake(section));
  }
  // After the inner guard and this unlock it is still held once by outer, so another thread is
  // still kept out.
  section.unlock();
  EXPECT_FALSE(OtherThreadCanTake(section));
}

TEST(CriticalSectionTest, FreeAfterTheLastRelease) {
  platform::CriticalSection section;
  EXPECT_TRUE(OtherThreadCanTake(section));
  section.lock();
  section.lock();
  section.unlock();
  EXPECT_FALSE(OtherThreadCanTake(section));
  section.unlock();
  EXPECT_TRUE(OtherThreadCanTake(section));
}

TEST(CriticalSectionTest, GuardsSharedDataAcrossThreads) {
  constexpr int kThreads = 4;
  constexpr int kIncrements = 20000;
  platform::CriticalSection section;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      for (int n = 0; n < kIncrements; ++n) {
        std::lock_guard guard(section);
        // Read, yield inside the section, then write: without mutual exclusion updates
        // from other threads would be overwritten.
        const long seen = counter;
        if (n % 1000 == 0) std::this_thread::yield();
        counter = seen + 1;
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  // Each of the 4 threads adds 20000, so the count must be exactly 80000.
  EXPECT_EQ(counter, static_cast<long>(kThreads) * kIncrements);
}

}  // namespace
