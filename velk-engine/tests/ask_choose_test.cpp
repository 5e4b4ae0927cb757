// Choosing among readings, and the reply a chosen reading becomes.
#include "ask/choose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "velk/ask.h"
#include "ask/index.h"
#include "ask/readings.h"
#include "ask/tokens.h"
#include "ask_fixture.h"
#include "ask_procedure_fixture.h"
#include "velk/json.h"
#include "velk/pack.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using ask_fixture::json;
using ask_fixture::member_names;
using ask_fixture::pack;
using Names = std::vector<std::string>;

// Needs, doubts, inputs and the unread count keep their defaults. A test that wants an incomplete
// reading has to set them itself.
Reading reading(std::string key, float score, std::optional<std::string> target = std::nullopt) {
  Reading r;
  r.key = std::move(key);
  r.score = score;
  r.target = std::move(target);
  return r;
}

// Reduces a list to its keys in list order, so one comparison checks both which readings are left
// and how they are ordered.
Names keys_of(const std::vector<Reading>& readings) {
  Names keys;
  for (const Reading& r : readings) keys.push_back(r.key);
  return keys;
}

// ---- ordering ---------------------------------------------------------------------------------

TEST(ChooseReadings, SortByScoreThenKeyStable) {
  std::vector<Reading> readings = {reading("work", 1.0f), reading("ohm_power_current", 2.0f), reading("momentum", 1.0f),
                                   reading("ohm", 2.0f)};
  // Two readings share score 2 and two share score 1, so the expected order needs both rules:
  // higher score first, then the key in ascending order within a score.
  sort_readings(readings);
  EXPECT_EQ(keys_of(readings), (Names{"ohm", "ohm_power_current", "momentum", "work"}));

  // Many readings sort alike; equal ones keep their order (told apart here by their targets).
  std::vector<Reading> many;
  // The key follows i % 2 and the score i % 3, so there are six combinations and each occurs at
  // least four times in 25 readings. The target holds the insertion number, which is what makes a
  // swap of two equal readings visible.
  for (int i = 0; i < 25; ++i) many.push_back(reading(i % 2 ? "b" : "a", static_cast<float>(i % 3), std::to_string(i)));
  sort_readings(many);
  for (std::size_t i = 1; i < many.size(); ++i) {
    const Reading& x = many[i - 1];
    const Reading& y = many[i];
    ASSERT_TRUE(x.score > y.score || (x.score == y.score && x.key <= y.key)) << i;
    if (x.score == y.score && x.key == y.key) {
      // The targets are compared as numbers because as text "10" would sort before "9".
      EXPECT_LT(std::stoi(*x.target), std::stoi(*y.target));
    }
  }
}

TEST(ChooseReadings, KeepFormulaReadings) {
  std::vector<Reading> readings = {reading("two_resistors_series_parallel", 3.0f), reading("weight", 2.0f),
                                   reading("nope", 1.5f), reading("uniform_motion", 1.0f)};
  // The first key names a procedure and "nope" names nothing in the pack. Both are dropped, high
  // score or not, and the two relation readings stay in their old order.
  keep_formula_readings(readings, pack().relations);
  EXPECT_EQ(keys_of(readings), (Names{"weight", "uniform_motion"}));
}

// ---- rivals -----------------------------------------------------------------------------------

