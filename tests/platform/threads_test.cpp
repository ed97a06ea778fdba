/*
 * Checks that CurrentThreadId is non-zero, stays the same on repeated calls within a thread, and
 * differs between threads alive at the same time.
 */
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <barrier>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(ThreadsTest, ThreadIdIsNonZeroAndStableWithinAThread) {
  const platform::ThreadId first = platform::CurrentThreadId();
  EXPECT_NE(first, 0u);
  EXPECT_EQ(platform::CurrentThreadId(), first);
}

TEST(ThreadsTest, LiveThreadsHaveDistinctIds) {
  constexpr int kThreads = 4;
  std::vector<platform::ThreadId> ids(kThreads);
  // All threads stay alive until every one has read its id, so none can reuse another's.
  std::barrier all_read(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      // Each thread writes only its own slot. The joins below come before any read of ids, so
      // every write is visible to the main thread.
      ids[i] = platform::CurrentThreadId();
      all_read.arrive_and_wait();
      EXPECT_EQ(platform::CurrentThreadId(), ids[i]);
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  std::set<platform::ThreadId> distinct(ids.begin(), ids.end());
  // The main thread's id is added too: 4 workers plus the main thread must give 5 distinct values,
  // none of them 0.
  distinct.insert(platform::CurrentThreadId());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads + 1));
  EXPECT_EQ(distinct.count(0), 0u);
}

}  // namespace
