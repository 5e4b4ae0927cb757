/*
 * Checks how values typed in a question are placed on the inputs of a procedure. The main table
 * sends whole questions through the fixture's read and compares four results: the inputs filled,
 * those still needed, the count of values left unread and the doubts raised. Its rows follow the
 * order of the passes, from explicit assignments through groups and runs of numbers to stated
 * numbers and choices. The later tests check what the table's printed form hides, namely the type
 * of a placed value, and call the helpers for words, list shapes, phrases and open inputs
 * directly.
 */
#include "ask/typed_values.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ask_procedure_fixture.h"
#include "velk/json.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using namespace procedure_fixture;

constexpr const char* kData = "data_summary";
constexpr const char* kGrowth = "growth";

// A value that cannot be placed must leave a trace. "r1 = 6 kg" has the wrong unit, so r1 stays
// needed, one value is unread and a doubt says why. A value given twice is settled differently:
// the last one wins, r1 is 7 ohm with nothing unread, and only the doubt tells of the first.
TEST(TypedValues, PassesPlaceValuesOnTypedInputs) {
  const struct {
    const char* key;
    const char* question;
    Placed inputs;  // in declaration order, values as Python literals
    // Required inputs that got no value. Optional ones such as bins or weights do not appear here
    // when they are missing.
    Names needs;
    // Counts values, not tokens: a pair such as (1, 2) counts once, while "1 and 2", too short for
    // a run, counts as two.
    std::size_t unread;
    // Compared as an ordered list, repeats included, so two unread pairs give the same sentence
    // twice. A value may be placed and still raise a doubt.
    Names doubts;
  } cases[] = {
      // Pass 1: explicit assignments.
      {kResistors, "r1 = 6 ohm, r2 = 3 ohm. What is the series equivalent?", {{"r1", "'6 ohm'"}, {"r2", "'3 ohm'"}}, {}, 0,
       {}},
      {kResistors, "r1 = 6 kg. What is the series equivalent?", {}, {"r1", "r2"}, 1, {"r1 needs a unit of its kind"}},
      {kResistors, "x = 5, r1 = 6 ohm, r2 = 3 ohm. What is the parallel equivalent?", {{"r1", "'6 ohm'"}, {"r2", "'3 ohm'"}},
       {}, 1, {}},
      // Symbols of other capabilities compare lower-cased; an unknown name is no value at all.
      {kResistors, "m = 5, r1 = 6 ohm, r2 = 3 ohm. What is the parallel equivalent?",
       {{"r1", "'6 ohm'"}, {"r2", "'3 ohm'"}}, {}, 1, {}},
      {kResistors, "R1 = 6 ohm, R2 = 3 ohm. What is the parallel equivalent?", {{"r1", "'6 ohm'"}, {"r2", "'3 ohm'"}}, {},
       0, {}},
      {kResistors, "r1 = 6 ohm, r1 = 7 ohm. What is the series equivalent?", {{"r1", "'7 ohm'"}}, {"r2"}, 0,
       {"r1 is given twice"}},
      {kData, "data = [1, 2, 3], bins = 5 %. What is the standard deviation?", {{"data", "[1, 2, 3]"}, {"bins", "0.05"}}, {},
       0, {}},
      {kData, "data = [1, 2, 3], bins = 5 m. What is the standard deviation?", {{"data", "[1, 2, 3]"}}, {}, 1,
       {"bins is a pure number, but a unit is written after it",
        "the question mentions 'bin' of the optional input bins, which is not read"}},
      {kData, "data = [1, 2, 3], method = careful. What is the standard deviation?",
       {{"data", "[1, 2, 3]"}, {"method", "'careful'"}}, {}, 0, {}},
      {kData, "data = [1, 2, 3], method = careful way, note: hello. What is the standard deviation?",
       {{"data", "[1, 2, 3]"}, {"method", "'careful'"}, {"note", "'hello'"}}, {}, 0,
       {"method is written as an expression this reader does not read"}},
      {kGrowth, "x = 250, rate = 5 %. What is the final amount?", {{"x", "250.0"}, {"rate", "0.05"}}, {}, 0, {}},
      // Pass 2: groups and runs of numbers.
      {kResistors, "(1, 2) and (3, 4). What is the series equivalent?", {}, {"r1", "r2"}, 2,
       {"points written as pairs are read only by a documented form",
        "points written as pairs are read only by a documented form"}},
      {kData, "What is the standard deviation of 1, 2 and 3?", {{"data", "[1.0, 2.0, 3.0]"}}, {}, 0, {}},
      {kData, "What is the standard deviation of 1 and 2?", {}, {"data"}, 2, {}},
      {kData, "What is the standard deviation of (1, 2) with the very fast method?", {{"data", "[1, 2]"}}, {}, 0,
       {"several values of method are written"}},
      {kData, "What is the standard deviation of data 1, 2, 3 and weights 4, 5 and 6?",
       {{"data", "[1.0, 2.0, 3.0]"}, {"weights", "[4.0, 5.0, 6.0]"}}, {}, 0, {}},
      {kData, "What is the standard deviation of weights 4, 5, 6 and data 1, 2 and 3?",
       {{"data", "[1.0, 2.0, 3.0]"}, {"weights", "[4.0, 5.0, 6.0]"}}, {}, 0, {}},
      {kData, "What is the standard deviation of data 1, 2, 3 and data 4, 5, 6?",
       {{"data", "[1.0, 2.0, 3.0]"}, {"weights", "[4.0, 5.0, 6.0]"}}, {}, 0,
       {"which list is which is not clear from the words before them"}},
      // A required matrix input stops a flat list.
      {"matrix_product", "What is the product vector of 1, 2, 3?", {}, {"m"}, 1,
       {"the question mentions 'vector' of the optional input v, which is not read"}},
      // Pass 3: stated numbers.
      // Two values the words score alike: the first and the second input in the order of mention.
      {kResistors, "What is the parallel equivalent of two resistances of 6 ohm and 3 ohm?",
       {{"r1", "'6 ohm'"}, {"r2", "'3 ohm'"}}, {}, 0, {}},
      {kResistors, "The series equivalent of first resistance is 9 ohm. What is the parallel equivalent?",
       {{"r1", "'9 ohm'"}}, {"r2"}, 0, {"the words before 9 describe a result, not r1"}},
      {kResistors, "A speed of 4 m/s^2 and 3 kg. What is the parallel equivalent?", {}, {"r1", "r2"}, 2, {}},
      {kData, "What is the standard deviation of data = [1, 2, 3] with 5 bins?", {{"data", "[1, 2, 3]"}, {"bins", "5"}},
       {}, 0, {}},
      {kData, "What is the standard deviation of data = [1, 2, 3] with 5 % bins?", {{"data", "[1, 2, 3]"}}, {}, 1,
       {"the question mentions 'bin' of the optional input bins, which is not read"}},
      {kGrowth, "Start from 250. What is the final amount?", {{"x", "250.0"}}, {}, 0, {}},
      {kGrowth, "What is the final amount for 250?", {}, {"x"}, 1, {}},
      {kGrowth, "Start from 250 and grow at 5 % growth rate. What is the final amount?", {{"x", "250.0"}, {"rate", "5.0"}},
       {}, 0, {}},
      // Pass 4: choices, as written or normalised.
      {kData, "What is the standard deviation of data = [1, 2, 3] using running sum?",
       {{"data", "[1, 2, 3]"}, {"method", "'running sums'"}}, {}, 0, {}},
  };
  // For two lists the words before each decide, not the order: "weights 4, 5, 6 and data 1, 2 and
  // 3" still puts 1, 2, 3 on data. If both are called data, the order decides and a doubt is
  // added. A lone number also needs a hint in the words: "Start from 250" fills x, while "for 250"
  // leaves it unread.
  for (const auto& c : cases) {
    const Reading r = read(c.key, c.question);
    EXPECT_EQ(placed(r), c.inputs) << c.question;
    EXPECT_EQ(r.needs, c.needs) << c.question;
    EXPECT_EQ(r.unread, c.unread) << c.question;
    EXPECT_EQ(r.doubts, c.doubts) << c.question;
  }
}

