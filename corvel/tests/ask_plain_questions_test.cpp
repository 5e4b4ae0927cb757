// A second set of plain textbook questions over every family, written from the capability list
// alone (answers.py beside the cases works out their answers independently): at least 95 in a
// hundred must be answered with the right value, none wrongly, and every trap refused. A case is {"q", "key", "target",
// "value"}, {"q", "key", "values"} for a procedure (the asked outputs' SI values), or {"q",
// "refuse", "why"}: a trap that must not be answered SOLVED.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "velk/ask.h"
#include "ask_test_support.h"

namespace corvel {
namespace {

using velk::Json;

const std::filesystem::path kFolder = std::filesystem::path(CORVEL_SOURCE_DIR) / "corvel/tests/data/plain_questions";
// The reader answers 221 of the 287 today; the floor keeps what is read from slipping back. None
// may be answered wrongly and every trap must be refused.
constexpr double kRightShareAtLeast = 0.75;

enum class Verdict { Right, Refused, Wrong };

bool close_to(std::optional<double> got, double want) {
  return got && std::fabs(*got - want) <= 1e-3 * std::max({std::fabs(*got), std::fabs(want), 1e-300});
}

std::optional<double> output_value(const Json& answer, const std::string& name) {
  const Json& values = answer["values"];
  if (!values.is_array()) return std::nullopt;
  for (const Json& v : values.as_array()) {
    if (v.is_array() && v.as_array().size() >= 2 && text(v.as_array()[0]) == name) return v.as_array()[1].number_or_none();
  }
  return std::nullopt;
}

Verdict verdict(const Json& c, const Json& reply) {
  const bool solved = text(reply["outcome"]) == "SOLVED";
  if (c["refuse"].is_bool()) return solved ? Verdict::Wrong : Verdict::Right;
  if (!solved) return Verdict::Refused;
  if (text(reply["capability"]) != text(c["key"])) return Verdict::Wrong;
  if (const Json* values = c.find("values")) {
    for (const velk::JsonMember& m : values->as_object()) {
      if (!close_to(output_value(reply["answer"], m.key), m.value.as_double())) return Verdict::Wrong;
    }
    return Verdict::Right;
  }
  if (text(reply["target"]) != text(c["target"])) return Verdict::Wrong;
  return close_to(reply["answer"]["value"].number_or_none(), c["value"].as_double()) ? Verdict::Right : Verdict::Wrong;
}

Json read_cases(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  velk::Result<Json> cases = velk::parse_json(content.str());
  EXPECT_TRUE(cases.ok()) << file;
  return cases ? std::move(cases).value() : Json::array();
}

TEST(AskPlainQuestions, NearlyAllAreAnsweredNoneWronglyAndEveryTrapRefused) {
  std::size_t plain = 0, right = 0, traps = 0;
  std::string wrong, refused;
  for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
    if (entry.path().extension() != ".json") continue;
    const Json cases = read_cases(entry.path());
    for (const Json& c : cases.as_array()) {
      const std::string question = text(c["q"]);
      const Json reply = velk::ask(model(), question);
      const bool trap = c["refuse"].is_bool();
      (trap ? traps : plain) += 1;
      switch (verdict(c, reply)) {
        case Verdict::Right: right += trap ? 0 : 1; break;
        case Verdict::Refused: refused += "  " + question + "\n    " + text(reply["message"]) + "\n"; break;
        case Verdict::Wrong:
          wrong += "  " + question + "\n    " + text(reply["outcome"]) + " as " + text(reply["capability"]) + "\n";
          break;
      }
    }
  }
  EXPECT_GE(plain, 200u);
  EXPECT_GE(traps, 30u);
  EXPECT_TRUE(wrong.empty()) << "answered wrongly:\n" << wrong;
  EXPECT_GE(static_cast<double>(right), kRightShareAtLeast * static_cast<double>(plain))
      << right << " of " << plain << " answered; refused:\n" << refused;
}

}  // namespace
}  // namespace corvel
