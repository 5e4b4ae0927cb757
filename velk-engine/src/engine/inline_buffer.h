// Per-solve tables that hold one entry per symbol: a relation has a few symbols, so the
// entries live in place and only a long symbol list goes to the heap.
//
//   InlineBuffer  `size` default-made values, or copies of given ones
//   InlineList    up to `capacity` values, appended one by one
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "checks.h"

namespace velk {

template <class T, std::size_t N>
class InlineBuffer {
 public:
  explicit InlineBuffer(std::size_t size) : size_(size) {
    if (size > N) {
      heap_.resize(size);
      data_ = heap_.data();
    } else {
      T* storage = reinterpret_cast<T*>(inline_);
      std::uninitialized_value_construct_n(storage, size);
      // A pointer to the raw storage reaches the values made in it only through std::launder.
      data_ = size > 0 ? std::launder(storage) : storage;
    }
  }
  explicit InlineBuffer(std::span<const T> copied) : InlineBuffer(copied.size()) {
    std::copy(copied.begin(), copied.end(), data_);
  }
  ~InlineBuffer() {
    if (size_ <= N) std::destroy_n(data_, size_);
  }
  InlineBuffer(const InlineBuffer&) = delete;
  InlineBuffer& operator=(const InlineBuffer&) = delete;

  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::span<T> values() { return {data_, size_}; }
  std::span<const T> values() const { return {data_, size_}; }

 private:
  alignas(T) unsigned char inline_[N * sizeof(T)];
  std::vector<T> heap_;
  T* data_ = nullptr;
  std::size_t size_ = 0;
};

template <class T, std::size_t N>
class InlineList {
 public:
  explicit InlineList(std::size_t capacity) : slots_(capacity) {}

  // At most `capacity` values in all.
  void push_back(const T& value) { next() = value; }
  // The next value, to be filled in where it lies: a record made on the stack and then copied
  // whole would be read back in wider pieces than it was written in.
  T& append() { return next(); }
  std::size_t size() const { return count_; }
  const T* begin() const { return slots_.data(); }
  const T* end() const { return slots_.data() + count_; }

 private:
  T& next() {
    VELK_PROMISE(count_ < slots_.size());
    return slots_[count_++];
  }

  InlineBuffer<T, N> slots_;
  std::size_t count_ = 0;
};

}  // namespace velk
