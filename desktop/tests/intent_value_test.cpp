// Setting an input by phrase, to a value with its unit or relative to the value on screen: on a
// synthetic circuit page (R1, VCC, f, n, mode, flag) and on this model's capabilities.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "intent/value_commands.h"
#include "intent_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using intent_test::field;
using intent_test::reply_to;
using intent_test::Rows;

// One input of each kind: numbers with a unit, a pure integer, a choice, a flag, free text, and q,
// whose value "abc" is no number. Their order matters twice: the refusal sentences list the inputs
// in this order, and a test below changes R1 as inputs[0].
ScreenContext circuit_screen() {
  ScreenContext context;
  context.view = "capability";
  context.model_id = "corvel";
  context.open_capability = "corvel/ohms_law";
  context.inputs = {field("R1", "resistance", "100", "ohm"),
                    field("VCC", "supply voltage", "12", "V"),
                    field("f", "frequency", "50", "Hz"),
                    field("n", "turns", "3", "", "integer"),
                    field("shape", "lens shape", "converging", "", "choice",
                          {"ray-diagram", "diverging", "converging"}),
                    field("flag", "show rays", "true", "", "boolean"),
                    field("label", "label text", "left", "", "text"),
                    field("q", "charge", "abc", "C")};
  return context;
}

// Every row is answered from the same const screen, so a value set by one row is not seen by the
// next. Only commands joined inside one phrase build on each other.
void expect_replies(const Rows& rows, const ScreenContext& context) {
  for (const auto& [phrase, reply] : rows) EXPECT_EQ(reply_to(phrase, context), reply) << phrase;
}

// The number keeps the text that was said and only the unit is completed: "5k" becomes 5 kohm, not
// 5000 ohm, and "2M" for f becomes 2 MHz. An input without a unit gives a set without one. In the
// last row "it" is the input named earlier in the same phrase.
TEST(IntentValue, AValueIsSetWithTheUnitSaidOrTheInputsOwn) {
  expect_replies({{"set R1 to 120 ohm", "[set R1 120 ohm]"},
                  {"set R1 to 5", "[set R1 5 ohm]"},
                  {"set R1 to 5k", "[set R1 5 kohm]"},
                  {"R1 = 4.7k", "[set R1 4.7 kohm]"},
                  {"set f to 2M", "[set f 2 MHz]"},
                  {"set VCC to seven volts", "[set VCC 7 V]"},
                  {"put 5 kohm for R1", "[set R1 5 kohm]"},
                  {"set 3 for R1", "[set R1 3 ohm]"},
                  {"set R1 to 5 please", "[set R1 5 ohm]"},
                  {"set R1 to 1,000ohm", "[set R1 1000 ohm]"},
                  {"set n to 4", "[set n 4]"},
                  {"set R1 to 2 and then set it to 7", "[set R1 2 ohm, set R1 7 ohm]"}},
                 circuit_screen());
}

// A refused phrase gives a sentence in place of the bracketed action. The unit must measure the
// input's own quantity, a percentage is meant only for a change, and a bare prefix such as "k"
// needs a unit to stand in front of. "it" with no input named before is answered with a question.
TEST(IntentValue, AUnitOfAnotherQuantityOrAPercentageIsRefused) {
  expect_replies({{"set R1 to 5 V", "R1 (resistance) is in ohm; 5 V is another quantity"},
                  {"set R1 to 10%", "R1 takes a value, not a percentage (say \"increase R1 by 10%\")"},
                  {"set n to 5 V", "n is a pure number: it takes no unit (V)"},
                  {"set n to 5k", "n has no unit to put \"k\" in front of"},
                  {"set Q9 to 5",
                   "the open capability has no input \"Q9\": its inputs are R1, VCC, f, n, shape, flag, label, q"},
                  {"set it to 5", "which input? The inputs are R1, VCC, f, n, shape, flag, label, q"}},
                 circuit_screen());
  // With no page open there are no inputs to list, so the same phrase gets a different sentence.
  ScreenContext home;
  home.view = "model";
  EXPECT_EQ(reply_to("set Q9 to 5", home), "no capability is open, so there is no input \"Q9\" (open one first)");
}

// "ray diagram" finds the option spelt with a hyphen, and "switch to diverging" names no input at
// all: the option itself leads to shape. On and no are turned into the flag's true and false,
// while a text input takes the remaining words as they are.
TEST(IntentValue, ChoicesAndFlagsAreSetFromWords) {
  expect_replies({{"set shape to ray diagram", "[set shape ray-diagram]"},
                  {"switch to diverging", "[set shape diverging]"},
                  {"set shape to 3", "shape is one of: ray-diagram, diverging, converging"},
                  {"set flag to on", "[set flag true]"},
                  {"set flag to no", "[set flag false]"},
                  {"set flag to maybe", "flag is one of: true, false"},
                  {"set the label to right side", "[set label right side]"}},
                 circuit_screen());
}

