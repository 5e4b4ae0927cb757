/*
 * Turns the JSON text of a script into settings and a list of steps. A top-level array holds steps
 * alone, while an object may add window, narration and recording settings around its "steps". Both
 * forms go through the same step parser, and the first failure ends the parse with its message, so
 * a caller gets a whole script or none. Nothing is run or kept between calls here.
 */
#include "automation/script.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "velk/text.h"

namespace telmor {
namespace {

constexpr std::string_view kRecordMessage = R"("record" is a file name or {"file": ..., "fps": ...})";
constexpr std::string_view kScaleMessage = R"("scale" is a number from 0.5 to 4 (1.5 draws the interface half as large again))";
constexpr std::string_view kNoStepsMessage = R"(the script has no "steps" list)";
constexpr std::string_view kTopLevelMessage = R"(a script is a list of actions or an object with "steps")";

// Spaces before the # do not matter; an empty string is no comment and is parsed as an action.
bool is_comment(const velk::Json& item) {
  return item.is_string() && velk::starts_with(velk::trim_unicode_start(item.as_string()), "#");
}

velk::Result<std::vector<Step>> parse_steps(const velk::JsonArray& items) {
  std::vector<Step> steps;
  steps.reserve(items.size());
  for (std::size_t k = 0; k < items.size(); ++k) {
    // Comments are skipped but keep their number, so messages point at the line one wrote.
    if (is_comment(items[k])) continue;
    velk::Result<Step> step = parse_action_json(items[k]);
    // k counts from 0 and includes comments: in ["# intro", good, bad] the bad item has k = 2 and
    // is reported as step 3.
    if (!step) return velk::fail("step " + std::to_string(k + 1) + ": " + step.error());
    steps.push_back(std::move(*step));
  }
  return steps;
}

velk::Result<float> parse_script_scale(const velk::Json& value) {
  if (!value.is_number()) return velk::fail(std::string(kScaleMessage));
  const double scale = value.as_double();
  // Both ends are allowed. The range is checked on the double, before narrowing, so 4.00000001 is
  // refused; NaN would pass both comparisons, hence the isfinite test.
  if (!std::isfinite(scale) || scale < 0.5 || scale > 4.0) return velk::fail(std::string(kScaleMessage));
  return to_single(scale);
}

// A "size", "theme" or "renderer" that is not a string is passed over as if absent, but a
// malformed "record" or "scale" fails the script. "steps" is required, though its list may be
// empty, and is read last, so a bad setting is reported before a bad step.
velk::Result<Script> parse_script_object(const velk::Json& object) {
  Script script;
  if (const velk::Json* size = object.find("size"); size && size->is_string()) {
    VELK_TRY(window, parse_window_size(size->as_string()));
    script.size = window;
  }
  if (const velk::Json* theme = object.find("theme"); theme && theme->is_string()) {
    VELK_TRY_VOID(parse_theme(theme->as_string()));
    script.theme = ascii_lowercase(theme->as_string());
  }
  if (const velk::Json* renderer = object.find("renderer"); renderer && renderer->is_string()) {
    script.renderer = renderer->as_string();
  }
  if (const velk::Json* narration = object.find("narration")) script.narration = *narration;
  if (const velk::Json* record = object.find("record")) {
    VELK_TRY_ASSIGN(script.record, parse_script_record(*record));
  }
  if (const velk::Json* scale = object.find("scale")) {
    VELK_TRY_ASSIGN(script.scale, parse_script_scale(*scale));
  }
  const velk::Json* steps = object.find("steps");
  if (!steps || !steps->is_array()) return velk::fail(std::string(kNoStepsMessage));
  VELK_TRY_ASSIGN(script.steps, parse_steps(steps->as_array()));
  return script;
}

}  // namespace

// A bare string sets just the file and keeps the other defaults. In an object only "fps" can fail;
// other members of the wrong type leave their defaults in place.
velk::Result<RecordSettings> parse_script_record(const velk::Json& record) {
  RecordSettings settings;
  if (record.is_string()) {
    settings.file = record.as_string();
    return settings;
  }
  if (!record.is_object()) return velk::fail(std::string(kRecordMessage));
  if (const velk::Json* fps = record.find("fps")) {
    // The compact text, so 24.0 and "24" are refused the way a command line would refuse them.
    VELK_TRY_ASSIGN(settings.fps, parse_fps(velk::write_json(*fps)));
  }
  if (const velk::Json* hold = record.find("hold"); hold && hold->is_number()) {
    // Out-of-range holds are pulled in, not refused: -1 becomes 0 and 900 becomes 600.
    settings.hold = to_single(std::clamp(hold->as_double(), 0.0, 600.0));
  }
  if (const velk::Json* pointer = record.find("pointer"); pointer && pointer->is_bool()) {
    settings.pointer = pointer->as_bool();
  }
  if (const velk::Json* frames = record.find("frames"); frames && frames->is_bool()) {
    settings.frames = frames->as_bool();
  }
  if (const velk::Json* file = record.find("file"); file && file->is_string()) settings.file = file->as_string();
  return settings;
}

velk::Result<Script> parse_script(std::string_view text) {
  velk::Result<velk::Json> value = velk::parse_json(text);
  if (!value) return velk::fail("the script is not valid JSON: " + value.error());
  if (value->is_array()) {
    Script script;
    VELK_TRY_ASSIGN(script.steps, parse_steps(value->as_array()));
    return script;
  }
  if (value->is_object()) return parse_script_object(*value);
  return velk::fail(std::string(kTopLevelMessage));
}

}  // namespace telmor
