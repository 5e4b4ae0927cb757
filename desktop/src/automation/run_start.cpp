#include "automation/run_start.h"

#include "automation/run_driver.h"
#include "platform/log.h"
#include "platform/window.h"

namespace telmor {
namespace {

AutomationRun script_run(const ScriptRun& request) {
  AutomationRun run;
  run.scripted = true;
  run.output_folder = request.out_folder;
  run.narration = request.narration;
  ScriptQueue steps(request.script.steps.begin(), request.script.steps.end());
  if (const std::optional<RecordSettings>& record = request.script.record) {
    run.default_fps = record->fps;
    run.default_hold = record->hold;
    run.pointer = record->pointer;
    run.frames = record->frames;
    if (!record->file.empty()) steps.push_front(Step{RecordStart{record->file, record->fps}, std::nullopt, true});
  }
  run.source = std::move(steps);
  // A run that does not reach its end has failed.
  exit_code.store(1);
  return run;
}

AutomationRun control_run(const ControlRun& request, WindowContext& context) {
  AutomationRun run;
  run.output_folder = request.out_folder;
  // Control runs have no script: the environment alone names the speech program.
  velk::Result<NarrationSettings> narration = parse_narration_settings(nullptr, request.out_folder);
  run.narration = narration ? std::move(*narration) : empty_narration_settings();
  default_speech_cache(run.narration, run.output_folder);
  ControlChannel channel = make_control_channel();
  // Without the thread the sender is gone at once, and the run ends as at the end of input.
  if (!start_control_input(channel.sender, context.repaint_handle())) {
    log_line("the control-input thread could not start");
  }
  run.source = std::move(channel.receiver);
  return run;
}

// The run, handed each frame to the run driver.
class RunDriver final : public AppDriver {
 public:
  explicit RunDriver(AutomationRun run) : run_(std::move(run)) {}
  void frame(App& app, WindowContext& context) override { run_automation_frame(run_, app, context); }

 private:
  AutomationRun run_;
};

}  // namespace

std::atomic<int> exit_code{0};

AutomationRun start_run(const RunRequest& request, WindowContext& context) {
  if (const auto* script = std::get_if<ScriptRun>(&request)) return script_run(*script);
  return control_run(std::get<ControlRun>(request), context);
}

std::unique_ptr<AppDriver> start_driver(const RunRequest& request, WindowContext& context) {
  return std::make_unique<RunDriver>(start_run(request, context));
}

}  // namespace telmor
