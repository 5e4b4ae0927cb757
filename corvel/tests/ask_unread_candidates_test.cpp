// The reader leaves unread the candidates that cannot rival a complete reading. The debug listing
// reads every candidate, so a question's reply with the listing on is the reply of a reader that
// leaves none unread: the two must be the same, byte for byte, over questions as people write them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "question_set_support.h"
#include "velk/json.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

const std::filesystem::path kData = std::filesystem::path(CORVEL_SOURCE_DIR) / "corvel/tests/data";

std::vector<std::string> questions_of(const std::filesystem::path& file) {
  std::vector<std::string> out;
  const velk::Json cases = question_set::read_cases(file);
  if (!cases.is_array()) return out;
  for (const velk::Json& c : cases.as_array()) {
    if (c["q"].is_string()) out.push_back(c["q"].as_string());
  }
  return out;
}

std::string reply_reading_every_candidate(const std::string& question) {
  ::setenv("VELK_ASK_DEBUG", "1", 1);
  testing::internal::CaptureStderr();
  const std::string reply = velk::write_json(velk::ask(model(), question));
  (void)testing::internal::GetCapturedStderr();
  ::unsetenv("VELK_ASK_DEBUG");
  return reply;
}

TEST(AskUnreadCandidates, EveryReplyIsTheReplyOfReadingEveryCandidate) {
  std::vector<std::string> questions = questions_of(kData / "blind_questions/development/questions.json");
  for (const auto& entry : std::filesystem::directory_iterator(kData / "plain_questions")) {
    if (entry.path().extension() != ".json") continue;
    for (std::string& q : questions_of(entry.path())) questions.push_back(std::move(q));
  }
  ASSERT_GE(questions.size(), 500u);
  ::unsetenv("VELK_ASK_DEBUG");
  for (const std::string& question : questions) {
    SCOPED_TRACE(question);
    const std::string reply = velk::write_json(velk::ask(model(), question));
    EXPECT_EQ(reply, reply_reading_every_candidate(question));
  }
}

}}  // namespace
}  // namespace corvel
