#include "shell/process_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/app_client.h"
#include "course/course.h"
#include "front/data.h"
#include "front/workers.h"
#include "selftest/selftest.h"
#include "platform/crash.h"
#include "shell/launch.h"
#include "shell/launch_options.h"
#include "platform/log.h"
#include "platform/whole_file.h"
#include "velk/text.h"
#include "platform/window.h"

namespace telmor {
namespace {

constexpr std::chrono::milliseconds kWorkerExitWait{5000};

// The program always has standard output and error: nothing to attach on this system.
void print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

void open_missing_standard_streams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one: the streams below it are open by now.
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

int run_program(const Arguments& arguments) {
  if (has_switch(arguments, "--version") || has_switch(arguments, "-V")) {
    print(stdout, version_text());
    return 0;
  }
  if (has_switch(arguments, "--help") || has_switch(arguments, "-h")) {
    print(stdout, usage_text());
    return 0;
  }
  if (has_switch(arguments, "--selftest")) {
    const auto write_to = [](std::FILE* stream) { return [stream](std::string_view text) { print(stream, text); }; };
    return run_selftest(program_selftest_plan(), SelftestOutput{write_to(stdout), write_to(stderr)});
  }
  // A run ended by SIGINT or SIGTERM leaves its earlier outputs as they were.
  install_interrupt_cleanup();
  if (std::optional<std::string> course = flag_value(arguments, "--course")) {
    return run_course(*course, flag_value(arguments, "--out").value_or("course"), has_switch(arguments, "--headless"),
                      only_args(arguments));
  }

  install_panic_hook(fmt::format("{} {}", window_title(), kProgramVersion));
  // A report line written to a closed pipe must not end the run.
  std::signal(SIGPIPE, SIG_IGN);

  velk::Result<LaunchOptions> options = launch_options(arguments, read_utf8_file);
  if (!options) {
    print(stderr, options.error() + "\n");
    return 2;
  }

  const LaunchOptions& launch = *options;
  velk::Result<std::monostate> window = run_window(window_request(launch), [&launch](WindowContext& context, Renderer renderer) {
    LaunchOptions attempt = launch;
    attempt.active_renderer = renderer;
    return create_app_client(context, app_start(attempt));
  });
  if (!window) {
    log_line(fmt::format("the window could not open: {}", window.error()));
    print(stderr, fmt::format("TELMOR could not open its window: {}\n", window.error()));
    return 1;
  }
  // Questions and figures still being worked on must not outlive the statics they read.
  wait_for_workers(kWorkerExitWait);
  return exit_code.load();
}

}  // namespace telmor
