/*
 * Checks how a question is matched against a documented form and how the values on both sides are
 * compared. A question is cut to its core tokens, a form is indexed into an entry, and
 * read_as_json brings the two together and turns the inputs read into JSON, so that a table row
 * can state its expectation as text. The quick test may_match runs again on each question that
 * matches, so the reading tables guard it as well. The later tests call the comparison helpers
 * directly on hand-made values and need no indexed form.
 */
#include "ask/match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ask/forms.h"
#include "ask/tokens.h"
#include "ask_fixture.h"
#include "velk/json.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using ask_fixture::json;

// The range is half-open, so its end is one past the last core token. The tokens are copied out
// because the full vector ends with this call.
std::vector<QuestionToken> core_of(std::string_view question) {
  std::vector<QuestionToken> tokens = tokenize_question(question);
  const TokenRange range = question_core(tokens);
  return {tokens.begin() + static_cast<std::ptrdiff_t>(range.start), tokens.begin() + static_cast<std::ptrdiff_t>(range.end)};
}

// EXPECT_TRUE records a failure without stopping, so a form that cannot be indexed yields an empty
// entry here instead of a read through an empty optional.
FormEntry entry_of(const Json& form) {
  std::optional<FormEntry> entry = index_documented_form(ask_fixture::pack(), form);
  EXPECT_TRUE(entry.has_value());
  return entry ? std::move(*entry) : FormEntry{};
}

// The read inputs as one JSON object, or null when the question does not match.
// Every question read here also shows that the quick rejection never turns a match away.
Json read_as_json(const FormEntry& entry, std::string_view question) {
  const std::vector<QuestionToken> core = core_of(question);
  std::optional<NamedInputs> read = match_documented_form(entry, core);
  // Leaves before the quick test, because may_match may say true for a question that does not
  // match; only the opposite, false for a match, would be an error. The null returned here also
  // differs from the empty object of a form that matches but has no inputs.
  if (!read) return Json();
  EXPECT_TRUE(may_match(entry, core_words(core))) << question;
  Json out = Json::object();
  for (const NamedInput& input : *read) out.set(input.first, input_value_json(input.second));
  return out;
}

