// A typed question read into a QuestionResult, against made replies and against the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/ask_front.h"
#include "json_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Feeds typed questions to answer_question and checks whether they come back as a reading of one
// capability or as a not-read message with search hits. FakeEngine supplies the three services a
// question may use: the engine's reply, its search hits as JSON text, and a fallback search. Tests
// set the reply, ask, and then look at the result and at what the fake recorded; several ask more
// than once through the same fake, so its counts add up. json() builds the replies and marks the
// test failed on bad text. The last test passes no services and reaches the real engine.
velk::Json json(std::string_view text) {
  velk::Result<velk::Json> parsed = velk::parse_json(text);
  EXPECT_TRUE(parsed.ok()) << text;
  return parsed ? *parsed : velk::Json();
}

// Services that answer every question with one reply and record what reached them.
struct FakeEngine {
  velk::Json reply;
  // This is JSON text, not parsed hits; the default is an empty list, which leaves a reading with
  // score 0.
  std::string search_hits = "[]";
  std::vector<std::string> asked;
  std::vector<SearchHit> fallback;
  int fallback_calls = 0;

  // The callbacks hold a pointer to this object, so it must outlive the services and stay where it
  // is. They read the members when called, so a reply set later is the one used.
  QuestionServices services() {
    return QuestionServices{
        [this](std::string_view question) {
          asked.emplace_back(question);
          return reply;
        },
        [this](std::string_view, std::size_t limit) {
          // The limit is part of the contract under test: the engine's search is asked for 20 hits
          // and the fallback for 6.
          EXPECT_EQ(limit, 20u);
          return search_hits;
        },
        [this](std::string_view, std::size_t limit) {
          EXPECT_EQ(limit, 6u);
          ++fallback_calls;
          return fallback;
        },
    };
  }
};

// Order and duplicates are kept, so comparing the keys checks both.
std::vector<std::string> keys_of(const std::vector<SearchHit>& hits) {
  std::vector<std::string> keys;
  for (const SearchHit& hit : hits) keys.push_back(hit.key);
  return keys;
}

TEST(FrontAsk, BlankQuestionNeverReachesTheEngine) {
  FakeEngine engine;
  // U+2003 is an em space, so trimming has to know Unicode blanks as well as ASCII ones.
  const QuestionResult result = answer_question(" \t\u2003 ", engine.services());
  const auto* not_read = std::get_if<QuestionNotRead>(&result);
  ASSERT_NE(not_read, nullptr);
  EXPECT_EQ(not_read->message, "Type a question, e.g. one of the worked examples.");
  EXPECT_TRUE(not_read->hits.empty());
  EXPECT_TRUE(engine.asked.empty());
}

TEST(FrontAsk, NeedsInputReading) {
  FakeEngine engine;
  // The inputs inside "request" win over those at the top of the reply, so "ignored" must not show
  // up in the reading.
  engine.reply = json(R"({"outcome": "NEEDS_INPUT", "capability": "kinetic_energy", "name": "Kinetic energy",
      "inputs": {"ignored": "1 kg"}, "target": "K",
      "request": {"key": "kinetic_energy", "inputs": {"m": "3 kg", "ok": true, "n": 2.50}, "target": "K"},
      "alternatives": [{"capability": "momentum", "name": "p"}, {"capability": "kinetic_energy"},
                       {"capability": "momentum"}, {"capability": 3}, {"capability": "a1"}, {"capability": "a2"},
                       {"capability": "a3"}, {"capability": "a4"}, {"capability": "a5"}, {"capability": "a6"}],
      "needs": ["v", 7, "w"], "message": "Give the speed."})");
  engine.search_hits = R"([{"key": "momentum", "score": 2.0}, {"key": "kinetic_energy", "score": 0.625}])";
  const QuestionResult result = answer_question("  What is the kinetic energy of 3 kg?  ", engine.services());
  ASSERT_EQ(engine.asked, (std::vector<std::string>{"What is the kinetic energy of 3 kg?"}));
  const auto* reading = std::get_if<QuestionReading>(&result);
  ASSERT_NE(reading, nullptr);
  EXPECT_EQ(reading->hit.key, "kinetic_energy");
  EXPECT_EQ(reading->hit.name, "Translational kinetic energy");  // the catalogue's name
  EXPECT_EQ(reading->hit.topic, "Energy");
  // The score comes from the engine's hit with the same key, here the second one. 0.625 is exact
  // in binary, so plain equality holds.
  EXPECT_EQ(reading->hit.score, 0.625f);
  // "3 kg" is split into value and unit, true becomes text, and 2.50 keeps its last zero because
  // the number's own text is used.
  EXPECT_EQ(reading->inputs, (std::vector<InputText>{{"m", "3", "kg"}, {"ok", "true", ""}, {"n", "2.50", ""}}));
  // Ten are offered. The reading's own capability, the second momentum and the number 3 drop out,
  // which leaves seven; the list stops at six, so a6 is cut.
  EXPECT_EQ(keys_of(reading->alternatives), (std::vector<std::string>{"momentum", "a1", "a2", "a3", "a4", "a5"}));
  // The search gives momentum 2.0, but alternatives do not take their score from it.
  EXPECT_EQ(reading->alternatives[0].score, 0.0f);
  EXPECT_EQ(reading->outcome, "NEEDS_INPUT");
  EXPECT_EQ(reading->message, "Give the speed.");
  // The 7 is skipped because it is not a string.
  EXPECT_EQ(reading->needs, (std::vector<std::string>{"v", "w"}));
  EXPECT_EQ(reading->target, "K");
  EXPECT_FALSE(reading->answered);
}

