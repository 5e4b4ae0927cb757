/*
 * Tests figures that solve the question again over a range of inputs: a grid over two numbers, and
 * a curve or a grid over growing prefixes of texts. A further test covers the sentence figure,
 * which needs no solving and lists an object's named numbers. The budget limits the solves and
 * thereby the size of a figure, so the tests compare the shared solve_log with the expected cells
 * or prefixes. The log has to be cleared before each counted call, and each solving call gets a
 * fresh budget.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_counts.h"
#include "figures_test_pack.h"
#include "velk/figure_families.h"
#include "velk/figures.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using testing::budget_of;
using testing::count_of;
using testing::context_for;
using testing::solve_log;
using testing::texts;

VariedInput side(const char* name, double value, const char* label) {
  VariedInput varied;
  varied.name = name;
  varied.value = value;
  varied.label = label;
  varied.text_output = "verdict";
  return varied;
}

// The side is the whole part of the budget's square root, at least 5 and at most 11: 24 gives 4,
// so no figure and no solve at all, 25 gives 5 x 5, and 300 would give 17 but is held to 11 x 11 =
// 121.
TEST(FiguresGridSweep, TheBudgetSetsTheSide) {
  const FigureContext context = context_for("scale", texts({{"x", "2"}, {"y", "3"}}));
  const VariedInput x = side("x", 2, "the width");
  const VariedInput y = side("y", 3, "the height");
  const struct {
    std::uint64_t budget;
    std::size_t cells;  // 0: no figure
  } rows[] = {{24, 0}, {25, 25}, {300, 121}};
  for (const auto& row : rows) {
    FigureBudget budget = budget_of("scale", row.budget);
    solve_log() = {};
    const MaybeDrawing drawing = grid_sweep_figure(budget, context, x, y);
    ASSERT_EQ(drawing.has_value(), row.cells > 0) << row.budget;
    EXPECT_EQ(solve_log().count, row.cells) << row.budget;
    if (!drawing) continue;
    // The two outcomes use two classes. The closing quote in the first search keeps cells of class
    // velkp-b2 from being counted twice.
    const std::size_t cells = count_of(drawing->body, "<rect class=\"velkp-b\"") + count_of(drawing->body, "<rect class=\"velkp-b2\"");
    EXPECT_EQ(cells, row.cells + 2) << row.budget;  // and the legend's two swatches
  }
  FigureBudget budget = budget_of("scale", 25);
  const MaybeDrawing drawing = grid_sweep_figure(budget, context, x, y);
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->title, "The verdict over x and y");
  EXPECT_EQ(drawing->caption,
            "The verdict for 25 5 x 5 combinations of x and y around your inputs (the other inputs as entered); the ring "
            "marks your inputs, which give small. Blank cells admit no answer.");
  EXPECT_NE(drawing->body.find(R"(r="8"/><circle class="velkp-m")"), std::string::npos);
  EXPECT_NE(drawing->body.find(">small</text>"), std::string::npos);  // the legend
  EXPECT_NE(drawing->body.find(">big</text>"), std::string::npos);
}

// A budget of 400 is ample, so the refusal comes from the cells all having the same verdict.
TEST(FiguresGridSweep, OneOutcomeEverywhereIsNoFigure) {
  const FigureContext context = context_for("scale", texts({{"x", "0.1"}, {"y", "0.1"}}));
  FigureBudget budget = budget_of("scale", 400);
  EXPECT_FALSE(grid_sweep_figure(budget, context, side("x", 0.1, "the width"), side("y", 0.1, "the height")));
}

// Starts again at a after z, so texts can be longer than 26 letters.
std::string letters(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// A budget of 10 gives 10 lengths from 1 to 100 in steps of 99 / 9 = 11. The last one needs no
// solve, so 9 are logged. With 5 letters the text, not the budget, sets the number of points.
TEST(FiguresPrefix, CurveLengthsSpreadOverTheText) {
  const struct {
    std::size_t letters;
    std::uint64_t budget;
    std::vector<std::size_t> solved;  // prefix lengths re-solved, the full text last from the answer
  } rows[] = {
      {100, 10, {1, 12, 23, 34, 45, 56, 67, 78, 89}},
      {5, 100, {1, 2, 3, 4}},
  };
  for (const auto& row : rows) {
    const FigureContext context = context_for("word", texts({{"w", letters(row.letters)}}));
    FigureBudget budget = budget_of("word", row.budget);
    solve_log() = {};
    const MaybeDrawing drawing = prefix_figure(budget, context);
    ASSERT_TRUE(drawing) << row.letters;
    std::vector<std::size_t> solved;
    for (const std::string& text : solve_log().texts) solved.push_back(text.size());
    EXPECT_EQ(solved, row.solved) << row.letters;
    EXPECT_EQ(drawing->title, "The letter score for growing prefixes of w");
    EXPECT_TRUE(drawing->caption.starts_with("The letter score for the first 1, 2, ... letters of w; the last point is your "
                                             "full input (score = "))
        << drawing->caption;
    EXPECT_NE(drawing->body.find("your full input"), std::string::npos);
  }
}

// Two letters are too few, and a digit or a comma means the text is no word. The last case has six
// plain letters, so the target set on score is what stops the figure.
TEST(FiguresPrefix, TextsThatAreNoWords) {
  for (const char* text : {"ab", "abc1", "a,b,c"}) {
    const FigureContext context = context_for("word", texts({{"w", text}}));
    FigureBudget budget = budget_of("word", 100);
    EXPECT_FALSE(prefix_figure(budget, context)) << text;
  }
  FigureContext listed = context_for("word", texts({{"w", "abcdef"}}));
  listed.targets = {{"score", 1}};
  FigureBudget budget = budget_of("word", 100);
  EXPECT_FALSE(prefix_figure(budget, listed));
}

// The side is held by the root of the budget, by the number of prefix lengths and by a limit of
// 10, and the corner with both full texts is not solved again: 3 x 3 - 1 = 8, and 10 x 10 - 1 = 99
// although 400 would allow a side of 20.
TEST(FiguresPrefix, GridOverTwoTexts) {
  const struct {
    const char* u;
    const char* v;
    std::uint64_t budget;
    std::size_t solves;  // 0: no figure
  } rows[] = {
      {"abc", "xyz", 25, 8},  // side 5, but three lengths each
      {"abc", "xyz", 8, 0},   // floor(sqrt(8)) = 2
      {"abcdefghijklmnopqrstuvwxyzabcd", "abcdefghijklmnopqrstuvwxyzabcd", 400, 99},
  };
  for (const auto& row : rows) {
    const FigureContext context = context_for("pair", texts({{"u", row.u}, {"v", row.v}}));
    FigureBudget budget = budget_of("pair", row.budget);
    solve_log() = {};
    const MaybeDrawing drawing = prefix_figure(budget, context);
    ASSERT_EQ(drawing.has_value(), row.solves > 0) << row.u;
    EXPECT_EQ(solve_log().count, row.solves) << row.u;
    if (!drawing) continue;
    EXPECT_EQ(drawing->title, "The pair score for the prefixes of u and v");
    EXPECT_EQ(drawing->caption, "Each cell: the pair score for the first letters of u (row, its last letters shown) and "
                                "of v (column); the bottom-right cell is your full input.");
  }
}

FigureContext with_values(std::vector<AnswerEntry> values) {
  FigureContext context;
  context.named_values = std::move(values);
  return context;
}

// The minimum is the least count of numeric members: copper alone passes with 1 but not with 2.
// The text in note is skipped without spoiling the figure, while an object of re and im is read as
// one complex number and refused even with 1.
TEST(FiguresNamedNumbers, AnObjectOfNamedNumbers) {
  const Json shares = *parse_json(R"({"copper": 0.6, "zinc": 0.4, "note": "brass"})");
  const Json single = *parse_json(R"({"copper": 0.6})");
  const Json complex = *parse_json(R"({"re": 1, "im": 2})");
  const struct {
    Json value;
    std::size_t minimum;
    const char* caption;  // nullptr: no figure
  } rows[] = {
      {shares, 2, "The alloy shares for your inputs: copper 0.6, zinc 0.4."},
      {single, 2, nullptr},
      {single, 1, "The alloy shares for your inputs: copper 0.6."},
      {complex, 1, nullptr},
  };
  for (const auto& row : rows) {
    const MaybeDrawing drawing = answer_sentence(with_values({{"mix", "", "the alloy shares", row.value}}), row.minimum);
    ASSERT_EQ(drawing.has_value(), row.caption != nullptr) << write_json(row.value);
    if (!drawing) continue;
    EXPECT_EQ(drawing->caption, row.caption);
    EXPECT_EQ(drawing->title, "The alloy shares, as computed");
  }
}

}}  // namespace
}  // namespace velk
