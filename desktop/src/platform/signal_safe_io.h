// File pieces that a signal handler may use as well as ordinary code: open, read, write and close
// over the caller's buffers, and paths resolved ahead of time. The crash handlers, the log and the
// renderer record write through them.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace telmor {

// Writes every byte, again after EINTR; false once write fails or writes nothing.
bool write_all(int fd, std::string_view bytes);

// The file made to hold exactly the text (data file flags, mode 0600); false when any step fails.
bool write_whole_file(const char* path, std::string_view text);

// Reads up to capacity bytes of the file; the count read, 0 when it cannot be opened.
std::size_t read_file_prefix(const char* path, char* buffer, std::size_t capacity);

// A path copied once into static storage, so that a signal handler can open it without
// allocating. Meant for namespace-scope objects, declared constinit.
class PreparedPath {
 public:
  // The first call wins, on any thread; a path of kCapacity bytes or more stays unprepared.
  void prepare(const std::string& path);
  // Null until prepared.
  const char* get() const { return ready_.load(std::memory_order_acquire) ? path_ : nullptr; }

 private:
  static constexpr std::size_t kCapacity = 4096;
  std::once_flag once_;
  std::atomic<bool> ready_{false};
  char path_[kCapacity] = {};
};

// The std::string counterpart of TextSink, for the writers that serve both a handler and
// ordinary callers.
struct StringOut {
  std::string& text;
  void append(std::string_view piece) { text += piece; }
  void append(char c) { text += c; }
};

}  // namespace telmor
