// What the plot tests share: requests as the figure chooser builds them, from given inputs or
// from a capability's worked example, and readers of the figures drawn.
#pragma once

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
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

inline std::vector<std::string> slugs(const std::vector<velk::Figure>& figures) {
  std::vector<std::string> out;
  for (const velk::Figure& f : figures) out.push_back(f.slug);
  return out;
}

// The number of non-overlapping occurrences of `part` in `text`.
inline std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Whether rsvg-convert reads every figure's document and draws it. One run over all of them
// (as pages of one PDF), since each run of the program costs a tenth of a second to start.
inline bool renders(const std::vector<velk::Figure>& figures) {
  std::string command = "rsvg-convert -f pdf";
  std::vector<std::string> paths;
  for (const velk::Figure& figure : figures) {
    paths.push_back(std::string(CORVEL_BINARY_DIR) + "/plot-" + figure.slug + "-" + std::to_string(paths.size()) +
                    ".svg");
    std::ofstream out(paths.back(), std::ios::binary);
    out << figure.svg;
    command += " '" + paths.back() + "'";
  }
  // rsvg-convert writes no file to /dev/null, but its standard output may go there.
  command += " >/dev/null";
  const int status = std::system(command.c_str());
  for (const std::string& path : paths) std::remove(path.c_str());
  return status == 0;
}

}  // namespace corvel
