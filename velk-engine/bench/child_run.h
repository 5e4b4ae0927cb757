// A benchmark's child process, started without a shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk_bench {

// What a child wrote and its wait status.
struct ChildOutput {
  std::string text;
  int status = 0;
};

// Runs argv[0] with `input` on its standard input and reads its standard output (with
// `with_errors`, its errors too, on the same pipe) to the end; nullopt when it could not be
// started or its input could not be written.
std::optional<ChildOutput> run_child(std::vector<std::string> argv, std::string_view input, bool with_errors);

}  // namespace velk_bench
