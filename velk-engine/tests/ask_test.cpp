/*
 * Checks how a question becomes a reply: ask tests the text itself, compares it with the
 * documented questions, and otherwise has its words read freely; choose_reading decides between
 * the readings found and solve_reading writes the reply for one of them. The early tests run whole
 * questions through asked, while later ones build Reading values by hand so that scores and gaps
 * can be set exactly. Replies are checked with their member order, which differs between the short
 * reply, led by its outcome, and the full one, led by its capability. The tests share one pack,
 * and the debug test changes the process environment.
 */
#include "velk/ask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ask/asked_output.h"
#include "ask/index.h"
#include "ask/match.h"
#include "ask/readings.h"
#include "ask/tokens.h"
#include "ask_fixture.h"
#include "velk/json.h"
#include "velk/pack.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using ask_fixture::json;
using ask_fixture::member_names;
using ask_fixture::pack;
using Names = std::vector<std::string>;

Json asked(std::string_view question) { return ask(pack(), question); }

// Compared as ordered lists, so the order of a reply's members is fixed as well as their names. A
// moved member fails a test just as a missing one does.
const Names kShortReply = {"outcome", "capability", "inputs", "target", "message"};
const Names kSolvedReply = {"capability", "name", "kind", "inputs", "target", "request", "reading", "outcome", "message", "answer"};

// ---- checks on the text ------------------------------------------------------------------

TEST(Ask, LimitsAndEmptyQuestions) {
  const std::string at_limit(2000, 'x');
  // Exactly 2000 characters is still allowed. The question may be refused for another reason, so
  // only this one message is ruled out.
  EXPECT_NE(asked(at_limit)["message"].string_or(), "The question is longer than 2000 characters.");
  // 2001 characters, counted as characters rather than bytes.
  const std::string long_text = "é" + std::string(2000, 'x');
  const struct {
    std::string question;
    const char* outcome;
    const char* message;
  } cases[] = {
      {long_text, "INVALID_INPUT", "The question is longer than 2000 characters."},
      {[] {
         std::string s;
         // These 400 one-letter words make 800 characters, well below 2000, so it is not the
         // character limit that refuses them.
         for (int i = 0; i < 400; ++i) s += "a ";
         return s;
       }(),
       "INVALID_INPUT", "The question is too long to read."},
      {"", "UNRECOGNIZED_FORMAT", "Type a question, e.g. one of the documented examples."},
      {" \t\n ", "UNRECOGNIZED_FORMAT", "Type a question, e.g. one of the documented examples."},
      {"zebra xylophone", "UNRECOGNIZED_FORMAT",
       "No capability of this model matches these words. Search the capabilities or use one of the documented "
       "examples."},
  };
  for (const auto& c : cases) {
    const Json reply = asked(c.question);
    EXPECT_EQ(member_names(reply), kShortReply) << c.question.substr(0, 40);
    EXPECT_EQ(reply["outcome"], Json(c.outcome)) << c.question.substr(0, 40);
    EXPECT_EQ(reply["message"], Json(c.message)) << c.question.substr(0, 40);
    EXPECT_TRUE(reply["capability"].is_null());
    EXPECT_EQ(reply["inputs"], Json::object());
  }
}

// ---- the documented-form road --------------------------------------------------------------

TEST(Ask, FormWordedQuestionWithItsOwnNumbersIsReadByTheFormRoad) {
  const Json reply = asked("A car travels at a constant speed of 30 m/s for 10 s. How far does it go?");
  EXPECT_EQ(member_names(reply), kSolvedReply);
  EXPECT_EQ(reply["capability"], Json("uniform_motion"));
  EXPECT_EQ(reply["kind"], Json("formula"));
  EXPECT_EQ(reply["reading"], Json("form"));
  EXPECT_EQ(reply["target"], Json("d"));
  // The inputs keep the text of the question with its units, while the answer's value is a plain
  // number: 30 m/s for 10 s gives 300.
  EXPECT_EQ(reply["inputs"], json(R"({"t": "10 s", "v": "30 m/s"})"));
  EXPECT_EQ(reply["request"], json(R"({"key": "uniform_motion", "inputs": {"t": "10 s", "v": "30 m/s"}, "target": "d"})"));
  EXPECT_EQ(reply["outcome"], Json("SOLVED"));
  EXPECT_EQ(reply["message"], Json("Motion at constant velocity."));
  EXPECT_EQ(reply["answer"]["value"].as_double(), 300.0);
  const Names answer_members = member_names(reply["answer"]);
  // Asserted before begin() + 4 is formed, which would run past the end of a shorter list. Members
  // after the first four are left open.
  ASSERT_GE(answer_members.size(), 4u);
  EXPECT_EQ(Names(answer_members.begin(), answer_members.begin() + 4), (Names{"outcome", "message", "value", "unit"}));
}