// A change without an amount still has a fixed size. From 4.7, "increase" doubles to 9.4, "a lot"
// multiplies by ten to 47, and "a little" or "slightly" moves by a tenth, to 5.17 or 4.23.
TEST(IntentValue, ChangesAreComputedFromTheValueOnScreen) {
  ScreenContext screen = circuit_screen();
  screen.inputs[0].value = "4.7";
  expect_replies({{"double R1", "[set R1 9.4 ohm]"},
                  {"halve R1", "[set R1 2.35 ohm]"},
                  {"R1 times 3", "[set R1 14.1 ohm]"},
                  {"increase R1", "[set R1 9.4 ohm]"},
                  {"increase R1 a lot", "[set R1 47 ohm]"},
                  {"increase R1 a little", "[set R1 5.17 ohm]"},
                  {"decrease R1 slightly", "[set R1 4.23 ohm]"},
                  {"cut VCC in half", "[set VCC 6 V]"},
                  {"double q", "q is \"abc\" now: only a number can be made larger or smaller"}},
                 screen);
  // An amount in another unit is converted to the input's own before it is added: 2 kohm on 100
  // ohm gives 2100 ohm, and 500 mV on 12 V gives 12.5 V. "increase R1 to" sets the value instead,
  // in the unit said. Half of the integer 3 is 1.5 and comes out as 2. After "set R1 to 7",
  // doubling starts from 7, not from the 100 on screen.
  expect_replies({{"increase R1 by 10%", "[set R1 110 ohm]"},
                  {"lower VCC by 25 percent", "[set VCC 9 V]"},
                  {"increase R1 by 2 kohm", "[set R1 2100 ohm]"},
                  {"take 2 from R1", "[set R1 98 ohm]"},
                  {"add 500 mV to VCC", "[set VCC 12.5 V]"},
                  {"increase R1 to 5 kohm", "[set R1 5 kohm]"},
                  {"divide R1 by 0", "dividing by zero is not a value"},
                  {"divide R1 by 8", "[set R1 12.5 ohm]"},
                  {"increase R1 by 2 V", "R1 is in ohm; V is another quantity"},
                  {"halve n", "[set n 2]"},
                  {"set R1 to 7 and then double it", "[set R1 7 ohm, set R1 14 ohm]"},
                  {"double it", "which input? The inputs are R1, VCC, f, n, shape, flag, label, q"}},
                 circuit_screen());
  // An up and a down word together, or no change word, is no change.
  EXPECT_EQ(reply_to("lower R1 more", circuit_screen()).rfind("Not understood", 0), 0u);
}

// With a figure enlarged, "it" is that figure and not an input, so the phrase must not end as a
// change of value or as the question which input is meant.
TEST(IntentValue, MakingItSmallerClosesAnEnlargedFigure) {
  ScreenContext screen = circuit_screen();
  screen.enlarged_figure = 1;
  EXPECT_EQ(reply_to("make it smaller", screen), "[close]");
}

// The expected results rest on the capabilities' starting values: doubling to 10 m needs h at 5 m,
// and 10% more giving 2.2 kg needs m at 2 kg. A change to those defaults changes these rows. "the
// mass" and "the height" reach m and h through their labels.
TEST(IntentValue, TheCommandsWorkOnThisModelsCapabilities) {
  const ScreenContext pe = intent_test::capability_screen("gravitational_pe");
  expect_replies({{"set the mass to 3 kg", "[set m 3 kg]"},
                  {"double the height", "[set h 10 m]"},
                  {"set h to 7 and then double it", "[set h 7 m, set h 14 m]"},
                  {"increase the mass by 10%", "[set m 2.2 kg]"},
                  {"increase h by 50 cm", "[set h 5.5 m]"},
                  {"set the mass to 3 m", "m (mass) is in kg; 3 m is another quantity"},
                  {"increase h by 2 kg", "h is in m; kg is another quantity"}},
                 pe);
  // Tripling to 12 m/s starts from 4 m/s. A plain set keeps the unit said, so 500 g is not turned
  // into kg.
  const ScreenContext ke = intent_test::capability_screen("kinetic_energy");
  expect_replies({{"triple the speed", "[set v 12 m/s]"}, {"set m to 500 g", "[set m 500 g]"}}, ke);
  // Halving to 15 cm needs d_o to start at 30 cm.
  const ScreenContext lens = intent_test::capability_screen("thin_lens");
  expect_replies({{"set f to 15 cm", "[set f 15 cm]"}, {"halve d_o", "[set d_o 15 cm]"}}, lens);
}

// The first step joins a prefix to the input's unit but leaves the number's text alone; the second
// gives the size in the input's unit, or a sentence when the unit is unknown.
TEST(IntentValue, ParsedValuesKeepTheNumberAsSaid) {
  const ScreenInput r1 = field("R1", "resistance", "100", "ohm");
  // The last field of the spoken number is 1 for a bare number and 2 when a unit or prefix goes
  // with it.
  const std::vector<std::pair<SpokenNumber, ParsedValue>> rows = {
      {{"5", std::nullopt, 5, 1}, {"5", "ohm"}},
      {{"5", "k", 5, 2}, {"5", "kohm"}},
      {{"5", "M", 5, 2}, {"5", "Mohm"}},
      {{"0.5", "kohm", 0.5, 2}, {"0.5", "kohm"}},
  };
  for (const auto& [number, parsed] : rows) {
    // If a refusal comes back instead of a value, std::get throws and the test fails here.
    EXPECT_EQ(std::get<ParsedValue>(parse_value_with_unit(r1, number)), parsed) << number.text;
  }
  // 5 kohm measured in the ohm of R1.
  EXPECT_EQ(std::get<double>(check_unit_for_input(r1, {"5", "kohm", 5, 2})), 5000);
  EXPECT_EQ(std::get<PhraseError>(check_unit_for_input(r1, {"5", "zorks", 5, 2})).sentence,
            "\"zorks\" is not a unit for R1");
}

}}  // namespace
}  // namespace telmor
