// Words that name an input, a figure, an answer value or an output on a synthetic screen.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "intent/references.h"
#include "intent_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using intent_test::words_of;

// The meanings overlap on purpose: two share "resistance" and two share "speed", so one word can
// fit several inputs. The expected sentences name the inputs in this order.
const std::vector<ScreenInput> kInputs = {
    intent_test::input("R1", "load resistance"),  intent_test::input("R2", "source resistance"),
    intent_test::input("VCC", "supply voltage"), intent_test::input("a", "acceleration"),
    intent_test::input("u0", "initial speed"),   intent_test::input("u", "final speed"),
};

// The symbol named, "-" for none, or the sentence.
std::string input_named(std::span<const ScreenInput> inputs, const std::string& words) {
  const InputReference reference = match_input_reference(inputs, words_of(words));
  // The error is taken first, because std::get below would throw on that alternative.
  if (const auto* error = std::get_if<PhraseError>(&reference)) return error->sentence;
  const ScreenInput* input = std::get<const ScreenInput*>(reference);
  // A null pointer means that nothing fits, which is kept apart from the error for several fits.
  return input != nullptr ? input->symbol : "-";
}

// A longer symbol matches in either case, but a single letter must match exactly, so "a" is found
// and "A" is not. Words beside a symbol must agree with it: "r1 load" is R1, while "r1 supply"
// points at two inputs and gives none. Plurals match too, and the error quotes the words as typed.
TEST(IntentReferences, InputsAreNamedBySymbolFirstThenByMeaning) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"r1", "R1"},
      {"R1", "R1"},
      {"load resistance", "R1"},
      {"load-resistance", "R1"},
      {"r1 load", "R1"},
      {"r1 value", "R1"},
      {"the supply", "VCC"},
      {"vcc input", "VCC"},
      {"initial speed", "u0"},
      {"final speed", "u"},
      {"a", "a"},
      {"A", "-"},
      {"u", "u"},
      {"U", "-"},
      {"r1 supply", "-"},
      {"the", "-"},
      {"resistance", "\"resistance\" fits more than one input: R1 (load resistance), R2 (source resistance); name it "
                     "by its symbol"},
      {"resistances", "\"resistances\" fits more than one input: R1 (load resistance), R2 (source resistance); name "
                      "it by its symbol"},
      {"speed", "\"speed\" fits more than one input: u0 (initial speed), u (final speed); name it by its symbol"},
  };
  for (const auto& [words, named] : rows) EXPECT_EQ(input_named(kInputs, words), named) << words;
  // With no inputs on screen the result is none, not an error.
  EXPECT_EQ(input_named({}, "r1"), "-");
}

// "speed" is the whole meaning of x and just a part of y's, so x is chosen without an error.
// "speed light" reaches y although "of" was left out.
TEST(IntentReferences, AnExactMeaningWinsOverWiderOnes) {
  const std::vector<ScreenInput> light = {intent_test::input("x", "speed"), intent_test::input("y", "speed of light")};
  EXPECT_EQ(input_named(light, "speed"), "x");
  EXPECT_EQ(input_named(light, "speed light"), "y");
  EXPECT_EQ(input_named(light, "light"), "y");
  // Two equal meanings are both exact, so the choice stays open and the error names both symbols.
  const std::vector<ScreenInput> twins = {intent_test::input("p", "speed"), intent_test::input("q", "speed")};
  EXPECT_EQ(input_named(twins, "speed"), "\"speed\" fits more than one input: p (speed), q (speed); name it by its symbol");
}

// The figure number, "-" for none, or the sentence.
std::string figure_named(ScreenContext& context, const std::string& words) {
  // The context is passed as non-const because matching may refresh stale titles and clear the
  // flag.
  const FigureReference reference = match_figure_reference(words_of(words), context);
  if (const auto* error = std::get_if<PhraseError>(&reference)) return error->sentence;
  // Figure numbers count from 1, as a user says them; an empty optional means that the words name
  // no figure.
  const std::optional<std::size_t> number = std::get<std::optional<std::size_t>>(reference);
  return number ? std::to_string(*number) : "-";
}

// Among the titles that hold the words, the shortest wins. "voltage" is in titles 2 and 4, and 4
// has three words against four. The three titles with "resistor" have four words each, so that tie
// becomes an error listing them.
TEST(IntentReferences, FiguresAreNamedByPositionOrByTheFewestTitleStems) {
  ScreenContext context;
  context.figure_titles = {"Current through the resistor", "Voltage across the resistor", "Power in the resistor",
                           "Current versus voltage"};
  // A position needs a word such as "figure", "plot" or "chart" beside it: "second" and "#2" alone
  // name nothing. A number outside 1 to 4 gives a sentence with the count instead of none.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"the second figure", "2"},
      {"figure 3", "3"},
      {"plot 2", "2"},
      {"graph #4", "4"},
      {"number 2 figure", "2"},
      {"last figure", "4"},
      {"bottom plot", "4"},
      {"top chart", "1"},
      {"figure 9", "there are 4 figures, not 9"},
      {"figure 0", "there are 4 figures, not 0"},
      {"power", "3"},
      {"show me the power plot", "3"},
      {"voltage", "4"},
      {"current", "4"},
      {"currents", "4"},
      {"current voltage", "4"},
      {"resistor", "3 figures fit: Current through the resistor; Voltage across the resistor; Power in the resistor"},
      {"enlarge it", "-"},
      {"figure", "-"},
      {"second", "-"},
      {"the first", "-"},
      {"#2", "-"},
      {"figure two", "2"},
  };
  for (const auto& [words, named] : rows) EXPECT_EQ(figure_named(context, words), named) << words;

  ScreenContext speeds;
  // All three titles hold "speed"; the first has no other word, so it wins outright.
  speeds.figure_titles = {"Speed", "Speed and time", "Speed of light"};
  EXPECT_EQ(figure_named(speeds, "speed"), "1");
  ScreenContext none;
  EXPECT_EQ(figure_named(none, "figure 1"), "there are 0 figures, not 1");
}

