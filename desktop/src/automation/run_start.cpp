#include "automation/run_start.h"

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

}  // namespace

AutomationRun start_run(const RunRequest& request, WindowContext& context) {
  if (const auto* script = std::get_if<ScriptRun>(&request)) return script_run(*script);
  return control_run(std::get<ControlRun>(request), context);
}

}  // namespace telmor
