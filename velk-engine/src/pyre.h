// Python's re (split, fullmatch, groups) on top of PCRE2.
//
// A Python pattern is translated once into PCRE2 syntax and compiled twice: `search` finds it
// anywhere, `fullmatch` must cover the whole subject. Compiled patterns live in a per-thread
// cache keyed by (pattern text, flags) that keeps the most recently used few hundred and dies
// with its thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "py.h"

namespace velk {

struct PyRegex;  // one compiled engine pattern; defined beside the engine calls

// Python's re flags that patterns may use: IGNORECASE, MULTILINE, DOTALL, VERBOSE.
inline constexpr std::uint32_t kPyReIgnoreCase = 2;
inline constexpr std::uint32_t kPyReMultiline = 8;
inline constexpr std::uint32_t kPyReDotAll = 16;
inline constexpr std::uint32_t kPyReVerbose = 64;

struct PyPattern {
  std::shared_ptr<const PyRegex> search;     // "{flags}{pattern}"
  std::shared_ptr<const PyRegex> fullmatch;  // "{flags}\A(?:{pattern})\z"
  std::size_t groups = 0;                    // capture groups, group 0 not counted
};

// Byte offsets into the subject; `matched` is false for a group that took no part.
struct PySpan {
  bool matched = false;
  std::size_t start = 0;
  std::size_t end = 0;
};

struct PyMatch {
  std::vector<PySpan> spans;                    // group 0 (the whole match), then each group
  std::shared_ptr<const std::string> subject;   // shared with the Str that was matched
};

// Patterns a thread's cache keeps; the least recently used goes first.
inline constexpr std::size_t kPyPatternCacheCapacity = 256;

// The thread's cached pattern, compiled on the first call for (pattern, flags). Flags outside
// 2|8|16|64 give kind 6 "re flags {}"; a bad pattern kind 7 "re.error: {}". Failures are not cached.
PyResult<std::shared_ptr<const PyPattern>> compile_py_pattern(std::string_view pattern, std::uint32_t flags);

// Patterns in the calling thread's cache.
std::size_t py_pattern_cache_size();

// re.split(pattern, subject): the pieces between matches, each group's text (or None) after
// its piece. Kind 7 when the engine fails during the search (bad UTF-8, match limit).
PyResult<PyValue> py_re_split(const PyPattern& pattern, std::string_view subject);

// re.fullmatch(pattern, subject): a Match, or None. Kind 3 "a str is required" for a subject
// that is not a Str; kind 7 when the engine fails.
PyResult<PyValue> py_re_fullmatch(const PyPattern& pattern, const PyValue& subject);

// match.groups(): a Tuple with a Str per group, None for a group that took no part.
PyValue py_re_groups(const PyMatch& match);

}  // namespace velk
