/*
 * Runs whole solve calls and checks the AnswerRecord that comes back: outcome, message, value,
 * unit and the list of known quantities. The pack is either the plain fixture pack or that pack
 * with the probe procedure appended. Tests that need an odd case take a fresh probe, bend one part
 * of it, and send it through pack_with and then solve. Messages are mostly compared as exact
 * strings, so a change of wording in the engine has to be made here as well.
 */
#include "engine/engine_procedure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "velk/answer.h"
#include "coerce/coerce.h"
#include "velk/engine.h"
#include "velk/json.h"
#include "solver_fixtures.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using testing::basic_pack;
using testing::integer;
using testing::json_value;
using testing::real;
using testing::str;

// An empty optional, passed to solve when the call names no target. The probe's record then comes
// back with target y, its primary output.
const std::optional<std::string> kNoTarget;
const char* kResistors = "two_resistors_series_parallel";

Expr sym(const char* name) { return expr_symbol(name); }

InputSpec input(const char* symbol, const char* kind, const char* meaning, bool required, const char* type = "",
                std::vector<std::string> choices = {}) {
  InputSpec spec;
  spec.symbol = symbol;
  spec.kind = kind;
  spec.meaning = meaning;
  spec.required = required;
  spec.type = type;
  // The vector was taken by value, so moving it here avoids a second copy.
  spec.choices = std::move(choices);
  return spec;
}

// y = x over one plain number input, with n (integer), c (choice) and r (resistance) beside it.
Procedure probe_procedure() {
  Procedure p;
  p.key = "probe";
  p.name = "Probe";
  p.method = "y = x";
  p.primary = "y";
  // The order matters: tests reach these inputs by index, with x at 0, n at 1 and c at 2. Only x
  // is required, so a test can leave out the other three.
  p.inputs = {input("x", "number", "plain number", true, "number"), input("n", "integer", "count", false),
              input("c", "", "mode", false, "choice", {"fast", "slow"}), input("r", "resistance", "load", false)};
  // The output computes y = x and the equation states the same relation, so an unchanged probe
  // agrees with its own check.
  p.outputs = {OutputSpec{"y", "number", "the same number", sym("x")}};
  p.equations = {ProcedureEquation{sym("y"), sym("x")}};
  p.assumptions = {"nothing happens"};
  p.structured_example = "solve('probe', x=1)";
  return p;
}

// The procedure goes in last, so callers can reach it again as pack.procedures.back().
Pack pack_with(Procedure procedure) {
  Pack pack = basic_pack();
  pack.procedures.push_back(std::move(procedure));
  return pack;
}

TEST(SolveProcedure, ResistorsInSeriesAndParallel) {
  AnswerRecord answer = solve(basic_pack(), kResistors, {{"r1", str("6 ohm")}, {"r2", str("3 ohm")}}, kNoTarget);
  // rs = 6 + 3 = 9 and rp = 6*3/(6 + 3) = 2. The record is compared as written text, so the order
  // of the keys and the ".0" on whole numbers count too.
  EXPECT_EQ(write_json(answer_json(answer)),
            R"({"outcome":"SOLVED","message":"","value":9.0,"unit":"ohm","solved_for":"rs",)"
            R"("si":[["r1",6.0],["r2",3.0]],"values":[["rs",9.0,"ohm"],["rp",2.0,"ohm"]],"target":"rs",)"
            R"("phrase":"series equivalent resistance","assumptions":["ideal resistors","ideal connecting wires"],)"
            R"("name":"Two resistors in series and in parallel",)"
            R"("equation":"rs = r1 + r2 in series; rp = r1*r2/(r1 + r2) in parallel"})");
  ASSERT_EQ(answer.known_quantities.size(), 2u);
  // The binding goes by position and so relies on the member order symbol, unit, si, given. For a
  // quantity, given stays empty; a choice fills it.
  const auto& [symbol, unit, si, given] = answer.known_quantities[1];
  EXPECT_EQ(symbol, "r2");
  EXPECT_EQ(unit, "ohm");
  EXPECT_EQ(si, 3.0);
  EXPECT_EQ(given, "");

  // Given twice: the later value, in the place of the first.
  answer = solve(basic_pack(), kResistors, {{"r1", str("1 ohm")}, {"r2", integer(3)}, {"r1", str("6 ohm")}}, kNoTarget);
  // Three inputs were passed but two remain. The bare 3 for r2 is taken in ohm, so the later r1
  // gives 6 + 3 = 9, where the first would have given 4.
  ASSERT_EQ(answer.si.size(), 2u);
  EXPECT_EQ(answer.si[0].symbol, "r1");
  EXPECT_EQ(answer.si[0].value, 6.0);
  EXPECT_EQ(answer.value, 9.0);

  answer = solve(basic_pack(), "uniform_acceleration_state", {{"u", str("4 m/s")}, {"a", str("2 m/s^2")}, {"t", str("5 s")}},
                 kNoTarget);
  // Asserted, not merely expected, because the next lines index into values. The numbers are 4 +
  // 2*5 = 14 for the velocity and 4*5 + 2*5*5/2 = 45 for the displacement.
  ASSERT_EQ(answer.outcome, "SOLVED");
  EXPECT_EQ(write_json(Json(answer.values[0].value)), "14.0");
  EXPECT_EQ(write_json(Json(answer.values[1].value)), "45.0");
  EXPECT_EQ(answer.values[1].unit, "m");
}

