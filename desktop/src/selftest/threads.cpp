#include "selftest/threads.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "front/workers.h"
#include "platform/crash.h"
#include "velk/fault.h"

namespace telmor {
namespace {

// Shared with the threads, so that the last one to finish may still touch it after the waiter left.
struct Running {
  std::mutex mutex;
  std::condition_variable ended;
  unsigned count = 0;
};

// Counts its thread out even when the body ends in a fault.
struct CountOut {
  std::shared_ptr<Running> running;
  ~CountOut() {
    std::lock_guard lock(running->mutex);
    --running->count;
    running->ended.notify_all();
  }
};

void wait_for_all(Running& running) {
  std::unique_lock lock(running.mutex);
  running.ended.wait(lock, [&] { return running.count == 0; });
}

}  // namespace

unsigned selftest_thread_count(unsigned processors) {
  if (processors == 0) return kSelftestThreadsWhenUnknown;
  return std::min(processors, kMaxSelftestThreads);
}

unsigned reported_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::thread::hardware_concurrency();
}

void run_on_threads(unsigned count, const std::function<void()>& body, const std::function<void()>& while_waiting) {
  auto running = std::make_shared<Running>();
  bool all_started = true;
  for (unsigned i = 0; i < count && all_started; ++i) {
    {
      std::lock_guard lock(running->mutex);
      ++running->count;
    }
    all_started = start_thread(ThreadSettings{std::nullopt, kWorkerStackSize}, [running, &body] {
      CountOut out{running};
      body();
    });
    if (!all_started) {
      std::lock_guard lock(running->mutex);
      --running->count;
    }
  }
  // The threads use the caller's state: a fault here waits for them too.
  try {
    if (all_started && while_waiting) while_waiting();
  } catch (...) {
    wait_for_all(*running);
    throw;
  }
  wait_for_all(*running);
  if (!all_started) throw velk::ProgramFault("a self-test thread starts: the system refused a new thread");
}

}  // namespace telmor
