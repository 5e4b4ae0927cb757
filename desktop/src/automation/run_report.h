// The report line of each step of a run, and the end of the run.
#pragma once

#include "automation/run.h"
#include "automation/step_report.h"

namespace telmor {

struct App;
class WindowContext;

// Writes the current step's line (with the state report in a control run) and readies the run
// for its next step; a failed step ends a script run.
void write_step_report(AutomationRun& run, const App& app, WindowContext& context, const StepOutcome& outcome);

// Ends the run: a script run writes its done line and sets the exit code; the window closes.
void finish_run(AutomationRun& run, WindowContext& context);

}  // namespace telmor
