// The run of a window that automation drives, built when the App is created.
#pragma once

#include <filesystem>
#include <memory>
#include <variant>

#include "automation/run.h"
#include "app/driver.h"
#include "automation/script.h"
#include "narrate/settings.h"

namespace telmor {

class WindowContext;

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

// A script run takes its steps and recording defaults from the script, with a "record start"
// first when the script names a video; a control run starts the thread that reads standard
// input. Sets the exit code to 1 for a script run, until the run says otherwise.
AutomationRun start_run(const RunRequest& request, WindowContext& context);
// The same run as the App's driver.
std::unique_ptr<AppDriver> start_driver(const RunRequest& request, WindowContext& context);

}  // namespace telmor
