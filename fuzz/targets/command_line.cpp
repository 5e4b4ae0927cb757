// The command line's own options: the first line holds the arguments, split at NUL bytes; the
// rest is what a "--script" file holds. Launch options are built from them, as main does.
#include <cstdlib>

#include "fuzz_target.h"
#include "shell/command_line.h"
#include "shell/launch_options.h"

CORVEL_FUZZ_TARGET(command_line) {
  corvel_fuzz::name_no_speech_program();
  auto [line, script] = corvel_fuzz::split_line(data);
  telmor::Arguments arguments;
  while (true) {
    const std::size_t cut = line.find('\0');
    arguments.emplace_back(line.substr(0, cut));
    if (cut == std::string_view::npos) break;
    line.remove_prefix(cut + 1);
  }
  (void)telmor::flag_value(arguments, "--size");
  if (auto size = telmor::flag_value(arguments, "--size")) (void)telmor::parse_size(*size);
  if (auto fps = telmor::flag_value(arguments, "--fps")) (void)telmor::parse_unsigned(*fps);
  const std::string text(script);
  (void)telmor::launch_options(arguments, [&](const std::string&) -> velk::Result<std::string> { return text; });
}
