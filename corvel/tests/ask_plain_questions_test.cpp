// A second set of plain textbook questions over every family, written from the capability list
// alone (answers.py beside the cases works out their answers independently): none may be answered
// wrongly, every trap must be refused, and the share answered right may not slip back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "question_set_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

const std::filesystem::path kFolder = std::filesystem::path(CORVEL_SOURCE_DIR) / "corvel/tests/data/plain_questions";
// The reader answers 276 of the 287 today.
constexpr double kRightShareAtLeast = 0.96;

TEST(AskPlainQuestions, NearlyAllAreAnsweredNoneWronglyAndEveryTrapRefused) {
  const SetScore score = score_question_set(kFolder, [](const std::string&) { return true; });
  EXPECT_GE(score.plain, 200u);
  EXPECT_GE(score.traps, 30u);
  EXPECT_TRUE(score.wrong.empty()) << "answered wrongly:\n" << score.wrong;
  EXPECT_GE(static_cast<double>(score.right), kRightShareAtLeast * static_cast<double>(score.plain))
      << score.right << " of " << score.plain << " answered; refused:\n" << score.refused;
}

}}  // namespace
}  // namespace corvel