TEST(Ask, ProcedureFormTakesItsTargetFromTheWording) {
  const Json reply = asked("What is the parallel equivalent of 10 ohm and 5 ohm resistors?");
  EXPECT_EQ(reply["capability"], Json("two_resistors_series_parallel"));
  EXPECT_EQ(reply["kind"], Json("procedure"));
  // The word "parallel" picks rp for the reply, yet the request below carries no target: the
  // choice says which output was asked for, not what is computed.
  EXPECT_EQ(reply["target"], Json("rp"));
  // Procedures are solved for all their outputs.
  EXPECT_TRUE(reply["request"]["target"].is_null());
  EXPECT_EQ(reply["inputs"], json(R"({"r1": "10 ohm", "r2": "5 ohm"})"));
  EXPECT_EQ(reply["outcome"], Json("SOLVED"));
}

TEST(Ask, DocumentedQuestionsThatDisagreeOrRefuse) {
  const std::string ambiguous =
      "This question matches documented questions of different capabilities, or reads its values differently: "
      "choose one.";
  const std::string not_answered =
      "This documented question is not answered by the package: see the capability's guide for what it computes.";
  const struct {
    const char* question;
    const char* outcome;
    const char* message;                 // null: a full reply
    // Null and empty differ here: without a value the reply must have no alternatives member at
    // all, with an empty list it must have one that lists nothing.
    std::optional<Names> alternatives;  // of a short reply
  } cases[] = {
      // Two capabilities document this wording, and the question is neither one verbatim.
      {"A 7 kg cart is pushed at 2 m/s^2. What force is needed?", "AMBIGUOUS", ambiguous.c_str(),
       Names{"newton_second_law", "weight"}},
      // Typed word for word as one of them: that one is solved.
      {"A 2 kg cart is pushed at 3 m/s^2. What force is needed?", "SOLVED", nullptr, std::nullopt},
      {"a 2 kg cart is pushed at 3 m/s^2. What force is needed?", "SOLVED", nullptr, std::nullopt},
      {"How long is a piece of string?", "OUT_OF_SCOPE", not_answered.c_str(), std::nullopt},
      // Two keyless documented questions with different outcomes, neither verbatim.
      {"How long is a piece of String?", "AMBIGUOUS", ambiguous.c_str(), Names{}},
      // A keyless refusal beside the keyed form: the keyed reading refuses the same way.
      {"A car travels at a constant speed of 15 m/s for -12 s. How far does it go?", "INVALID_INPUT", nullptr,
       std::nullopt},
      // A keyless refusal whose keyed neighbour solves: the verbatim keyless one answers.
      {"A car travels at a constant speed of 15 m/s for 99 s. How far does it go?", "OUT_OF_SCOPE",
       not_answered.c_str(), std::nullopt},
  };
  for (const auto& c : cases) {
    const Json reply = asked(c.question);
    EXPECT_EQ(reply["outcome"], Json(c.outcome)) << c.question;
    EXPECT_EQ(reply["reading"], Json("form")) << c.question;
    if (c.message == nullptr) {
      EXPECT_EQ(member_names(reply)[0], "capability") << c.question;
      continue;
    }
    EXPECT_EQ(reply["message"], Json(c.message)) << c.question;
    Names expected = kShortReply;
    if (c.alternatives) expected.push_back("alternatives");
    expected.push_back("reading");
    EXPECT_EQ(member_names(reply), expected) << c.question;
    if (!c.alternatives) continue;
    Names keys;
    for (const Json& alt : reply["alternatives"].as_array()) keys.push_back(alt["capability"].as_string());
    EXPECT_EQ(keys, *c.alternatives) << c.question;
  }
  // The two questions differ only in the case of their first letter, and each is documented by
  // another capability. The verbatim comparison therefore has to respect case, or it could not
  // tell them apart.
  EXPECT_EQ(asked("A 2 kg cart is pushed at 3 m/s^2. What force is needed?")["capability"], Json("newton_second_law"));
  EXPECT_EQ(asked("a 2 kg cart is pushed at 3 m/s^2. What force is needed?")["capability"], Json("weight"));
  EXPECT_EQ(asked("A car travels at a constant speed of 15 m/s for -12 s. How far does it go?")["capability"],
            Json("uniform_motion"));
}