TEST(SolveProcedure, RefusalsWordForWord) {
  struct Row {
    const char* key;
    NamedInputs inputs;
    const char* outcome;
    const char* message;
  };
  // Some rows have two faults and so fix which one is reported. With r1='six' and no r2, the
  // unreadable r1 wins over the missing r2; with only x given, the unknown name wins over both
  // missing resistors. Missing inputs are listed together, names first and meanings after.
  const Row rows[] = {
      {kResistors, {{"r1", str("6 ohm")}}, "NEEDS_INPUT",
       "two_resistors_series_parallel needs r2 (second resistance). Example: solve('two_resistors_series_parallel', "
       "r1='6 ohm', r2='3 ohm')."},
      {kResistors, {}, "NEEDS_INPUT",
       "two_resistors_series_parallel needs r1, r2 (first resistance; second resistance). Example: "
       "solve('two_resistors_series_parallel', r1='6 ohm', r2='3 ohm')."},
      {kResistors, {{"r1", str("-6 ohm")}, {"r2", str("3 ohm")}}, "INVALID_INPUT",
       "Two resistors in series and in parallel: the condition r1 > 0 does not hold for these inputs."},
      {kResistors, {{"x", str("6 ohm")}}, "INVALID_INPUT",
       "'x' is not an input of two_resistors_series_parallel. It takes: r1 (first resistance), r2 (second "
       "resistance)."},
      {kResistors, {{"r1", str("6 m")}, {"r2", str("3 ohm")}}, "INVALID_INPUT",
       "r1 is a resistance: its unit must be like ohm, not 'm'."},
      {kResistors, {{"r1", str("six")}}, "INVALID_INPUT",
       "cannot read r1='six': give a number and a unit of resistance (e.g. '3 ohm')."},
      {"uniform_acceleration_state", {{"u", integer(4)}, {"a", integer(2)}, {"t", str("-1 s")}}, "INVALID_INPUT",
       "Final velocity and displacement under constant acceleration: the condition t >= 0 does not hold for these "
       "inputs."},
  };
  for (const Row& row : rows) {
    AnswerRecord answer = solve(basic_pack(), row.key, row.inputs, kNoTarget);
    EXPECT_EQ(answer.outcome, row.outcome) << row.message;
    EXPECT_EQ(answer.message, row.message);
    EXPECT_FALSE(answer.value);
  }
  // The rows above go through solve; this calls solve_procedure directly to show its answer to a
  // key it cannot resolve.
  EXPECT_EQ(solve_procedure(basic_pack(), "weight", {}).message, "unknown capability 'weight'");
}

TEST(SolveProcedure, PlainNumbers) {
  const Pack pack = pack_with(probe_procedure());
  struct Row {
    InputValue x;
    std::optional<double> value;  // none: refused as not a number
  };
  // Text may be a fraction and may hold blanks, so " 1 e3 " reads as 1000, and a JSON true counts
  // as 1. A zero denominator, a trailing unit, an exponent without digits, inf and a JSON null are
  // refused, so a text is not read in part.
  const Row rows[] = {
      {integer(7), 7},          {real(2.5), 2.5},          {json_value(Json(true)), 1}, {str("3/4"), 0.75},
      {str(" 1 e3 "), 1000},    {str("-2.5E-1"), -0.25},   {str("3/0"), std::nullopt},  {str("2 m"), std::nullopt},
      {str("1e"), std::nullopt}, {str("inf"), std::nullopt}, {str("\u00b5"), std::nullopt},
      {json_value(Json()), std::nullopt},
  };
  for (const Row& row : rows) {
    // The refusal quotes the input through this same function, so the test fixes the sentence
    // around the literal but not how the literal itself is written.
    const std::string literal = input_value_literal(row.x);
    AnswerRecord answer = solve(pack, "probe", {{"x", row.x}}, kNoTarget);
    if (row.value) {
      EXPECT_EQ(answer.outcome, "SOLVED") << literal << ": " << answer.message;
      // The probe returns x unchanged, so the answer's value shows directly how the input was
      // read.
      EXPECT_EQ(answer.value, row.value) << literal;
      EXPECT_EQ(answer.unit, "");
    } else {
      EXPECT_EQ(answer.message, "x=" + literal + " is not a number.");
    }
  }
}

