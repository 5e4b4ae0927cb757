/*
 * Reads a whole file through the POSIX calls into one string and hands it back only once the
 * complete text has passed the UTF-8 check.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "velk/text.h"

namespace telmor {

velk::Result<std::string> read_utf8_file(const std::string& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return velk::fail(std::strerror(errno));
  std::string text;
  char chunk[65536];
  while (true) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // close may overwrite errno, so the read's own reason is saved first.
      const int error = errno;
      close(fd);
      return velk::fail(std::strerror(error));
    }
    if (got == 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  if (!velk::is_valid_utf8(text)) return velk::fail("stream did not contain valid UTF-8");
  return text;
}

}  // namespace telmor
