// The child run of a lesson: this program on the lesson's script, its standard output read line
// by line into the step log, its standard error shared with the course run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"
#include "velk/result.h"

namespace telmor {

// The running program's own path: "where is this program? {}" when it cannot be found.
velk::Result<std::string> own_program_path();

// The arguments after the program: "--script", the script, "--out", the folder and, for a
// headless course, "--headless".
std::vector<std::string> lesson_child_arguments(const std::string& script, const std::string& folder, bool headless);

// Starts the program with standard input on nothing, hands each line of its standard output
// (without "\n" or "\r\n") to `line`, stops reading at the end of the output or at a line that
// is not UTF-8, then waits. The failures are "could not run the lesson's script: {}" and
// "the lesson's script: {}".
velk::Result<ChildStatus> run_lesson_child(const std::vector<std::string>& command,
                                           const std::function<void(std::string_view)>& line);

}  // namespace telmor