// The literals of the table show a value's printed form; here the stored alternative itself is
// compared, since a procedure may treat 5 and 5.0 differently.
TEST(TypedValues, ValueKinds) {
  // A quantity keeps its text; plain numbers become floats; integers and lists keep their types.
  const Reading quantity = read(kResistors, "r1 = 6.50 ohm, r2 = 3 ohm. What is the series equivalent?");
  // The size must hold before the elements are indexed, so a failure here ends the test.
  ASSERT_EQ(quantity.inputs.size(), 2u);
  // The text is kept as typed, with its trailing zero. Parsing the number and printing it again
  // would give "6.5 ohm".
  EXPECT_EQ(quantity.inputs[0].second, InputValue{std::string("6.50 ohm")});
  const Reading counted = read(kData, "What is the standard deviation of data = [1, 2, 3] with 5 bins?");
  ASSERT_EQ(counted.inputs.size(), 2u);
  EXPECT_TRUE(counted.inputs[0].second.is_json());
  // The explicit std::int64_t selects the integer alternative, which is what a count such as bins
  // must get.
  EXPECT_EQ(counted.inputs[1].second, InputValue{std::int64_t{5}});
  const Reading plain = read(kGrowth, "Start from 250. What is the final amount?");
  ASSERT_EQ(plain.inputs.size(), 1u);
  EXPECT_EQ(plain.inputs[0].second, InputValue{250.0});
}

