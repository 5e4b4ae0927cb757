/*
 * Runs solve() on small fixture packs and compares the answers: outcome, message, value, target
 * and the known quantities. The tests cover the stages of a request: names are matched to symbols,
 * inputs are read into SI units, a target is chosen, defaults fill gaps, and the formula's result
 * is checked before it is returned. Refusals before evaluation go through expect_refusals, which
 * also demands that no value comes back. Tests that need a different pack edit their own copy.
 */
#include "velk/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "velk/answer.h"
#include "velk/json.h"
#include "solver_fixtures.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using testing::basic_pack;
using testing::cases_pack;
using testing::integer;
using testing::json_value;
using testing::real;
using testing::str;

// With no target given, solve() has to choose the quantity to compute.
const std::optional<std::string> kNoTarget;

struct Refusal {
  const char* key;
  NamedInputs inputs;
  std::optional<std::string> target;
  const char* outcome;
  // Borrowed, not owned: a message put together at run time lives in a named std::string of the
  // test, which must outlast the table that holds its c_str().
  const char* message;
};

void expect_refusals(const Pack& pack, const std::vector<Refusal>& rows) {
  for (const Refusal& row : rows) {
    AnswerRecord answer = solve(pack, row.key, row.inputs, row.target);
    EXPECT_EQ(answer.outcome, row.outcome) << row.message;
    EXPECT_EQ(answer.message, row.message);
    EXPECT_FALSE(answer.value) << row.message;
  }
}

TEST(SolveRelation, UniformMotionGivesTheFullRecord) {
  AnswerRecord answer = solve(basic_pack(), "uniform_motion", {{"v", str("3 m/s")}, {"t", str("2 s")}}, kNoTarget);
  // Comparing the whole record as JSON text also pins the order of the fields and the number
  // format: 3 m/s times 2 s gives 6, written 6.0.
  EXPECT_EQ(write_json(answer_json(answer)),
            R"({"outcome":"SOLVED","message":"","value":6.0,"unit":"m","solved_for":"d","si":[["v",3.0],["t",2.0]],)"
            R"("target":"d","phrase":"distance travelled","assumptions":["constant velocity"],)"
            R"("name":"Motion at constant velocity","equation":"d = v*t"})");
  // The JSON above leaves out the known quantities, so they are checked here by themselves. The
  // count comes first because the lines below index into the list.
  ASSERT_EQ(answer.known_quantities.size(), 2u);
  // Bound by position: <signal.h> defines a macro of the field's name.
  const auto& [symbol, unit, si, given] = answer.known_quantities[0];
  EXPECT_EQ(symbol, "v");
  EXPECT_EQ(unit, "m/s");
  EXPECT_EQ(si, 3.0);
  EXPECT_EQ(given, "3 m/s");
  EXPECT_EQ(answer.known_quantities[1].given, "2 s");
}