// The two quantities of the form are slots: a question may change their numbers but not their
// units, so 5 uC is read as q while 5 nC is no match. A lower-case first letter and a missing
// final question mark do not matter. An added word ("now"), a dropped "on it" or a bracketed [5]
// where a plain number belongs ends the match.
TEST(AskMatch, RelationFormReadsQuantitiesAndComparesUnitsByCase) {
  const FormEntry entry = entry_of(ask_fixture::form(
      "A charge of 2 uC is placed in an electric field of 30000 N/C. What is the electric force on it?"));
  const struct {
    const char* question;
    const char* read;  // "null": no match
  } cases[] = {
      {"A charge of 5 uC is placed in an electric field of 100 N/C. What is the electric force on it?",
       R"({"Ef": "100 N/C", "q": "5 uC"})"},
      {"a charge of 5 uC is placed in an electric field of 100 N/C. What is the electric force on it",
       R"({"Ef": "100 N/C", "q": "5 uC"})"},
      {"A charge of 5 nC is placed in an electric field of 100 N/C. What is the electric force on it?", "null"},
      {"A charge of 5 uC is placed in an electric field of 100 N/C. What is the electric force on it now?", "null"},
      {"A charge of 5 uC is placed in an electric field of 100 N/C. What is the electric force?", "null"},
      {"A charge of [5] uC is placed in an electric field of 100 N/C. What is the electric force on it?", "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_as_json(entry, c.question), json(c.read)) << c.question;
}

TEST(AskMatch, QuickRejectionLooksOnlyAtTheFixedWords) {
  const FormEntry entry = entry_of(ask_fixture::form(
      "A charge of 2 uC is placed in an electric field of 30000 N/C. What is the electric force on it?"));
  // Stops the test if the form has no hash, since the rows that expect false could then not be
  // turned away by any word.
  ASSERT_TRUE(entry.fixed_words.has_value());
  // Each row has as many tokens as the form, because a core of another length is let through
  // unchecked. Other numbers and other letter case pass, while "a" for "an", "magnetic" for
  // "electric" and "them" for "it" each change one fixed word and are rejected. A true leaves the
  // decision to the full match.
  const struct {
    const char* question;
    bool may_match;
  } cases[] = {
      {"A charge of 7 uC is placed in an electric field of 12 N/C. What is the electric force on it?", true},
      {"A CHARGE of 2 UC is placed in an electric field of 30000 n/c. What is the electric force on it?", true},
      {"A charge of 2 uC is placed in a electric field of 30000 N/C. What is the electric force on it?", false},
      {"A charge of 2 uC is placed in an electric field of 30000 N/C. What is the magnetic force on it?", false},
      {"A charge of 2 uC is placed in an electric field of 30000 N/C. What is the electric force on them?", false},
  };
  for (const auto& c : cases) EXPECT_EQ(may_match(entry, core_words(core_of(c.question))), c.may_match) << c.question;
  // An entry made without the hash, and a core of another length, are never turned away.
  FormEntry unhashed = entry;
  unhashed.fixed_words.reset();
  EXPECT_TRUE(may_match(unhashed, core_words(core_of("A charge of 2 uC?"))));
  EXPECT_TRUE(may_match(entry, core_words(core_of("A charge of 2 uC?"))));
}

TEST(AskMatch, SlotKindsReadTheirValues) {
  // The text says 4 where the input a is -4, so the slot must carry a change of sign. Both checks
  // show the same relation, 4 with -4 and 5 with -5.
  const Json negated_form = json(R"({
    "q": "A 2 kg cart decelerates at 4 m/s^2. What net force acts on it?",
    "key": "newton_second_law", "outcome": "SOLVED", "inputs": {"m": {"si": 2}, "a": {"si": -4}},
    "checks": [
      {"q": "A 3 kg cart decelerates at 4 m/s^2. What net force acts on it?", "inputs": {"m": {"si": 3}, "a": {"si": -4}}},
      {"q": "A 2 kg cart decelerates at 5 m/s^2. What net force acts on it?", "inputs": {"m": {"si": 2}, "a": {"si": -5}}}
    ]})");
  const FormEntry negated = entry_of(negated_form);
  EXPECT_EQ(read_as_json(negated, "A 2 kg cart decelerates at 3 m/s^2. What net force acts on it?"),
            json(R"({"m": "2 kg", "a": "-3 m/s^2"})"));
  // The sign is flipped, not forced to minus: a stated -3 comes out as 3.
  EXPECT_EQ(read_as_json(negated, "A 2 kg cart decelerates at -3 m/s^2. What net force acts on it?"),
            json(R"({"m": "2 kg", "a": "3 m/s^2"})"));

  // The value is pasted in as raw JSON, so 7 becomes a number and a text has to bring its own
  // quotes. The question is pasted between quotes and must therefore contain no quote or
  // backslash.
  auto stats = [](const char* q, const char* value) {
    return entry_of(json(std::string(R"({"key": "stats", "outcome": "SOLVED", "q": ")") + q + R"(", "inputs": {"x": )" +
                         value + "}}"));
  };
  // An integer in the form makes an integer slot, which takes 12 but refuses 2.5 and 1e16, while
  // 2.5 makes a slot that reads 7 as 7.0. Where text and value differ by a factor, the factor is
  // kept: 10 % stands for 0.1, so 25 % gives 0.25, and 5 km stands for 5000, so 2 km gives 2000.0.
  const struct {
    const char* form_q;
    // For a group this decides how much of it is the slot. With 2 for [1, 2, 3] just the middle
    // element may change, so [5, 9, 3] fails on its first one. With the whole list the length is
    // free, but nested lists are refused. With a text, the brackets are part of the result only if
    // the form's value has them.
    const char* form_value;
    const char* question;
    const char* read;
  } cases[] = {
      {"Roll 7 dice.", "7", "Roll 12 dice.", R"({"x": 12})"},
      {"Roll 7 dice.", "7", "Roll 2.5 dice.", "null"},
      {"Roll 7 dice.", "7", "Roll 1e16 dice.", "null"},
      {"Roll 2.5 dice.", "2.5", "Roll 7 dice.", R"({"x": 7.0})"},
      {"A rate of 10 % applies.", "0.1", "A rate of 25 % applies.", R"({"x": 0.25})"},
      {"A road of 5 km applies.", "5000", "A road of 2 km applies.", R"({"x": 2000.0})"},
      {"The data [1, 2, 3] apply.", "2", "The data [1, 9, 3] apply.", R"({"x": 9})"},
      {"The data [1, 2, 3] apply.", "2", "The data [5, 9, 3] apply.", "null"},
      {"The data [1, 2, 3] apply.", "[1, 2, 3]", "The data [4, 5] apply.", R"({"x": [4, 5]})"},
      {"The data [1, 2, 3] apply.", "[1, 2, 3]", "The data [[4], [5]] apply.", "null"},
      {"The data (1, 2, 3) apply.", R"("1, 2, 3")", "The data (4, 5) apply.", R"({"x": "4, 5"})"},
      {"Use [1, 2].", R"("[1, 2]")", "Use [7,8].", R"({"x": "[7,8]"})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_as_json(stats(c.form_q, c.form_value), c.question), json(c.read)) << c.form_q << " / " << c.question;
  }
  // A slot past the 64th token.
  std::string many = "Roll";
  // "Roll" and seventy more words put the number at the 72nd token.
  for (int i = 0; i < 70; ++i) many += " many";
  const FormEntry long_form = stats((many + " 7 dice.").c_str(), "7");
  EXPECT_EQ(read_as_json(long_form, many + " 12 dice."), json(R"({"x": 12})"));
  // The fixed word behind the slot is still compared this far into the question.
  EXPECT_EQ(read_as_json(long_form, many + " 12 die."), Json());
}

TEST(AskMatch, GroupsMatchWithoutTheirBlanks) {
  // The form has no inputs, so [1, 2] is fixed text: [1,2] matches and gives an empty object,
  // while [1, 3] gives null.
  const FormEntry entry = entry_of(json(R"({"key": "stats", "outcome": "SOLVED", "q": "Use [1, 2] twice.", "inputs": {}})"));
  EXPECT_EQ(read_as_json(entry, "Use [1,2] twice."), Json::object());
  EXPECT_EQ(read_as_json(entry, "Use [1, 3] twice."), Json());
}

TEST(AskMatch, FormsAgreeOnKeyTargetAndInputs) {
  FormEntry a;
  a.key = "weight";
  a.target = "W";
  // A second entry with equal contents at its own address, so agreement cannot come from comparing
  // pointers.
  FormEntry b = a;
  FormEntry untargeted = a;
  untargeted.target.reset();
  const NamedInputs five = {{"m", InputValue{std::int64_t{5}}}};
  const NamedInputs five_float = {{"m", InputValue{5.0}}};
  EXPECT_TRUE(forms_agree(std::vector<FormMatch>{{&a, five}, {&b, five}}));
  // A missing target is not a wildcard: it disagrees with "W" although key and inputs are equal.
  EXPECT_FALSE(forms_agree(std::vector<FormMatch>{{&a, five}, {&untargeted, five}}));
  // 5 and 5.0 are different JSON texts.
  EXPECT_FALSE(forms_agree(std::vector<FormMatch>{{&a, five}, {&b, five_float}}));
}

TEST(AskMatch, CheckValuesAgree) {
  // Numbers agree within a small tolerance: 1 and 1.0000001 pass, 1 and 1.00001 do not, yet 2e-06
  // and 3e-06 disagree although they lie just 1e-06 apart. Inside texts the numbers are compared
  // by value and the words by case, so "6 ohm" equals "6.0 ohm" but not "6 Ohm". A list may also
  // be written as text, with or without its brackets.
  const struct {
    const char* form;
    const char* check;
    // For a relation the two sides are {"si": ...} objects, and a bare 2 does not agree with
    // {"si": 2}.
    bool relation;
    bool agree;
  } cases[] = {
      {R"({"si": 3e-06})", R"({"si": 3.0000001e-06})", true, true},
      {R"({"si": 2e-06})", R"({"si": 3e-06})", true, false},
      {R"({"si": 2})", "2", true, false},
      {"1", "1.0000001", false, true},
      {"1", "1.00001", false, false},
      {"1", R"("1")", false, false},
      {R"("6 ohm")", R"("6.0 ohm")", false, true},
      {R"("6 ohm")", R"("6 Ohm")", false, false},
      {R"("6 ohm")", R"("6 ohm 2")", false, false},
      {R"("1, 2")", R"("[1.0, 2]")", false, true},
      {R"("1, 2")", "[1, 2]", false, true},
      {"[1, 2]", R"("[1, 3]")", false, false},
      {"[1, [2, 3]]", "[1, [2, 3.0000001]]", false, true},
      {"true", "true", false, true},
      {R"({"a": 1, "b": 2})", R"({"b": 2, "a": 1})", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_values_agree(json(c.form), json(c.check), c.relation), c.agree) << c.form << " / " << c.check;
  }
}

TEST(AskMatch, JsonValuesEqualAndInputValueJson) {
  // Stricter than check_values_agree: numbers are compared as written, with no tolerance. The
  // order of object members is still free, but their number and the length of arrays are not.
  EXPECT_FALSE(json_values_equal(json("1"), json("1.0")));
  EXPECT_TRUE(json_values_equal(json(R"({"a": [1, null], "b": "x"})"), json(R"({"b": "x", "a": [1, null]})")));
  EXPECT_FALSE(json_values_equal(json(R"({"a": 1})"), json(R"({"a": 1, "b": 2})")));
  EXPECT_FALSE(json_values_equal(json("[1]"), json("[1, 1]")));

  EXPECT_EQ(write_json(input_value_json(InputValue{std::int64_t{-7}})), "-7");
  EXPECT_EQ(write_json(input_value_json(InputValue{0.1})), "0.1");
  // A float keeps its ".0", otherwise it would be written like the integer 3, which counts as a
  // different value.
  EXPECT_EQ(write_json(input_value_json(InputValue{3.0})), "3.0");
  // JSON has no NaN, so null is written in its place.
  EXPECT_EQ(write_json(input_value_json(InputValue{std::nan("")})), "null");
  EXPECT_EQ(write_json(input_value_json(InputValue{std::string("6 ohm")})), R"("6 ohm")");
  EXPECT_EQ(write_json(input_value_json(InputValue{json("[1, 2.50]")})), "[1,2.50]");
}

TEST(AskMatch, SymbolLikeWordsAndTokenDifferences) {
  const struct {
    const char* word;
    bool symbol_like;
  } cases[] = {{"m", true},      {"kg", true},    {"Hz", true}, {"mV", true},    {"pH", true},
               {"A", false},     {"What", false}, {"charge", false}, {"to", false}, {"ΔT", true}, {"kΩ", true}};
  for (const auto& c : cases) {
    const std::vector<QuestionToken> tokens = tokenize_question(c.word);
    // Guards the access to tokens[0] below, and shows that words with letters outside ASCII, such
    // as "kΩ", stay one token.
    ASSERT_EQ(tokens.size(), 1u) << c.word;
    EXPECT_EQ(is_symbol_like(tokens[0]), c.symbol_like) << c.word;
  }
  // Numbers are compared by value and words by exact case.
  EXPECT_FALSE(tokens_differ(tokenize_question("6.0 ohm"), tokenize_question("6 ohm")));
  EXPECT_TRUE(tokens_differ(tokenize_question("6 ohm"), tokenize_question("6 Ohm")));
  EXPECT_TRUE(tokens_differ(tokenize_question("6 ohm"), tokenize_question("7 ohm")));
  EXPECT_EQ(without_spaces("[1, 2;\t3]"), "[1,2;3]");
}

}}  // namespace
}  // namespace velk
