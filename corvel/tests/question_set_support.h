// Scoring a held-out set of worded questions: a case is {"q", "key", "target", "value"},
// {"q", "key", "values"} for a procedure (the asked outputs' SI values), or {"q", "refuse",
// "why"}: a trap that must not be answered SOLVED. Values agree to 1e-3 relative.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "ask_test_support.h"
#include "velk/ask.h"

namespace corvel {

// What a set scored: the counted plain questions and traps, the right answers among the plain
// ones, and the texts of the refused and the wrongly answered cases.
struct SetScore {
  std::size_t plain = 0;
  std::size_t right = 0;
  std::size_t traps = 0;
  std::string refused;
  std::string wrong;
};

namespace question_set {

enum class Verdict { Right, Refused, Wrong };

inline bool close_to(std::optional<double> got, double want) {
  return got && std::fabs(*got - want) <= 1e-3 * std::max({std::fabs(*got), std::fabs(want), 1e-300});
}

inline std::optional<double> output_value(const velk::Json& answer, const std::string& name) {
  const velk::Json& values = answer["values"];
  if (!values.is_array()) return std::nullopt;
  for (const velk::Json& v : values.as_array()) {
    if (v.is_array() && v.as_array().size() >= 2 && text(v.as_array()[0]) == name) return v.as_array()[1].number_or_none();
  }
  return std::nullopt;
}

inline Verdict verdict(const velk::Json& c, const velk::Json& reply) {
  const bool solved = text(reply["outcome"]) == "SOLVED";
  if (c["refuse"].is_bool()) return solved ? Verdict::Wrong : Verdict::Right;
  if (!solved) return Verdict::Refused;
  if (text(reply["capability"]) != text(c["key"])) return Verdict::Wrong;
  if (const velk::Json* values = c.find("values")) {
    for (const velk::JsonMember& m : values->as_object()) {
      if (!close_to(output_value(reply["answer"], m.key), m.value.as_double())) return Verdict::Wrong;
    }
    return Verdict::Right;
  }
  if (text(reply["target"]) != text(c["target"])) return Verdict::Wrong;
  return close_to(reply["answer"]["value"].number_or_none(), c["value"].as_double()) ? Verdict::Right : Verdict::Wrong;
}

inline velk::Json read_cases(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  velk::Result<velk::Json> cases = velk::parse_json(content.str());
  EXPECT_TRUE(cases.ok()) << file;
  return cases ? std::move(cases).value() : velk::Json::array();
}

}  // namespace question_set

// Asks every case of the folder's JSON files. A case that `held_out` rejects must not be answered
// wrongly either, but it is not counted.
inline SetScore score_question_set(const std::filesystem::path& folder,
                                   const std::function<bool(const std::string&)>& held_out) {
  using question_set::Verdict;
  SetScore score;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    const velk::Json cases = question_set::read_cases(entry.path());
    for (const velk::Json& c : cases.as_array()) {
      const std::string question = text(c["q"]);
      const velk::Json reply = velk::ask(model(), question);
      const bool trap = c["refuse"].is_bool();
      const bool counted = held_out(question);
      if (counted) (trap ? score.traps : score.plain) += 1;
      switch (question_set::verdict(c, reply)) {
        case Verdict::Right: score.right += trap || !counted ? 0 : 1; break;
        case Verdict::Refused:
          if (counted) score.refused += "  " + question + "\n    " + text(reply["message"]) + "\n";
          break;
        case Verdict::Wrong:
          score.wrong += "  " + question + "\n    " + text(reply["outcome"]) + " as " + text(reply["capability"]) + "\n";
          break;
      }
    }
  }
  return score;
}

}  // namespace corvel
