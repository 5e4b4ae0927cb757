/*
 * Loops over raw system calls to move whole buffers to and from files, retrying when a signal
 * interrupts, and publishes a path that a handler can later read without a lock.
 */
#include "platform/signal_safe_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/data_folder.h"

namespace telmor {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool write_whole_file(const char* path, std::string_view text) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | data_file_open_flags(), 0600);
  if (fd < 0) return false;
  const bool ok = write_all(fd, text);
  // close() comes first so that the descriptor is released even after a failed write.
  return close(fd) == 0 && ok;
}

std::size_t read_file_prefix(const char* path, char* buffer, std::size_t capacity) {
  int fd = open(path, O_RDONLY | data_file_open_flags());
  if (fd < 0) return 0;
  std::size_t size = 0;
  while (size < capacity) {
    ssize_t got = read(fd, buffer + size, capacity - size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    size += static_cast<std::size_t>(got);
  }
  close(fd);
  return size;
}

void PreparedPath::prepare(const std::string& path) {
  std::call_once(once_, [&] {
    // Leaves room for the terminator: 4095 bytes fit. A longer path still uses up the single call.
    if (path.size() >= kCapacity) return;
    path.copy(path_, path.size());
    path_[path.size()] = '\0';
    // Set last, so a reader that sees true also sees the complete path.
    ready_.store(true, std::memory_order_release);
  });
}

}  // namespace telmor