TEST(IntentReferences, StaleTitlesAreRefreshedOnceFromThePredictedPage) {
  ScreenContext context;
  context.figure_titles = {"Old figure"};
  context.answer_stale = true;  // no capability of this model is open: the titles stay
  EXPECT_EQ(figure_named(context, "old"), "1");
  // The flag is cleared even though there was nothing to refresh from, so a second lookup does not
  // try again.
  EXPECT_FALSE(context.answer_stale);
}

TEST(IntentReferences, AnswerValuesAndOutputsAreLookedUpBySymbolOrMeaning) {
  const std::vector<ScreenAnswerValue> values = {{"R1", "load resistance", "5", "ohm"},
                                                 {"R2", "source resistance", "7", "ohm"}};
  const ScreenAnswerValue* direct = find_value_by_symbol(values, words_of("what is r2"));
  // Stops before the pointer is dereferenced on the next line.
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(direct->symbol, "R2");
  EXPECT_EQ(find_value_by_symbol(values, words_of("what is r3")), nullptr);
  // An empty list of stems matches nothing, although one could say that it fits every value.
  EXPECT_TRUE(values_matching_words(values, {}).empty());
  // These functions compare stems, not whole words; "resist" is in the meanings of both values.
  const std::vector<std::string> resist = {"resist"};
  const std::vector<const ScreenAnswerValue*> both = values_matching_words(values, resist);
  ASSERT_EQ(both.size(), 2u);
  // An exact meaning needs all of its stems: "resist" lacks "load" or "source", while "load" with
  // "resist" completes the first value.
  EXPECT_TRUE(values_with_exact_meaning(both, resist).empty());
  const std::vector<std::string> load = {"load", "resist"};
  // The comparison is by address: the results point into values, which must outlive them and must
  // not reallocate meanwhile.
  EXPECT_EQ(values_with_exact_meaning(both, load), (std::vector<const ScreenAnswerValue*>{&values[0]}));
  EXPECT_EQ(describe_values(both), (std::vector<std::string>{"load resistance (R1)", "source resistance (R2)"}));

  const std::vector<Output> outputs = {{"KE", "kinetic energy", "J"}, {"p", "momentum", "kg*m/s"}};
  // With no stems to search for, the first output is taken, whatever the words are.
  EXPECT_EQ(find_output_by_words(outputs, {}, words_of("x")), &outputs[0]);
  const std::vector<std::string> momentum = {"moment"};  // the stem
  EXPECT_EQ(find_output_by_words(outputs, momentum, words_of("the momentum")), &outputs[1]);
  const std::vector<std::string> heat = {"heat"};
  // The stem fits no meaning here, but the word "p" is a symbol, so the second output is still
  // found. On the next line neither way works and the result is null.
  EXPECT_EQ(find_output_by_words(outputs, heat, words_of("p")), &outputs[1]);
  EXPECT_EQ(find_output_by_words(outputs, heat, words_of("heat")), nullptr);
}

// The steps build on one another: content_words drops filler and bare hyphens but leaves
// "load-resistance" whole, and query_stems then splits it and puts the stems in lower case.
TEST(IntentReferences, WordListUtilities) {
  const std::vector<std::string> words = {"the", "load-resistance", "of", "it", "--", "R1"};
  EXPECT_EQ(content_words(words), (std::vector<std::string>{"load-resistance", "it", "R1"}));
  EXPECT_EQ(query_stems(content_words(words)), (std::vector<std::string>{"load", "resist", "it", "r1"}));
  // Four hyphens make five parts, and the empty ones are kept, so leading, doubled and trailing
  // hyphens show up in the list.
  EXPECT_EQ(hyphen_part_stems("-load--resistance-"), (std::vector<std::string>{"", "load", "", "resist", ""}));
  // Stems are cut endings, not words, so they can be compared only with other stems. The brackets
  // around V are dropped.
  EXPECT_EQ(text_stems("Current versus voltage (V)"), (std::vector<std::string>{"curren", "versu", "voltag", "v"}));
  EXPECT_EQ(phrase_text(words_of("Set  R1 to 5")), "Set R1 to 5");
  EXPECT_EQ(intent_test::text_of(drop_filler_words(words_of("set it to be 5 on screen now"))), "it 5");
  EXPECT_TRUE(is_pronoun(std::vector<std::string>{"double", "it"}));
  // "it" has to be a word of its own; "its" does not count.
  EXPECT_FALSE(is_pronoun(std::vector<std::string>{"double", "its"}));
  EXPECT_TRUE(mentions_figures(words_of("show the Plots")));
  // The plural is required here: "Plots" speaks of the figures in general, "the plot" does not.
  EXPECT_FALSE(mentions_figures(words_of("show the plot")));
}

}}  // namespace
}  // namespace telmor
