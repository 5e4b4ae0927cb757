/*
 * Runs a lesson's child process and hands its standard output to a callback line by line.
 * run_lesson_child starts the command, read_lines gathers chunks into a pending buffer, take_lines
 * cuts whole lines from it, and finish then gives the exit status.
 */
#include "course/lesson_child.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "platform/whole_file.h"
#include "velk/text.h"

namespace telmor {
namespace {

// Hands each whole line to `line`; false once a line is not UTF-8 (reading stops there).
bool take_lines(std::string& pending, const std::function<void(std::string_view)>& line) {
  std::size_t start = 0;
  for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string_view text(pending.data() + start, end - start);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    // Checked per whole line, so a multi-byte character split between two reads has been joined
    // again by now.
    if (!velk::is_valid_utf8(text)) return false;
    line(text);
  }
  // Keeps the unfinished tail for the next chunk: of "a\nb", "a" has been handed out and "b"
  // stays.
  pending.erase(0, start);
  return true;
}

// Reads the output to its end, or to the first line that is not UTF-8.
void read_lines(ChildProcess& child, const std::function<void(std::string_view)>& line) {
  std::string pending;
  char buffer[8192];
  while (true) {
    const velk::Result<std::size_t> got = child.read_output(buffer);
    // A read error ends the loop just as the end of the output does.
    if (!got || *got == 0) break;
    pending.append(buffer, *got);
    if (!take_lines(pending, line)) return;
  }
  // A last line without its line break.
  if (!pending.empty()) {
    pending += '\n';
    take_lines(pending, line);
  }
}

}  // namespace

velk::Result<std::string> own_program_path() {
  std::error_code error;
  // On Linux this link names the executable of the running process.
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return velk::fail(fmt::format("where is this program? {}", error.message()));
  return path.string();
}

std::vector<std::string> lesson_child_arguments(const std::string& script, const std::string& folder, bool headless) {
  std::vector<std::string> arguments{"--script", script, "--out", folder};
  if (headless) arguments.push_back("--headless");
  return arguments;
}

velk::Result<ChildStatus> run_lesson_child(const std::vector<std::string>& command,
                                           const std::function<void(std::string_view)>& line) {
  velk::Result<ChildProcess> child = start_child(command, ChildStreams{false, ChildError::Inherit, true});
  if (!child) return velk::fail(fmt::format("could not run the lesson's script: {}", child.error()));
  // Read before waiting: a child that fills its output pipe blocks until someone reads it, and
  // would never exit.
  read_lines(*child, line);
  velk::Result<ChildStatus> status = child->finish();
  if (!status) return velk::fail(fmt::format("the lesson's script: {}", status.error()));
  return status;
}

}  // namespace telmor
