// Thread services the program took from its platform: pausing the calling thread and
// naming it by a number.
// Thread-safe: every function acts on the calling thread only.
#pragma once

#include <cstdint>

namespace platform {

// The number that names a thread, as kept by the registries that record which thread made
// an object.
using ThreadId = std::uint32_t;

// Suspends the calling thread for at least `milliseconds` milliseconds; 0 only yields.
void SleepMilliseconds(std::uint32_t milliseconds);

// Returns the calling thread's id: the kernel's thread id, constant for the thread's life,
// different from that of every other live thread of the process, and never 0.
ThreadId CurrentThreadId();

}  // namespace platform
