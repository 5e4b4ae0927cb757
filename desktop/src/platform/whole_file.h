// Files written whole or not at all. The bytes go to a temporary name in the file's own folder
// and take the file's name only once they are all written, so that a failed write (a full disk)
// leaves the earlier file of that name as it was.
//
// A temporary name is listed for the interrupt cleanup while it exists: a run ended by SIGINT or
// SIGTERM stops its child processes, removes its temporary files and then ends by that signal.
//
//   TemporaryFile             a temporary name beside a file, removed unless committed
//   write_whole_file          bytes -> a file, through a TemporaryFile
//   read_whole_file           a file -> its bytes, up to a limit
//   read_utf8_file            a script's or a course's text
//   check_file_name           names with control characters refused
//   install_interrupt_cleanup SIGINT and SIGTERM handlers, once for the process
//   watch_child / forget_child  child processes the cleanup stops and waits for
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "velk/result.h"

namespace telmor {

class TemporaryFile {
 public:
  // An empty file ".NAME.XXXXXX.part" beside `target`; with `keep_extension` it ends in the
  // target's extension instead (a program that writes it may choose its format by the name).
  // The failure is the system's reason.
  static velk::Result<TemporaryFile> beside(const std::filesystem::path& target, bool keep_extension = false);
  // A name the caller chose (a program's own temporary output), listed but not made here.
  static TemporaryFile listed(std::filesystem::path path, std::filesystem::path target);

  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile& operator=(TemporaryFile&& other) noexcept;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();

  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& target() const { return target_; }
  // Writes all the bytes; the failure is the system's reason.
  velk::Result<std::monostate> write(std::string_view bytes);
  // Moves the temporary file to the target's name, replacing what was there.
  velk::Result<std::monostate> commit();
  // Removes the temporary file (done by the destructor when it was not committed).
  void discard();

 private:
  TemporaryFile(std::filesystem::path target, std::filesystem::path path, int slot)
      : target_(std::move(target)), path_(std::move(path)), slot_(slot) {}
  std::filesystem::path target_;
  std::filesystem::path path_;
  int slot_ = -1;  // its entry in the cleanup list, or -1
};

inline constexpr std::size_t kMebibyte = std::size_t{1} << 20;

// The whole file, read up to `limit` bytes: a device or a pipe without end, or a huge file,
// gives "FILE is larger than N MiB" as soon as it passes the limit. Any other failure is the
// system's reason ("Is a directory").
velk::Result<std::string> read_whole_file(const std::filesystem::path& path, std::size_t limit);

// Scripts, courses and the settings files they name are read up to this size.
inline constexpr std::size_t kScriptFileLimit = 8 * kMebibyte;

// A script's or a course's text, without a leading byte-order mark; the system's reason when it
// cannot be read, "FILE is larger than 8 MiB", or that it is not UTF-8.
velk::Result<std::string> read_utf8_file(const std::string& file);

// A name with a control character (U+0000 to U+001F or U+007F) is refused: the system would end
// it at a NUL, after every check of the whole name had passed.
velk::Result<std::monostate> check_file_name(std::string_view name);

// The file holds exactly these bytes afterwards, or is as it was; the failure is the system's reason.
velk::Result<std::monostate> write_whole_file(const std::filesystem::path& path, std::string_view bytes);

void install_interrupt_cleanup();

// A child that the cleanup ends with SIGTERM and waits for before the temporary files go.
void watch_child(pid_t pid);
void forget_child(pid_t pid);

}  // namespace telmor