// ---- the reader road -------------------------------------------------------------------------

TEST(Ask, ReaderRoad) {
  // A form's fixed number: any other number leaves the form road.
  EXPECT_EQ(asked("What is the weight of a 5 kg bag on Earth?")["reading"], Json("form"));
  EXPECT_NE(asked("What is the weight of a 6 kg bag on Earth?")["reading"], Json("form"));

  const Json needs = asked("What is the parallel resistance of two resistors?");
  EXPECT_EQ(needs["outcome"], Json("NEEDS_INPUT"));
  EXPECT_EQ(needs["reading"], Json("reader"));
  EXPECT_EQ(needs["capability"], Json("two_resistors_series_parallel"));
  EXPECT_EQ(needs["needs"], json(R"(["r1", "r2"])"));
  EXPECT_EQ(needs["target"], Json("rp"));
  EXPECT_EQ(member_names(needs), (Names{"capability", "name", "kind", "inputs", "target", "request", "reading", "outcome",
                                        "needs", "message"}));
  // rfind from position 0 can only match at the very start, so this tests the beginning of the
  // message and leaves the rest open.
  EXPECT_EQ(needs["message"].string_or().rfind("This looks like Two resistors in series and in parallel, but the question "
                                               "could not be read completely (it needs: r1, r2",
                                               0),
            0u)
      << needs["message"].string_or();

  // A word the reader cannot follow keeps every reading from being complete; only the first
  // such word is quoted, and a hyphenated word is read in its pieces.
  const struct {
    const char* question;
    const char* word;
  } cases[] = {
      {"What is the parallel equivalent of 6 ohm and 3 ohm resistors without the wires?", "without"},
      {"Counter-clockwise, what is the parallel equivalent of 6 ohm and 3 ohm resistors, not in series?", "clockwise"},
  };
  for (const auto& c : cases) {
    const Json reply = asked(c.question);
    EXPECT_EQ(reply["outcome"], Json("NEEDS_INPUT")) << c.question;
    const std::string message = reply["message"].string_or();
    const std::string doubt =
        std::string("the word '") + c.word + "' changes the meaning in a way this reader does not read";
    EXPECT_NE(message.find(doubt), std::string::npos) << message;
    // The search starts one character after the found doubt begins, so a match would be a second
    // quoted word. In the second question "not" follows "clockwise" and must go unmentioned.
    EXPECT_EQ(message.find("the word '", message.find(doubt) + 1), std::string::npos) << message;
  }
}

// needs, doubts and unread stay at their defaults, so the reading counts as complete until a test
// fills one of them.
Reading reading(std::string key, float score, NamedInputs inputs = {}, std::optional<std::string> target = std::nullopt) {
  Reading r;
  r.key = std::move(key);
  r.score = score;
  r.inputs = std::move(inputs);
  r.target = std::move(target);
  return r;
}

// Has both inputs and its target, so choose_reading can really solve it. The weight reading below
// is solvable too, but for another target, which the decision test needs for its second case.
Reading uniform_motion(float score) {
  return reading("uniform_motion", score, {{"v", InputValue{std::string("15 m/s")}}, {"t", InputValue{std::string("12 s")}}},
                 "d");
}
Reading weight(float score) { return reading("weight", score, {{"m", InputValue{std::string("5 kg")}}}, "W"); }

// A reply without the member and one with an empty list both give no keys, so this cannot tell
// them apart.
Names alternative_keys(const Json& reply) {
  Names keys;
  if (reply["alternatives"].is_array()) {
    for (const Json& alt : reply["alternatives"].as_array()) keys.push_back(alt["capability"].as_string());
  }
  return keys;
}

