// Scans of long texts eight bytes at a time, for the bytes that a word-wide test marks.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velk {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

// The top bit of each zero byte of `word`. Bytes above a zero byte may be marked too, as the
// borrows of the subtraction only run upwards; the lowest mark is always a true one.
inline std::uint64_t zero_bytes(std::uint64_t word) { return (word - kEveryByte) & ~word & (0x80 * kEveryByte); }

// The bytes of `word` equal to `byte`, marked as zero_bytes marks them.
inline std::uint64_t bytes_equal(std::uint64_t word, unsigned char byte) {
  return zero_bytes(word ^ (byte * kEveryByte));
}

// The bytes of `word` below `limit` (at most 0x80), marked as zero_bytes marks them.
inline std::uint64_t bytes_below(std::uint64_t word, unsigned char limit) {
  return (word - limit * kEveryByte) & ~word & (0x80 * kEveryByte);
}

// The first position from `from` whose byte `wanted` accepts, or the text's size. `marks` is the
// same test over a word of eight bytes, as the functions above mark them.
template <class Marks, class Wanted>
std::size_t find_marked_byte(std::string_view text, std::size_t from, Marks marks, Wanted wanted) {
  std::size_t at = from;
  // The lowest byte in memory is the lowest in the word only on a little-endian machine.
  if constexpr (std::endian::native == std::endian::little) {
    for (; at + 8 <= text.size(); at += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + at, 8);
      const std::uint64_t found = marks(word);
      if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
  }
  while (at < text.size() && !wanted(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

}  // namespace velk
