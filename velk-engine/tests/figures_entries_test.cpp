/*
 * Checks figures drawn straight from values that an answer already holds: charts of number lists,
 * shaded cells for tables, and the letter shift between an input text and an output text. Each
 * test builds a FigureContext by hand, passes it to one figure function and compares the title,
 * the caption and fragments of the SVG body. An empty result means the function declines the data.
 * The fragments contain class names and coordinates, so layout changes in the drawing code show up
 * here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "figures_test_pack.h"
#include "velk/figure_families.h"
#include "velk/figures.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

Json numbers(std::vector<double> xs) {
  Json list = Json::array();
  for (const double x : xs) list.push_back(Json(x));
  return list;
}

// Steps of 1.5 from 0.25 never hit a whole number, and binary doubles hold each entry exactly,
// which keeps the numbers in the captions short.
std::vector<double> ramp(std::size_t n) {
  std::vector<double> xs;
  for (std::size_t i = 0; i < n; ++i) xs.push_back(1.5 * static_cast<double>(i) + 0.25);
  return xs;
}

FigureContext with_values(std::vector<AnswerEntry> values) {
  FigureContext context;
  context.named_values = std::move(values);
  return context;
}

// The caption lists up to eight entries: 5 are spelled out in full, while 12 stop after 10.75 and
// end in dots. For 41 entries the caption is not compared.
TEST(FiguresEntries, OneListEntryByEntry) {
  const struct {
    std::size_t n;
    const char* caption;
    bool bars;
  } rows[] = {
      {5, "Every entry of v as computed for your inputs (5 entries: 0.25, 1.75, 3.25, 4.75, 6.25).", true},
      {12, "Every entry of v as computed for your inputs (12 entries: 0.25, 1.75, 3.25, 4.75, 6.25, 7.75, 9.25, 10.75, ...).",
       true},
      {41, nullptr, false},
  };
  for (const auto& row : rows) {
    const MaybeDrawing drawing = entries_figure(with_values({{"v", "m", "the velocities", numbers(ramp(row.n))}}));
    ASSERT_TRUE(drawing) << row.n;
    EXPECT_EQ(drawing->title, "The velocities, as computed") << row.n;
    if (row.caption) {
      EXPECT_EQ(drawing->caption, row.caption);
    }
    // Bars up to 40 entries, a line chart with point markers beyond.
    EXPECT_EQ(drawing->body.find("velkp-b") != std::string::npos, row.bars) << row.n;
    EXPECT_EQ(drawing->body.find("<path class=\"velkp-c") != std::string::npos, !row.bars) << row.n;
  }
}

TEST(FiguresEntries, PositionsAgainstTimesWithStems) {
  const MaybeDrawing drawing = entries_figure(with_values({
      {"t", "s", "Time", numbers({0, 1, 2, 3})},
      {"x", "m", "the position", numbers({0, 4.9, 19.6, 44.1})},
  }));
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->title, "The position against time");
  EXPECT_EQ(drawing->caption, "The computed x plotted against t (4 points, from your inputs).");
  // Each marker follows its stem.
  const std::regex stem(R"(<line class="velkp-g"[^>]*/><circle class="velkp-d")");
  // Counts stem lines directly followed by a marker. A body with all lines first and all markers
  // afterwards would give one such pair and not four.
  const auto stems = static_cast<std::size_t>(
      std::distance(std::sregex_iterator(drawing->body.begin(), drawing->body.end(), stem), std::sregex_iterator()));
  EXPECT_EQ(stems, 4u);
  EXPECT_EQ(drawing->body.find("velkp-d2"), std::string::npos);  // one list: no second series, no legend
}

// Whole numbers in n keep the two lists from becoming a plot against time, so the first list, t,
// gets an entry chart. A list of one number and a bare number give no figure.
TEST(FiguresEntries, WholeNumbersAndShortListsStayInEntryMode) {
  const MaybeDrawing counts = entries_figure(with_values({
      {"t", "s", "time", numbers({0, 1, 2, 3})},
      {"n", "", "count", numbers({1, 2, 3, 4})},
  }));
  ASSERT_TRUE(counts);
  EXPECT_TRUE(counts->caption.starts_with("Every entry of t as computed")) << counts->caption;
  EXPECT_FALSE(entries_figure(with_values({{"v", "", "", numbers({2.5})}})));
  EXPECT_FALSE(entries_figure(with_values({{"v", "", "", Json(2.5)}})));
  // Names of the same length as the list label the bars.
  Json names = Json::array();
  for (const char* name : {"alpha", "a very long name", "c"}) names.push_back(Json(std::string(name)));
  // Three names for three numbers serve as bar labels. The long one is cut to ten characters, dots
  // included: seven from the name, then three dots.
  const MaybeDrawing labelled = entries_figure(with_values({{"v", "", "", numbers({1, 2, 3})}, {"names", "", "", names}}));
  ASSERT_TRUE(labelled);
  EXPECT_NE(labelled->body.find("a very ..."), std::string::npos);
}

Json table(std::vector<std::vector<double>> rows) {
  Json out = Json::array();
  for (const auto& row : rows) out.push_back(numbers(row));
  return out;
}

