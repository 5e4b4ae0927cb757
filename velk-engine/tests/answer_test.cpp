/*
 * Pins down the exact text that answers produce, both as JSON and as messages to the user. The
 * AnswerJson tests fill a record by hand, pass it through answer_json and write_json and compare
 * the whole string, so member order, spacing and number format all count. The AnswerBuilders tests
 * call the functions that make records, literals and units from an input, a procedure or a pack,
 * and compare the resulting fields. Each test builds its own data, so they can run in any order.
 */
#include "velk/answer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "velk/json.h"
#include "velk/pack.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// EXPECT_TRUE records a failure but does not stop the test, so text that does not parse still
// needs a value to return: a default Json.
Json json_of(std::string_view text) {
  Result<Json> json = parse_json(text);
  EXPECT_TRUE(json.ok()) << text;
  return json ? std::move(json).value() : Json();
}

TEST(AnswerJson, RefusalHasExactlyFourMembers) {
  const AnswerRecord answer = answer_new("NEEDS_INPUT", "Give t.");
  // value and unit are written as null when unset, while the other unset members, such as
  // solved_for, are left out.
  EXPECT_EQ(write_json(answer_json(answer)), R"({"outcome":"NEEDS_INPUT","message":"Give t.","value":null,"unit":null})");
}

TEST(AnswerJson, FullRecordWritesEveryMemberInOrder) {
  AnswerRecord answer = answer_new("SOLVED", "");
  answer.value = 180.0;
  answer.unit = "m";
  answer.solved_for = "d";
  answer.si = {{"v", 15.0}, {"t", 0.5}};
  answer.values = {{"rs", Json(9.0), "ohm"}, {"ok", Json(true), ""}};
  answer.target = "d";
  answer.phrase = "distance travelled";
  answer.assumptions = {"constant velocity", "straight line"};
  answer.name = "Motion at constant velocity";
  answer.equation = "d = v*t";
  // Set here but absent from the expected text: known_quantities stays out of the JSON.
  answer.known_quantities = {{"v", "m/s", 15.0, "15 m/s"}};
  EXPECT_EQ(write_json(answer_json(answer)),
            R"({"outcome":"SOLVED","message":"","value":180.0,"unit":"m","solved_for":"d",)"
            R"("si":[["v",15.0],["t",0.5]],"values":[["rs",9.0,"ohm"],["ok",true,""]],"target":"d",)"
            R"("phrase":"distance travelled","assumptions":["constant velocity","straight line"],)"
            R"("name":"Motion at constant velocity","equation":"d = v*t"})");
}

TEST(AnswerJson, NonFiniteNumbersAreNull) {
  for (double x : {kInf, -kInf, kNan}) {
    AnswerRecord answer = answer_new("SOLVED", "");
    answer.value = x;
    // A number that is not finite becomes null in its place, so the pair keeps its symbol and the
    // list its length.
    answer.si = {{"m", kNan}, {"g", x}};
    EXPECT_EQ(write_json(answer_json(answer)),
              R"({"outcome":"SOLVED","message":"","value":null,"unit":null,"si":[["m",null],["g",null]]})");
  }
}

TEST(AnswerJson, SerializeAssumptionsAppendsOnlyWhenThereAreSome) {
  Json object = json_of(R"({"a": 1})");
  AnswerRecord answer = answer_new("SOLVED", "");
  serialize_assumptions(answer, object);
  EXPECT_EQ(write_json(object), R"({"a":1})");
  answer.assumptions = {"ideal resistors"};
  // The same object is used again, which works because the first call left it unchanged; the new
  // member goes after "a".
  serialize_assumptions(answer, object);
  EXPECT_EQ(write_json(object), R"({"a":1,"assumptions":["ideal resistors"]})");
}

TEST(AnswerBuilders, InputValueLiteral) {
  struct Row {
    InputValue value;
    const char* literal;
  };
  // The literals are spelled as in Python: True, None, and single quotes unless the text contains
  // one. The type shows too, as the integer 3 gives "3" and the double 3.0 gives "3.0".
  const Row rows[] = {
      {{std::int64_t{3}}, "3"},
      {{std::int64_t{-12}}, "-12"},
      {{std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
      {{3.0}, "3.0"},
      {{1e16}, "1e+16"},
      {{std::string("3 m")}, "'3 m'"},
      {{std::string("it's")}, "\"it's\""},
      {{Json(true)}, "True"},
      {{Json(false)}, "False"},
      {{Json()}, "None"},
      {{json_of(R"([1, "a", null])")}, "[1, 'a', None]"},
  };
  for (const Row& row : rows) EXPECT_EQ(input_value_literal(row.value), row.literal);
}

TEST(AnswerBuilders, InvalidInputNamesTheKindAndItsUnit) {
  const QuantityKind time{"time", "s", {}, false};
  AnswerRecord answer = invalid_input_answer({std::string("soon")}, time, "t");
  EXPECT_EQ(answer.outcome, "INVALID_INPUT");
  EXPECT_EQ(answer.message, "cannot read t='soon': give a number and a unit of time (e.g. '3 s').");
  EXPECT_FALSE(answer.value);
  EXPECT_FALSE(answer.unit);
  EXPECT_FALSE(answer.solved_for);

  // The underscore in the kind's name becomes a space in the message, but the one in the input's
  // name, B_field, stays.
  const QuantityKind field{"magnetic_field", "T", {}, false};
  EXPECT_EQ(invalid_input_answer({Json(true)}, field, "B_field").message,
            "cannot read B_field=True: give a number and a unit of magnetic field (e.g. '3 T').");
}

TEST(AnswerBuilders, ProcedureAndInternalErrors) {
  Procedure procedure;
  procedure.name = "Two resistors in series and in parallel";
  procedure.primary = "rs";
  const AnswerRecord answer = input_error_answer(procedure, {{"r1", 6.0}}, "r2: must be positive");
  EXPECT_EQ(answer.outcome, "INVALID_INPUT");
  // The procedure's name goes in front and the full stop is added; the error text passed in has
  // neither.
  EXPECT_EQ(answer.message, "Two resistors in series and in parallel: r2: must be positive.");
  EXPECT_EQ(answer.solved_for, "rs");
  // ASSERT rather than EXPECT, since the next line indexes si[0] and must not run on an empty
  // list.
  ASSERT_EQ(answer.si.size(), 1u);
  EXPECT_EQ(answer.si[0].symbol, "r1");
  EXPECT_FALSE(answer.target);
  EXPECT_EQ(write_json(answer_json(answer)),
            R"({"outcome":"INVALID_INPUT","message":"Two resistors in series and in parallel: r2: must be positive.",)"
            R"("value":null,"unit":null,"solved_for":"rs","si":[["r1",6.0]]})");

  const AnswerRecord internal = internal_error_answer();
  EXPECT_EQ(internal.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(internal.message,
            "Internal error: this is a defect in the engine, not a property of your question. Please report it with "
            "the question.");
}

TEST(AnswerBuilders, UnitOfKind) {
  Pack pack;
  // Given the unit "kg" on purpose: the empty result expected below then has to come from the
  // kind's name, not from an empty unit. "speed" covers a kind the pack does not hold.
  pack.kinds.emplace("number", QuantityKind{"number", "kg", {}, false});
  pack.kinds.emplace("force", QuantityKind{"force", "N", {}, false});
  EXPECT_EQ(unit_of_kind(pack, "number"), "");
  EXPECT_EQ(unit_of_kind(pack, "force"), "N");
  EXPECT_EQ(unit_of_kind(pack, "speed"), "");
}

}}  // namespace
}  // namespace velk
