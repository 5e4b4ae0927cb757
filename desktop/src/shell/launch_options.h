// The command line read into what the window start needs: the window's settings and the
// automated run, with a script's own settings under the command line's.
#pragma once

#include <functional>
#include <string>

#include "shell/command_line.h"
#include "shell/launch.h"
#include "velk/result.h"

namespace telmor {

// A file's text, or the system's reason why it cannot be read.
using ReadText = std::function<velk::Result<std::string>(const std::string& path)>;

// The options of a window run. The failure is the line for standard error of a script that
// cannot be read ("could not read the script {}: {}", "{}: {}"); the process then ends with 2.
velk::Result<LaunchOptions> launch_options(const Arguments& arguments, const ReadText& read_text);

// A script's recording under the command line's "--record", "--fps" and "--frames".
std::optional<RecordSettings> merged_record(const Arguments& arguments, const std::optional<RecordSettings>& script);

}  // namespace telmor
