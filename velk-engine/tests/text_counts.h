// Counting pieces of a generated document.
#pragma once

#include <cstddef>
#include <string_view>

namespace velk::testing {

// The number of non-overlapping occurrences of `part` in `text`.
inline std::size_t count_of(std::string_view text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

}  // namespace velk::testing
