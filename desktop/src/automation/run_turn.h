// What one turn of the run driver works with, shared by the driver and its recording steps.
#pragma once

#include <array>

#include "automation/run.h"
#include "automation/run_report.h"
#include "platform/input_gate.h"

namespace telmor {

struct App;
class WindowContext;

struct Turn {
  AutomationRun& run;
  App& app;
  WindowContext& context;
  Instant now;
  const ScreenshotReply* picture;  // the first picture that arrived this frame
  bool found_no_line = false;      // a control run looked and its channel was empty
};

inline void report(Turn& turn, const StepOutcome& outcome) {
  write_step_report(turn.run, turn.app, turn.context, outcome);
}

// The content size in points, as the toolkit has it this frame.
std::array<float, 2> content_size();

}  // namespace telmor
