// The figure documents the kit and the charts make are drawn by librsvg's own converter: a
// document it refuses would leave an empty image in the window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "figures_fixture.h"
#include "figures_test_pack.h"
#include "velk/charts.h"
#include "velk/figure_families.h"
#include "velk/figkit.h"
#include "velk/figures.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

struct Sample {
  std::string name;
  std::string svg;
};

// Wraps a figure body as a full document. The description holds markup characters and a control
// byte on purpose: XML 1.0 does not allow U+0001 even when escaped, so the converter can accept
// the result only if svg_document deals with both.
std::string document(const std::string& name, const std::string& body, double height = 340) {
  return svg_document("velkr-" + name + "-1", "Sample " + name, "A sample figure: a < b & \"c\" \x01.", body, height);
}

// Gives n + 1 points for x from 0 to 10, with y between 1 and 7. n must be above zero, since x is
// divided by it.
ChartSeries wave(const std::string& name, double phase, int n) {
  ChartSeries s{name, {}};
  for (int i = 0; i <= n; ++i) {
    const double x = 10.0 * i / n;
    s.points.push_back(chart_point(x, std::sin(x + phase) * 3 + 4));
  }
  return s;
}

// Builds one document for each kind of figure, leaning towards input that is hard to draw: missing
// values, negative bars, a zero-width range, jumps. The names become file names in the test below,
// so they must stay distinct or one sample would overwrite another.
std::vector<Sample> samples() {
  std::vector<Sample> out;
  const MarkedPoint marked{true, 6.2, 3.5};
  // The second series has no name, and the marked point comes with its own label.
  out.push_back({"line", document("line", line_chart({wave("speed", 0, 40), wave("", 1, 40)}, {}, 0, 10, "t, time (s)",
                                                     "v, speed (m/s)", marked, "v = 3.5 m/s", "Speed over time",
                                                     false, false))});
  std::vector<ChartSeries> six;
  for (int k = 0; k < 6; ++k) six.push_back(wave("series " + std::to_string(k + 1), k, 10));
  out.push_back({"legend", document("legend", line_chart(six, {}, 0, 10, "x", "y", {}, "", "Six series", true, false))});
  ChartSeries tangent{"tan", {}};
  // 201 points from -1.5 to 1.5 in steps of 0.015. tan(2x) has poles at x = -pi/4 and pi/4, about
  // 0.785 either way, so the curve jumps twice within the range.
  for (int i = 0; i <= 200; ++i) {
    const double x = -1.5 + 3.0 * i / 200;
    tangent.points.push_back(chart_point(x, std::tan(2 * x)));
  }
  // Two neighbouring bands share the label "low" and one has no label, so the shading meets both a
  // repeat and a gap.
  const std::vector<ChartBand> bands{{-1.5, "low"}, {-0.5, "low"}, {0, "mid"}, {0.5, std::nullopt}, {1.5, "mid"}};
  out.push_back({"asymptote", document("asymptote", line_chart({tangent}, bands, -1.5, 1.5, "x", "tan 2x", {}, "",
                                                               "A jump through an asymptote", false, false))});
  ChartSeries decades{"power", {}};
  // x runs over six decades, from 10^-3 to 10^3, and y from 1 to 10^7.5. All values are positive,
  // as log axes need.
  for (int i = 0; i <= 30; ++i) decades.points.push_back(chart_point(std::pow(10, -3 + 0.2 * i), std::pow(10, 0.25 * i)));
  out.push_back({"loglog", document("loglog", line_chart({decades}, {}, 0.001, 1000, "f (Hz)", "gain", {true, 1, 100},
                                                         "gain = 100 at 1 Hz", "Log axes", true, true))});
  // Both ends of the x range are 5 and there is a single point, so scaling by high - low alone
  // would divide by zero.
  out.push_back({"equal", document("equal", line_chart({{"one", {chart_point(5, 2)}}}, {}, 5, 5, "x", "y", {}, "",
                                                       "Equal x ends", false, false))});
  // The -3 makes a bar that goes below the zero line beside others that rise above it.
  out.push_back({"bars", document("bars", bar_chart({"series", "parallel", "one", "two"},
                                                    {{"", {9.0, 2.0, -3.0, 4.5}}}, {1}, "Arrangement",
                                                    "R, resistance (ohm)", "Resistance by arrangement"))});
  std::vector<std::string> thirty;
  std::vector<std::optional<double>> values;
  for (int i = 0; i < 30; ++i) {
    thirty.push_back("item " + std::to_string(i + 1));
    // Item 8 has no value. The others grow from 1 to 1.3^29, about 2015, so the first bars are
    // tiny beside the last.
    values.push_back(i == 7 ? std::nullopt : std::optional<double>(std::pow(1.3, i)));
  }
  out.push_back({"bars30", document("bars30", bar_chart(thirty, {{"", values}}, {}, "Item", "Value", "Thirty bars"))});
  out.push_back({"groups", document("groups", bar_chart({"a", "b", "c"}, {{"before", {1.0, 2.0, 3.0}}, {"after", {2.0, 1.5, 0.0}}},
                                                        {}, "Case", "Energy (J)", "Two groups"))});
  std::vector<double> xs = linspace(0.5, 5, 21, false);
  std::vector<double> ys = linspace(1, 100, 15, true);
  HeatGrid grid;
  // The grid is indexed by x first and y second: each x adds one column that holds a value for
  // each y.
  for (const double x : xs) {
    std::vector<std::optional<double>> column;
    for (const double y : ys) column.push_back(x * std::sqrt(y));
    grid.push_back(column);
  }
  // Leaves a hole inside the map, at the fourth x and the fifth y.
  grid[3][4].reset();
  out.push_back({"heat", document("heat", heat_map_chart(xs, ys, grid, 2, 40, "m, mass (kg)", "h, height (m)",
                                                         "Energy over mass and height"))});
  const std::string panel = line_chart({wave("a", 0, 30)}, {}, 0, 10, "t (s)", "x (m)", {}, "", "Panel", false, false);
  // The stacked height is known only once the panels are joined, so it is passed on in place of
  // the default 340.
  const StackedBody stacked = stack_panels(panel, panel);
  out.push_back({"stacked", document("stacked", stacked.body, stacked.height)});
  // The glyph calls below all draw on this one canvas, whose body starts out empty.
  SvgCanvas canvas{"", 520, 200};
  svg_resistor(canvas, 60, 100, 200, 100);
  svg_capacitor_glyph(canvas);
  svg_page_direction(canvas, 300, 60, true);
  svg_page_direction(canvas, 340, 60, false);
  svg_dashed_line(canvas, 20, 150, 500, 150);
  svg_ring_marker(canvas, 400);
  svg_dot(canvas, 420, 110);
  svg_value_label(canvas, 515, 20, "end", "R", "6 ohm");
  out.push_back({"drawing", document("drawing", canvas.body, canvas.height)});
  out.push_back({"complex", document("complex", complex_plane_figure({{"z1", {{-1, 0.5}, {-0.5, 0.8}, {0, 1}}}},
                                                                    {{"z1", {0, 1}}, {"z2", {0, -1}}}, true, "Roots"))});
  out.push_back({"truth", document("truth", truth_table_svg({"a", "b"}, {{"f", {0.0, 1.0, std::nullopt, 1.0}}}, 2, "Table"))});
  // Five variables need 2^5 = 32 cells; one of them is emptied to give a cell without a value.
  std::vector<std::optional<double>> cells(32, 1.0);
  cells[5].reset();
  out.push_back({"karnaugh", document("karnaugh", karnaugh_map_svg({"a", "b", "c", "d", "e"}, cells, 7, "Map"))});
  // Filled in by hand, without a solve: the edge list, the start node and a named result are all
  // the network drawing is given.
  FigureContext graph;
  graph.declared_inputs = {{"g", "", "edges", {}, {}, "", {}}, {"from", "", "text", {}, {}, "", {}}};
  graph.given_inputs = testing::texts({{"g", "P-Q 4, Q-R 2.5, R-S 1, S-P 3, P-R 7"}, {"from", "Q"}});
  graph.named_values = {{"best_node", "", "", Json("S")}};
  out.push_back({"network", document("network", network_figure(graph)->body)});
  FigureContext plane;
  plane.declared_inputs = {{"X", "", "matrix", {}, {}, "", {}}, {"w", "", "vector", {}, {}, "", {}}, {"b", "", "number", {}, {}, "", {}}};
  // With these numbers w . p + b is 2 x 0 - 1 = -1 for the points whose second coordinate is 0 and
  // 2 x 1 - 1 = 1 for the others, so the line between them matches the labels a and b.
  plane.given_inputs = testing::texts({{"X", "0 0; 1 1; 2 0; 3 1"}, {"w", "0, 2"}, {"b", "-1"}});
  plane.named_values = {{"labels", "", "", *parse_json(R"(["a", "b", "a", "b"])")}};
  out.push_back({"plane", document("plane", plane_figure(plane)->body)});
  FigureContext scale = testing::context_for("scale", testing::texts({{"x", "2"}, {"y", "3"}}));
  VariedInput x;
  x.name = "x";
  x.value = 2;
  x.label = "the width";
  x.text_output = "verdict";
  // y starts as a copy of x and so keeps the same text output; name, value and label are then
  // replaced.
  VariedInput y = x;
  y.name = "y";
  y.value = 3;
  y.label = "the height";
  // The grid figure takes a budget because it solves the model at its grid points, unlike the
  // hand-filled figures above.
  FigureBudget budget = testing::budget_of("scale", 400);
  out.push_back({"grid", document("grid", grid_sweep_figure(budget, scale, x, y)->body)});
  SolvedCapability solved;
  solved.key = "kinetic_energy";
  solved.answer.value = 12.5;
  solved.answer.unit = "J";
  solved.answer.target = "E";
  solved.inputs = {{"m", InputValue{std::string("1 kg")}}};
  // build_figure returns a finished document, so this sample does not go through document().
  out.push_back({"domain", build_figure(solved, "curve", "Energy", "Caption \xCE\xB8.", panel, 340).svg});
  return out;
}

