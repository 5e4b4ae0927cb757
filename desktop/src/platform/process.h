// Child processes (the speech program, FFmpeg, a course's lessons): started from an argument
// vector with posix_spawnp, never through a shell, with SIGPIPE back at its default in the child
// and no file of this process open in it but the three streams.
//
//   ChildProcess      a started child with its optional input, output and error pipes
//   start_child       argv -> ChildProcess, or the system's reason
//   communicate       feeds the input and reads the error output to its end, then waits
//   status_text       "exit code: N", or "signal: N" for a child a signal ended
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "velk/result.h"

namespace telmor {

enum class ChildError { Null, Inherit, Capture };

struct ChildStreams {
  bool input_pipe = false;              // standard input a pipe, else nothing
  ChildError error = ChildError::Null;  // standard error
  bool output_pipe = false;             // standard output a pipe, else nothing
};

// The raw wait status of an ended child.
struct ChildStatus {
  int raw = 0;
  bool success() const;
};

// Owns the child's pipes; a child that is never waited for is waited for when this goes.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(pid_t pid, int input, int error, int output = -1)
      : pid_(pid), input_(input), error_(error), output_(output) {}
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  bool has_input() const { return input_ >= 0; }
  // All bytes to the input pipe; the failure is the system's reason (EPIPE once the child has gone).
  velk::Result<std::monostate> write_input(std::span<const std::uint8_t> bytes);
  void close_input();
  // Some bytes of the output pipe into `buffer`: their count, 0 at the output's end or without
  // an output pipe; the failure is the system's reason.
  velk::Result<std::size_t> read_output(std::span<char> buffer);
  void close_output();
  // Writes `input` while reading the error output (neither side can block the other), closes
  // the input, reads the error output to its end and waits. The failure is the system's reason
  // for the wait; a failed write leaves its reason in `input_failure`.
  velk::Result<ChildStatus> communicate(std::string_view input, std::string* error_output,
                                        std::string* input_failure);
  // Closes the input and the output and waits; the error output, if captured, is drained first.
  velk::Result<ChildStatus> finish();

 private:
  void release();
  pid_t pid_ = -1;
  int input_ = -1;
  int error_ = -1;
  int output_ = -1;
};

// The program is looked up on PATH when it names no folder. The failure is the system's reason.
velk::Result<ChildProcess> start_child(const std::vector<std::string>& arguments, ChildStreams streams);

// Starts the program with all three streams on nothing and waits: true when it started at all
// and, with `need_success`, ended with exit code 0.
bool probe_program(const std::vector<std::string>& arguments, bool need_success);

// "exit code: N" (decimal; "0x..." when the code's top bit is set), or "signal: N".
std::string status_text(ChildStatus status);

// The last line of a program's error output: bad UTF-8 replaced, a CR before the line feed
// dropped, trimmed; empty when there is no output.
std::string last_output_line(std::string_view output);

// Invalid UTF-8 sequences replaced by U+FFFD.
std::string replace_invalid_utf8(std::string_view bytes);

// A writer to a closed pipe gets EPIPE instead of being killed: set once for the process.
void ignore_broken_pipes();

}  // namespace telmor
