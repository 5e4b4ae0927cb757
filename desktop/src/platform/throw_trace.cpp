// The throw recorder: stands in front of the C++ runtime's __cxa_throw and keeps, per thread,
// the frames of the last throw. A C++ exception carries no trace of where it came from, and by
// the time a thread's edge catches it the stack is unwound; this is how its report can still
// show the throwing code.
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/crash_internal.h"

namespace {

constexpr int kMaxFrames = 64;

struct ThrowRecord {
  const std::type_info* type;
  void* thrower;  // the return address into the code that threw
  int count;
  void* frames[kMaxFrames];
};

// Plain data: no constructor to run, safe on any thread at any time.
thread_local ThrowRecord last_throw;

using ThrowFunction = void (*)(void*, std::type_info*, void (*)(void*));

ThrowFunction runtime_throw() {
  static const ThrowFunction function = reinterpret_cast<ThrowFunction>(dlsym(RTLD_NEXT, "__cxa_throw"));
  return function;
}

}  // namespace

extern "C" [[noreturn]] void __cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
  last_throw.type = type;
  last_throw.thrower = __builtin_return_address(0);
  last_throw.count = backtrace(last_throw.frames, kMaxFrames);
  ThrowFunction next = runtime_throw();
  if (next == nullptr) std::abort();
  next(object, type, destructor);
  __builtin_unreachable();
}

namespace telmor::crash {

std::vector<void*> last_throw_frames(const std::type_info* type) {
  if (type == nullptr || last_throw.type == nullptr || *last_throw.type != *type) return {};
  // The trace starts inside the recorder (and, under a sanitizer, inside its backtrace wrapper):
  // it is kept from the thrower on.
  int first = 0;
  while (first < last_throw.count && last_throw.frames[first] != last_throw.thrower) ++first;
  if (first == last_throw.count) first = 1;
  if (first >= last_throw.count) return {};
  return std::vector<void*>(last_throw.frames + first, last_throw.frames + last_throw.count);
}

}  // namespace telmor::crash