TEST(ChooseReadings, RivalsOfTheBestCompleteReading) {
  const Pack& p = procedure_fixture::pack(true);
  const float r_score = 10.0f;
  // The first row needs exact equality at the limit, so this product has to be rounded as a float.
  // The second row then moves the best score up by the smallest possible step and is no rival any
  // more.
  const float exact = r_score * 1.2f;  // single precision, as the test compares
  const struct {
    const char* why;
    Reading best;
    Reading other;
    // The scores sit on either side of two limits. Against 10, a best score of 19 is beyond 10 x
    // 1.2 = 12 but within 10 x 2 = 20, so it has a rival only where the wider limit applies. A
    // best score of 21 is beyond both.
    bool rival;
  } cases[] = {
      {"score x 1.2 equal to the best", reading("a", exact), reading("b", r_score), true},
      {"score x 1.2 just below", reading("a", std::nextafter(exact, 100.0f)), reading("b", r_score), false},
      {"same target within x 2", reading("a", 19.0f, "v"), reading("b", r_score, "v"), true},
      {"same target beyond x 2", reading("a", 21.0f, "v"), reading("b", r_score, "v"), false},
      {"formula readings, other targets", reading("a", 13.0f, "v"), reading("b", r_score, "x"), false},
      {"procedures asking for the same words", reading("two_resistors_series_parallel", 19.0f, "rp"),
       reading("resistor_divider", r_score, "rpar"), true},
      {"the same words beyond x 2", reading("two_resistors_series_parallel", 21.0f, "rp"),
       reading("resistor_divider", r_score, "rpar"), false},
      {"procedures asking for other words", reading("two_resistors_series_parallel", 19.0f, "rs"),
       reading("resistor_divider", r_score, "rpar"), false},
      {"no asked words for the other", reading("two_resistors_series_parallel", 19.0f, "rp"),
       reading("resistor_divider", r_score), false},
  };
  for (const auto& c : cases) {
    const std::vector<const Reading*> rest = {&c.other};
    // The cursor starts afresh for each row and must end at 1 either way: a reading that is turned
    // down is passed over just like one that is returned.
    std::size_t cursor = 0;
    const Reading* found = next_rival_reading(rest, cursor, c.best, p);
    EXPECT_EQ(found != nullptr, c.rival) << c.why;
    EXPECT_EQ(cursor, 1u) << c.why;
  }

  // Several: each call gives the next rival and moves past it.
  const Reading best = reading("a", 10.0f);
  // With a best score of 10, 9 x 1.2 = 10.8 and 8.5 x 1.2 = 10.2 reach it, while 1 x 1.2 does not.
  // None of them has a target, so the narrower limit decides.
  const Reading near1 = reading("b", 9.0f), far = reading("c", 1.0f), near2 = reading("d", 8.5f);
  const std::vector<const Reading*> rest = {&near1, &far, &near2};
  std::size_t cursor = 0;
  EXPECT_EQ(next_rival_reading(rest, cursor, best, p), &near1);
  // The second call goes on from where the first stopped, skips the far reading and returns the
  // last one. The third call then has nothing left and gives null.
  EXPECT_EQ(next_rival_reading(rest, cursor, best, p), &near2);
  EXPECT_EQ(next_rival_reading(rest, cursor, best, p), nullptr);
}

TEST(ChooseReadings, TopReadingRivals) {
  const Pack& p = procedure_fixture::pack(true);
  const ReaderIndex& index = *reader_index(p);
  // The scores stay at 7 and 10 in all four checks, so only the keys and targets decide: "rp" and
  // "rpar" ask for the same words, "ratio" and "mean" do not, and a key the pack does not know has
  // no rivals.
  const Reading best = reading("two_resistors_series_parallel", 7.0f, "rp");
  EXPECT_TRUE(top_reading_rivals(p, best, index, reading("resistor_divider", 10.0f, "rpar")));
  EXPECT_FALSE(top_reading_rivals(p, best, index, reading("resistor_divider", 10.0f, "ratio")));
  EXPECT_FALSE(top_reading_rivals(p, best, index, reading("data_summary", 10.0f, "mean")));
  EXPECT_FALSE(top_reading_rivals(p, reading("nope", 7.0f, "rp"), index, reading("resistor_divider", 10.0f, "rpar")));
}

// ---- negation ---------------------------------------------------------------------------------

TEST(ChooseReadings, NegationDoubt) {
  const struct {
    const char* question;
    // The word is given as the doubt quotes it, in lower case and without its apostrophe. Only one
    // word is reported: "Ignore gravity and don't" gives "ignore", but ignoring air resistance
    // does not count, so there the later "dont" is named.
    std::optional<std::string> word;
  } cases[] = {
      {"What is the kinetic energy of a 3 kg ball at 4 m/s?", std::nullopt},
      {"Ignore air resistance and don't stop the clock.", "dont"},
      {"Ignore gravity and don't stop the clock.", "ignore"},
      {"Turn it counter-clockwise.", "clockwise"},
      {"It doesn't move.", "doesnt"},
      {"Nothing is NOT here.", "not"},
  };
  for (const auto& c : cases) {
    std::vector<Reading> readings = {reading("a", 2.0f), reading("b", 1.0f)};
    // The second reading starts with a doubt of its own, to show that the new doubt is added
    // behind it and does not replace it.
    readings[1].doubts = {"own"};
    add_negation_doubt(readings, tokenize_question(c.question));
    if (!c.word) {
      EXPECT_TRUE(readings[0].doubts.empty()) << c.question;
      EXPECT_EQ(readings[1].doubts, Names{"own"}) << c.question;
      // The lines below dereference the expected word, so a row without one has to stop here.
      continue;
    }
    const std::string doubt = "the word '" + *c.word + "' changes the meaning in a way this reader does not read";
    EXPECT_EQ(readings[0].doubts, Names{doubt}) << c.question;
    EXPECT_EQ(readings[1].doubts, (Names{"own", doubt})) << c.question;
  }
  // This pins the size of the word list, so adding or removing a negating word means changing this
  // number as well.
  EXPECT_EQ(negating_words.size(), 27u);
  EXPECT_EQ(negation_doubt(Names{}), std::nullopt);
}

