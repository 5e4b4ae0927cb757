// Text built in a fixed buffer: no allocation, no locks, no locale, so a signal handler may use
// it. Appends past the capacity are cut; the text always stays NUL-terminated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace telmor {

class TextSink {
 public:
  TextSink(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {
    buffer_[0] = '\0';
  }
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  void append(std::string_view text) {
    for (char c : text) append(c);
  }
  void append(char c) {
    if (size_ + 1 >= capacity_) return;
    buffer_[size_++] = c;
    buffer_[size_] = '\0';
  }
  void append_decimal(std::uint64_t value, int min_digits = 1) { append_base(value, 10, min_digits, false); }
  void append_hex(std::uint64_t value, int min_digits = 1, bool upper = false) {
    append_base(value, 16, min_digits, upper);
  }

  const char* c_str() const { return buffer_; }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {buffer_, size_}; }
  void clear() { truncate(0); }
  void truncate(std::size_t size) {
    if (size >= size_) return;
    size_ = size;
    buffer_[size_] = '\0';
  }
  bool full() const { return size_ + 1 >= capacity_; }

 private:
  void append_base(std::uint64_t value, unsigned base, int min_digits, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[24];
    int n = 0;
    do {
      reversed[n++] = digits[value % base];
      value /= base;
    } while (value != 0);
    for (int i = n; i < min_digits && i < 24; ++i) append('0');
    while (n > 0) append(reversed[--n]);
  }

  char* buffer_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

template <std::size_t N>
struct FixedStorage {
  char storage[N];
};

// The storage is a base ahead of the sink, so it exists before the sink writes its first NUL.
template <std::size_t N>
class FixedText : private FixedStorage<N>, public TextSink {
  static_assert(N >= 1);

 public:
  FixedText() : TextSink(FixedStorage<N>::storage, N) {}
};

}  // namespace telmor
