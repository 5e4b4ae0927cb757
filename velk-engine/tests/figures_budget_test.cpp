/*
 * Checks the allowance that limits how often an answer may be solved again while figures are
 * drawn. Budgets are built from a model, a key and optional limits; the tests then either spend
 * them through resolve_with or set their counters by hand and ask what is left. A solve count, a
 * step count and, when switched on, elapsed time limit the work together. Later tests read named
 * numbers out of answers and check that a budget's stored relation follows its key.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "figures_fixture.h"
#include "velk/engine.h"
#include "velk/figures.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using testing::plain_model;

// These inputs solve: half of 3 times 4 squared is 24, the "24.0" in J that AnswerSymbolValues
// expects.
const NamedInputs kKinetic{{"m", InputValue{std::string("3 kg")}}, {"v", InputValue{std::string("4 m/s")}}};
const std::optional<std::string> kNoTarget;

// How many re-solves in a row the budget allows.
std::uint64_t solves_allowed(FigureBudget& budget) {
  // resolve_with gives nothing for a spent budget and also for inputs that do not solve, so this
  // count equals the cap only with inputs that solve.
  std::uint64_t n = 0;
  while (resolve_with(budget, kKinetic)) ++n;
  return n;
}

// An explicit budget is held between 1 and 400 whatever the clock flag says: 0 becomes 1, and
// UINT64_MAX without a clock becomes 400. The flag matters when no budget is given, choosing 400
// or 120.
TEST(FiguresBudget, SolveCaps) {
  const struct {
    std::optional<std::uint64_t> budget;
    bool clock;
    std::uint64_t cap;
  } rows[] = {
      {std::nullopt, true, 400}, {std::nullopt, false, 120}, {0, true, 1}, {1, false, 1},
      {50, true, 50},            {1000, true, 400},          {UINT64_MAX, false, 400},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(make_figure_budget(plain_model(), "kinetic_energy", kNoTarget, row.budget, std::nullopt, row.clock).cap,
              row.cap);
  }
}

TEST(FiguresBudget, CountedResolvesStopAtTheCap) {
  FigureBudget with_clock = make_figure_budget(plain_model(), "kinetic_energy", kNoTarget, std::nullopt, std::nullopt, true);
  EXPECT_EQ(solves_allowed(with_clock), 400u);  // the 401st is refused
  EXPECT_EQ(with_clock.used, 400u);
  FigureBudget without = make_figure_budget(plain_model(), "kinetic_energy", kNoTarget, std::nullopt, std::nullopt, false);
  EXPECT_EQ(solves_allowed(without), 120u);
  FigureBudget zero = make_figure_budget(plain_model(), "kinetic_energy", kNoTarget, 0, std::nullopt, false);
  EXPECT_EQ(solves_allowed(zero), 1u);
}

// A failed solve costs as much as a good one. With v missing, one of the three solves is gone and
// two remain.
TEST(FiguresBudget, UnsolvedResolvesCountToo) {
  FigureBudget budget = make_figure_budget(plain_model(), "kinetic_energy", kNoTarget, 3, std::nullopt, false);
  const NamedInputs missing{{"m", InputValue{std::string("3 kg")}}};
  EXPECT_FALSE(resolve_with(budget, missing));
  EXPECT_EQ(budget.used, 1u);
  EXPECT_EQ(budget.reference_steps, 2000u);
  EXPECT_EQ(figure_budget(budget), 2u);
}

// The rows with a time fit reference * 450 / ms, held to 400 times the reference: 900 ms gives
// 1000, while 1 ms would give 900000 and is cut to 800000. Without a time the factor is 600. For
// 1e-320 the quotient overflows a double to infinity, so the cap must apply before any conversion
// to an integer.
TEST(FiguresBudget, StepAllowance) {
  const struct {
    std::optional<double> ms;
    std::uint64_t reference;
    std::uint64_t allowance;
  } rows[] = {
      {450, 2000, 2000}, {1, 2000, 800000}, {900, 2000, 1000}, {1e-320, 2000, 800000}, {std::nullopt, 2000, 1200000},
  };
  for (const auto& row : rows) {
    FigureBudget budget = make_figure_budget(plain_model(), "k", kNoTarget, std::nullopt, row.ms, true);
    budget.reference_steps = row.reference;
    EXPECT_EQ(step_allowance(budget), row.allowance) << (row.ms ? *row.ms : -1);
  }
  // A time that is zero, negative or not finite is dropped when the budget is made, so later
  // divisions by it need no check.
  for (const double ms : {0.0, -5.0, double(NAN), double(HUGE_VAL)}) {
    EXPECT_FALSE(make_figure_budget(plain_model(), "k", kNoTarget, std::nullopt, ms, true).ms) << ms;
  }
  FigureBudget huge = make_figure_budget(plain_model(), "k", kNoTarget, std::nullopt, std::nullopt, true);
  huge.reference_steps = UINT64_MAX / 2;
  EXPECT_EQ(step_allowance(huge), UINT64_MAX / 2);  // the products saturate before the halving
}

// From 20000 reference steps on, a budget with a time counts against 400 instead of its own 5: 400
// - 10 used leaves 390. One step fewer brings the 5 back, and 5 - 10 must end at 0 rather than
// wrap around, the counts being unsigned.
TEST(FiguresBudget, HeavyReferenceWithMsLiftsTheCountLimit) {
  FigureBudget budget = make_figure_budget(plain_model(), "k", kNoTarget, 5, 1.0, false);
  budget.reference_steps = 20000;
  budget.steps_used = 20000;
  budget.used = 10;
  EXPECT_EQ(figure_budget(budget), 390u);
  budget.reference_steps = 19999;
  EXPECT_EQ(figure_budget(budget), 0u);
}

TEST(FiguresBudget, TheClock) {
  FigureBudget budget = make_figure_budget(plain_model(), "kinetic_energy", kNoTarget, std::nullopt, std::nullopt, true);
  // Moving the start back stands for elapsed time without a sleep. A solve refused for lateness
  // must leave used at 0.
  budget.start -= std::chrono::milliseconds(300);
  EXPECT_EQ(figure_budget(budget), 0u);
  EXPECT_FALSE(resolve_with(budget, kKinetic));
  EXPECT_EQ(budget.used, 0u);

  FigureBudget busy = make_figure_budget(plain_model(), "kinetic_energy", kNoTarget, std::nullopt, std::nullopt, true);
  busy.used = 10;
  busy.start -= std::chrono::milliseconds(100);
  // Ten solves in 100 ms average 10 ms each, so at most 15 more are allowed. A range is checked
  // because real time passes between moving the start and asking.
  EXPECT_LE(figure_budget(busy), 15u);
  EXPECT_GE(figure_budget(busy), 10u);
}

// Indexes start at zero, so {"F", 1} reads 2. An array needs an index and a plain number must not
// have one. Of two entries with the same name the first wins, giving 2.5.
TEST(FiguresBudget, NamedValueReaders) {
  const std::vector<AnswerEntry> entries{
      {"F", "N", "", Json(JsonArray{Json(1), Json(2)})},
      {"x", "m", "", Json::number_from_text("2.5")},
      {"x", "m", "", Json::number_from_text("7")},
      {"b", "", "", Json(true)},
  };
  const struct {
    EntryKey key;
    std::optional<double> value;
  } rows[] = {
      {{"F", 1}, 2.0}, {{"F", 2}, std::nullopt}, {{"F", std::nullopt}, std::nullopt}, {{"x", std::nullopt}, 2.5},
      {{"x", 0}, std::nullopt}, {{"b", std::nullopt}, std::nullopt}, {{"none", std::nullopt}, std::nullopt},
  };
  for (const auto& row : rows) EXPECT_EQ(lookup_entry_value(entries, row.key), row.value) << entry_name(row.key);
  // One item that is no finite number voids the whole list; 1e400 counts as such because it
  // exceeds a double. An empty list is valid and gives an empty vector.
  EXPECT_FALSE(finite_numbers({Json(1), Json("2")}));
  EXPECT_EQ(finite_numbers({}), std::vector<double>{});
  EXPECT_FALSE(finite_numbers({Json::number_from_text("1e400")}));
}

TEST(FiguresBudget, AnswerSymbolValues) {
  AnswerRecord solved = solve(plain_model().pack, "kinetic_energy", kKinetic, std::nullopt);
  ASSERT_EQ(solved.outcome, "SOLVED");
  const std::vector<AnswerEntry> values = answer_symbol_values(plain_model(), "kinetic_energy", solved);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].name, "K");
  EXPECT_EQ(values[0].unit, "J");
  EXPECT_EQ(values[0].meaning, "kinetic energy");
  EXPECT_EQ(write_json(values[0].value), "24.0");
  solved.value.reset();
  EXPECT_TRUE(answer_symbol_values(plain_model(), "kinetic_energy", solved).empty());
}

// The budget looks its capability up once; a budget whose key changed since looks it up anew.
TEST(FiguresBudget, KeepsItsCapabilityWhileItBearsTheKey) {
  const AnswerRecord solved = solve(plain_model().pack, "kinetic_energy", kKinetic, std::nullopt);
  FigureBudget budget = make_figure_budget(plain_model(), "kinetic_energy", kNoTarget, std::nullopt, std::nullopt, false);
  ASSERT_NE(budget.relation, nullptr);
  EXPECT_EQ(budget.procedure, nullptr);
  const std::vector<AnswerEntry> direct = answer_symbol_values(plain_model(), "kinetic_energy", solved);
  const std::vector<AnswerEntry> kept = answer_symbol_values(budget, solved);
  ASSERT_EQ(kept.size(), direct.size());
  EXPECT_EQ(kept[0].meaning, direct[0].meaning);
  const std::optional<AnswerRecord> again = resolve_with(budget, kKinetic);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->value, solved.value);

  budget.key = "no_such_key";
  // An unknown key still yields the answer's entry, but without a meaning. The refusal below comes
  // from the key, since just one of the 120 solves was spent.
  EXPECT_TRUE(answer_symbol_values(budget, solved).front().meaning.empty());
  EXPECT_FALSE(resolve_with(budget, kKinetic));
  EXPECT_EQ(make_figure_budget(plain_model(), "no_such_key", kNoTarget, std::nullopt, std::nullopt, false).relation,
            nullptr);
}

}}  // namespace
}  // namespace velk
