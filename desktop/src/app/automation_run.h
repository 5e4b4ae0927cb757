// The automated run of the window. A bare "--screenshot" is the one run so far: once the window
// has settled, its picture is written as PNG and the window closes.
#pragma once

#include <cstdint>
#include <string>

namespace telmor {

struct App;
class WindowContext;

struct AutomationRun {
  std::string screenshot;  // the PNG file
  std::uint64_t settled_since = 0;  // frame number of the first idle frame
  bool idle = false;
  bool requested = false;
};

// One step per frame, before the panels are laid out.
void run_automation_frame(AutomationRun& run, App& app, WindowContext& context);

// No question, computation, figure drawing or debounced edit is pending.
bool app_is_busy(const App& app);

}  // namespace telmor
