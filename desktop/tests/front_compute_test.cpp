// Computing a capability: the solve request, the engine's JSON solve entry and the answer read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/compute.h"
#include "corvel/lib.h"
#include "velk/solve_request.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Follows a computation from filled-in fields to the rows shown: fields become a JSON request, the
// engine solves it, and its JSON answer is read into a ComputeResult. Request building and answer
// reading are checked apart, with hand-made fields and answer texts, and two tests run the engine
// itself. Those two also read the reference solve cache, which a solved request fills and an
// unsolved one empties, so their order of calls matters. field() makes one input field, by default
// a number in metres.
InputField field(std::string symbol, std::string value, std::string unit, std::string si_unit = "m",
                 std::string type = "number") {
  InputField f;
  f.symbol = std::move(symbol);
  f.meaning = "meaning of " + f.symbol;
  f.si_unit = std::move(si_unit);
  f.type = std::move(type);
  f.value = std::move(value);
  f.unit = std::move(unit);
  return f;
}

TEST(FrontCompute, TypedInputValues) {
  // value, field type, typed JSON text
  const std::tuple<const char*, const char*, const char*> rows[] = {
      {"-007", "number", "-7"},
      {"+5", "number", "5"},
      {"000", "number", "0"},
      {"1e3", "number", "1000.0"},
      {".5", "number", "0.5"},
      {"-2.50", "number", "-2.5"},
      {"1.2.3", "number", R"("1.2.3")"},
      {"5 kg", "number", R"("5 kg")"},
      {"1e999", "number", R"("1e999")"},
      {"e5", "number", R"("e5")"},
      {"TRUE", "boolean", "true"},
      {"False", "boolean", "false"},
      {"TRUE", "number", R"("TRUE")"},
      {"123456789012345678901234567890", "integer", "123456789012345678901234567890"},
  };
  // Text that reads as a number in full becomes a JSON number, otherwise it stays a string. 1e999
  // is too large for a double and stays text, while the 30-digit integer keeps all its digits.
  // "TRUE" turns into a boolean only in a boolean field.
  for (const auto& [value, type, typed] : rows) {
    EXPECT_EQ(velk::write_json(typed_input_value(value, type)), typed) << value;
  }
}

TEST(FrontCompute, SolveRequestFromFields) {
  CapabilityInfo info;
  info.id = "kinetic_energy";
  info.target = "K";
  // K is the target, so its 99 is not sent, and the blank field is left out as well. The others
  // are trimmed: " 4 " and " kg " give "4 kg". The SI unit "1" marks n as having no dimension, so
  // its "m" is dropped.
  info.inputs = {field("K", "99", "J", "J"), field("m", " 4 ", " kg ", "kg"), field("v", "3", "m/s", "m/s"),
                 field("blank", "  ", "m"), field("n", "2", "m", "1"), field("u", "7", " ", "m"),
                 field("flag", "true", "", "", "boolean")};
  const SolveRequest built = build_solve_request(info);
  EXPECT_EQ(velk::write_json(built.request),
            R"({"key":"kinetic_energy","inputs":{"m":"4 kg","v":"3 m/s","n":"2","u":"7","flag":"true"},"target":"K"})");
  // The same inputs with value and unit apart: here 4 is a number and true a boolean, where the
  // request above carries text.
  EXPECT_EQ(velk::write_json(built.typed_inputs),
            R"({"m":{"value":4,"unit":"kg"},"v":{"value":3,"unit":"m/s"},"n":{"value":2,"unit":""},)"
            R"("u":{"value":7,"unit":""},"flag":{"value":true,"unit":""}})");

  CapabilityInfo empty;
  empty.id = "x";
  // A missing target is written as null and no inputs as an empty object, so the three members
  // stay in place.
  EXPECT_EQ(velk::write_json(build_solve_request(empty).request), R"({"key":"x","inputs":{},"target":null})");
}

