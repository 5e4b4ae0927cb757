// The self-test's worker threads: one per processor, at most 8, each with the 64 MiB stack of
// every computing thread; the caller waits for all of them.
#pragma once

#include <functional>

namespace telmor {

inline constexpr unsigned kMaxSelftestThreads = 8;
inline constexpr unsigned kSelftestThreadsWhenUnknown = 2;

// The reported processor count, at most 8; 2 when the system reports none.
unsigned selftest_thread_count(unsigned processors);

// The processors this process may run on (its affinity, so taskset is honoured); 0 when the
// system cannot tell.
unsigned reported_processors();

// Runs the body on `count` new unnamed threads, meanwhile `while_waiting` on this one, and
// returns once all have ended. A thread that cannot be started is a program fault "a self-test
// thread starts: ...", raised after the started ones have ended.
void run_on_threads(unsigned count, const std::function<void()>& body, const std::function<void()>& while_waiting);

}  // namespace telmor
