#include "course/lesson_child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "shell/whole_file.h"
#include "velk/text.h"

extern char** environ;

namespace telmor {
namespace {

// The read end of the child's output, closed however the run ends.
struct OutputPipe {
  int fd = -1;
  ~OutputPipe() {
    if (fd >= 0) ::close(fd);
  }
};

// posix_spawn with standard input on nothing, standard output into `output` and SIGPIPE back
// at its default; the child's pid, or the system's reason.
velk::Result<pid_t> spawn_with_output(const std::vector<std::string>& command, int output) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  // The course's own files (the step log among them) stay out of the lesson's run.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int started = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (started != 0) return velk::fail(std::strerror(started));
  return pid;
}

// Hands each whole line to `line`; false once a line is not UTF-8 (reading stops there).
bool take_lines(std::string& pending, const std::function<void(std::string_view)>& line) {
  std::size_t start = 0;
  for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string_view text(pending.data() + start, end - start);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (!velk::is_valid_utf8(text)) return false;
    line(text);
  }
  pending.erase(0, start);
  return true;
}

// Reads the output to its end, or to the first line that is not UTF-8.
void read_lines(int fd, const std::function<void(std::string_view)>& line) {
  std::string pending;
  char buffer[8192];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(got));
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
  if (command.empty()) return velk::fail(fmt::format("could not run the lesson's script: {}", std::strerror(ENOENT)));
  ignore_broken_pipes();
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    return velk::fail(fmt::format("could not run the lesson's script: {}", std::strerror(errno)));
  }
  OutputPipe output{ends[0]};
  velk::Result<pid_t> pid = spawn_with_output(command, ends[1]);
  ::close(ends[1]);
  if (!pid) return velk::fail(fmt::format("could not run the lesson's script: {}", pid.error()));
  // Owning the child from here on means it is waited for on every path.
  watch_child(*pid);
  ChildProcess child(*pid, -1, -1);
  read_lines(output.fd, line);
  ::close(output.fd);
  output.fd = -1;
  velk::Result<ChildStatus> status = child.finish();
  if (!status) return velk::fail(fmt::format("the lesson's script: {}", status.error()));
  return status;
}

}  // namespace telmor