CapabilityInfo procedure_info() {
  CapabilityInfo info;
  info.id = "two_resistors_series_parallel";
  info.inputs = {field("r1", "6", "ohm", "ohm"), field("r2", "3", "ohm", "ohm")};
  return info;
}

TEST(FrontCompute, AnswerRowsTitleAndAssumptions) {
  const ModelLink link = this_model_link();
  const velk::Json none;
  ComputeResult result = read_compute_answer(
      R"({"outcome": "SOLVED", "message": "ok", "value": 9.0, "unit": "ohm",
          "values": [["rs", 9.0, "ohm"], ["rp", 2.0, "1"], ["flag", true, ""], ["list", [1, 2.5], ""], [3]],
          "assumptions": ["ideal resistors", 4], "name": "Two resistors", "equation": "Two resistors"})",
      procedure_info(), link, none);
  // The "values" list gives the rows, and the single "value" beside it adds none.
  EXPECT_TRUE(result.solved);
  EXPECT_EQ(result.message, "ok");
  // The columns are name, meaning, shown text, exact text and unit. 9.0 is shown as 9 while the
  // exact text keeps "9.0", and the unit "1" becomes empty. The row [3] has no usable name or
  // value, yet it still takes its place in the list.
  const std::vector<ResultValue> expected = {
      {"rs", "series equivalent resistance", "9", "9.0", "ohm"},
      {"rp", "parallel equivalent resistance", "2", "2.0", ""},
      {"flag", "", "true", "true", ""},
      {"list", "", "[1, 2.5]", "[1,2.5]", ""},
      {"", "", "none", "null", ""},
  };
  EXPECT_EQ(result.values, expected);
  // Name and equation are equal here, so the title holds the text once; below, where they differ,
  // they are joined as "N: K = x".
  EXPECT_EQ(result.title, "Two resistors");
  EXPECT_EQ(result.assumptions, (std::vector<std::string>{"ideal resistors"}));

  // The output a question asked for leads; the others keep their order.
  CapabilityInfo asked = procedure_info();
  asked.asked_output = "flag";
  result = read_compute_answer(R"({"outcome": "SOLVED", "values": [["rs", 9.0, "ohm"], ["rp", 2.0, "ohm"], ["flag", true, ""]]})",
                               asked, link, none);
  ASSERT_EQ(result.values.size(), 3u);
  EXPECT_EQ(result.values[0].name, "flag");
  EXPECT_EQ(result.values[1].name, "rs");
  EXPECT_EQ(result.values[2].name, "rp");

  CapabilityInfo formula;
  formula.id = "unknown_to_the_description";
  formula.target = "K";
  result = read_compute_answer(R"({"outcome": "SOLVED", "value": 1.5e-7, "unit": "J", "name": "N", "equation": "K = x"})",
                               formula, link, none);
  ASSERT_EQ(result.values.size(), 1u);
  // Without a "values" list the single value makes one row, named after the target. The meaning is
  // empty because the description does not know this id. The shown text writes the exponent with
  // two digits, the exact text as it came.
  EXPECT_EQ(result.values[0], (ResultValue{"K", "", "1.5e-07", "1.5e-7", "J"}));
  EXPECT_EQ(result.title, "N: K = x");
  EXPECT_FALSE(result.explanation);
  formula.target.reset();
  result = read_compute_answer(R"({"outcome": "SOLVED", "value": 2})", formula, link, none);
  // With no target either, the row falls back to the name "value".
  EXPECT_EQ(result.values[0].name, "value");
}

