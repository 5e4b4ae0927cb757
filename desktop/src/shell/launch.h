// What the command line hands to the window start, and the process's exit code.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "automation/script.h"
#include "narrate/settings.h"
#include "shell/command_line.h"
#include "platform/renderer_record.h"
#include "platform/window.h"

namespace telmor {

// Steps given up front: a script file, a phrase or a bare screenshot.
struct ScriptRun {
  Script script;
  std::filesystem::path out_folder = ".";
  NarrationSettings narration = empty_narration_settings();  // read from the script's "narration"
};
// Steps read from standard input.
struct ControlRun {
  std::filesystem::path out_folder = ".";
};
// The automated run of a window.
using RunRequest = std::variant<ScriptRun, ControlRun>;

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

// 0 at start; the application and the automation store the run's result while the window runs,
// and the process exits with it when the window closes normally.
extern std::atomic<int> exit_code;

// What the window start takes from the options, with the program's names.
WindowRequest window_request(const LaunchOptions& options);

}  // namespace telmor
