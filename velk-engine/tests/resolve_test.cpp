#include "velk/resolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "velk/engine.h"
#include "solver_fixtures.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using testing::integer;
using testing::json_value;
using testing::str;

const Model& model() {
  static const Model m{testing::basic_pack(), {}};
  return m;
}

// uniform_motion solved from v = 36 km/h and t = 2 s, as the figure chooser hands it over.
SolvedCapability motion(std::size_t used = 0) {
  SolvedCapability solved;
  solved.model = &model();
  solved.key = "uniform_motion";
  solved.inputs = {{"v", str("36 km/h")}, {"t", str("2 s")}};
  solved.answer = solve(model().pack, solved.key, solved.inputs, std::nullopt);
  solved.used = used;
  return solved;
}

TEST(Resolve, OverridesChangeACopyOfTheInputs) {
  SolvedCapability solved = motion();
  // An override is a float in the kind's SI unit.
  std::optional<AnswerRecord> answer = solve_with_overrides(solved, {{"v", 20}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->value, 40.0);
  EXPECT_EQ(solved.used, 1u);
  EXPECT_EQ(solved.inputs[0].second, str("36 km/h"));

  // Two overrides of one name: the second wins. One of a name not given is added.
  answer = solve_with_overrides(solved, {{"t", 3}, {"t", 5}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->value, 50.0);

  SolvedCapability weight = motion();
  weight.key = "weight";
  weight.inputs = {{"m", str("2 kg")}};
  answer = solve_with_overrides(weight, {{"g", 10}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->value, 20.0);
  EXPECT_EQ(answer->si.back().symbol, "g");
}

TEST(Resolve, RefusalsGiveNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  SolvedCapability solved = motion();
  // A non-finite override: nothing, and nothing charged.
  EXPECT_FALSE(solve_with_overrides(solved, {{"v", nan}}));
  EXPECT_FALSE(solve_with_overrides(solved, {{"t", 1}, {"v", std::numeric_limits<double>::infinity()}}));
  EXPECT_EQ(solved.used, 0u);
  // Outcomes other than "SOLVED" are charged and give nothing.
  EXPECT_FALSE(solve_with_overrides(solved, {{"t", -1}}));
  EXPECT_FALSE(solve_with_overrides(solved, {{"x", 1}}));
  EXPECT_FALSE(solve_if_solved(solved, "uniform_motion", {{"v", str("3 m/s")}}));
  EXPECT_EQ(solved.used, 3u);

  SolvedCapability spent = motion(400);
  const double samples[] = {1, 2};
  EXPECT_FALSE(solve_if_solved(spent, "uniform_motion", spent.inputs));
  EXPECT_FALSE(solve_with_overrides(spent, {{"v", 1}}));
  EXPECT_TRUE(solve_for_value(spent, "t", samples, "d").empty());
  EXPECT_EQ(spent.used, 400u);
}

TEST(Resolve, SweepsSkipSamplesThatDoNotSolve) {
  SolvedCapability solved = motion();
  const double samples[] = {1, -2, 3};
  std::vector<SamplePair> pairs = solve_for_value(solved, "t", samples, "d");
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].x, 1);
  EXPECT_EQ(pairs[0].y, 10);
  EXPECT_EQ(pairs[1].x, 3);
  EXPECT_EQ(pairs[1].y, 30);
  EXPECT_EQ(solved.used, 3u);

  // Fixed overrides come first; the budget ends the sweep early.
  solved.budget = 4;
  const InputOverride fixed[] = {{"v", 1}};
  pairs = solve_for_value(solved, "t", samples, "d", fixed);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].y, 1);
  EXPECT_EQ(solved.used, 4u);
}

TEST(Resolve, SolveIfSolvedUsesExactlyTheInputs) {
  SolvedCapability solved = motion();
  std::optional<AnswerRecord> answer =
      solve_if_solved(solved, "two_resistors_series_parallel", {{"r1", str("6 ohm")}, {"r2", integer(3)}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer_result_value(*answer, "rp"), 2.0);
  EXPECT_EQ(solved.used, 1u);
  EXPECT_EQ(build_inputs(solved.inputs), solved.inputs);
  EXPECT_EQ(input_from_json(json_value(Json(JsonArray{Json(1), Json("a")}))), json_value(Json(JsonArray{Json(1), Json("a")})));
}

TEST(Resolve, AnswerValueReaders) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  AnswerRecord relation;
  relation.value = 6;
  relation.solved_for = "d";
  relation.target = "d";
  relation.si = {{"v", 3}, {"t", nan}, {"t", 2}};
  EXPECT_EQ(answer_value(relation, "v"), 3.0);
  EXPECT_EQ(answer_value(relation, "d"), 6.0);
  // The first t is NaN: the named results decide, and there is no t among them.
  EXPECT_EQ(answer_value(relation, "t"), std::nullopt);
  EXPECT_FALSE(answer_has_value(relation.si, "t"));
  EXPECT_TRUE(answer_has_value(relation.si, "v"));
  EXPECT_FALSE(answer_has_value(relation.si, "x"));
  relation.value = std::numeric_limits<double>::infinity();
  EXPECT_EQ(answer_result_value(relation, "d"), std::nullopt);

  AnswerRecord procedure;
  procedure.value = 9;
  procedure.solved_for = "rs";
  procedure.values = {{"rs", Json(9.0), "ohm"}, {"rp", Json(2.0), "ohm"}, {"label", Json("x"), ""}};
  EXPECT_EQ(answer_result_value(procedure, "rp"), 2.0);
  EXPECT_EQ(answer_result_value(procedure, "label"), std::nullopt);
  EXPECT_EQ(answer_result_value(procedure, "missing"), std::nullopt);
  // With named results the answer's own value is not consulted.
  procedure.values.erase(procedure.values.begin());
  EXPECT_EQ(answer_result_value(procedure, "rs"), std::nullopt);
}

}}  // namespace
}  // namespace velk
