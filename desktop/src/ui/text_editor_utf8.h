// Stepping over the characters of UTF-8 text by byte offsets. The text is taken as valid; a
// stray continuation byte counts as a character of its own so that no step ever stalls.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace telmor {

inline bool is_continuation_byte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The offset after the character at `at`.
inline std::size_t next_char(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  const std::size_t end = std::min(at + 4, text.size());
  std::size_t next = at + 1;
  while (next < end && is_continuation_byte(text[next])) ++next;
  return next;
}

// The offset of the character before `at`.
inline std::size_t previous_char(std::string_view text, std::size_t at) {
  at = std::min(at, text.size());
  if (at == 0) return 0;
  const std::size_t floor = at >= 4 ? at - 4 : 0;
  std::size_t previous = at - 1;
  while (previous > floor && is_continuation_byte(text[previous])) --previous;
  return previous;
}

// The character boundary at or before `at`, inside the text.
inline std::size_t char_boundary(std::string_view text, std::size_t at) {
  at = std::min(at, text.size());
  const std::size_t floor = at >= 3 ? at - 3 : 0;
  while (at > floor && at < text.size() && is_continuation_byte(text[at])) --at;
  return at;
}

}  // namespace telmor
