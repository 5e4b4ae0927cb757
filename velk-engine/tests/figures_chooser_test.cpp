/*
 * Checks which figures a request yields and how many solves that costs. Requests go in as JSON
 * text and figures come back as a JSON array, while a solve log shared with the test model counts
 * the solves behind them. A cache of reference solves outlives a single call, so tests that depend
 * on the count empty it first and clear the log just before the call they measure. The second half
 * calls the family that draws a bar for each choice directly, with a prepared context and budget.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures_test_pack.h"
#include "velk/figures.h"
#include "velk/figure_families.h"
#include "velk/json.h"
#include "velk/solve_request.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using testing::solve_log;
using testing::test_model;

constexpr const char* kScale = R"({"key":"scale","inputs":{"x":"2","y":"3"}})";

std::vector<std::string> kinds_of(const std::string& json) {
  std::vector<std::string> kinds;
  const Result<Json> parsed = parse_json(json);
  EXPECT_TRUE(parsed.ok()) << json;
  // EXPECT_TRUE does not end the function, so a failed parse must return here before the array is
  // read.
  if (!parsed) return kinds;
  for (const Json& figure : parsed->as_array()) kinds.push_back(figure["kind"].as_string());
  return kinds;
}

std::string with(const char* request, const std::string& extra) {
  std::string text(request);
  // The text goes in before the last character, so the request must end with its closing brace and
  // the extra members must start with a comma.
  text.insert(text.size() - 1, extra);
  return text;
}

// Solves one figures call makes, with the thread's cache emptied first.
std::size_t solves_of(const std::string& request) {
  // Both resets are needed: a cached reference solve would make the count one too low, and an old
  // log would make it too high.
  reference_solve_cache().reset();
  solve_log() = {};
  figures_for(test_model(), request);
  return solve_log().count;
}

TEST(FiguresChooser, SweepsOfATwoInputAnswer) {
  reference_solve_cache().reset();
  const std::string json = figures_for(test_model(), with(kScale, ",\"clock\":false"));
  const std::vector<std::string> kinds = kinds_of(json);
  // ASSERT stops the test here, since the next lines index the first two kinds.
  ASSERT_GE(kinds.size(), 2u);
  EXPECT_EQ(kinds[0], "curve");
  EXPECT_EQ(kinds[1], "decision");  // two number inputs and a text output
  EXPECT_LE(kinds.size(), 4u);
  EXPECT_NE(json.find("\"slug\":\"scale-live-1\""), std::string::npos);
  // The SVG is a string inside the JSON, so its quotes appear escaped in the raw text.
  EXPECT_NE(json.find("id=\\\"velkr-scale-1-t\\\""), std::string::npos);
}

TEST(FiguresChooser, BudgetOneDrawsNoSweep) {
  reference_solve_cache().reset();
  // A budget of 0 is raised to 1, which is why both outputs match. The reference solve uses up
  // that one, leaving nothing for a curve or sensitivity sweep.
  const std::string one = figures_for(test_model(), with(kScale, ",\"budget\":1"));
  const std::string zero = figures_for(test_model(), with(kScale, ",\"budget\":0"));
  EXPECT_EQ(one, zero);
  for (const std::string& kind : kinds_of(one)) {
    EXPECT_NE(kind, "curve");
    EXPECT_NE(kind, "sensitivity");
  }
  EXPECT_EQ(solves_of(with(kScale, ",\"budget\":1")), 1u);
}

// The caps cover the whole call, reference solve included. The counts are upper bounds because a
// call may stop earlier.
TEST(FiguresChooser, SolveCaps) {
  EXPECT_LE(solves_of(with(kScale, ",\"clock\":false")), 120u);
  EXPECT_LE(solves_of(kScale), 400u);
  EXPECT_LE(solves_of(with(kScale, ",\"budget\":7")), 7u);
}

TEST(FiguresChooser, ACachedComputeSavesTheReferenceSolve) {
  // Without the clock the number of solves does not depend on the machine's speed, so two runs can
  // be compared exactly.
  const std::string request = with(kScale, ",\"clock\":false");
  const std::size_t alone = solves_of(request);
  reference_solve_cache().reset();
  solve_request_text(test_model(), request);
  // Cleared after the compute, so that its own solve is not counted against the figures.
  solve_log() = {};
  figures_for(test_model(), request);
  EXPECT_EQ(solve_log().count, alone - 1);
  // The same inputs in another member order are another request.
  solve_request_text(test_model(), request);
  solve_log() = {};
  figures_for(test_model(), R"({"key":"scale","inputs":{"y":"3","x":"2"},"clock":false})");
  EXPECT_EQ(solve_log().count, alone);
  // Leaves no cached solve behind for a later test on the same thread.
  reference_solve_cache().reset();
}

// Failure shows as an empty array, not as an error, whether a solve does not succeed or an input
// is missing.
TEST(FiguresChooser, UnsolvedInputsGiveNothing) {
  EXPECT_EQ(figures_for(test_model(), R"({"key":"narrow","inputs":{"x":"5"}})"), "[]");
  EXPECT_EQ(figures_for(test_model(), R"({"key":"scale","inputs":{"x":"2"}})"), "[]");
}

}}  // namespace
}  // namespace velk

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using testing::budget_of;
using testing::solve_log;
using testing::context_for;
using testing::texts;

TEST(FiguresChoiceBars, EveryOptionOfABoolean) {
  // " True " has to match the choice "true" despite its spaces and capital letter. Its result, 6,
  // is taken from the context, so one solve for "false", giving 3, completes the chart.
  const FigureContext context = context_for("switch", texts({{"x", "3"}, {"mode", " True "}}));
  FigureBudget budget = budget_of("switch", 50);
  solve_log() = {};
  const MaybeDrawing drawing = choice_bars_figure(budget, context);
  EXPECT_EQ(solve_log().count, 1u);  // only "false" is re-solved
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->title, "The result for each choice of doubling");
  EXPECT_EQ(drawing->caption,
            "The result for every choice of mode, every other input as you entered it (highlighted: your choice). "
            "true: 6; false: 3.");
}

TEST(FiguresChoiceBars, ChoicesOutsideTwoToTwelveOrTooFewSolvesGiveNone) {
  const FigureContext thirteen = context_for("pick", texts({{"option", "ooo"}}));
  FigureBudget budget = budget_of("pick", 50);
  solve_log() = {};
  // The number of choices is tested before any solving: the log stays at 0 although 50 solves are
  // allowed.
  EXPECT_FALSE(choice_bars_figure(budget, thirteen));
  EXPECT_EQ(solve_log().count, 0u);
  // One re-solve left for a boolean that needs one: drawn; none left: not tried.
  const FigureContext boolean = context_for("switch", texts({{"x", "3"}, {"mode", "false"}}));
  FigureBudget last = budget_of("switch", 1);
  EXPECT_TRUE(choice_bars_figure(last, boolean));
  FigureBudget spent = budget_of("switch", 1);
  spent.used = 1;
  EXPECT_FALSE(choice_bars_figure(spent, boolean));
}

}}  // namespace
}  // namespace velk