TEST(Ask, DecisionBetweenReadings) {
  const std::shared_ptr<const ReaderIndex> index = reader_index(pack());
  Reading incomplete_top = reading("newton_second_law", 10.0f);
  incomplete_top.needs = {"a"};
  // A runner-up is a rival when its score times 1.2 reaches the top one: 8.5 gives 10.2 against
  // 10, but 8 gives only 9.6. A complete reading overtakes an incomplete top only when its score
  // times 1.5 is strictly greater: 7 gives 10.5, which beats 10 but not 10.5.
  const struct {
    const char* why;
    std::vector<Reading> readings;
    const char* outcome;
    const char* capability;
    Names alternatives;
    const char* message;  // null: not checked
  } cases[] = {
      {"8.5 x 1.2 >= 10: rivals", {uniform_motion(10.0f), weight(8.5f)}, "AMBIGUOUS", "uniform_motion", {"weight"},
       "This question can be read by several capabilities (uniform_motion, weight): choose one."},
      {"8 x 1.2 < 10, other targets: the better is solved", {uniform_motion(10.0f), weight(8.0f)}, "SOLVED",
       "uniform_motion", {}, "Motion at constant velocity."},
      {"7 x 1.5 > 10 behind an incomplete top: solved", {incomplete_top, weight(7.0f)}, "SOLVED", "weight", {},
       "Weight."},
      {"7 x 1.5 <= 10.5: the top reading with the other as alternative",
       {[&] {
          Reading r = incomplete_top;
          r.score = 10.5f;
          return r;
        }(),
        weight(7.0f)},
       "AMBIGUOUS", "newton_second_law", {"weight"}, "This could be Newton's second law or Weight: choose one."},
  };
  for (const auto& c : cases) {
    const Json reply = choose_reading(pack(), *index, c.readings, {}, {});
    EXPECT_EQ(reply["outcome"], Json(c.outcome)) << c.why;
    EXPECT_EQ(reply["capability"], Json(c.capability)) << c.why;
    EXPECT_EQ(alternative_keys(reply), c.alternatives) << c.why;
    if (c.message) {
      EXPECT_EQ(reply["message"], Json(c.message)) << c.why;
    }
    if (std::string_view(c.outcome) == "AMBIGUOUS") {
      EXPECT_EQ(reply.find("answer"), nullptr) << c.why;
    }
  }
  // The AMBIGUOUS reply built from an incomplete top reading keeps its needs.
  Reading top = incomplete_top;
  top.score = 10.5f;
  EXPECT_EQ(choose_reading(pack(), *index, {top, weight(7.0f)}, {}, {})["needs"], json(R"(["a"])"));
}

TEST(Ask, DecisionWithoutCompleteReadings) {
  const std::shared_ptr<const ReaderIndex> index = reader_index(pack());
  // weight is there twice and each reading has an unplaced value, so none is complete. All scores
  // are equal; the expected list keeps the order given here, drops the repeat and stops after four
  // of the six different capabilities.
  std::vector<Reading> readings;
  for (const char* key : {"weight", "weight", "uniform_motion", "newton_second_law", "electric_force_in_field",
                          "two_resistors_series_parallel", "uniform_acceleration_state"}) {
    readings.push_back(reading(key, 1.0f));
    readings.back().unread = 1;
  }
  // Readings that place nothing read no capability: the closest are listed, the first among them.
  const Json needs = choose_reading(pack(), *index, readings, {}, {});
  EXPECT_EQ(needs["outcome"], Json("NEEDS_INPUT"));
  EXPECT_EQ(needs["capability"], Json());
  EXPECT_EQ(alternative_keys(needs), (Names{"weight", "uniform_motion", "newton_second_law", "electric_force_in_field"}));
  EXPECT_NE(needs["message"].string_or().find("This question was not read"), std::string::npos);
  EXPECT_NE(needs["message"].string_or().find("(1 stated value(s) could not be placed)"), std::string::npos);

  // The first number of a candidate is its position in index->entries. Dropping the first two
  // leaves positions 2, 3 and 4, which become the alternatives regardless of the readings.
  const std::vector<CapabilityScore> candidates = {{0, 3.0f}, {1, 2.0f}, {2, 1.0f}, {3, 1.0f}, {4, 0.5f}};
  // Given the closest capabilities, the list is theirs, not the readings'.
  const Json listed = choose_reading(pack(), *index, readings, std::span(candidates).subspan(2), {});
  EXPECT_EQ(alternative_keys(listed), (Names{index->entries[2].key, index->entries[3].key, index->entries[4].key}));

  const std::vector<std::string> doubts = {"the wording is odd", "a second doubt"};
  const Json none = choose_reading(pack(), *index, {}, candidates, doubts);
  EXPECT_EQ(none["outcome"], Json("OUT_OF_SCOPE"));
  EXPECT_EQ(none["message"], Json("No capability of this model reads this question (the wording is odd; a second doubt). "
                                  "Search the capabilities, or use a documented example."));
  // Five candidates are given and four listed, the same limit as for the readings above.
  EXPECT_EQ(none["alternatives"].size(), 4u);
  EXPECT_EQ(none["alternatives"][0]["capability"], Json(index->entries[0].key));
}