TEST(SolveProcedure, GuardsAndOutputs) {
  struct Row {
    const char* what;
    // A plain function pointer: the lambdas in the table convert to it because they capture
    // nothing.
    void (*change)(Procedure&);
    NamedInputs inputs;
    const char* outcome;
    const char* message;
  };
  const char* internal =
      "Internal error: this is a defect in the engine, not a property of your question. Please report it with the "
      "question.";
  // The square root of -4 is 2i, which cannot be compared with 0, so as a condition it does not
  // hold, and as an output it has no real value. The two range cases differ in blame: a result too
  // small is reported as the input's doing, while 1e10 * 1e300 = 1e310, past the largest double,
  // ends as an internal error.
  const Row rows[] = {
      {"not whole", [](Procedure&) {}, {{"x", integer(1)}, {"n", real(2.5)}}, "INVALID_INPUT",
       "Probe: n must be a whole number."},
      {"whole", [](Procedure&) {}, {{"x", integer(1)}, {"n", str("2")}}, "SOLVED", ""},
      {"complex condition",
       [](Procedure& p) { p.conditions = {{"sqrt(x) > 0", expr_power(sym("x"), expr_rational(1, 2)), ">"}}; },
       {{"x", integer(-4)}}, "INVALID_INPUT", "Probe: the condition sqrt(x) > 0 does not hold for these inputs."},
      {"equality condition", [](Procedure& p) { p.conditions = {{"x == 1", sym("x"), "=="}}; },
       {{"x", integer(0)}}, "INVALID_INPUT", "Probe: the condition x == 1 does not hold for these inputs."},
      {"imaginary output", [](Procedure& p) { p.outputs[0].expr = expr_power(sym("x"), expr_rational(1, 2)); },
       {{"x", integer(-4)}}, "INVALID_INPUT", "Probe: y has no real value for these inputs."},
      {"underflow",
       [](Procedure& p) {
         // 3e-20 * 1e-300 is 3e-320, below the smallest normal double (about 2.2e-308). The
         // message gives only its power of ten, 1e-320.
         p.outputs[0].expr = expr_product({sym("x"), expr_number(1e-300)});
         // The scaled output no longer satisfies y = x, so the equation is taken out with it.
         p.equations.clear();
       },
       {{"x", real(3e-20)}}, "INVALID_INPUT",
       "Probe: with these inputs, y comes out at about 1e-320, smaller than the smallest number this program can "
       "represent (about 1e-308): it is effectively zero."},
      {"no expression", [](Procedure& p) { p.outputs[0].expr.reset(); }, {{"x", integer(1)}}, "INTERNAL_ERROR",
       internal},
      {"overflow", [](Procedure& p) { p.outputs[0].expr = expr_product({sym("x"), expr_number(1e300)}); },
       {{"x", real(1e10)}}, "INTERNAL_ERROR", internal},
      {"vector", [](Procedure& p) { p.inputs[0].type = "vector"; }, {{"x", str("1 2")}}, "INVALID_INPUT",
       "x: a vector input is not supported by this build."},
      {"native without hook", [](Procedure& p) { p.native = true; }, {{"x", integer(1)}}, "INTERNAL_ERROR", internal},
  };
  for (const Row& row : rows) {
    // A fresh probe for each row keeps one row's change from reaching the next.
    Procedure p = probe_procedure();
    row.change(p);
    AnswerRecord answer = solve(pack_with(p), "probe", row.inputs, kNoTarget);
    EXPECT_EQ(answer.outcome, row.outcome) << row.what;
    EXPECT_EQ(answer.message, row.message) << row.what;
    // In the other refused rows the inputs were read before the refusal, so the record still lists
    // them, both x and n in the "not whole" row. The vector row is left out because its input type
    // is itself refused.
    if (answer.outcome == "INVALID_INPUT" && std::string(row.what) != "vector") {
      EXPECT_EQ(answer.solved_for, "y") << row.what;  // input_error_answer
      EXPECT_EQ(answer.si.size(), row.inputs.size()) << row.what;
    }
  }
}

