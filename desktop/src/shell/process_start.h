// The process from its command line to its exit code.
#pragma once

#include <string>

#include "shell/command_line.h"
#include "platform/whole_file.h"  // read_utf8_file
#include "velk/result.h"

namespace telmor {

// Each of standard input, output and error that is closed is opened on /dev/null, before
// anything else opens a file: otherwise the next file opened (the X connection) would take its
// number, and the step reports would be written into it.
void open_missing_standard_streams();

// Answers --version and --help, runs the self-test, hands --course to the course run, installs
// the crash reporting, builds the launch options and opens the window. The result is the exit code.
int run_program(const Arguments& arguments);


}  // namespace telmor
