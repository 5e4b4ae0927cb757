/*
 * Exercises the sweep figure, which varies one input, solves the model again at each sampled
 * position and draws the answers, and the choice of which inputs are worth varying. A test makes a
 * context whose given inputs are the user's point, grants a budget of re-solves, and then reads
 * the title, caption, drawn path or solve log. The budget is passed as a mutable object and
 * decides how far the code goes: whether candidates are probed and whether a curve is refined. The
 * solve log is shared between tests and has to be cleared before it is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "figures_test_pack.h"
#include "velk/engine.h"
#include "velk/figure_families.h"
#include "velk/figures.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using testing::solve_log;
using testing::test_model;
using testing::context_for;
using testing::budget_of;
using testing::texts;

const std::optional<std::string> kNoTarget;

// Describes an input varied as a whole, with the outputs to plot. Everything not set here keeps
// its default, so the range is the plain one: three quarters of the value either way.
VariedInput whole_input(std::string name, std::string label, double value, std::vector<EntryKey> outputs) {
  VariedInput varied;
  varied.name = std::move(name);
  varied.label = std::move(label);
  varied.value = value;
  varied.outputs = std::move(outputs);
  return varied;
}

TEST(FiguresSweep, TitleAndCaptionOfAPlainSweep) {
  const FigureContext context = context_for("scale", texts({{"x", "2"}, {"y", "3"}}));
  FigureBudget budget = budget_of("scale", 100);
  const VariedInput varied = whole_input("x", "the width", 2, {{"area", std::nullopt}});
  // The range is 2 - 1.5 = 0.5 to 2 + 1.5 = 3.5. Nine positions are 0.375 apart and the fifth is 2
  // itself, so the user's value adds no tenth sample.
  const MaybeDrawing drawing = sweep_figure(budget, context, varied, 9);
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->title, "The area as the width varies");
  EXPECT_EQ(drawing->caption,
            "The area as x runs from 0.5 to 3.5, every other input as you entered it (9 solutions). Marked: your x = 2 "
            "gives area = 6.");
  EXPECT_NE(drawing->body.find("area = 6 at x = 2"), std::string::npos);
}

TEST(FiguresSweep, TheMarkedValueCarriesItsUnit) {
  const struct {
    const char* unit;
    const char* marked;
  } rows[] = {
      {"m^2", " Marked: your x = 2 gives area = 6 m^2."},
      {"1", " Marked: your x = 2 gives area = 6."},
      {"", " Marked: your x = 2 gives area = 6."},
  };
  for (const auto& row : rows) {
    FigureContext context = context_for("scale", texts({{"x", "2"}, {"y", "3"}}));
    // The unit is changed in the context's stored answers, not in the model, so the caption has to
    // take it from there. An empty unit and "1" both print nothing after the number.
    for (AnswerEntry& entry : context.named_values) {
      if (entry.name == "area") entry.unit = row.unit;
    }
    FigureBudget budget = budget_of("scale", 100);
    const VariedInput width = whole_input("x", "the width", 2, {{"area", std::nullopt}});
    const MaybeDrawing drawing = sweep_figure(budget, context, width, 9);
    ASSERT_TRUE(drawing) << row.unit;
    EXPECT_TRUE(drawing->caption.ends_with(row.marked)) << drawing->caption;
  }
}

TEST(FiguresSweep, PartsOfTheCurveOffThePlotAreSaid) {
  // 21 samples over 0.5..3.5 through the pole at 0.6: the value axis keeps the bulk of the curve
  // and leaves out y = -10 (at 0.5, below) and y = 20 (at 0.65, above).
  FigureContext context = context_for("pole", texts({{"x", "2"}}));
  for (AnswerEntry& entry : context.named_values) entry.unit = "m";
  FigureBudget budget = budget_of("pole", 100);
  VariedInput varied = whole_input("x", "the distance", 2, {{"y", std::nullopt}});
  varied.unit = "cm";
  // The samples are 0.15 apart, so 0.5 and 0.65 fall on either side of the pole. The expected
  // numbers fit 1 / (x - 0.6): 1 / -0.1 = -10, 1 / 0.05 = 20 and, at the user's x = 2, 1 / 1.4 =
  // 0.7143.
  const MaybeDrawing drawing = sweep_figure(budget, context, varied, 21);
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->caption,
            "The image as x runs from 0.5 to 3.5 cm, every other input as you entered it (21 solutions). Off the plot: "
            "y = -10 m (below it) at x = 0.5 cm and y = 20 m (above it) at x = 0.65 cm. Marked: your x = 2 cm gives "
            "y = 0.7143 m.");
  // Both branches are drawn, broken at the pole rather than joined across it.
  const std::size_t path = drawing->body.find("<path class=\"velkp-c\" d=\"");
  ASSERT_NE(path, std::string::npos);
  // The opening tag up to the path data is 25 characters long, so a search from 30 on starts
  // inside the data and finds the quote that closes it.
  const std::string d = drawing->body.substr(path, drawing->body.find('"', path + 30) - path);
  // Each M starts a new stretch of line; a curve joined across the pole would have just one.
  EXPECT_EQ(std::count(d.begin(), d.end(), 'M'), 2) << d;

  // Without a pole every sample is on the plot, and nothing is said.
  const FigureContext smooth = context_for("scale", texts({{"x", "2"}, {"y", "3"}}));
  FigureBudget more = budget_of("scale", 100);
  const MaybeDrawing plain = sweep_figure(more, smooth, whole_input("x", "the width", 2, {{"area", std::nullopt}}), 21);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->caption.find("Off the plot"), std::string::npos) << plain->caption;
}

TEST(FiguresSweep, TextOutputShadesFlatValues) {
  // No number is plotted, yet a verdict that changes along the range still makes a figure.
  const FigureContext context = context_for("scale", texts({{"x", "2"}, {"y", "4"}}));
  FigureBudget budget = budget_of("scale", 100);
  // The output list is left empty on purpose: the text output set next is all this sweep has to
  // show.
  VariedInput varied = whole_input("x", "the width", 2, {});
  varied.text_output = "verdict";
  const MaybeDrawing drawing = sweep_figure(budget, context, varied, 9);
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->title, "The verdict as the width varies");
  EXPECT_TRUE(drawing->caption.ends_with(" Shaded by the verdict: small, big.")) << drawing->caption;
}

// In this model q has no effect on a but does move b. A flat curve with no labels to shade by
// gives no drawing, while the same sweep over b does.
TEST(FiguresSweep, FlatValuesWithoutLabelsGiveNoFigure) {
  const FigureContext context = context_for("moves", texts({{"p", "12"}, {"q", "3"}}));
  FigureBudget budget = budget_of("moves", 100);
  EXPECT_FALSE(sweep_figure(budget, context, whole_input("q", "the second", 3, {{"a", std::nullopt}}), 9));
  EXPECT_TRUE(sweep_figure(budget, context, whole_input("q", "the second", 3, {{"b", std::nullopt}}), 9));
}

// The first pass spends 8 re-solves, since the middle one of the 9 positions is the user's own.
// The answered stretch is then sampled more finely between its unanswered neighbours 0.625 and
// 1.375. Sixteen parts of 0.75 / 16 = 0.046875 have 15 inner positions, and 12 of them are new.
TEST(FiguresSweep, RefinementOverANarrowAnsweredStretch) {
  // Nine positions over 0.25..1.75 around x = 1; three answer (0.8125, 1, 1.1875).
  const struct {
    std::uint64_t cap;
    std::size_t solves;  // re-solves the sweep makes
  } rows[] = {
      // 32 left after the first pass: m = 16 gives 15 positions over 0.625..1.375, of which
      // 0.8125, 1 and 1.1875 are already sampled.
      {40, 8 + 12},
      {15, 8},       // 7 left: no refinement
  };
  for (const auto& row : rows) {
    const FigureContext context = context_for("narrow", texts({{"x", "1"}}));
    FigureBudget budget = budget_of("narrow", row.cap);
    solve_log() = {};
    const MaybeDrawing drawing = sweep_figure(budget, context, whole_input("x", "the position", 1, {{"y", std::nullopt}}), 9);
    EXPECT_EQ(solve_log().count, row.solves) << row.cap;
    // The figure is drawn with or without the refinement, as three answers are already enough.
    ASSERT_TRUE(drawing) << row.cap;
  }
}

// The walk starts next to the user's 3 and takes turns below and above it: 2, 4, 1, 5. The next
// value down would be 0, under the bound of 1, so from there it goes on upwards alone. It stops at
// 16 answers, whatever the count of 9 passed in.
TEST(FiguresSweep, IntegerWalkGoesOutwardAndSkipsBelowTheBound) {
  const FigureContext context = context_for("steps", texts({{"n", "3"}}));
  FigureBudget budget = budget_of("steps", 400);
  VariedInput varied = whole_input("n", "the count", 3, {{"square", std::nullopt}});
  varied.integer = true;
  varied.integer_walk = true;
  varied.lower = 1.0;
  // Reset here so that first_inputs lists the walk's values in the order they were solved.
  solve_log() = {};
  const MaybeDrawing drawing = sweep_figure(budget, context, varied, 9);
  ASSERT_TRUE(drawing);
  const std::vector<double> expected{2, 4, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(solve_log().first_inputs, expected);  // 15 re-solves plus the user's point: 16 answered
  EXPECT_NE(drawing->caption.find("(16 solutions)"), std::string::npos) << drawing->caption;
}

TEST(FiguresSweep, GapsAndTheNeededAnswerCount) {
  // Only three of nine positions answer: the caption names the gap.
  const FigureContext context = context_for("narrow", texts({{"x", "1"}}));
  FigureBudget budget = budget_of("narrow", 9);  // no refinement
  const MaybeDrawing drawing = sweep_figure(budget, context, whole_input("x", "the position", 1, {{"y", std::nullopt}}), 9);
  ASSERT_TRUE(drawing);
  EXPECT_NE(drawing->caption.find("(3 solutions)"), std::string::npos) << drawing->caption;
  // Two answered samples are too few for a real input.
  FigureBudget small = budget_of("narrow", 100);
  VariedInput two = whole_input("x", "the position", 1, {{"y", std::nullopt}});
  // The user's 1 is not in this list and is added to it, which makes three positions, two of them
  // answered. The sweep above was drawn with three answers, so the limit lies between the two.
  two.samples = std::vector<double>{1.2, 5.0};
  EXPECT_FALSE(sweep_figure(small, context, two, 3));
  // Neither an output nor a text output is set, unlike the verdict sweep above.
  EXPECT_FALSE(sweep_figure(small, context, whole_input("x", "the position", 1, {}), 9));  // nothing to plot
}

// Probing finds out which outputs an input really moves. An input that moves the target ranks
// ahead of one that moves something else, and each keeps just the outputs it was seen to change.
TEST(FiguresVaried, CandidatesAreProbedAndRanked) {
  // q moves only b, so b becomes its one output; p moves the target a.
  const FigureContext context = context_for("moves", texts({{"p", "2"}, {"q", "5"}}));
  FigureBudget budget = budget_of("moves", 400);
  const std::vector<VariedInput> varied = choose_varied_inputs(budget, context);
  ASSERT_EQ(varied.size(), 2u);
  EXPECT_EQ(varied[0].name, "p");
  EXPECT_EQ(varied[0].outputs, (std::vector<EntryKey>{{"a", std::nullopt}}));
  EXPECT_EQ(varied[1].name, "q");
  EXPECT_EQ(varied[1].outputs, (std::vector<EntryKey>{{"b", std::nullopt}}));
}

// Two re-solves are too few to probe with, so the log must stay at zero. The one candidate kept
// carries its own sample list, which leaves out the user's 20; sample_positions adds a value that
// such a list lacks.
TEST(FiguresVaried, LowBudgetKeepsTheFirstCandidateWithLogSamples) {
  const FigureContext context = context_for("steps", texts({{"n", "20"}}));
  FigureBudget budget = budget_of("steps", 2);
  solve_log() = {};
  const std::vector<VariedInput> varied = choose_varied_inputs(budget, context);
  EXPECT_EQ(solve_log().count, 0u);
  ASSERT_EQ(varied.size(), 1u);
  ASSERT_TRUE(varied[0].samples);
  EXPECT_EQ(*varied[0].samples, (std::vector<double>{10, 5, 15, 3, 8, 1, 18}));
  EXPECT_TRUE(varied[0].logarithmic);
}

// Numbers inside a sentence can be varied too, if they are whole. In "take 3.5 more then 12 steps"
// the digits of 3.5 are passed over and 12 is taken; a text with nothing but 2.5 gives no
// candidate.
TEST(FiguresVaried, WholeNumbersInTexts) {
  // With B at most 9 only the first candidate is kept, unprobed.
  FigureContext context;
  context.declared_inputs = {{"s", "the sentence", "text", {}, {}, "", {}}};
  context.targets = {{"n", std::nullopt}};
  const struct {
    const char* text;
    std::optional<double> first;
  } rows[] = {
      {"take 3.5 more then 12 steps", 12},
      {"1234567 is too long but 42 is fine", 42},  // a run of seven digits means nothing here
      {"version 2.5 only", std::nullopt},
      {"a = true, b = false", std::nullopt},  // boolean assignments are not counts
  };
  for (const auto& row : rows) {
    context.given_inputs = texts({{"s", row.text}});
    FigureBudget budget = budget_of("steps", 9);
    const std::vector<VariedInput> varied = choose_varied_inputs(budget, context);
    ASSERT_EQ(varied.size(), row.first ? 1u : 0u) << row.text;
    // Without a candidate the list is empty, so varied[0] must not be touched.
    if (!row.first) continue;
    EXPECT_EQ(varied[0].value, *row.first) << row.text;
    EXPECT_TRUE(varied[0].integer);
    ASSERT_TRUE(varied[0].source_text);
    // The prefix of 18 characters fits a two-digit number: 11 for "the number ", 2 for the digits
    // and 5 for " in s". A row with a longer or shorter number would need another length.
    EXPECT_EQ(varied[0].label.substr(0, 18), "the number " + std::to_string(static_cast<int>(*row.first)) + " in s");
  }
}

}}  // namespace
}  // namespace velk