TEST(SolveProcedure, FailedCheckKeepsTheRecordButNotTheValue) {
  Procedure p = probe_procedure();
  // Neither an input nor an output supplies "missing", so this equation cannot be confirmed even
  // though y = 2 was computed.
  p.equations.push_back({sym("missing"), sym("y")});
  AnswerRecord answer = solve(pack_with(p), "probe", {{"x", integer(2)}}, kNoTarget);
  EXPECT_EQ(answer.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(answer.message, "I computed a value but it did not pass the checks, so I am not showing it.");
  // The number, its unit and the values list are withheld; what describes the question (target,
  // inputs, name, equation) stays in the record.
  EXPECT_FALSE(answer.value);
  EXPECT_TRUE(answer.values.empty());
  EXPECT_EQ(answer.unit, "");
  EXPECT_EQ(answer.solved_for, "y");
  EXPECT_EQ(answer.target, "y");
  EXPECT_EQ(answer.si.size(), 1u);
  EXPECT_EQ(answer.name, "Probe");
  EXPECT_EQ(answer.equation, "y = x");
}

TEST(SolveProcedure, ChoicesAreTextsOfTheAnswer) {
  const Pack pack = pack_with(probe_procedure());
  AnswerRecord answer = solve(pack, "probe", {{"c", str("FAST")}, {"x", integer(2)}, {"r", str("2 kohm")}}, kNoTarget);
  ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
  // The inputs were passed as c, x, r but are listed as x, r, c: the choice comes after the
  // quantities. It is kept in the spelling of the spec, so "FAST" becomes "fast".
  ASSERT_EQ(answer.known_quantities.size(), 3u);
  EXPECT_EQ(answer.known_quantities[1].symbol, "r");
  EXPECT_EQ(answer.known_quantities[1].unit, "ohm");
  const auto& [symbol, unit, si, given] = answer.known_quantities[2];
  EXPECT_EQ(symbol, "c");
  EXPECT_EQ(unit, "");
  // A choice has no SI number, so the field holds NaN. NaN is unequal to itself, so EXPECT_EQ
  // could not test for it. The choice is also absent from answer.si, which holds x and r alone.
  EXPECT_TRUE(std::isnan(si));
  EXPECT_EQ(given, "fast");
  EXPECT_EQ(answer.si.size(), 2u);
  EXPECT_EQ(answer.si[1].value, 2000.0);

  answer = solve(pack, "probe", {{"c", str("medium")}}, kNoTarget);
  EXPECT_EQ(answer.outcome, "INVALID_INPUT");
  // The expected text is the coercer's own message plus a full stop, with inputs[2] being c. The
  // required x is missing as well, yet the bad choice is what gets reported.
  EXPECT_EQ(answer.message, coerce_input(pack.procedures.back().inputs[2], str("medium")).message().value() + ".");
}

TEST(SolveProcedure, NativeHook) {
  Procedure p = probe_procedure();
  p.native = true;
  // z has no expression, because in a native procedure the hook supplies the outputs.
  p.outputs.push_back(OutputSpec{"z", "resistance", "a resistance", std::nullopt});
  Pack pack = pack_with(p);
  // The sign and size of x pick the path: below 0 a failure with a text, 0 a failure without one,
  // 1 outputs that do not pass the check, and other values outputs that do.
  pack.native_hook = [](std::string_view key, const TypedInputs& typed) -> NativeResult {
    const double x = typed.at("x").number_value();
    if (x < 0) return NativeFailure{"x must not be negative"};
    if (x == 0) return NativeFailure{};
    // The second member decides the check: 1.0 makes the answer withheld, 0.0 lets it through.
    // Returning the key as z shows that the hook receives it and that an output may be text.
    return NativeOutputs{{{"y", Json(x * 2)}, {"z", Json(std::string(key))}}, x == 1 ? 1.0 : 0.0};
  };
  AnswerRecord answer = solve(pack, "probe", {{"x", integer(3)}}, kNoTarget);
  ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
  EXPECT_EQ(answer.value, 6.0);
  ASSERT_EQ(answer.values.size(), 2u);
  EXPECT_EQ(answer.values[1].value, Json("probe"));
  EXPECT_EQ(answer.values[1].unit, "ohm");

  // A failure with a text is the user's to see, set between the procedure's name and a full stop.
  // An empty failure turns into an internal error instead.
  EXPECT_EQ(solve(pack, "probe", {{"x", integer(-1)}}, kNoTarget).message, "Probe: x must not be negative.");
  EXPECT_EQ(solve(pack, "probe", {{"x", integer(0)}}, kNoTarget).outcome, "INTERNAL_ERROR");
  EXPECT_EQ(solve(pack, "probe", {{"x", integer(1)}}, kNoTarget).message,
            "I computed a value but it did not pass the checks, so I am not showing it.");
  // Other types reach the coercer in a native procedure.
  pack.procedures.back().inputs[1].type = "integer";
  // The same x = 3 was solved above, so the refusal comes from n: "2.5" is not a whole number.
  EXPECT_EQ(solve(pack, "probe", {{"x", integer(3)}, {"n", str("2.5")}}, kNoTarget).outcome, "INVALID_INPUT");
}

}}  // namespace
}  // namespace velk
