// A set of plain textbook questions over every family, written apart from the model's own data
// (tools/model/fresh_questions.py works out their answers from the formulas): at least nine in
// ten must be answered with the right value, and none wrongly. A case is {"q", "key", "target",
// "value"}, {"q", "key", "values"} for a procedure (the asked outputs' SI values), or {"q",
// "refuse", "why"}: a trap that must not be answered SOLVED. A question that is word for word a
// documented form or check is no held-out one and is left out of the count.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "question_set_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using velk::Json;

const std::filesystem::path kFolder = std::filesystem::path(CORVEL_SOURCE_DIR) / "corvel/tests/data/fresh_questions";
constexpr double kRightShareAtLeast = 0.9;

// The documented forms and their checks, word for word: such a question is no held-out one.
std::set<std::string> documented_questions() {
  std::set<std::string> out;
  for (const Json& form : pack().forms) {
    out.insert(text(form["q"]));
    if (!form["checks"].is_array()) continue;
    for (const Json& check : form["checks"].as_array()) out.insert(text(check["q"]));
  }
  return out;
}

TEST(AskFreshQuestions, NineInTenAreAnsweredAndNoneWrongly) {
  const std::set<std::string> documented = documented_questions();
  const SetScore score =
      score_question_set(kFolder, [&](const std::string& question) { return !documented.contains(question); });
  EXPECT_GE(score.plain, 200u);
  EXPECT_GE(score.traps, 20u);
  EXPECT_TRUE(score.wrong.empty()) << "answered wrongly:\n" << score.wrong;
  EXPECT_GE(static_cast<double>(score.right), kRightShareAtLeast * static_cast<double>(score.plain))
      << score.right << " of " << score.plain << " answered; refused:\n" << score.refused;
}

}}  // namespace
}  // namespace corvel
