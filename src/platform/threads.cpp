/*
 * Thin wrappers over the standard thread library and the Linux gettid call.
 */
#include "platform/threads.h"

#include <unistd.h>

#include <chrono>
#include <thread>

namespace platform {

void SleepMilliseconds(std::uint32_t milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

ThreadId CurrentThreadId() {
  return static_cast<ThreadId>(::gettid());
}

}  // namespace platform