TEST(SolveRelation, RefusesBadRequestsWordForWord) {
  const char* takes = "It takes: d (length/distance, m), v (speed, m/s), t (time, s).";
  const std::string not_input = std::string("'x' is not an input of uniform_motion. ") + takes;
  const std::string slash_not_input = std::string("'length/plain' is not an input of uniform_motion. ") + takes;
  const std::string bad_target =
      "target 'speedy' is not a quantity of uniform_motion. It has: d (length/distance, m), v (speed, m/s), t (time, s).";
  // The table also fixes which complaint wins. With the target "speedy" the time is missing too,
  // yet the bad target is reported and not the missing input. The target "constant speed" is v's
  // description, so the clash with the given v is found only after names are matched to symbols.
  // In the unit row, (m/km)^400 is a scale of 10^-1200, far below the smallest double.
  expect_refusals(
      basic_pack(),
      {
          {"nope", {}, kNoTarget, "INVALID_INPUT", "unknown capability 'nope'"},
          {"uniform_motion", {{"v", str("3 kg")}}, kNoTarget, "INVALID_INPUT",
           "v is a speed: its unit must be like m/s, not 'kg'."},
          {"uniform_motion", {{"x", str("3 m")}}, kNoTarget, "INVALID_INPUT", not_input.c_str()},
          // The first bad input is the one reported.
          {"uniform_motion", {{"x", str("3 m")}, {"v", str("3 kg")}}, kNoTarget, "INVALID_INPUT", not_input.c_str()},
          {"uniform_motion", {{"v", str("3 kg")}, {"x", str("3 m")}}, kNoTarget, "INVALID_INPUT",
           "v is a speed: its unit must be like m/s, not 'kg'."},
          // A name with "/" is decided by rule 2 alone.
          {"uniform_motion", {{"length/plain", str("3 m")}}, kNoTarget, "INVALID_INPUT", slash_not_input.c_str()},
          {"uniform_motion", {{"t", str("soon")}}, kNoTarget, "INVALID_INPUT",
           "cannot read t='soon': give a number and a unit of time (e.g. '3 s')."},
          {"uniform_motion", {{"t", str("3e")}}, kNoTarget, "INVALID_INPUT",
           "cannot read t='3e': give a number and a unit of time (e.g. '3 s')."},
          // A unit whose scale leaves the doubles is unreadable, not a silent 0 or inf.
          {"uniform_motion", {{"d", str("0.3 m*(m/km)^400")}, {"v", str("3 m/s")}}, kNoTarget, "INVALID_INPUT",
           "cannot read d='0.3 m*(m/km)^400': give a number and a unit of length (e.g. '3 m')."},
          {"uniform_motion", {{"t", json_value(Json(true))}}, kNoTarget, "INVALID_INPUT",
           "cannot read t=True: give a number and a unit of time (e.g. '3 s')."},
          {"uniform_motion", {{"t", json_value(Json())}}, kNoTarget, "INVALID_INPUT",
           "cannot read t=None: give a number and a unit of time (e.g. '3 s')."},
          {"uniform_motion", {{"v", str("3 m/s")}}, std::string("speedy"), "INVALID_INPUT", bad_target.c_str()},
          {"uniform_motion", {{"v", str("3 m/s")}}, std::string("constant speed"), "INVALID_INPUT",
           "v is given as an input and asked for as the target."},
          {"uniform_motion", {{"d", str("6 m")}, {"v", str("3 m/s")}, {"t", str("2 s")}}, kNoTarget, "INVALID_INPUT",
           "every quantity of uniform_motion is given; leave out the one to compute (or pass target=)."},
          // g is defaulted, so nothing is left to compute.
          {"weight", {{"W", str("49 N")}, {"m", str("5 kg")}}, kNoTarget, "INVALID_INPUT",
           "every quantity of weight is given; leave out the one to compute (or pass target=)."},
          {"uniform_motion", {{"v", str("3 m/s")}, {"t", str("-2 s")}}, kNoTarget, "INVALID_INPUT",
           "Motion at constant velocity: elapsed time (t) must be zero or more, but it was given as -2 s. Check this "
           "input."},
      });
}

TEST(SolveRelation, AsksForMissingInputsWithAnExampleCall) {
  // All missing inputs are named at once, and the example call also shows those already given:
  // with d given and t as the target, only v is missing but the call has both d and v.
  expect_refusals(basic_pack(),
                  {
                      {"uniform_motion", {{"v", str("3 m/s")}}, kNoTarget, "NEEDS_INPUT",
                       "uniform_motion needs t (elapsed time, s). Example: solve('uniform_motion', v='... m/s', t='... "
                       "s')."},
                      // Three unknowns: the lhs is the target, the other two are asked for.
                      {"uniform_motion", {}, kNoTarget, "NEEDS_INPUT",
                       "uniform_motion needs v (constant speed, m/s), t (elapsed time, s). Example: "
                       "solve('uniform_motion', v='... m/s', t='... s')."},
                      // The lhs is given: both others are listed and the example leaves out the lhs.
                      {"uniform_motion", {{"d", str("6 m")}}, kNoTarget, "NEEDS_INPUT",
                       "uniform_motion needs v (constant speed, m/s), t (elapsed time, s). Example: "
                       "solve('uniform_motion', v='... m/s', t='... s')."},
                      {"uniform_motion", {{"d", str("6 m")}}, std::string("t"), "NEEDS_INPUT",
                       "uniform_motion needs v (constant speed, m/s). Example: solve('uniform_motion', d='... m', "
                       "v='... m/s')."},
                  });
  // This pack supplies the awkward relations: one whose left side is an expression, and one with a
  // symbol that has no description.
  expect_refusals(cases_pack(),
                  {
                      // An expression lhs names no symbol: every unknown and every symbol are listed.
                      {"thin_lens", {{"f", str("0.1 m")}}, kNoTarget, "NEEDS_INPUT",
                       "thin_lens needs d_o (object distance, m), d_i (image distance, m). Example: solve('thin_lens', "
                       "f='... m', d_o='... m', d_i='... m')."},
                      // No description: the kind as stored; a dimensionless kind still shows its unit "1".
                      {"difference", {}, kNoTarget, "NEEDS_INPUT",
                       "difference needs a (ratio, 1), b (subtrahend, 1). Example: solve('difference', a='... 1', "
                       "b='... 1')."},
                  });
}

