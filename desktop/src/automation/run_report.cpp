/*
 * Closes each step with one report line and either frees the run for its next step or ends it. A
 * failed step marks the run as failed, which the done line and the exit code of a script run later
 * show.
 */
#include "automation/run_report.h"

#include "automation/state_report.h"
#include "record/finish.h"
#include "platform/window.h"

namespace telmor {

void write_step_report(AutomationRun& run, const App& app, WindowContext& context, const StepOutcome& outcome) {
  if (!outcome) run.failed = true;
  std::optional<velk::Json> state;
  if (!run.scripted) state = state_report(app, context);
  std::optional<double> seconds;
  if (run.recording) seconds = video_seconds(run.recording->frames_written, run.recording->fps);
  write_report(step_report(run.step, run.action_text, outcome, seconds, state ? &*state : nullptr));
  if (run.scripted && !outcome) {
    finish_run(run, context);
  } else {
    // Idle makes the driver take the next step on a later frame.
    run.phase = Idle{};
  }
}

void finish_run(AutomationRun& run, WindowContext& context) {
  // The recording stops first, so a failure to stop it still counts in the done line and exit code
  // below.
  if (std::optional<Recording> recording = std::exchange(run.recording, std::nullopt)) {
    const StepOutcome stopped = stop_recording(std::move(*recording));
    if (!stopped) run.failed = true;
    write_report(record_stop_report(stopped));
  }
  if (run.scripted) {
    write_report(done_report(run.step, run.failed));
    exit_code.store(run.failed ? 1 : 0);
  }
  run.phase = Finished{};
  context.close();
}

}  // namespace telmor
