#include "automation/run_report.h"

#include "automation/state_report.h"
#include "shell/launch.h"
#include "shell/window.h"

namespace telmor {

void write_step_report(AutomationRun& run, const App& app, WindowContext& context, const StepOutcome& outcome) {
  if (!outcome) run.failed = true;
  std::optional<velk::Json> state;
  if (!run.scripted) state = state_report(app, context);
  write_report(step_report(run.step, run.action_text, outcome, std::nullopt, state ? &*state : nullptr));
  if (run.scripted && !outcome) {
    finish_run(run, context);
  } else {
    run.phase = Idle{};
  }
}

void finish_run(AutomationRun& run, WindowContext& context) {
  if (run.scripted) {
    write_report(done_report(run.step, run.failed));
    exit_code.store(run.failed ? 1 : 0);
  }
  run.phase = Finished{};
  context.close();
}

}  // namespace telmor
