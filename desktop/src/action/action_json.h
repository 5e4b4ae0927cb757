// Actions as JSON: a script step or control line is a string holding one action line, or an
// object {"action": name, ...arguments, "hold": seconds, "wait": flag}. A name that is not read
// here goes back to the text language with its "text" or "args" member as the argument.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "action/action.h"
#include "velk/json.h"
#include "velk/result.h"

namespace telmor {

// One step of a script or of control mode.
struct Step {
  Action action;
  std::optional<float> hold;  // seconds of video held after the step, 0 to 600; none: the run's default
  bool wait = true;           // let the window settle before the step finishes; always for WaitIdle and Screenshot
  friend bool operator==(const Step&, const Step&) = default;
};

velk::Result<Step> parse_action_json(const velk::Json& value);
// {"index": n} or {"number": n} (digits only, from 1), else the text of "title", "name" or "text".
velk::Result<ItemSelector> parse_item_selector_json(const velk::Json& object);

// The first of the keys that gives a text: a string as it is, a number as written, a boolean
// as "true" or "false". Absent, null, arrays and objects are passed over.
std::optional<std::string> json_text_field(const velk::Json& object, std::span<const std::string_view> keys);
std::optional<std::string> json_text_field(const velk::Json& object, std::initializer_list<std::string_view> keys);
// The text when it is not blank (kept as it is).
std::optional<std::string> non_blank_text(std::optional<std::string> text);
// None for an empty text or exactly "out".
std::optional<std::string> non_out_text(std::optional<std::string> text);

std::vector<std::string> format_actions(std::span<const Action> actions);

}  // namespace telmor