TEST(FrontCompute, UnsolvedAnswersCarryOnlyOutcomeAndMessage) {
  const ModelLink link = this_model_link();
  ComputeResult result = read_compute_answer(
      R"({"outcome": "NEEDS_INPUT", "message": "Give m.", "value": 3, "assumptions": ["a"], "name": "N"})",
      procedure_info(), link, velk::Json());
  EXPECT_FALSE(result.solved);
  EXPECT_EQ(result.outcome, "NEEDS_INPUT");
  EXPECT_EQ(result.message, "Give m.");
  // The answer did carry a value, an assumption and a name; they are dropped so that an unsolved
  // request shows no number.
  EXPECT_TRUE(result.values.empty() && result.assumptions.empty() && result.title.empty());
  EXPECT_FALSE(result.explanation);
  result = read_compute_answer("not json", procedure_info(), link, velk::Json());
  // Text that is not JSON becomes an outcome of its own instead of an exception.
  EXPECT_EQ(result.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(result.message, "");
}

TEST(FrontCompute, ComputesThroughTheEngine) {
  std::optional<CapabilityInfo> info = capability_by_name("kinetic_energy");
  ASSERT_TRUE(info);
  // Only values are set; the units in the request below come from the fields as looked up.
  for (InputField& f : info->inputs) {
    if (f.symbol == "m") f.value = "4";
    if (f.symbol == "v") f.value = "3";
  }
  const Computation computation = compute_capability(this_model_link(), *info);
  EXPECT_EQ(computation.request, R"({"key":"kinetic_energy","inputs":{"m":"4 kg","v":"3 m/s"},"target":"K"})");
  const ComputeResult& result = computation.result;
  ASSERT_TRUE(result.solved) << result.message;
  ASSERT_EQ(result.values.size(), 1u);
  // Half of 4 kg times 3 m/s squared is 0.5 * 4 * 9 = 18 J.
  EXPECT_EQ(result.values[0], (ResultValue{"K", "kinetic energy", "18", "18.0", "J"}));
  EXPECT_FALSE(result.title.empty());
  ASSERT_TRUE(result.explanation);
  EXPECT_NE(result.explanation->find("18"), std::string::npos) << *result.explanation;
  // Only the sign is checked, as a quick solve may measure as 0.
  EXPECT_GE(result.elapsed_ms, 0.0);

  // The request solved on this thread is its reference solve.
  const auto& cache = velk::reference_solve_cache();
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->key, computation.request);
  EXPECT_EQ(cache->answer.outcome, "SOLVED");

  // A needed symbol left blank is not sent.
  for (InputField& f : info->inputs) {
    if (f.symbol == "v") f.value = " ";
  }
  const Computation missing = compute_capability(this_model_link(), *info);
  EXPECT_FALSE(missing.result.solved);
  EXPECT_EQ(missing.result.outcome, "NEEDS_INPUT");
  // The failed solve emptied the cache, so the earlier 18 J cannot be taken for this request's
  // answer.
  EXPECT_FALSE(velk::reference_solve_cache());
}

TEST(FrontCompute, SolveRequestText) {
  const velk::Model& model = corvel::model();
  const std::string refused = velk::solve_request_text(model, "{");
  // rfind with position 0 tests for a prefix; the parser's own words after the colon are left
  // open.
  EXPECT_EQ(refused.rfind(R"({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: )", 0), 0u) << refused;

  // Inputs as [name, value] pairs; the cache key is the request's own three members.
  const std::string answer = velk::solve_request_text(
      model, R"({"target": "K", "extra": 1, "key": "kinetic_energy", "inputs": [["m", "4 kg"], ["v", 3]]})");
  EXPECT_EQ(answer.rfind(R"({"outcome":"SOLVED")", 0), 0u) << answer;
  ASSERT_TRUE(velk::reference_solve_cache());
  // The members stand in the order key, inputs, target, although the request began with its
  // target; "extra" is gone and the pairs are not turned into an object.
  EXPECT_EQ(velk::reference_solve_cache()->key, R"({"key":"kinetic_energy","inputs":[["m","4 kg"],["v",3]],"target":"K"})");

  const std::string unknown = velk::solve_request_text(model, R"({"key": "nothing", "inputs": {}})");
  EXPECT_EQ(unknown.rfind(R"({"outcome":"INVALID_INPUT")", 0), 0u) << unknown;
  // The cache was filled by the solve above, so this shows that an unknown key clears it.
  EXPECT_FALSE(velk::reference_solve_cache());
}

}}  // namespace
}  // namespace telmor
