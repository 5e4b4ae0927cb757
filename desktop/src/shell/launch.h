// What the command line hands to the window start, and the process's exit code.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "app/app.h"
#include "automation/run_start.h"
#include "shell/command_line.h"
#include "platform/renderer_record.h"
#include "platform/window.h"

namespace telmor {

struct LaunchOptions {
  std::optional<RunRequest> run;
  std::optional<std::string> open;      // "model/capability"
  std::optional<std::string> ask;       // the question to ask at start
  std::optional<std::string> theme;
  std::optional<std::string> renderer;  // the renderer request, read by the window start
  std::optional<SizeValue> size;        // logical points
  std::optional<float> scale;           // 0.5 to 4
  std::optional<std::size_t> enlarge;   // index of the figure to show enlarged
  // Set by the window start on the copy that each attempt hands to the application creator.
  std::optional<Renderer> active_renderer;
};

// What the window start takes from the options, with the program's names.
WindowRequest window_request(const LaunchOptions& options);
// What the App starts with, its driver made from the options' run.
AppStart app_start(const LaunchOptions& options);

}  // namespace telmor
