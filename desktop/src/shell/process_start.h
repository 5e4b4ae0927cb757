// The process from its command line to its exit code.
#pragma once

#include <string>

#include "shell/command_line.h"
#include "velk/result.h"

namespace telmor {

// Answers --version and --help, runs the self-test, hands --course to the course run, installs
// the crash reporting, builds the launch options and opens the window. The result is the exit code.
int run_program(const Arguments& arguments);

}  // namespace telmor
