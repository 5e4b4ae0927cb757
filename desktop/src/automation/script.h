// Script files: a JSON list of steps, or an object with "steps" and the window's settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "action/action_json.h"
#include "action/arguments.h"
#include "record/recording.h"
#include "velk/json.h"
#include "velk/result.h"

namespace telmor {

struct Script {
  std::vector<Step> steps;
  std::optional<WindowSize> size;       // points
  std::optional<std::string> theme;     // ASCII lower-cased, a valid theme word
  std::optional<std::string> renderer;  // as written, not checked here
  std::optional<velk::Json> narration;  // read by the narration settings, not here
  std::optional<RecordSettings> record;
  std::optional<float> scale;  // 0.5 to 4
};

// The whole script file's text; the first error met is the one message.
velk::Result<Script> parse_script(std::string_view text);

// A script's "record": a file name, or an object of "file", "fps", "hold", "pointer", "frames".
velk::Result<RecordSettings> parse_script_record(const velk::Json& record);

}  // namespace telmor