TEST(Ask, ReadingOrderIsScoreThenKey) {
  // Scores fall first, so both 2.0 readings lead. Equal scores go by key in byte order: "a" before
  // "ab" since it is shorter, and capital "B" before "b".
  std::vector<Reading> readings = {reading("b", 1.0f), reading("ab", 2.0f), reading("a", 2.0f), reading("c", 1.0f),
                                   reading("B", 1.0f)};
  sort_readings(readings);
  Names keys;
  for (const Reading& r : readings) keys.push_back(r.key);
  EXPECT_EQ(keys, (Names{"a", "ab", "B", "b", "c"}));
}

TEST(Ask, DebugListing) {
  // The quote and the backslash have to come out escaped. "weight" has 6 letters, so 34 blanks
  // follow it; the score takes seven places with three decimals.
  Reading r = reading("weight", 12.5f, {}, "W");
  r.needs = {"m", "g\"x"};
  r.doubts = {"back\\slash"};
  r.unread = 2;
  // The key is padded to 40 characters.
  EXPECT_EQ(reading_debug_line(r), "weight" + std::string(34, ' ') +
                                       " score  12.500 complete false needs [\"m\", \"g\\\"x\"] unread 2 "
                                       "doubt [\"back\\\\slash\"] target Some(\"W\")");
  EXPECT_EQ(reading_debug_line(reading("k", 0.0f)),
            "k" + std::string(39, ' ') + " score   0.000 complete true needs [] unread 0 doubt [] target None");

  const char* question = "What is the parallel resistance of two resistors?";
  ::setenv("VELK_ASK_DEBUG", "1", 1);
  // stderr is captured separately for each value: "1" must turn the listing on and "true" must
  // not. The variable belongs to the whole process and is removed before the first assertion, so
  // an early exit cannot leave it set for later tests.
  testing::internal::CaptureStderr();
  (void)asked(question);
  const std::string listed = testing::internal::GetCapturedStderr();
  ::setenv("VELK_ASK_DEBUG", "true", 1);
  testing::internal::CaptureStderr();
  (void)asked(question);
  const std::string silent = testing::internal::GetCapturedStderr();
  ::unsetenv("VELK_ASK_DEBUG");
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.back(), '\n');
  std::size_t lines = 0;
  // Each step goes to the character after the next newline. The final newline is what ends the
  // walk: at then equals the size. Without it find would return npos, and adding 1 would wrap to
  // 0.
  for (std::size_t at = 0; at < listed.size(); at = listed.find('\n', at) + 1) {
    ++lines;
    EXPECT_NE(listed.find(" score ", at), std::string::npos);
  }
  EXPECT_LE(lines, 8u);
  EXPECT_NE(listed.find("two_resistors_series_parallel" + std::string(11, ' ') + " score "), std::string::npos) << listed;
  EXPECT_EQ(silent, "");
}

// ---- services of the readings --------------------------------------------------------------