TEST(TypedValues, ExponentOfAUnitIsNoStatedNumber) {
  // The tokenizer cuts "m/s^2" so that the 2 is a number token of its own. Without a check for
  // exponents the question would seem to state three numbers: 3, 4 and 2.
  const Reading r = read("moving_body", "A body of 3 kg moves at 4 m/s^2. What is the kinetic energy?");
  EXPECT_EQ(placed(r), (Placed{{"M", "'3 kg'"}}));
  EXPECT_EQ(r.unread, 1u);  // 4 m/s^2 only: the 2 is its exponent
}

TEST(TypedValues, WordSetsShapesAndSaidPhrases) {
  const Procedure& data = *procedure_fixture::pack().procedure(kData);
  // The words come from both the symbol and the description: "r_first" splits at the underscore,
  // and "resistances" is reduced to its singular. The set drops the repeated "first".
  EXPECT_EQ(input_words(procedure_fixture::input("r_first", "resistance", "first resistances")),
            (WordSet{"first", "r", "resistance"}));
  // The index relies on the order of outputs in the fixture's procedure; reordering them there
  // breaks this line.
  EXPECT_EQ(output_word_set(data.outputs[1]), (WordSet{"deviation", "spread", "standard"}));

  // The shape is the depth of nesting: 0 for a plain number, 1 for a flat list and 2 for a list of
  // lists. An empty list counts as flat.
  EXPECT_EQ(list_shape(Json(3.0)), 0u);
  EXPECT_EQ(list_shape(Json(JsonArray{})), 1u);
  EXPECT_EQ(list_shape(Json(JsonArray{Json(1.0)})), 1u);
  EXPECT_EQ(list_shape(Json(JsonArray{Json(JsonArray{Json(1.0)})})), 2u);

  const std::vector<std::string> choices = {"fast", "very fast", "running sums"};
  // A longer match does not hide a shorter one inside it, so "very fast" yields both choices. This
  // is what leads to the doubt about several values of method in the main table.
  EXPECT_EQ(find_said_phrase(choices, Names{"use", "very", "fast"}), (Names{"fast", "very fast"}));
  // Words are compared by their singular, and the result is the choice as declared, "running
  // sums", not the form in the question.
  EXPECT_EQ(find_said_phrase(choices, Names{"a", "running", "sum"}), (Names{"running sums"}));
  EXPECT_EQ(find_said_phrase(choices, Names{}), Names{});
}

TEST(TypedValues, InputIteratorsSkipPlacedInputs) {
  const Procedure& data = *procedure_fixture::pack().procedure(kData);
  const std::vector<QuestionToken> none;
  ProcedureReadState state(none);
  // An empty list is enough to mark data as placed, since the symbol's presence counts and not the
  // content.
  state.placed.emplace("data", InputValue{Json(JsonArray{})});
  // Reduces the returned pointers to symbols, so that the results can be compared by value and a
  // failure prints names.
  auto symbols = [](const std::vector<const InputSpec*>& inputs) {
    Names out;
    for (const InputSpec* i : inputs) out.push_back(i->symbol);
    return out;
  };
  // data would be listed too if it were not placed. Each of the three functions keeps to its own
  // kind of input, so note, which is also declared by this procedure, turns up in none of the
  // results.
  EXPECT_EQ(symbols(next_list_input(data.inputs, state)), Names{"weights"});
  EXPECT_EQ(symbols(next_number_input(data.inputs, state)), Names{"bins"});
  EXPECT_EQ(symbols(next_choice_input(data.inputs, state)), Names{"method"});
}

}}  // namespace
}  // namespace velk