TEST(FrontAsk, ReadingDetails) {
  FakeEngine engine;
  // A procedure reading: the reply's own target and inputs serve only when the request lacks them.
  engine.reply = json(R"({"outcome": "SOLVED", "capability": "two_resistors_series_parallel", "target": "rp",
      "inputs": {"r1": "6 ohm"}, "request": {"key": "two_resistors_series_parallel"}, "answer": {"outcome": "SOLVED"}})");
  QuestionResult result = answer_question("q", engine.services());
  const auto* reading = std::get_if<QuestionReading>(&result);
  ASSERT_NE(reading, nullptr);
  EXPECT_FALSE(reading->target);
  EXPECT_FALSE(reading->asked_output);  // the reply does not say it is a procedure's
  // The request has no inputs here, so the reply's own are used and split in the same way.
  EXPECT_EQ(reading->inputs, (std::vector<InputText>{{"r1", "6", "ohm"}}));
  EXPECT_TRUE(reading->answered);
  EXPECT_EQ(reading->hit.score, 0.0f);  // not among the engine's hits

  engine.reply = json(R"({"outcome": "SOLVED", "capability": "two_resistors_series_parallel", "kind": "procedure",
      "target": "rp", "request": {"key": "two_resistors_series_parallel", "target": null}, "answer": {"outcome": "SOLVED"}})");
  result = answer_question("q", engine.services());
  // The assignment replaced the variant's content, so the pointer must be fetched again before
  // use.
  reading = std::get_if<QuestionReading>(&result);
  ASSERT_NE(reading, nullptr);
  EXPECT_FALSE(reading->target);
  // The same "rp" now arrives as the output asked for, because the reply gives its kind as
  // procedure; target stays empty.
  EXPECT_EQ(reading->asked_output, "rp");

  engine.reply = json(R"({"outcome": "AMBIGUOUS", "capability": "kinetic_energy", "message": "Two readings.",
      "answer": {"outcome": "SOLVED"}})");
  result = answer_question("q", engine.services());
  reading = std::get_if<QuestionReading>(&result);
  ASSERT_NE(reading, nullptr);
  EXPECT_EQ(reading->outcome, "AMBIGUOUS");
  // A solved inner answer is not enough: the reply's own outcome is AMBIGUOUS, so the question
  // does not count as answered.
  EXPECT_FALSE(reading->answered);

  engine.reply = json(R"({"capability": "kinetic_energy", "answer": null})");
  result = answer_question("q", engine.services());
  reading = std::get_if<QuestionReading>(&result);
  ASSERT_NE(reading, nullptr);
  // A capability alone makes a reading; a missing outcome becomes empty text.
  EXPECT_EQ(reading->outcome, "");
  EXPECT_FALSE(reading->answered);
}

TEST(FrontAsk, NotRead) {
  FakeEngine engine;
  engine.reply = json(R"({"outcome": "AMBIGUOUS", "capability": null, "message": "Say which.",
      "alternatives": [{"capability": "momentum"}, {"capability": "momentum"}, {"capability": "impulse"}]})");
  QuestionResult result = answer_question("q", engine.services());
  const auto* not_read = std::get_if<QuestionNotRead>(&result);
  ASSERT_NE(not_read, nullptr);
  EXPECT_EQ(not_read->message, "Say which.");
  // The repeated momentum stays here, unlike in the alternatives of a reading.
  EXPECT_EQ(keys_of(not_read->hits), (std::vector<std::string>{"momentum", "momentum", "impulse"}));
  EXPECT_EQ(engine.fallback_calls, 0);

  // Without alternatives the desktop search is asked; the engine's message stays only for AMBIGUOUS.
  engine.reply = json(R"({"outcome": "OUT_OF_SCOPE", "capability": null, "message": "No capability reads it."})");
  engine.fallback = {lookup_hit(kModelId, "weight", "", "", 1.0f)};
  result = answer_question("q", engine.services());
  not_read = std::get_if<QuestionNotRead>(&result);
  ASSERT_NE(not_read, nullptr);
  EXPECT_EQ(not_read->message,
            "No model reads this question. Try other words, use a worked example's wording, or search on the left.");
  EXPECT_EQ(keys_of(not_read->hits), (std::vector<std::string>{"weight"}));
  // The count covers both questions of this test, so 1 means that only the second, which had no
  // alternatives, reached the fallback.
  EXPECT_EQ(engine.fallback_calls, 1);
}

TEST(FrontAsk, WorkedExampleThroughTheEngine) {
  const QuestionResult result =
      answer_question("A capacitor with a capacitance of 1 uF is in an AC circuit at a frequency of 60 Hz. "
                      "What is its reactance?");
  const auto* reading = std::get_if<QuestionReading>(&result);
  ASSERT_NE(reading, nullptr);
  EXPECT_EQ(reading->hit.key, "capacitive_reactance");
  EXPECT_EQ(reading->outcome, "SOLVED");
  EXPECT_TRUE(reading->answered);
  // A score above 0 shows that the capability was also among the engine's search hits; the exact
  // figure is left open.
  EXPECT_GT(reading->hit.score, 0.0f);
}

}}  // namespace
}  // namespace telmor
