// The run of a window that automation drives, built when the App is created.
#pragma once

#include "automation/run.h"
#include "shell/launch.h"

namespace telmor {

class WindowContext;

// A script run takes its steps and recording defaults from the script, with a "record start"
// first when the script names a video; a control run starts the thread that reads standard
// input. Sets the exit code to 1 for a script run, until the run says otherwise.
AutomationRun start_run(const RunRequest& request, WindowContext& context);

}  // namespace telmor