TEST(AskReadings, SolveReadingMessagesAndMembers) {
  // Each kind of gap at once, to fix their order in the message: missing inputs, unplaced values,
  // then doubts. The reply has no answer member, as an incomplete reading is not solved.
  Reading r = reading("weight", 1.0f, {{"g", InputValue{9.8}}});
  r.needs = {"m", "W"};
  r.unread = 1;
  r.doubts = {"the word 'not' changes the meaning in a way this reader does not read"};
  // A key the pack does not know stays in the list with an empty name.
  const JsonArray alternatives = alternatives_list(pack(), std::vector<std::string>{"uniform_motion", "nope"});
  const Json reply = solve_reading(pack(), r, "reader", alternatives);
  EXPECT_EQ(member_names(reply), (Names{"capability", "name", "kind", "inputs", "target", "request", "reading",
                                        "alternatives", "outcome", "needs", "message"}));
  EXPECT_EQ(reply["alternatives"], json(R"([{"capability": "uniform_motion", "name": "Motion at constant velocity"},
                                            {"capability": "nope", "name": ""}])"));
  EXPECT_EQ(reply["inputs"], json(R"({"g": 9.8})"));
  EXPECT_TRUE(reply["request"]["target"].is_null());
  EXPECT_EQ(reply["message"],
            Json("This looks like Weight, but the question could not be read completely (it needs: m, W; 1 stated "
                 "value(s) could not be placed; the word 'not' changes the meaning in a way this reader does not read). "
                 "Check the inputs and solve it from the form."));

  // With no alternatives given the member is left out rather than written as an empty list.
  const Json solved = solve_reading(pack(), weight(1.0f), "form", {});
  EXPECT_EQ(member_names(solved), kSolvedReply);
  EXPECT_EQ(solved["request"]["target"], Json("W"));
  Json trimmed = solved;
  remove_answer(trimmed);
  Names expected = kSolvedReply;
  // answer is the last of the solved members, so dropping the last name gives what remove_answer
  // must leave.
  expected.pop_back();
  EXPECT_EQ(member_names(trimmed), expected);

  EXPECT_EQ(capability_name_kind(pack(), "weight").kind, "formula");
  EXPECT_EQ(capability_name_kind(pack(), "two_resistors_series_parallel").kind, "procedure");
  EXPECT_EQ(capability_name_kind(pack(), "nope").kind, "");
}

TEST(AskReadings, SameInputsComparesJsonForms) {
  const NamedInputs a = {{"m", InputValue{std::int64_t{5}}}, {"v", InputValue{std::string("3 m/s")}}};
  NamedInputs b = a;
  EXPECT_TRUE(same_inputs(a, b));
  // The integer 5 and the double 5.0 are equal as numbers but are written as 5 and 5.0 in JSON, so
  // the inputs count as different.
  b[0].second = InputValue{5.0};
  EXPECT_FALSE(same_inputs(a, b));
  b = a;
  b[1].first = "V";
  EXPECT_FALSE(same_inputs(a, b));
  b.pop_back();
  EXPECT_FALSE(same_inputs(a, b));
}

// Values compare as their JSON forms would, for every pair of kinds and the doubles that write
// alike or apart: 0 and -0, the non-finite ones (all null), a number given as JSON.
TEST(AskReadings, SameInputsAgreesWithTheJsonFormsForEveryPair) {
  // 15 values make 225 ordered pairs, so each is also compared with itself and in both directions.
  // The JSON comparison is the reference: NaN has to equal NaN and infinity here, as all are
  // written as null, and nextafter gives the closest double above 1.5, which has to stay apart
  // from it.
  const std::vector<InputValue> values = {
      InputValue{std::int64_t{3}}, InputValue{std::int64_t{-3}}, InputValue{3.0},   InputValue{0.0},
      InputValue{-0.0},            InputValue{1.5},              InputValue{std::nextafter(1.5, 2.0)},
      InputValue{HUGE_VAL},        InputValue{-HUGE_VAL},        InputValue{std::nan("")},
      InputValue{std::string("3")}, InputValue{std::string("3 m/s")}, InputValue{Json::number_from_text("3")},
      InputValue{Json(nullptr)},   InputValue{Json("3")},
  };
  for (const InputValue& a : values) {
    for (const InputValue& b : values) {
      const bool by_json = json_values_equal(input_value_json(a), input_value_json(b));
      EXPECT_EQ(same_inputs({{"x", a}}, {{"x", b}}), by_json) << input_str(a) << " and " << input_str(b);
    }
  }
}

