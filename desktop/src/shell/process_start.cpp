#include "shell/process_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/app_client.h"
#include "shell/crash.h"
#include "shell/launch.h"
#include "shell/log.h"
#include "velk/text.h"
#include "shell/window.h"

namespace telmor {
namespace {

// The program always has standard output and error: nothing to attach on this system.
void print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

int not_built(std::string_view what) {
  print(stderr, fmt::format("TELMOR: {} not built yet\n", what));
  return 2;
}

// The script's text, as the script run will parse it; an error text when it cannot be read.
velk::Result<std::string> read_script(const std::string& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return velk::fail(std::strerror(errno));
  std::string text;
  char chunk[65536];
  while (true) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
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

}  // namespace

int run_program(const Arguments& arguments) {
  if (has_switch(arguments, "--version") || has_switch(arguments, "-V")) {
    print(stdout, version_text());
    return 0;
  }
  if (has_switch(arguments, "--help") || has_switch(arguments, "-h")) {
    print(stdout, usage_text());
    return 0;
  }
  if (has_switch(arguments, "--selftest")) return not_built("the self-test (--selftest) is");
  if (flag_value(arguments, "--course")) return not_built("course runs (--course) are");

  const std::optional<std::string> script = flag_value(arguments, "--script");
  const bool control = has_switch(arguments, "--control");
  const std::optional<std::string> phrase = flag_value(arguments, "--do");
  const std::optional<std::string> screenshot = flag_value(arguments, "--screenshot");

  install_panic_hook();

  LaunchOptions options;
  if (auto text = flag_value(arguments, "--size")) options.size = parse_size(*text);
  options.theme = flag_value(arguments, "--theme");
  if (auto text = flag_value(arguments, "--scale")) {
    if (auto scale = parse_scale(*text); scale && scale_in_range(*scale)) options.scale = scale;
  }
  options.renderer = flag_value(arguments, "--renderer");

  // The run, first match wins; each ignores the options it has no use for. Script, control and
  // phrase runs (with their "--out", "--plan" and recording options) come with the automation.
  if (script) {
    velk::Result<std::string> text = read_script(*script);
    if (!text) {
      print(stderr, fmt::format("could not read the script {}: {}\n", *script, text.error()));
      return 2;
    }
    return not_built("script runs (--script) are");
  }
  if (control) return not_built("control mode (--control) is");
  if (phrase) return not_built("phrase runs (--do) are");
  // A bare screenshot run does not use "--out": the picture goes where its path says.
  if (screenshot) options.run = ScreenshotRun{*screenshot};

  options.open = flag_value(arguments, "--open");
  options.ask = flag_value(arguments, "--ask");
  if (auto text = flag_value(arguments, "--enlarge")) {
    if (auto index = parse_unsigned(*text)) options.enlarge = static_cast<std::size_t>(*index);
  }

  velk::Result<std::monostate> window = run_window(options, create_app_client);
  if (!window) {
    log_line(fmt::format("the window could not open: {}", window.error()));
    print(stderr, fmt::format("TELMOR could not open its window: {}\n", window.error()));
    return 1;
  }
  return exit_code.load();
}

}  // namespace telmor
