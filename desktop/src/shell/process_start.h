// The process from its command line to its exit code.
#pragma once

#include "shell/command_line.h"

namespace telmor {

// Answers --version and --help, runs the self-test, refuses the runs that are not built yet,
// installs the crash reporting, builds the launch options and opens the window. The result is
// the exit code.
int run_program(const Arguments& arguments);

}  // namespace telmor