TEST(SolveRelation, MatchesNamesToSymbols) {
  // The reference points into the pack, so cases_pack() has to hand out a pack that lives on after
  // this statement.
  const Relation& motion = *cases_pack().relation("velocity_time");
  struct Row {
    const char* name;
    std::optional<std::string> symbol;
  };
  // The rules are tried in turn, from the exact symbol and the exact kind/role form to looser
  // matches by words. The looser ones ignore case and treat underscores as spaces, so "
  // Elapsed_Time " finds t. A name that fits two symbols yields none: u and v are both speeds, so
  // "speed" alone is refused rather than settled by order.
  const Row rows[] = {
      {"u", "u"},
      {"speed/initial", "u"},
      {"speed/final", "v"},
      {"speed/", std::nullopt},  // no speed of role "plain"
      {"acceleration/", "a"},
      {"Speed/initial", std::nullopt},  // rule 2 compares bytes
      {"Acceleration", "a"},             // rule 3: the kind in words
      {" Elapsed_Time ", "t"},           // rule 5: the description
      {"FINAL SPEED", "v"},
      {"initial speed", "u"},  // a label phrase
      {"initial_speed", "u"},
      {"acceleration due to gravity", "a"},  // label acceleration/gravity: by kind alone
      // Rule 3 finds two speeds; the label speed/plain fits none by role and two by kind.
      {"speed", std::nullopt},
      {"velocity", std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(match_input_symbol(motion.symbols, cases_pack(), row.name), row.symbol) << row.name;
  }
  // The full description is "distance travelled", so "distance" by itself has to reach d by
  // another way.
  EXPECT_EQ(match_input_symbol(basic_pack().relation("uniform_motion")->symbols, basic_pack(), "distance"), "d");
}

TEST(SolveRelation, LabelPhrasesDecideAlone) {
  // A copy, so the changed role and the cleared labels reach no other test. motion refers into
  // this copy and therefore sees the edits.
  Pack pack = cases_pack();
  Relation& motion = testing::relation_of(pack, "velocity_time");
  // Both speeds initial: the label fits two symbols by kind and role, so it means neither, and
  // u's description "initial speed" is not tried.
  motion.symbols[0].role = "initial";
  EXPECT_EQ(match_input_symbol(motion.symbols, pack, "initial speed"), std::nullopt);
  // Without labels the description decides.
  pack.labels.clear();
  // Both speeds still have the role "initial" here. That u is found now shows that the label
  // blocked the description before, not the doubled role itself.
  EXPECT_EQ(match_input_symbol(motion.symbols, pack, "initial speed"), "u");
}

TEST(SolveRelation, ReadsInputsIntoSi) {
  struct Row {
    const char* key;
    NamedInputs inputs;
    std::vector<SiValue> si;
    std::vector<std::string> given;
    double value;
  };
  // 36 km/h is 10 m/s and 1 min is 60 s, which makes 600 m. In the third row v is given twice,
  // first by symbol and then by description, and the second value counts: 3 times 2 is 6. The last
  // row solves for t, and its given text is cut to six significant digits while the SI value keeps
  // all of 1234567.
  const Row rows[] = {
      {"uniform_motion", {{"v", str("36 km/h")}, {"t", str("1 min")}}, {{"v", 10}, {"t", 60}}, {"36 km/h", "1 min"}, 600},
      // Bare numbers are in the kind's SI unit.
      {"uniform_motion", {{"v", integer(3)}, {"t", real(2.5)}}, {{"v", 3}, {"t", 2.5}}, {"3 m/s", "2.5 s"}, 7.5},
      // A later value wins; the symbol keeps its first place.
      {"uniform_motion",
       {{"v", str("1 m/s")}, {"elapsed time", str("2 s")}, {"constant speed", str("3 m/s")}},
       {{"v", 3}, {"t", 2}},
       {"3 m/s", "2 s"},
       6},
      {"uniform_motion", {{"d", str("1234567 m")}, {"v", str("1 m/s")}}, {{"d", 1234567}, {"v", 1}},
       {"1.23457e+06 m", "1 m/s"}, 1234567},
  };
  for (const Row& row : rows) {
    AnswerRecord answer = solve(basic_pack(), row.key, row.inputs, kNoTarget);
    ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
    EXPECT_DOUBLE_EQ(*answer.value, row.value);
    // Entries are compared by position, so the sizes must agree before indexing. known_quantities
    // is read with the same index and has to run parallel to si.
    ASSERT_EQ(answer.si.size(), row.si.size());
    for (std::size_t i = 0; i < row.si.size(); ++i) {
      EXPECT_EQ(answer.si[i].symbol, row.si[i].symbol);
      EXPECT_DOUBLE_EQ(answer.si[i].value, row.si[i].value);
      EXPECT_EQ(answer.known_quantities[i].given, row.given[i]);
    }
  }
}

TEST(SolveRelation, TemperatureOffsetOnlyForAbsoluteKinds) {
  // T1 is an absolute temperature, so 5 degC becomes 5 + 273.15 = 278.15 K. dT is a difference and
  // stays 5 K, which gives a sum of 283.15 K. Adding the offset to both would give 556.3 K.
  AnswerRecord answer =
      solve(cases_pack(), "temperature_shift", {{"T1", str("5 degC")}, {"dT", str("5 degC")}}, kNoTarget);
  ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
  EXPECT_DOUBLE_EQ(answer.si[0].value, 278.15);
  EXPECT_DOUBLE_EQ(answer.si[1].value, 5);
  EXPECT_DOUBLE_EQ(*answer.value, 283.15);
}

TEST(SolveRelation, ChoosesTheTarget) {
  struct Row {
    const char* key;
    NamedInputs inputs;
    std::optional<std::string> target;
    const char* solved_for;
    double value;
  };
  // In the last row g has a default, but being the target it is computed: 49.03325 N / 5 kg =
  // 9.80665 m/s^2.
  const Row rows[] = {
      // The one unknown, though it is not the lhs.
      {"uniform_motion", {{"d", str("6 m")}, {"v", str("3 m/s")}}, kNoTarget, "t", 2},
      {"uniform_motion", {{"v", str("3 m/s")}, {"t", str("2 s")}}, std::string("Distance Travelled"), "d", 6},
      // A target never gets its default.
      {"weight", {{"W", str("49.03325 N")}, {"m", str("5 kg")}}, std::string("g"), "g", 9.80665},
  };
  for (const Row& row : rows) {
    AnswerRecord answer = solve(basic_pack(), row.key, row.inputs, row.target);
    ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
    EXPECT_EQ(answer.solved_for, row.solved_for);
    EXPECT_EQ(answer.target, row.solved_for);
    // The tolerance is relative, one part in 10^12. It is scaled by the expected value, which must
    // therefore be positive: a negative one would make the tolerance negative and the check could
    // never pass.
    EXPECT_NEAR(*answer.value, row.value, 1e-12 * row.value);
  }
}

TEST(SolveRelation, DefaultsAndTheirAssumptions) {
  const char* gravity = "standard gravity g = 9.80665 m/s^2 near Earth's surface";
  // Only m is given; g comes from its default and W is left as the one unknown.
  AnswerRecord answer = solve(basic_pack(), "weight", {{"m", str("5 kg")}}, kNoTarget);
  ASSERT_EQ(answer.outcome, "SOLVED");
  EXPECT_DOUBLE_EQ(*answer.value, 5 * 9.80665);
  ASSERT_EQ(answer.si.size(), 2u);
  // The defaulted symbol follows the given input in si, and known_quantities has it at the same
  // index.
  EXPECT_EQ(answer.si[1].symbol, "g");
  EXPECT_EQ(answer.assumptions, std::vector<std::string>{gravity});
  EXPECT_EQ(answer.known_quantities[1].given, std::string("default: ") + gravity);
  EXPECT_EQ(answer.known_quantities[1].unit, "m/s^2");

  Pack pack = basic_pack();
  SymbolSpec& g = testing::relation_of(pack, "weight").symbols[2];
  // Guards the fixed index above: if the fixture's symbols were reordered, the edits below would
  // change the wrong one.
  ASSERT_EQ(g.name, "g");
  // Without its own wording a default must still be disclosed: the assumption becomes "default g",
  // while the given text is left with nothing after "default: ".
  g.default_value->assumption.reset();
  answer = solve(pack, "weight", {{"m", str("5 kg")}}, kNoTarget);
  EXPECT_EQ(answer.assumptions, std::vector<std::string>{"default g"});
  EXPECT_EQ(answer.known_quantities[1].given, "default: ");

  // A default whose unit does not read is skipped: g is missing again.
  g.default_value->unit = "furlongs";
  answer = solve(pack, "weight", {{"m", str("5 kg")}}, kNoTarget);
  EXPECT_EQ(answer.outcome, "NEEDS_INPUT");
  EXPECT_EQ(answer.message,
            "weight needs g (gravitational acceleration, m/s^2). Example: solve('weight', m='... kg', g='... m/s^2').");
}

TEST(SolveRelation, EvaluationOutcomes) {
  struct Row {
    const char* key;
    NamedInputs inputs;
    const char* outcome;
    const char* message;
  };
  // Closing sentence shared by the refusals that blame the inputs taken together and not a single
  // one.
  const char* note = "These inputs cannot all hold at once: check each value and its unit.";
  // With p = 0 and q = 1 the equation is x^2 + 1 = 0, which has no real root.
  const std::string no_real =
      std::string("Positive root of a quadratic: with these inputs, no real value of root (x) satisfies the formula "
                  "(it would need, for example, the square root or logarithm of a negative number, or a division by "
                  "zero). ") + note;
  // With p = 3 and q = 2 the roots are -1 and -2. Neither may stand for a quantity that must be
  // positive, and the message names -1.
  const std::string both_negative =
      std::string("Positive root of a quadratic: with these inputs, root (x) would come out as -1 m, which is "
                  "impossible: it must be greater than zero. ") + note;
  // Here y is -10^400.5, both too large for a double and of the wrong sign. The sign decides, so
  // the outcome is INVALID_INPUT, where the same size with a plus sign is OUT_OF_SCOPE. Only the
  // power of ten is shown, rounded down: 400.5 gives 1e400 and -400.5 gives 1e-401.
  const std::string minus_huge =
      std::string("Signed power of ten: with these inputs, growth factor (y) would come out at about -1e400, which is "
                  "impossible: it must be greater than zero. ") + note;
  const std::string lost =
      std::string("Log ratio: with these inputs, log ratio (y) would come out as 0, which is impossible: it must be "
                  "greater than zero. ") + note;
  // The next double above 1e10 is 2^-19 away, about 1.9e-6. That is a relative step of about
  // 2e-16, the size of a double's own rounding error.
  const double ulp_above = std::nextafter(1e10, 2e10);
  // With p = -3 and q = 2 both roots, 2 and 1, are positive, so neither can be preferred. The
  // difference rows show precision running out: near 1 a double is uncertain by about 2e-16, which
  // leaves a few digits of 2e-12 and an approximate value in the message, but next to nothing of
  // 2e-15, where no value is shown. INTERNAL_ERROR comes with an empty message.
  const Row rows[] = {
      {"quadratic_root", {{"p", str("-3 m")}, {"q", str("2 m^2")}}, "AMBIGUOUS",
       "Positive root of a quadratic: these inputs allow 2 values of root (x): 2 m, 1 m. The formula alone cannot "
       "choose between them; use a capability or a condition that tells them apart."},
      {"quadratic_root", {{"p", str("3 m")}, {"q", str("2 m^2")}}, "INVALID_INPUT", both_negative.c_str()},
      {"quadratic_root", {{"p", str("0 m")}, {"q", str("1 m^2")}}, "INVALID_INPUT", no_real.c_str()},
      {"signed_power", {{"s", integer(1)}, {"n", real(400.5)}}, "OUT_OF_SCOPE",
       "Signed power of ten: with these inputs, growth factor (y) comes out at about 1e400, larger than the largest "
       "number this program can represent (about 1e308)."},
      {"signed_power", {{"s", integer(-1)}, {"n", real(400.5)}}, "INVALID_INPUT", minus_huge.c_str()},
      {"signed_power", {{"s", integer(1)}, {"n", real(-400.5)}}, "OUT_OF_SCOPE",
       "Signed power of ten: with these inputs, growth factor (y) comes out at about 1e-401, smaller than the "
       "smallest number this program can represent (about 1e-308): it is effectively zero."},
      // 5 × 10^-320 is a subnormal: its exponent is the floor of log10(5e-320).
      {"signed_power", {{"s", integer(5)}, {"n", integer(-320)}}, "OUT_OF_SCOPE",
       "Signed power of ten: with these inputs, growth factor (y) comes out at about 1e-320, smaller than the "
       "smallest number this program can represent (about 1e-308): it is effectively zero."},
      // One ulp apart: the plain form cancels to an exact 0 that tells nothing.
      {"log_ratio_plain", {{"a", real(1e10)}, {"b", real(ulp_above)}}, "OUT_OF_SCOPE",
       "Log ratio without variants: with these inputs log ratio (y) cannot be computed reliably: nearly equal "
       "quantities cancel in the formula and no digit of the result survives in double precision. Check each value "
       "and its unit."},
      // The variant finds a value, but it is lost in its own uncertainty and y must be positive.
      {"log_ratio", {{"a", real(1e10)}, {"b", real(ulp_above)}}, "INVALID_INPUT", lost.c_str()},
      {"difference", {{"a", str("1.000000000002")}, {"b", integer(1)}}, "OUT_OF_SCOPE",
       "Difference: with these inputs only about 3 significant digits of difference (d) are certain (nearly equal "
       "quantities cancel in the formula): difference \u2248 2e-12. Give the inputs with more significant digits, or "
       "check that they are not almost equal by mistake."},
      {"difference", {{"a", str("1.000000000000002")}, {"b", integer(1)}}, "OUT_OF_SCOPE",
       "Difference: with these inputs difference (d) cannot be computed reliably: nearly equal quantities cancel in "
       "the formula. Give the inputs with more significant digits, or check that they are not almost equal by "
       "mistake."},
      {"difference_unchecked", {{"a", integer(3)}, {"b", integer(1)}}, "INTERNAL_ERROR", ""},
  };
  for (const Row& row : rows) {
    AnswerRecord answer = solve(cases_pack(), row.key, row.inputs, kNoTarget);
    EXPECT_EQ(answer.outcome, row.outcome) << row.message;
    EXPECT_EQ(answer.message, row.message);
    EXPECT_FALSE(answer.value) << row.message;
    // Evaluation refusals still carry the known values and the target.
    EXPECT_EQ(answer.si.size(), row.inputs.size()) << row.message;
    EXPECT_TRUE(answer.solved_for.has_value()) << row.message;
  }
}

TEST(SolveRelation, ExactZeroAndSituationTags) {
  // A value that drowns in its rounding becomes 0, and 0 never gets the precision answer.
  AnswerRecord answer = solve(cases_pack(), "difference", {{"a", str("1.0000000000000004")}, {"b", integer(1)}}, kNoTarget);
  ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
  EXPECT_EQ(*answer.value, 0.0);
  EXPECT_EQ(answer.message, "");
  // The relation's own assumption comes first; the situation tags follow, joined into one closing
  // line.
  EXPECT_EQ(answer.assumptions,
            (std::vector<std::string>{"exact inputs", "the situation is: nearly equal, from rest"}));

  // Roots closer than 1e-6 count as one.
  answer = solve(cases_pack(), "quadratic_root", {{"p", integer(-2)}, {"q", real(1 - 1e-14)}}, kNoTarget);
  ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
  EXPECT_NEAR(*answer.value, 1 + 1e-7, 1e-9);
}

TEST(SolveRelation, ProcedureKeyWinsOverARelation) {
  Pack pack = basic_pack();
  // Copied before the insert below, which may move the relations in memory and leave a reference
  // dangling.
  Relation clash = *pack.relation("uniform_motion");
  clash.key = "two_resistors_series_parallel";
  // Placed first, so that a search through the relations would meet the clashing key at once.
  pack.relations.insert(pack.relations.begin(), clash);
  // The target "d" belongs to the copied relation and the inputs r1 and r2 to the procedure. A
  // result solved for rs shows that the procedure ran and that the foreign target did not stop it.
  AnswerRecord answer = solve(pack, "two_resistors_series_parallel", {{"r1", str("6 ohm")}, {"r2", str("3 ohm")}},
                              std::string("d"));
  EXPECT_EQ(answer.outcome, "SOLVED");
  EXPECT_EQ(answer.solved_for, "rs");
}

}}  // namespace
}  // namespace velk