// A complete reading gets the doubt too: the question is answered as incomplete.
TEST(ChooseReadings, NegatedQuestionIsNotSolved) {
  const Json reply = ask(procedure_fixture::pack(), "r1 = 6 ohm, r2 = 3 ohm. Without wires, what is the parallel equivalent?");
  EXPECT_EQ(reply["outcome"], Json("NEEDS_INPUT"));
  EXPECT_EQ(reply["capability"], Json("two_resistors_series_parallel"));
  // Both resistances were read and nothing is missing. The doubt alone is what keeps the reply
  // from being solved.
  EXPECT_EQ(reply["needs"], json("[]"));
  EXPECT_NE(reply["message"].string_or().find("(the word 'without' changes the meaning in a way this reader does not "
                                              "read)"),
            std::string::npos)
      << reply["message"].string_or();
}

// ---- lists ------------------------------------------------------------------------------------

TEST(ChooseReadings, ContentWordsStopAtSixty) {
  std::string question;
  // Two letters count in base 26, which gives 80 different words without digits. For i = 59 the
  // letters are 59 / 26 = 2, or 'c', and 59 % 26 = 7, or 'h'.
  for (int i = 0; i < 80; ++i) question += "word" + std::string(1, static_cast<char>('a' + i / 26)) +
                                           std::string(1, static_cast<char>('a' + i % 26)) + " ";
  const std::vector<QuestionToken> tokens = tokenize_question(question);
  // All 80 words must come through the tokenizer, otherwise the 60 below would not show that
  // content_words applies the limit.
  ASSERT_EQ(tokens.size(), 80u);
  const std::vector<QueryWord> words = content_words(tokens, kQueryWordLimit);
  ASSERT_EQ(words.size(), 60u);
  EXPECT_EQ(words.back().front().word, "wordch");  // the 60th distinct word
}

TEST(ChooseReadings, CandidateKeysAndReadingLists) {
  const ReaderIndex& index = *reader_index(pack());
  // Each pair is a position in the index and its score. The positions run backwards here, so the
  // keys can come out right only if the order of this list is followed, not that of the index.
  const std::vector<CapabilityScore> two = {{1, 2.0f}, {0, 1.0f}};
  // A limit above the length of the list is allowed and simply gives all of it.
  EXPECT_EQ(top_candidate_keys(two, 4, index), (Names{index.entries[1].key, index.entries[0].key}));
  EXPECT_EQ(top_candidate_keys(two, 1, index), Names{index.entries[1].key});
  EXPECT_EQ(top_candidate_keys({}, 4, index), Names{});

  const Reading a = reading("a", 1.0f), b = reading("b", 1.0f), c = reading("c", 1.0f);
  const std::vector<const Reading*> list = {&b, &c};
  EXPECT_EQ(reading_keys(collect_optional_then_list(&a, list)), (Names{"a", "b", "c"}));
  // A null first reading is left out altogether; it leaves no gap and no empty key in the result.
  EXPECT_EQ(reading_keys(collect_optional_then_list(nullptr, list)), (Names{"b", "c"}));
  EXPECT_EQ(reading_keys(collect_optional_then_list(nullptr, {})), Names{});
}

TEST(ChooseReadings, RemoveAnswer) {
  Json without = json(R"({"outcome": "NEEDS_INPUT", "message": "m"})");
  // The copy lets the next check show that removing an absent answer leaves the whole object as it
  // was.
  const Json before = without;
  EXPECT_EQ(remove_answer(without), std::nullopt);
  EXPECT_EQ(without, before);

  Json last = json(R"({"outcome": "SOLVED", "message": "m", "answer": {"value": 1}})");
  EXPECT_EQ(remove_answer(last), json(R"({"value": 1})"));
  EXPECT_EQ(member_names(last), (Names{"outcome", "message"}));

  // Not last: the last member takes its place.
  Json middle = json(R"({"a": 1, "answer": 2, "b": 3, "c": 4})");
  EXPECT_EQ(remove_answer(middle), Json(2));
  // Here "c" moves into the second place, ahead of "b", so code that uses the reply after a
  // removal cannot count on the members' original order.
  EXPECT_EQ(member_names(middle), (Names{"a", "c", "b"}));
}

// ---- the reply --------------------------------------------------------------------------------

