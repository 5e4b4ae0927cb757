/*
 * Reads the command line in a fixed order: the window's settings, then at most one run, then the
 * application's start values. Because the settings come first, a script fills just those still
 * empty, which keeps the command line above the script. "--control" has a run type of its own,
 * while a phrase and a bare screenshot become small scripts whose steps are built here. A script
 * that cannot be read or parsed ends the whole reading with one line of text.
 */
#include "shell/launch_options.h"

#include <fmt/format.h>

namespace telmor {
namespace {

constexpr std::string_view kCurrentFolder = ".";

std::filesystem::path out_folder(const Arguments& arguments) {
  return flag_value(arguments, "--out").value_or(std::string(kCurrentFolder));
}

Step waiting_step(Action action) { return Step{std::move(action), std::nullopt, true}; }

// The window's own settings; in a script run the script fills what the command line leaves.
void read_window_settings(const Arguments& arguments, LaunchOptions& options) {
  if (auto text = flag_value(arguments, "--size")) options.size = parse_size(*text);
  options.theme = flag_value(arguments, "--theme");
  if (auto text = flag_value(arguments, "--scale")) {
    // A scale that does not read or is out of range leaves the option empty, so a script's scale
    // can still take its place.
    if (auto scale = parse_scale(*text); scale && scale_in_range(*scale)) options.scale = scale;
  }
  options.renderer = flag_value(arguments, "--renderer");
}

void fill_from_script(const Script& script, LaunchOptions& options) {
  if (!options.size && script.size) options.size = SizeValue{script.size->width, script.size->height};
  if (!options.scale) options.scale = script.scale;
  if (!options.theme) options.theme = script.theme;
  if (!options.renderer) options.renderer = script.renderer;
}

velk::Result<ScriptRun> script_run(const Arguments& arguments, const std::string& file, const ReadText& read_text) {
  velk::Result<std::string> text = read_text(file);
  if (!text) return velk::fail(fmt::format("could not read the script {}: {}", file, text.error()));
  velk::Result<Script> script = parse_script(*text);
  if (!script) return velk::fail(fmt::format("{}: {}", file, script.error()));
  // The merge happens before the script is moved into the run, so whoever carries out the run sees
  // one final recording setting.
  script->record = merged_record(arguments, script->record);
  const std::filesystem::path base = std::filesystem::path(file).parent_path();
  // Points into the script, or is null when the script has no narration. It has to be used before
  // the script is moved away below.
  const velk::Json* narration = script->narration ? &*script->narration : nullptr;
  velk::Result<NarrationSettings> settings = parse_narration_settings(narration, base);
  if (!settings) return velk::fail(fmt::format("{}: narration: {}", file, settings.error()));
  ScriptRun run{std::move(*script), out_folder(arguments), std::move(*settings)};
  // Called last because it works from the finished narration settings and the run's output folder.
  default_speech_cache(run.narration, run.out_folder);
  return run;
}

// "--do": the phrase (only planned with "--plan"), then the screenshot when one is asked for.
ScriptRun phrase_run(const Arguments& arguments, const std::string& phrase) {
  const bool plan = has_switch(arguments, "--plan");
  Script script;
  script.steps.push_back(waiting_step(Intent{phrase, !plan}));
  if (auto file = flag_value(arguments, "--screenshot"); file && !plan) {
    script.steps.push_back(waiting_step(Screenshot{*file, std::nullopt}));
  }
  // "--plan" leaves out the recording just as it leaves out the screenshot step above.
  if (auto video = flag_value(arguments, "--record"); video && !plan) {
    script.record = parse_record_options(arguments, *video);
  }
  return ScriptRun{std::move(script), out_folder(arguments)};
}

// A bare "--screenshot" writes where its path says: "--out" is not used.
ScriptRun screenshot_run(const std::string& file) {
  Script script;
  script.steps.push_back(waiting_step(Screenshot{file, std::nullopt}));
  return ScriptRun{std::move(script), std::filesystem::path(kCurrentFolder)};
}

}  // namespace

// Without "--record" the script's recording is returned unchanged, so "--fps" and "--frames" alone
// do not alter it. With "--record" the file always comes from the command line, and "--frames" can
// only add the frames: a script that asks for them keeps them.
std::optional<RecordSettings> merged_record(const Arguments& arguments, const std::optional<RecordSettings>& script) {
  const std::optional<std::string> video = flag_value(arguments, "--record");
  if (!video) return script;
  RecordSettings asked = parse_record_options(arguments, *video);
  if (!script) return asked;
  RecordSettings merged = *script;
  merged.file = asked.file;
  if (flag_value(arguments, "--fps")) merged.fps = asked.fps;
  merged.frames = asked.frames || script->frames;
  return merged;
}

velk::Result<LaunchOptions> launch_options(const Arguments& arguments, const ReadText& read_text) {
  LaunchOptions options;
  read_window_settings(arguments, options);
  // The run, first match wins; each ignores the options it has no use for.
  if (auto file = flag_value(arguments, "--script")) {
    VELK_TRY(run, script_run(arguments, *file, read_text));
    fill_from_script(run.script, options);
    options.run = std::move(run);
  } else if (has_switch(arguments, "--control")) {
    options.run = ControlRun{out_folder(arguments)};
  } else if (auto phrase = flag_value(arguments, "--do")) {
    options.run = phrase_run(arguments, *phrase);
  } else if (auto file = flag_value(arguments, "--screenshot")) {
    options.run = screenshot_run(*file);
  }
  options.open = flag_value(arguments, "--open");
  options.ask = flag_value(arguments, "--ask");
  if (auto text = flag_value(arguments, "--enlarge")) {
    if (auto index = parse_unsigned(*text)) options.enlarge = static_cast<std::size_t>(*index);
  }
  return options;
}

}  // namespace telmor
