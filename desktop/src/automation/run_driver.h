// The run driver: one turn per frame, on the main thread, before the panels are laid out. It
// takes the next step, performs it, waits for the window to settle and then finishes the step's
// work (its report, a screenshot, the state). It never blocks: each wait is a phase that the
// next frame looks at again.
#pragma once

#include <filesystem>
#include <string_view>

#include "automation/run.h"

namespace telmor {

struct App;
class WindowContext;

void run_automation_frame(AutomationRun& run, App& app, WindowContext& context);
void run_automation_frame(AutomationRun& run, App& app, WindowContext& context, Instant now);

// After a performed step: its reply waits for the settled window (or only for the next frame
// when the step does not wait). While recording, the settled picture is held for `hold`
// seconds of video first, and the step always waits.
void settle_after_step(AutomationRun& run, bool wait, velk::Json reply, float hold, Instant now);
// The work waits for the settled window.
void settle_then(AutomationRun& run, AfterSettle after, Instant now);

// A relative file name goes into the output folder; the file's parent folders are made (a
// failure shows when the file is written). A name with a control character (a NUL among them,
// which the system would take as its end) is refused before anything is made.
velk::Result<std::filesystem::path> output_path(const std::filesystem::path& folder, std::string_view file);

}  // namespace telmor