TEST(ReadingReply, IncompleteReadingsAreNotSolved) {
  const struct {
    const char* why;
    Names needs;
    std::size_t unread;
    Names doubts;
    // The notes are joined with "; ", unread values before doubts, and a doubt that occurs twice
    // is written twice.
    const char* notes;
  } cases[] = {
      {"one need", {"m"}, 0, {}, "it needs: m"},
      {"unread values and a doubt", {}, 2, {"a doubt"}, "2 stated value(s) could not be placed; a doubt"},
      {"only a doubt", {}, 0, {"a doubt", "a doubt"}, "a doubt; a doubt"},
      {"only unread", {}, 1, {}, "1 stated value(s) could not be placed"},
  };
  for (const auto& c : cases) {
    Reading r = reading("weight", 1.0f, "W");
    r.needs = c.needs;
    r.unread = c.unread;
    r.doubts = c.doubts;
    const Json reply = solve_reading(pack(), r, "reader", {});
    EXPECT_EQ(reply["outcome"], Json("NEEDS_INPUT")) << c.why;
    // The reply has a "needs" array even when nothing is needed; it is then empty, not left out.
    EXPECT_EQ(reply["needs"], Json(JsonArray(c.needs.begin(), c.needs.end()))) << c.why;
    // The member has to be absent, not null, since a reader of the reply may test for its
    // presence.
    EXPECT_EQ(reply.find("answer"), nullptr) << c.why;
    EXPECT_EQ(reply["message"], Json("This looks like Weight, but the question could not be read completely (" +
                                     std::string(c.notes) + "). Check the inputs and solve it from the form."))
        << c.why;
  }
}

TEST(ReadingReply, CompleteReadings) {
  // A procedure reading: the request carries no target, the reply names the asked output.
  Reading procedure = reading("two_resistors_series_parallel", 1.0f, "rp");
  // The inputs are kept as text with their units, and the request repeats them in that form
  // instead of converting them.
  procedure.inputs = {{"r1", InputValue{std::string("6 ohm")}}, {"r2", InputValue{std::string("3 ohm")}}};
  const Json solved = solve_reading(pack(), procedure, "reader", {});
  EXPECT_EQ(solved["kind"], Json("procedure"));
  EXPECT_EQ(solved["target"], Json("rp"));
  EXPECT_EQ(solved["request"], json(R"({"key": "two_resistors_series_parallel",
                                        "inputs": {"r1": "6 ohm", "r2": "3 ohm"}, "target": null})"));
  EXPECT_EQ(solved["outcome"], Json("SOLVED"));
  EXPECT_EQ(solved["message"], Json("Two resistors in series and in parallel."));
  EXPECT_EQ(solved["answer"]["solved_for"], Json("rs"));  // solved for all outputs, the primary first

  // The solver's refusal passes through with its own message and a valueless answer.
  Reading wrong = reading("weight", 1.0f, "W");
  // A time is given where the relation wants a mass. The reading has no needs and no doubts, so it
  // still goes to the solver, and it is the solver that turns it down.
  wrong.inputs = {{"m", InputValue{std::string("5 s")}}};
  const Json refused = solve_reading(pack(), wrong, "reader", {});
  EXPECT_EQ(refused["outcome"], Json("INVALID_INPUT"));
  EXPECT_EQ(refused["message"], refused["answer"]["message"]);
  EXPECT_TRUE(refused["answer"]["value"].is_null());
  EXPECT_EQ(member_names(refused["answer"]).front(), "outcome");

  // Nothing read and nothing missing: solved with an empty inputs object.
  const Json bare = solve_reading(pack(), reading("weight", 1.0f, "W"), "reader", {});
  EXPECT_EQ(bare["inputs"], json("{}"));
  EXPECT_NE(bare.find("answer"), nullptr);

  // A symbol read twice keeps its first place and its last value.
  Reading twice = reading("weight", 1.0f, "W");
  twice.inputs = {{"m", InputValue{std::string("2 kg")}}, {"g", InputValue{9.8}}, {"m", InputValue{std::string("5 kg")}}};
  // The second "m" overwrites "2 kg" with "5 kg" and adds no second member. The plain number 9.8
  // stays a number beside the text.
  EXPECT_EQ(solve_reading(pack(), twice, "form", {})["request"]["inputs"], json(R"({"m": "5 kg", "g": 9.8})"));
}

TEST(ReadingReply, NamesKindsAndSameInputs) {
  EXPECT_EQ(capability_name_kind(pack(), "nope").name, "");
  // An unknown key is not dropped from the alternatives: it is listed with an empty name.
  EXPECT_EQ(alternatives_list(pack(), Names{"nope"}), (JsonArray{json(R"({"capability": "nope", "name": ""})")}));
  EXPECT_EQ(json_text_value("AMBIGUOUS"), Json("AMBIGUOUS"));

  const NamedInputs a = {{"n", InputValue{std::int64_t{3}}}, {"m", InputValue{std::string("2 kg")}}};
  NamedInputs b = a;
  // Only the stored type changes here, from an integer to a double of the same value, and that is
  // enough to make the inputs differ.
  b[0].second = InputValue{3.0};
  EXPECT_FALSE(same_inputs(a, b));  // 3 and 3.0 are written differently
  // The order counts too: the same two pairs the other way round are not the same inputs.
  EXPECT_FALSE(same_inputs(a, NamedInputs{a[1], a[0]}));
  EXPECT_TRUE(same_inputs(a, NamedInputs(a)));
}

}}  // namespace
}  // namespace velk