// The table named edges comes first, yet the figure must choose M. Cells repeat every 70 units and
// are 69 wide, which leaves a gap of one. The pinned opacities fit 0.12 + 0.78 * size / largest
// size: -2 against 4 gives 0.12 + 0.39 = 0.51, 0 gives 0.12 and 4 gives 0.90. The entry 1 would
// give 0.315, a tie when rounded to two places, and its fragment stops before the number.
TEST(FiguresMatrix, TwoByTwoCells) {
  const MaybeDrawing drawing =
      matrix_cells_figure(with_values({{"edges", "", "", table({{1, 2}, {3, 4}})}, {"M", "", "the stiffness matrix", table({{1, -2}, {0, 4}})}}));
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->title, "The stiffness matrix, as computed (2 x 2)");
  EXPECT_EQ(drawing->caption, "Each cell is one entry of M for your inputs (row by row; shade by size and sign).");
  const std::string& body = drawing->body;
  for (const char* cell : {
           R"(<rect class="velkp-hp" x="237.0" y="52.0" width="69.0" height="69.0" fill-opacity=)",
           R"(<rect class="velkp-hn" x="307.0" y="52.0" width="69.0" height="69.0" fill-opacity="0.51"/>)",
           R"(<rect class="velkp-hp" x="237.0" y="122.0" width="69.0" height="69.0" fill-opacity="0.12"/>)",
           R"(<rect class="velkp-hp" x="307.0" y="122.0" width="69.0" height="69.0" fill-opacity="0.90"/>)",
           R"(font-size="14">4</text>)",
       }) {
    EXPECT_NE(body.find(cell), std::string::npos) << cell;
  }
  EXPECT_NE(body.find(R"(text-anchor="end" font-size="12">1</text>)"), std::string::npos);
}

TEST(FiguresMatrix, NumberRowsAndNumberedCells) {
  // Ragged and empty tables give no rows at all, so a result can be used as a full rectangle.
  EXPECT_FALSE(number_rows(table({{1, 2}, {3}})));
  EXPECT_EQ(number_rows(table({{1, 2}, {3, 4}})), (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));
  EXPECT_FALSE(number_rows(Json::array()));
  EXPECT_FALSE(matrix_cells_figure(with_values({{"M", "", "", table({{5}})}})));  // one cell is no matrix
  const auto square = [](std::size_t r, std::size_t c) { return std::vector<std::vector<double>>(r, std::vector<double>(c, 1.5)); };
  // 144 cells still carry their numbers (class velkp-ht), 156 no longer do.
  EXPECT_NE(matrix_cells_chart(square(12, 12), {}, {}, "").find("velkp-ht"), std::string::npos);
  EXPECT_EQ(matrix_cells_chart(square(12, 13), {}, {}, "").find("velkp-ht"), std::string::npos);
  // An entry that is not a number has no size to shade by, so it gets the class velkp-f without an
  // opacity.
  const std::string nan_cell = matrix_cells_chart({{NAN, 1}}, {}, {}, "");
  EXPECT_NE(nan_cell.find(R"(<rect class="velkp-f" x="237.0" y="52.0" width="70.0" height="70.0"/>)"), std::string::npos)
      << nan_cell;
}

}}  // namespace
}  // namespace velk

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// Letters at the same place in input and output are compared: H to K is 3, and z to a is 1 through
// the wrap. The comma and the blank do not count, so Hello, World has 10 bars. A single letter, or
// a change of capitals alone, gives no figure. Where bars is empty, shift is not read.
TEST(FiguresLetterShift, LettersMovedAlongTheAlphabet) {
  FigureContext context;
  context.declared_inputs = {{"s", "the message", "text", {}, {}, "", {}}};
  FigureBudget unused{};
  const struct {
    const char* in;
    const char* out;
    std::optional<std::size_t> bars;
    double shift;
  } rows[] = {
      {"Hello, World", "Khoor, Zruog", 10, 3},
      {"zz", "aa", 2, 1},  // the alphabet wraps
      {"Hello", "hELLO", std::nullopt, 0},  // the same letters in other capitals
      {"a", "b", std::nullopt, 0},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabbbbb", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbccccc", 40, 1},
  };
  for (const auto& row : rows) {
    context.given_inputs = {{"s", InputValue{std::string(row.in)}}};
    context.named_values = {{"code", "", "", Json(std::string(row.out))}};
    const MaybeDrawing drawing = letter_shift_figure(unused, context);
    ASSERT_EQ(drawing.has_value(), row.bars.has_value()) << row.in;
    if (!drawing) continue;
    EXPECT_EQ(drawing->title, "How far each letter of s moves");
    EXPECT_EQ(drawing->caption.ends_with(" (first 40 letters)."), *row.bars == 40) << drawing->caption;
    if (*row.bars == 40) {
      EXPECT_NE(drawing->body.find(">ab<"), std::string::npos);  // the first 40 letter pairs
      EXPECT_EQ(drawing->body.find(">bc<"), std::string::npos);  // the last 5 are not drawn
      continue;
    }
    // Small charts carry one value label per bar, each the shift.
    std::size_t count = 0;
    for (std::size_t at = drawing->body.find("class=\"velkp-bt\""); at != std::string::npos;
         at = drawing->body.find("class=\"velkp-bt\"", at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, *row.bars) << row.in;
    // The cast to int makes to_string write 3 and not 3.000000.
    EXPECT_NE(drawing->body.find(">" + std::to_string(static_cast<int>(row.shift)) + "</text>"), std::string::npos);
  }
}

}}  // namespace
}  // namespace velk
