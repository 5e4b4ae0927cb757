// Requests as the figure chooser builds them, from given inputs or from a capability's worked
// example in the desktop's model description; for the plot tests and benchmarks.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvel/lib.h"
#include "velk/engine.h"
#include "velk/json.h"
#include "velk/model.h"

namespace corvel {

// A request over texts such as {"m", "2 kg"}, solved as the chooser solves its reference.
inline velk::SolvedCapability request_for(std::string_view key,
                                          const std::vector<std::pair<std::string, std::string>>& inputs,
                                          std::optional<std::string> target = std::nullopt, std::size_t used = 0) {
  velk::SolvedCapability request;
  request.model = &model();
  request.key = std::string(key);
  for (const auto& [name, text] : inputs) request.inputs.emplace_back(name, velk::InputValue{text});
  request.target = std::move(target);
  request.answer = velk::solve(model().pack, request.key, request.inputs, request.target);
  request.used = used;
  return request;
}

// The desktop's model description: every capability with its worked example.
inline const velk::Json& model_description() {
  static const velk::Json description = [] {
    std::ifstream in(std::string(CORVEL_SOURCE_DIR) + "/desktop/src/model_description.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    velk::Result<velk::Json> parsed = velk::parse_json(text.str());
    return parsed ? std::move(parsed).value() : velk::Json();
  }();
  return description;
}

// The capability solved from its worked example ("m": ["2", "kg"] becomes "2 kg").
inline velk::SolvedCapability example_request(std::string_view key) {
  std::vector<std::pair<std::string, std::string>> inputs;
  std::optional<std::string> target;
  if (const velk::Json* cap = model_description().find("caps") ? model_description()["caps"].find(key) : nullptr) {
    if (const velk::Json* example = cap->find("example"); example && example->is_object()) {
      for (const velk::JsonMember& m : example->as_object()) {
        std::string text;
        if (m.value.is_array()) {
          for (const velk::Json& part : m.value.as_array()) {
            if (!part.is_string() || part.as_string().empty()) continue;
            if (!text.empty()) text += ' ';
            text += part.as_string();
          }
        } else if (m.value.is_string()) {
          text = m.value.as_string();
        }
        inputs.emplace_back(m.key, text);
      }
    }
    if (const velk::Json* t = cap->find("target"); t && t->is_string()) target = t->as_string();
  }
  return request_for(key, inputs, target);
}

// The ids of every capability with a worked example, in the description's order.
inline std::vector<std::string> example_keys() {
  std::vector<std::string> keys;
  if (const velk::Json* caps = model_description().find("caps"); caps && caps->is_object()) {
    for (const velk::JsonMember& m : caps->as_object()) keys.push_back(m.key);
  }
  return keys;
}

}  // namespace corvel
