// What the diagram tests share: solved requests from input texts or from a capability's worked
// example in the model description, and counting pieces of an SVG text.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvel/lib.h"
#include "figures_draw/diagrams.h"
#include "velk/engine.h"
#include "velk/json.h"

namespace corvel::testing {

using InputTexts = std::vector<std::pair<std::string, std::string>>;

// The request the figure chooser would hand the hook: solved, nothing spent, a budget of 400.
inline velk::SolvedCapability solved_request(std::string_view key, const InputTexts& inputs,
                                             std::optional<std::string> target = std::nullopt) {
  velk::SolvedCapability request;
  request.model = &model();
  request.key = std::string(key);
  for (const auto& [name, text] : inputs) request.inputs.emplace_back(name, velk::InputValue{text});
  request.target = target;
  request.answer = velk::solve(model().pack, key, request.inputs, target);
  return request;
}

inline const velk::Json& model_description() {
  static const velk::Json document = [] {
    std::ifstream in(std::string(CORVEL_SOURCE_DIR) + "/desktop/src/model_description.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    velk::Result<velk::Json> parsed = velk::parse_json(text.str());
    return parsed ? *parsed : velk::Json();
  }();
  return document;
}

// The worked example's inputs ("value unit", or the value alone) and its target.
inline std::optional<velk::SolvedCapability> worked_example(std::string_view key) {
  const velk::Json& cap = model_description()["caps"][key];
  if (!cap.is_object()) return std::nullopt;
  InputTexts inputs;
  for (const velk::JsonMember& member : cap["example"].as_object()) {
    const std::string value = member.value[0].string_or();
    const std::string unit = member.value[1].string_or();
    inputs.emplace_back(member.key, unit.empty() ? value : value + " " + unit);
  }
  std::optional<std::string> target;
  if (cap["target"].is_string()) target = cap["target"].as_string();
  return solved_request(key, inputs, target);
}

// The worked example as a figures request, without the clock so that slow builds draw the same.
inline std::string worked_example_request(const std::string& key) {
  const velk::Json& cap = model_description()["caps"][key];
  velk::Json inputs = velk::Json::object();
  for (const velk::JsonMember& member : cap["example"].as_object()) {
    const std::string value = member.value[0].string_or();
    const std::string unit = member.value[1].string_or();
    inputs.set(member.key, velk::Json(unit.empty() ? value : value + " " + unit));
  }
  velk::Json request = velk::Json::object();
  request.set("key", velk::Json(key));
  request.set("inputs", inputs);
  if (cap["target"].is_string()) request.set("target", cap["target"]);
  request.set("clock", velk::Json(false));
  request.set("budget", velk::Json(std::int64_t{400}));
  return velk::write_json(request);
}

inline std::size_t count_of(std::string_view text, std::string_view piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}

inline bool contains(std::string_view text, std::string_view piece) {
  return text.find(piece) != std::string_view::npos;
}

}  // namespace corvel::testing