TEST(FiguresRender, EveryDocumentIsDrawnByRsvgConvert) {
  // The converter is an outside program; a machine without it skips the test instead of failing
  // it.
  if (std::system("command -v rsvg-convert > /dev/null 2>&1") != 0) GTEST_SKIP() << "rsvg-convert is not installed";
  const std::filesystem::path folder = std::filesystem::path(CORVEL_BINARY_DIR) / "figures-render";
  std::filesystem::create_directories(folder);
  for (const Sample& sample : samples()) {
    // Looked for in the text itself, so a bad number is reported even if the converter lets it
    // pass.
    EXPECT_FALSE(has_non_finite_text(sample.svg)) << sample.name;
    const std::filesystem::path svg = folder / (sample.name + ".svg");
    const std::filesystem::path png = folder / (sample.name + ".png");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the converter opens it. A named stream would need an explicit close.
    std::ofstream(svg, std::ios::binary) << sample.svg;
    const std::string command = "rsvg-convert -o '" + png.string() + "' '" + svg.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << sample.name;
    // A zero exit status does not show that anything was drawn, so the image must also have some
    // size. If there is no file at all, file_size throws and the test ends there.
    EXPECT_GT(std::filesystem::file_size(png), 1000u) << sample.name;
  }
}

}}  // namespace
}  // namespace velk
