/*
 * Starts programs with posix_spawnp, moves bytes through their pipes and collects their exit
 * status. start_child makes the pipes, describes the child's three streams as spawn file actions
 * and leaves this process's ends in a ChildProcess. communicate serves input and error output
 * together and then calls finish, which closes, drains and waits. The destructor and move
 * assignment also go through finish, so a started child is waited for even if its owner forgets.
 * Each pid goes to watch_child after the spawn and to forget_child once the wait is over.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

#include "platform/whole_file.h"
#include "velk/text.h"

extern char** environ;

namespace telmor {
namespace {

std::string system_reason(int error) { return std::strerror(error); }

// Resetting to -1 makes a second close harmless; the old number could by then belong to another
// open file.
void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Spawn attributes and file actions, released however the start ends.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // An ignored signal stays ignored across exec, so the SIG_IGN set by ignore_broken_pipes would
    // otherwise reach the child.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    // The signal mask is inherited too; the empty set starts the child with nothing blocked.
    posix_spawnattr_setsigmask(&attributes, &none);
    // Both sets above take effect only with these flags.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  void null_stream(int fd, int mode) { posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", mode, 0); }
};

}  // namespace

bool ChildStatus::success() const { return WIFEXITED(raw) && WEXITSTATUS(raw) == 0; }

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), input_(other.input_), error_(other.error_), output_(other.output_) {
  // The source must give up the pid and descriptors, or its destructor would wait for the child
  // and close the pipes under the new owner.
  other.pid_ = -1;
  other.input_ = -1;
  other.error_ = -1;
  other.output_ = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // The child held so far is finished first, so this assignment can block until that child
    // exits.
    release();
    pid_ = other.pid_;
    input_ = other.input_;
    error_ = other.error_;
    output_ = other.output_;
    other.pid_ = -1;
    other.input_ = -1;
    other.error_ = -1;
    other.output_ = -1;
  }
  return *this;
}

ChildProcess::~ChildProcess() { release(); }

void ChildProcess::release() {
  if (pid_ > 0) (void)finish();
  close_fd(input_);
  close_fd(error_);
  close_fd(output_);
  pid_ = -1;
}

velk::Result<std::monostate> ChildProcess::write_input(std::span<const std::uint8_t> bytes) {
  if (input_ < 0) return velk::fail(system_reason(EBADF));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(input_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return velk::fail(system_reason(errno));
    }
    // A pipe may take only part of the bytes; the next round continues after those accepted.
    done += static_cast<std::size_t>(n);
  }
  return std::monostate{};
}

void ChildProcess::close_input() { close_fd(input_); }

velk::Result<std::size_t> ChildProcess::read_output(std::span<char> buffer) {
  if (output_ < 0) return 0;
  while (true) {
    const ssize_t n = ::read(output_, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return velk::fail(system_reason(errno));
    return static_cast<std::size_t>(n);
  }
}

void ChildProcess::close_output() { close_fd(output_); }

velk::Result<ChildStatus> ChildProcess::communicate(std::string_view input, std::string* error_output,
                                                   std::string* input_failure) {
  std::size_t written = 0;
  std::optional<int> write_error;
  // With nothing to send, the child gets end of file at once, and the loop serves only the error
  // output.
  if (input.empty()) close_input();
  // Poll promises only some room in the pipe. A blocking write of more than that could stall here
  // while the child stalls on a full error pipe.
  if (input_ >= 0) ::fcntl(input_, F_SETFL, ::fcntl(input_, F_GETFL) | O_NONBLOCK);
  while (input_ >= 0 || error_ >= 0) {
    pollfd fds[2];
    nfds_t count = 0;
    if (input_ >= 0) fds[count++] = pollfd{input_, POLLOUT, 0};
    if (error_ >= 0) fds[count++] = pollfd{error_, POLLIN, 0};
    if (::poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      return velk::fail(system_reason(errno));
    }
    for (nfds_t i = 0; i < count; ++i) {
      // Any event counts, including a hang-up or error without POLLIN or POLLOUT; the read or
      // write below then tells what happened.
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == input_) {
        const ssize_t n = ::write(input_, input.data() + written, input.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // A child that stops reading ends only the input side. The loop goes on collecting its
        // error output, which may say why it quit.
        if (n < 0 && errno != EAGAIN) {
          write_error = errno;
          close_input();
          continue;
        }
        if (n > 0) written += static_cast<std::size_t>(n);
        if (written == input.size()) close_input();
      } else {
        char buffer[8192];
        const ssize_t n = ::read(error_, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // End of file and a real read error both close the pipe, which lets the loop end.
        if (n <= 0) {
          close_fd(error_);
        } else if (error_output != nullptr) {
          error_output->append(buffer, static_cast<std::size_t>(n));
        }
      }
    }
  }
  if (write_error && input_failure != nullptr) *input_failure = system_reason(*write_error);
  return finish();
}

velk::Result<ChildStatus> ChildProcess::finish() {
  // Closing comes before waiting: a child reading its input sees the end, and one writing output
  // gets an error instead of blocking on a full pipe. The error pipe is then read to its end, so
  // that a full one cannot keep the child from exiting.
  close_input();
  close_output();
  if (error_ >= 0) {
    char buffer[8192];
    while (true) {
      const ssize_t n = ::read(error_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
    }
    close_fd(error_);
  }
  // A second finish, or one on an empty or moved-from object, ends here with ECHILD.
  if (pid_ <= 0) return velk::fail(system_reason(ECHILD));
  int raw = 0;
  while (::waitpid(pid_, &raw, 0) < 0) {
    if (errno == EINTR) continue;
    // Saved before forget_child runs, since calls made there may change errno.
    const int error = errno;
    forget_child(pid_);
    pid_ = -1;
    return velk::fail(system_reason(error));
  }
  forget_child(pid_);
  // Once waited for, the pid may be reused by the system, so it must not be waited for again from
  // release.
  pid_ = -1;
  return ChildStatus{raw};
}

void ignore_broken_pipes() {
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

velk::Result<ChildProcess> start_child(const std::vector<std::string>& arguments, ChildStreams streams) {
  if (arguments.empty()) return velk::fail(system_reason(ENOENT));
  ignore_broken_pipes();
  SpawnSetup setup;
  int input[2] = {-1, -1};
  int error[2] = {-1, -1};
  int output[2] = {-1, -1};
  auto close_all = [&] {
    for (int* fd : {&input[0], &input[1], &error[0], &error[1], &output[0], &output[1]}) close_fd(*fd);
  };
  if (streams.input_pipe) {
    // Both ends close on exec, but the copy that dup2 makes on the standard descriptor does not
    // carry that flag and stays open in the child.
    if (::pipe2(input, O_CLOEXEC) != 0) return velk::fail(system_reason(errno));
    posix_spawn_file_actions_adddup2(&setup.actions, input[0], STDIN_FILENO);
  } else {
    setup.null_stream(STDIN_FILENO, O_RDONLY);
  }
  if (streams.output_pipe) {
    if (::pipe2(output, O_CLOEXEC) != 0) {
      const int reason = errno;
      close_all();
      return velk::fail(system_reason(reason));
    }
    posix_spawn_file_actions_adddup2(&setup.actions, output[1], STDOUT_FILENO);
  } else {
    setup.null_stream(STDOUT_FILENO, O_WRONLY);
  }
  if (streams.error == ChildError::Capture) {
    if (::pipe2(error, O_CLOEXEC) != 0) {
      const int reason = errno;
      close_all();
      return velk::fail(system_reason(reason));
    }
    posix_spawn_file_actions_adddup2(&setup.actions, error[1], STDERR_FILENO);
  } else if (streams.error == ChildError::Null) {
    setup.null_stream(STDERR_FILENO, O_WRONLY);
  }
  // This process's own files (a course's step log among them) stay out of the child's run.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
  // The pointers refer to strings in `arguments`, which outlives the spawn call; the list must end
  // with a null pointer.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // The error number is the return value here; errno is not the place to look.
  const int started = ::posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
  // The child's ends must go from this process. While a write end stayed open here, reading the
  // error or output pipe would never reach end of file.
  close_fd(input[0]);
  close_fd(error[1]);
  close_fd(output[1]);
  if (started != 0) {
    close_all();
    return velk::fail(system_reason(started));
  }
  watch_child(pid);
  return ChildProcess(pid, input[1], error[0], output[0]);
}

bool probe_program(const std::vector<std::string>& arguments, bool need_success) {
  velk::Result<ChildProcess> child = start_child(arguments, ChildStreams{});
  if (!child) return false;
  velk::Result<ChildStatus> status = child->finish();
  return status.ok() && (!need_success || status->success());
}

std::string status_text(ChildStatus status) {
  // A raw status of 9 gives "signal: 9", and 256 gives "exit code: 1".
  if (WIFSIGNALED(status.raw)) return fmt::format("signal: {}", WTERMSIG(status.raw));
  const unsigned code = WIFEXITED(status.raw) ? static_cast<unsigned>(WEXITSTATUS(status.raw))
                                              : static_cast<unsigned>(status.raw);
  if (code & 0x80000000u) return fmt::format("exit code: 0x{:x}", code);
  return fmt::format("exit code: {}", code);
}

std::string replace_invalid_utf8(std::string_view bytes) {
  if (velk::is_valid_utf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  // next_code_point moves `pos` forward itself, so the loop has no step of its own.
  for (std::size_t pos = 0; pos < bytes.size();) velk::append_utf8(out, velk::next_code_point(bytes, pos));
  return out;
}

std::string last_output_line(std::string_view output) {
  const std::string text = replace_invalid_utf8(output);
  // Trimmed before the search, so that a closing line break does not leave an empty last line:
  // "a\nfailed\r\n" becomes "a\nfailed" and yields "failed". The view points into `text`, which
  // must stay alive until the return.
  std::string_view trimmed = velk::trim_unicode(text);
  const std::size_t cut = trimmed.rfind('\n');
  if (cut != std::string_view::npos) trimmed.remove_prefix(cut + 1);
  return std::string(velk::trim_unicode(trimmed));
}

}  // namespace telmor