TEST(AskReadings, QueryAndQuestionWords) {
  // "mass" and "Mass" count once, but "masses" loses only its s and stays a word of its own,
  // "masse". The stop words and the number 5 give nothing. The apostrophe goes and the hyphen
  // stays, whereas question_words below splits at the hyphen.
  const std::vector<QuestionToken> tokens = tokenize_question("What's the mass of masses, the Mass, and a don't-care 5?");
  std::vector<std::string> words;
  for (const QueryWord& w : content_words(tokens, 60)) {
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].weight, 1.0f);
    words.push_back(w[0].word);
  }
  EXPECT_EQ(words, (Names{"mass", "masse", "dont-care"}));
  EXPECT_EQ(content_words(tokens, 1).size(), 1u);
  EXPECT_EQ(question_words(tokenize_question("Counter-clockwise, don't!")), (Names{"counter", "clockwise", "dont"}));
}

TEST(AskReadings, ValuePhrasesAndQuestionVerbs) {
  // The words from "Find" to "car" have indices 0 to 8, so the range {0, 9} stops at the first
  // sentence's end. The phrase starts at 1, after the verb; "total" is left out of the head, and
  // the words after "of" are kept apart.
  const std::vector<QuestionToken> t = tokenize_question("Find the total kinetic energy of a moving car. Then stop.");
  const ValuePhrase phrase = value_phrase_words(t, 1, t.size());
  EXPECT_EQ(phrase.head, (Names{"kinetic", "energy"}));
  EXPECT_EQ(phrase.of_words, (Names{"moving", "car"}));
  EXPECT_EQ(question_verb(t), (TokenRange{0, 9}));
  // The phrase stops at "of" and skips numbers, but a unit stays as a word: "5 kg mass" gives kg
  // and mass. "Verify" asks for no value and gives nothing.
  const struct {
    const char* question;
    Names asked;
  } cases[] = {
      {"A cart moves. What is its final velocity?", {"final", "velocity"}},
      {"What is the 5 kg mass of it?", {"kg", "mass"}},
      {"Speed of the car?", {"speed"}},
      {"Verify the speed of the car.", {}},
      {"2 m/s, 3 s.", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(asked_phrase_words(tokenize_question(c.question)), c.asked) << c.question;
}

// Uses EXPECT because the fatal ASSERT macros only work in functions returning void. An unknown
// key is recorded as a failure and answered with a static empty procedure, so the caller's
// reference is still valid.
const Procedure& procedure(std::string_view key) {
  const Procedure* p = pack().procedure(key);
  EXPECT_NE(p, nullptr);
  static const Procedure none;
  return p ? *p : none;
}

TEST(AskReadings, AskedOutputOfAProcedure) {
  // An output of nullopt means that none may be chosen. Small changes in wording decide:
  // "displacement" alone gives s, and with "final" in front it gives nothing. When velocity and
  // displacement are both asked for, the one named first, v, is returned.
  const struct {
    const char* key;
    const char* question;
    std::optional<std::string> output;
  } cases[] = {
      {"two_resistors_series_parallel", "What is the parallel equivalent of 6 ohm and 3 ohm?", "rp"},
      {"two_resistors_series_parallel", "Find the series resistance of 6 ohm and 3 ohm.", "rs"},
      // Two outputs equally named, both with words left over: nothing.
      {"two_resistors_series_parallel", "What is the equivalent resistance?", std::nullopt},
      {"uniform_acceleration_state", "What are its final velocity and displacement?", "v"},
      {"uniform_acceleration_state", "A cart starts at 4 m/s for 5 s. How far does it go?", std::nullopt},
      // No asked phrase: the words of the question clause decide.
      {"uniform_acceleration_state", "Is the displacement positive?", "s"},
      {"uniform_acceleration_state", "Is the final displacement positive?", std::nullopt},
      // A hyphenated asked word also counts in pieces: "acceleration" names no output.
      {"uniform_acceleration_state", "Compute the velocity-and-acceleration.", std::nullopt},
      // No output is named, but the procedure's own name is: its primary output.
      {"two_resistors_series_parallel", "Which two resistors?", "rs"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(find_asked_output(procedure(c.key), tokenize_question(c.question)), c.output) << c.question;
  }
  EXPECT_TRUE(is_data_set_noun("measurement"));
  EXPECT_FALSE(is_data_set_noun("velocity"));
}

}}  // namespace
}  // namespace velk
