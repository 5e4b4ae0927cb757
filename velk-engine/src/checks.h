// A caller's promise that the code relies on, such as a capacity given in advance. Debug and
// sanitizer builds stop loudly where one is broken; a release build does not check.
#pragma once

#include <cstdio>
#include <cstdlib>

#if !defined(NDEBUG) || defined(VELK_CHECK_PROMISES)
#define VELK_PROMISE(condition)                                                                 \
  ((condition) ? void(0)                                                                        \
               : (std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition), \
                  std::abort()))
#else
#define VELK_PROMISE(condition) ((void)0)
#endif
