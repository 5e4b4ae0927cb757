/*
 * Checks the truth tables and Karnaugh maps drawn for boolean inputs and formulas. Apart from the
 * geometry test, each test builds a context from given input texts, grants a budget of re-solves
 * and calls truth_table_figure, which solves the model for the assignments it still needs and
 * returns a drawing, or nothing when the budget is too small. The solve log is shared state, so a
 * test that reads it clears it right before the call. The geometry test solves nothing and hands
 * values straight to the drawing functions.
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

// A row's text is the user's own text with just the truth words replaced, so names, separators and
// spacing stay as typed. Each new word copies the style of the one it replaces: in "x: T; y: f"
// the value of x turns into F and that of y into t.
TEST(FiguresTruthTable, AssignmentRowsRewriteTheTruthWords) {
  const struct {
    const char* given;
    std::vector<std::string> solved;  // every row but the given one, in row order
  } rows[] = {
      {"x: T; y: f", {"x: F; y: f", "x: F; y: t", "x: T; y: t"}},
      {"A=True, B=0", {"A=False, B=0", "A=False, B=1", "A=True, B=1"}},
      {"p = TRUE", {"p = FALSE"}},
  };
  for (const auto& row : rows) {
    const FigureContext context = context_for("parity", texts({{"bits", row.given}}));
    FigureBudget budget = budget_of("parity", 400);
    // Cleared after context_for, so the texts compared below come from the figure's own re-solves.
    solve_log() = {};
    const MaybeDrawing drawing = truth_table_figure(budget, context);
    ASSERT_TRUE(drawing) << row.given;
    EXPECT_EQ(solve_log().texts, row.solved) << row.given;
    EXPECT_EQ(count_of(drawing->body, "<rect class=\"velkp-k\""), 1u);  // the given row is ringed
  }
  const FigureContext context = context_for("parity", texts({{"bits", "x: T; y: f"}}));
  FigureBudget budget = budget_of("parity", 400);
  const MaybeDrawing drawing = truth_table_figure(budget, context);
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->title, "Truth table: odd for every value of x, y");
  EXPECT_EQ(drawing->caption,
            "Odd parity for each of the 4 assignments of 0 and 1 to x, y, each computed with that assignment as bits and "
            "your other inputs as entered; 2 of 4 give a nonzero value. Ringed row: your bits (x: T; y: f) gives odd = 1.");
  // Rows 0 to 3 give 0, 1, 1, 0; the ring stands on row 2.
  EXPECT_EQ(count_of(drawing->body, "<rect class=\"velkp-b4\""), 2u);
  // The closing quote in the pattern keeps velkp-b from matching velkp-b4 as well, so the two
  // counts add up to the four rows.
  EXPECT_EQ(count_of(drawing->body, "<rect class=\"velkp-b\""), 2u);
}

// Three variables make 8 rows and the user's own row is already answered, so 7 re-solves are
// enough. With 6 there is no figure at all rather than a table with a hole.
TEST(FiguresTruthTable, BudgetForEveryRow) {
  const struct {
    std::uint64_t budget;
    bool drawn;
  } rows[] = {{6, false}, {7, true}};
  for (const auto& row : rows) {
    const FigureContext context = context_for("parity", texts({{"bits", "a=1, b=0, c=1"}}));
    FigureBudget budget = budget_of("parity", row.budget);
    EXPECT_EQ(truth_table_figure(budget, context).has_value(), row.drawn) << row.budget;
  }
}

TEST(FiguresTruthTable, FiveVariablesMakeAKarnaughMap) {
  const FigureContext context = context_for("parity", texts({{"bits", "a=1, b=0, c=1, d=0, e=1"}}));
  FigureBudget budget = budget_of("parity", 400);
  solve_log() = {};
  const MaybeDrawing drawing = truth_table_figure(budget, context);
  ASSERT_TRUE(drawing);
  // 2^5 = 32 cells, less the one the user's own bits already answer.
  EXPECT_EQ(solve_log().count, 31u);
  const std::string& body = drawing->body;
  // 4 rows by 8 columns of 47.5, the left edge at 120, heads in Gray order.
  EXPECT_NE(body.find(R"(<rect class="velkp-b4" x="120.0" y="74.0" width="45.5" height="45.5"/>)"), std::string::npos);
  // Each search starts where the previous head was found, so the heads must appear in this order.
  // Neighbouring heads differ in one bit, as 010 and 110 do.
  std::size_t at = 0;
  for (const char* head : {"000", "001", "011", "010", "110", "111", "101", "100"}) {
    at = body.find(std::string("y=\"68.0\" text-anchor=\"middle\">") + head + "</text>", at);
    ASSERT_NE(at, std::string::npos) << head;
  }
  for (const char* head : {">00</text>", ">01</text>", ">11</text>", ">10</text>"}) {
    EXPECT_NE(body.find(head), std::string::npos) << head;
  }
  // Left without its closing quote, the pattern takes in velkp-b and velkp-b4 alike and so counts
  // all 4 x 8 cells.
  EXPECT_EQ(count_of(body, "<rect class=\"velkp-b"), 32u);
  EXPECT_NE(body.find(">c d e</text>"), std::string::npos);
  EXPECT_NE(drawing->caption.find(" (cells ordered as a Karnaugh map)"), std::string::npos);
  EXPECT_NE(drawing->caption.find("Ringed cell: your bits"), std::string::npos);
}

TEST(FiguresTruthTable, TableAndMapGeometry) {
  const std::string one = truth_table_svg({"a"}, {{"q", {0.0, 1.0}}}, 1, "");
  // Row height 24, top 148, column width 72, left edge 188, font size 14.
  EXPECT_NE(one.find(R"(<text class="velkp-bt" x="224.0" y="165.3" text-anchor="middle" font-size="14">a</text>)"),
            std::string::npos)
      << one;
  // The ring is on row 1: its top is 148 + 24 for the heading + 24 for row 0 = 196. It reaches 2
  // past the two columns on either side, so it starts at 188 - 2 and is 2 x 72 + 4 = 148 wide.
  EXPECT_NE(one.find(R"(<rect class="velkp-k" x="186.0" y="196.0" width="148.0" height="24.0"/>)"), std::string::npos) << one;
  // Sixteen rows without a value: a missing result is shown as a dash.
  const std::string four = truth_table_svg({"a", "b", "c", "d"}, {{"q", std::vector<std::optional<double>>(16)}}, {}, "");
  EXPECT_NE(four.find(R"(font-size="13">-</text>)"), std::string::npos);
  // The cell list is empty, yet the grid is still drawn.
  const std::string six = karnaugh_map_svg({"a", "b", "c", "d", "e", "f"}, {}, {}, "");
  EXPECT_NE(six.find(R"(<rect class="velkp-f" x="190.0" y="74.0" width="28.0" height="28.0"/>)"), std::string::npos) << six;
  EXPECT_EQ(binary_digits(5, 3), "101");
  EXPECT_EQ(binary_digits(1, 4), "0001");
}

TEST(FiguresTruthTable, AFormulaThatChangesTheAnswer) {
  const FigureContext context = context_for("formula", texts({{"f", "a and not b"}, {"g", "x"}}));
  FigureBudget budget = budget_of("formula", 400);
  solve_log() = {};
  const MaybeDrawing drawing = truth_table_figure(budget, context);
  ASSERT_TRUE(drawing);
  // The constants 1 and 0 are tried first, then the four rows in binary order. No row repeats the
  // text the user typed, so unlike the parity case none of the four is skipped.
  EXPECT_EQ(solve_log().texts, (std::vector<std::string>{"1", "0", "0 and not 0", "0 and not 1", "1 and not 0", "1 and not 1"}));
  EXPECT_EQ(drawing->title, "Truth table of f over a, b");
  EXPECT_EQ(drawing->caption,
            "Every assignment of true (1) and false (0) to a, b (4 rows), each computed with the variables of f replaced by "
            "those values. Column f: the formula's value in that row; 1 of 4 rows make it true. Ringed: witness (a = 1, b = 0).");
  FigureBudget small = budget_of("formula", 4);
  EXPECT_FALSE(truth_table_figure(small, context));  // rows + 1 re-solves are needed
}

TEST(FiguresTruthTable, TwoFormulasOneRelevant) {
  const FigureContext context = context_for("formula", texts({{"f", "a | b"}, {"g", "a & c"}}));
  FigureBudget budget = budget_of("formula", 400);
  const MaybeDrawing drawing = truth_table_figure(budget, context);
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->title, "Truth table of f and g over a, b, c");
  // a | b is false just for a = b = 0, with c either 0 or 1, which leaves the 6 true rows counted
  // here.
  EXPECT_NE(drawing->caption.find("Columns f: each formula's value in that row; column holds (whether it holds): the "
                                  "answer for that row's values alone; 6 of 8 rows give true. Ringed: witness (a = 1, b = 0, c = 0)."),
            std::string::npos)
      << drawing->caption;
  // The witness rings row 4 (bits 100): the ring's top is the fifth row's.
  EXPECT_NE(drawing->body.find(R"(<rect class="velkp-k" x=)"), std::string::npos);
}

}}  // namespace
}  // namespace velk
