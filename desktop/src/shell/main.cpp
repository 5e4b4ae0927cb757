// telmor-corvel: the desktop program.
#include "shell/command_line.h"
#include "platform/crash.h"
#include "shell/process_start.h"

namespace {

// A program fault that reaches the main thread's edge ends the process with this code, after
// the panic hook has reported it.
constexpr int kFaultExitCode = 101;

}  // namespace

int main(int argc, char** argv) {
  telmor::open_missing_standard_streams();
  telmor::Arguments arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  int code = kFaultExitCode;
  telmor::run_caught([&] { code = telmor::run_program(arguments); });
  return code;
}
