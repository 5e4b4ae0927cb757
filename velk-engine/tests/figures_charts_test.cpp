/*
 * Checks the SVG text of line charts, stacked panels, bar charts and heat maps by searching it for
 * exact coordinates, class names and labels. Small builders turn short number lists into chart
 * input and fill in the arguments a test does not care about. The expected coordinates follow from
 * one plot frame, x from 96 to 504 and y from 44 at the top to 278 at the bottom. A change to that
 * frame, to rounding or to attribute order therefore breaks many of these checks at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "text_counts.h"
#include "velk/charts.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using testing::count_of;

ChartSeries series_of(std::string name, const std::vector<std::pair<double, double>>& points) {
  ChartSeries s{std::move(name), {}};
  for (const auto& [x, y] : points) s.points.push_back(chart_point(x, y));
  return s;
}

// With the default arguments no point is marked, no bands are drawn and markers are not asked for,
// so a test names just what it varies.
std::string chart(const std::vector<ChartSeries>& series, double low, double high, bool points = false,
                  MarkedPoint marked = {}, std::string_view label = "", std::vector<ChartBand> bands = {}) {
  return line_chart(series, bands, low, high, "x", "y", marked, label, "Headline", points, false);
}

// Equal ends would make the scale divide by zero, so the range is widened around the value. For 5
// it runs from 4.44 to 5.56, which puts 5 at 300.0 and 5.56 on the right edge at 504.0. Zero has
// no size to scale by and gets -1.12 to 1.12.
TEST(FiguresLineChart, EqualXEndsAreWidened) {
  const struct {
    double at;
    double probe;
    const char* cx;
  } rows[] = {{5, 5, "300.0"}, {5, 5.56, "504.0"}, {0, 0, "300.0"}, {0, -1.12, "96.0"}};
  for (const auto& row : rows) {
    const std::string body = chart({series_of("a", {{row.probe, 1}})}, row.at, row.at);
    EXPECT_NE(body.find(std::string("cx=\"") + row.cx + "\""), std::string::npos) << row.at << " " << row.probe;
  }
}

// 50 / 0.01 is 5000, past a thousand, so the ticks are powers of ten. 500 / 1 stays linear, shown
// by the tick at 200 and the lack of one at 10.
TEST(FiguresLineChart, LogarithmicYWhenTheRatioPassesAThousand) {
  const std::string wide = chart({series_of("a", {{0, 0.01}, {1, 50}})}, 0, 1);
  EXPECT_NE(wide.find("text-anchor=\"end\">0.01</text>"), std::string::npos);
  EXPECT_NE(wide.find("text-anchor=\"end\">10</text>"), std::string::npos);
  const std::string narrow = chart({series_of("a", {{0, 1}, {1, 500}})}, 0, 1);
  EXPECT_NE(narrow.find("text-anchor=\"end\">200</text>"), std::string::npos);
  EXPECT_EQ(narrow.find("text-anchor=\"end\">10</text>"), std::string::npos);
}

TEST(FiguresLineChart, OutliersAreTrimmedAndClipped) {
  std::vector<std::pair<double, double>> points;
  // Twenty values climb evenly from 1 to 2 and the last is 1000. If the axis followed that one,
  // the rest would lie flat on the bottom; a tick at 1.5 shows that the axis fits the twenty. The
  // clip group keeps the line to the outlier inside the frame.
  for (int i = 0; i < 20; ++i) points.push_back({double(i), 1 + i / 19.0});
  points.push_back({20, 1000});
  const std::string body = chart({series_of("a", points)}, 0, 20);
  EXPECT_EQ(body.find(">1000<"), std::string::npos);
  EXPECT_NE(body.find("text-anchor=\"end\">1.5</text>"), std::string::npos);
  EXPECT_NE(body.find("<g clip-path=\"url(#CLIPID)\">"), std::string::npos);
}

// Up to 12 points get a marker each without asking, and from 13 on the flag is needed. Even then
// the markers are thinned: 100 points show 64.
TEST(FiguresLineChart, Markers) {
  auto line = [](int n) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < n; ++i) points.push_back({double(i), double(i * i)});
    return series_of("a", points);
  };
  const struct {
    int points;
    bool flag;
    std::size_t markers;
  } rows[] = {{12, false, 12}, {13, false, 0}, {100, true, 64}, {1, false, 1}};
  for (const auto& row : rows) {
    EXPECT_EQ(count_of(chart({line(row.points)}, 0, 100, row.flag), "r=\"3\""), row.markers) << row.points;
  }
}

TEST(FiguresLineChart, LegendShowsTheLastFourSeries) {
  // A single series needs no legend, so no text sits on the legend's row at y 28.
  EXPECT_EQ(chart({series_of("only", {{0, 1}, {1, 2}})}, 0, 1).find("y=\"28\""), std::string::npos);
  std::vector<ChartSeries> six;
  for (int i = 1; i <= 6; ++i) six.push_back(series_of("s" + std::to_string(i), {{0, double(i)}, {1, double(i + 1)}}));
  // The legend is cut to four names, but the six lines are still drawn. Line colours repeat after
  // four, so series 2 and 6 share velkp-c2.
  const std::string body = chart(six, 0, 1);
  EXPECT_EQ(count_of(body, "y=\"28\""), 4u);
  for (const char* shown : {">s3<", ">s4<", ">s5<", ">s6<"}) EXPECT_NE(body.find(shown), std::string::npos) << shown;
  EXPECT_EQ(body.find(">s1<"), std::string::npos);
  EXPECT_EQ(count_of(body, "<path class=\"velkp-c\" "), 2u);  // series 1 and 5
  EXPECT_EQ(count_of(body, "<path class=\"velkp-c2\" "), 2u);
}

TEST(FiguresLineChart, PathsSplitAtAnAsymptote) {
  const PlotAxis x = x_axis(0, 3);
  const PlotAxis y = y_axis(-1000, 1000);
  // Each M starts a new piece of the path, so counting them counts the unbroken pieces.
  auto moves = [&](const std::vector<std::pair<double, double>>& points) {
    const std::string d = series_path(series_of("", points).points, x, y);
    return std::count(d.begin(), d.end(), 'M');
  };
  // A break needs both a change of sign and a large jump: 900 to -900 has both, while 50 to -1
  // changes sign over a short distance and stays joined. Joining the first pair would draw a false
  // vertical line through the asymptote.
  EXPECT_EQ(moves({{0, 1}, {1, 900}, {2, -900}, {3, -1}}), 2);
  EXPECT_EQ(moves({{0, 1}, {1, 900}, {2, 50}, {3, -1}}), 1);  // a sign change without the jump
  EXPECT_EQ(moves({{0, -900}, {1, 900}}), 2);
  EXPECT_EQ(moves({{0, 10}, {1, 900}}), 1);  // the jump without a sign change
  // A value that is not a number also ends a piece, and the next finite point starts another.
  EXPECT_EQ(moves({{0, 1}, {1, NAN}, {2, 2}}), 2);
  // Three x units span 408, so x = 1 lies 136 right of 96, at 232.0. Zero lies at 161, the middle
  // of the frame, and one y unit is about 0.12, hence 160.9 and 160.8.
  EXPECT_EQ(series_path(series_of("", {{0, 1}, {1, 2}}).points, x, y), "M96.0,160.9 L232.0,160.8");
  EXPECT_EQ(series_path({}, x, y), "");
}

TEST(FiguresLineChart, MarkedPointLabelPlacement) {
  // An x range of 408 matches the frame's width, so data x plus 96 is the drawn x: 384 lands at
  // 480. Ten letters starting there would run past the edge at 504, so the label turns to the left
  // and ends at 470, ten units before the point. The short label at 100 keeps to the right and
  // starts at 110.
  const std::string left = chart({series_of("a", {{0, 0}, {408, 100}})}, 0, 408, false, {true, 384, 50}, "abcdefghij");
  EXPECT_NE(left.find("<circle class=\"velkp-m\" cx=\"480.0\""), std::string::npos);
  EXPECT_NE(left.find("x=\"470.0\""), std::string::npos);
  EXPECT_NE(left.find("text-anchor=\"end\">abcdefghij</text>"), std::string::npos);
  const std::string right = chart({series_of("a", {{0, 0}, {408, 100}})}, 0, 408, false, {true, 4, 50}, "abc");
  EXPECT_NE(right.find("x=\"110.0\""), std::string::npos);
  EXPECT_NE(right.find("text-anchor=\"start\">abc</text>"), std::string::npos);
  // Without any y value the marked point is a vertical line only.
  const std::string bare = chart({}, 0, 408, false, {true, 4, NAN}, "abc");
  EXPECT_NE(bare.find("<line class=\"velkp-k\" x1=\"100.0\" y1=\"44\" x2=\"100.0\" y2=\"278\"/>"), std::string::npos);
  EXPECT_EQ(count_of(bare, "velkp-mt"), 1u);  // the headline only
}

TEST(FiguresLineChart, Bands) {
  // Neighbouring samples with the same text merge, so the two A samples form one band. The sample
  // without text breaks the run, which leaves the two B samples as separate bands.
  const std::vector<ChartBand> bands{{0, "A"}, {1, "A"}, {2, "B"}, {3, std::nullopt}, {4, "B"}};
  const std::string body = chart({series_of("a", {{0, 1}, {4, 2}})}, 0, 4, false, {}, "", bands);
  EXPECT_EQ(count_of(body, "height=\"234\"/><"), 5u);  // three bands, the frame and the clip
  EXPECT_EQ(count_of(body, "<rect class=\"velkp-s2\" x=\""), 3u);  // two B bands and B's legend swatch
  // The legend names each text once, so B has one swatch although it has two bands.
  EXPECT_EQ(count_of(body, "width=\"12\" height=\"10\""), 2u);
  EXPECT_NE(body.find("<rect class=\"velkp-s\" x=\"104\" y=\"245.0\" width=\"12\" height=\"10\"/>"
                      "<text class=\"velkp-lt\" x=\"120\" y=\"254.0\">A</text>"),
            std::string::npos);
}

TEST(FiguresLineChart, SeriesChartAndStackedPanels) {
  // A series without a finite point gives an empty string rather than an empty frame.
  EXPECT_EQ(series_chart({{"a", {{NAN, 1}}}}, "x", "y", "", {}, "", false), "");
  EXPECT_NE(series_chart({{"a", {{1, 1}, {2, 4}}}}, "x", "y", "", {}, "", false).find("<path class=\"velkp-c\""),
            std::string::npos);
  const std::string one = chart({series_of("a", {{0, 1}, {1, 2}})}, 0, 1);
  // Stacking the same chart twice makes both panels carry the same CLIPID placeholder. The
  // finished document must give them separate ids, k0 and k1, or a panel could be clipped by the
  // other's rectangle.
  const StackedBody stacked = stack_panels(one, one);
  EXPECT_EQ(stacked.height, 680.0);
  EXPECT_TRUE(stacked.body.starts_with("<g transform=\"translate(0,0)\">"));
  EXPECT_NE(stacked.body.find("<g transform=\"translate(0,340)\">"), std::string::npos);
  const std::string doc = svg_document("velkr-x-1", "", "", stacked.body, stacked.height);
  EXPECT_EQ(count_of(doc, "url(#velkr-x-1-k0)"), 1u);
  EXPECT_EQ(count_of(doc, "url(#velkr-x-1-k1)"), 1u);
  EXPECT_EQ(count_of(doc, "<clipPath id=\"velkr-x-1-k1\">"), 1u);
}

std::string bars(const std::vector<std::string>& categories, const std::vector<BarGroup>& groups,
                 const std::vector<std::size_t>& highlighted = {}) {
  return bar_chart(categories, groups, highlighted, "Case", "Value", "Bars");
}

// The bar is centred on 300 in a slot 60 wide, from 270 to 330, and drawn one unit narrower. The
// axis adds 6 percent above the value, 5 * 1.06 = 5.3, so no tick at 6 fits.
TEST(FiguresBarChart, OneCategory) {
  const std::string body = bars({"only"}, {{"", {5.0}}});
  EXPECT_NE(body.find("<rect class=\"velkp-b\" x=\"270.0\""), std::string::npos) << body;
  EXPECT_NE(body.find("width=\"59.0\""), std::string::npos);
  EXPECT_NE(body.find("text-anchor=\"middle\">5</text>"), std::string::npos);
  EXPECT_NE(body.find("text-anchor=\"end\">5</text>"), std::string::npos);  // axis up to 5.3
  EXPECT_EQ(body.find("text-anchor=\"end\">6</text>"), std::string::npos);
}

TEST(FiguresBarChart, NegativeBarsHangFromZero) {
  // The axis is rebuilt by hand: values from -3 to 2 span 5, and 6 percent of that, 0.3, is added
  // at both ends. The expected positions then come from the same scale as the chart.
  const PlotAxis axis = y_axis(-3.3, 2.3);
  const std::string zero = fixed_text(axis.position(0));
  const std::string body = bars({"a", "b"}, {{"", {2.0, -3.0}}});
  // The second of two slots runs from 300 to 504 with its centre at 402, so its 60-wide bar starts
  // at 372. SVG rectangles grow downwards, so a negative bar has its y at zero, and its label goes
  // 13 units below its lower end.
  EXPECT_NE(body.find("x=\"372.0\" y=\"" + zero + "\""), std::string::npos) << body;
  const double end = axis.position(-3.0);
  EXPECT_NE(body.find("y=\"" + fixed_text(end + 13) + "\" text-anchor=\"middle\">-3</text>"), std::string::npos);
}

// Bars turn logarithmic later than lines: a ratio of 5000 is still linear here, while 50000 is
// not.
TEST(FiguresBarChart, AxisChoice) {
  EXPECT_NE(bars({"a", "b"}, {{"", {0.001, 50.0}}}).find("text-anchor=\"end\">0.001</text>"), std::string::npos);
  const std::string linear = bars({"a", "b"}, {{"", {0.001, 5.0}}});
  EXPECT_NE(linear.find("text-anchor=\"end\">0</text>"), std::string::npos);
  // With nothing but zeros the axis is widened to reach -1, and the bars keep a height of 0.5 so
  // they stay visible.
  const std::string zeros = bars({"a", "b"}, {{"", {0.0, 0.0}}});
  EXPECT_EQ(count_of(zeros, "height=\"0.5\""), 2u);
  EXPECT_NE(zeros.find("text-anchor=\"end\">-1</text>"), std::string::npos);
  EXPECT_EQ(bars({}, {{"", {}}}), "");
  // Categories without one value give an empty string, as does an empty list of categories.
  EXPECT_EQ(bars({"a"}, {{"", {std::nullopt}}}), "");
}

TEST(FiguresBarChart, ValueLabelsCategoryLabelsAndHighlights) {
  auto groups_of = [](std::size_t g, std::size_t n) {
    std::vector<BarGroup> groups;
    for (std::size_t j = 0; j < g; ++j) groups.push_back({"g" + std::to_string(j), std::vector<std::optional<double>>(n, 1.0 + j)});
    return groups;
  };
  auto names = [](std::size_t n) {
    std::vector<std::string> categories;
    for (std::size_t i = 0; i < n; ++i) categories.push_back("category " + std::to_string(i));
    return categories;
  };
  // Value labels are dropped as a whole when bars are many: 6 * 3 = 18 bars show none, 8 * 2 = 16
  // show one each.
  EXPECT_EQ(count_of(bars(names(6), groups_of(3, 6)), "velkp-bt"), 0u);
  EXPECT_EQ(count_of(bars(names(8), groups_of(2, 8)), "velkp-bt"), 16u);
  const std::string thirty = bars(names(30), groups_of(1, 30));
  // Every fifth of thirty 13.6-wide slots is named: six characters need 56 units.
  EXPECT_EQ(count_of(thirty, "y=\"298\""), 6u);
  // Four slots are 54.4 wide, just short of the 56 needed, and five give 68. That leaves
  // categories 0, 5, 10, 15, 20 and 25.
  EXPECT_EQ(count_of(thirty, ">cat...</text>"), 6u);
  // With one group the highlighted bar keeps velkp-b and the other three change to velkp-b4. With
  // two groups the classes tell the groups apart, so a highlight must not take velkp-b2 from the
  // second group.
  const std::string one = bars(names(4), groups_of(1, 4), {2});
  EXPECT_EQ(count_of(one, "<rect class=\"velkp-b4\""), 3u);
  EXPECT_EQ(count_of(one, "<rect class=\"velkp-b\""), 1u);
  const std::string two = bars(names(4), groups_of(2, 4), {2});
  EXPECT_EQ(count_of(two, "<rect class=\"velkp-b2\""), 5u);  // four bars and the legend swatch
}

// Opacity runs from 0.08 at the lowest value to 0.90 at the highest, so the middle gets 0.08 +
// 0.82 / 2 = 0.49. Equal values have no range to divide by and take 0.50. A low end of 1e-15
// beside 2 is rounding noise and is written as 0.
TEST(FiguresHeatMap, OpacitiesAndLegend) {
  const struct {
    std::vector<double> values;
    std::vector<const char*> opacities;
    const char* unit;
    const char* low;
    const char* high;
  } rows[] = {
      {{0, 5, 10}, {"0.08", "0.49", "0.90"}, "J", "low 0", "high 10 J"},
      {{3.2, 3.2, 3.2}, {"0.50", "0.50", "0.50"}, "", "low 3.2", "high 3.2"},
      {{1e-15, 1, 2}, {"0.08", "0.49", "0.90"}, "m/s²", "low 0", "high 2 m/s²"},
  };
  for (const auto& row : rows) {
    HeatGrid grid;
    // The outer index of the grid is x and the inner one is y, so each value fills both cells of a
    // column.
    for (double v : row.values) grid.push_back({v, v});
    const std::string body = heat_map_chart({1, 2, 3}, {0, 1}, grid, 2, 0.5, "x", "y", "Heat", row.unit);
    for (const char* opacity : row.opacities) {
      EXPECT_NE(body.find(std::string("fill-opacity=\"") + opacity + "\""), std::string::npos) << opacity;
    }
    // The low end, the bar of the cells' shading from faint to full, then the high end.
    const std::size_t low = body.find(std::string(">") + row.low + "</text>");
    const std::size_t high = body.find(std::string(">") + row.high + "</text>");
    EXPECT_NE(low, std::string::npos) << row.low;
    EXPECT_NE(high, std::string::npos) << row.high;
    // The legend shows the full ramp even when the cells themselves are all at 0.50.
    EXPECT_NE(body.find("y=\"28\" width=\"9.0\" height=\"10\" fill-opacity=\"0.08\""), std::string::npos);
    EXPECT_NE(body.find("y=\"28\" width=\"9.0\" height=\"10\" fill-opacity=\"0.90\""), std::string::npos);
    EXPECT_EQ(body.find("light"), std::string::npos);
    EXPECT_EQ(body.find("dark"), std::string::npos);
  }
}

TEST(FiguresHeatMap, CellsAndGaps) {
  const HeatGrid grid{{1.0, 2.0}, {3.0, std::nullopt}, {5.0, 6.0}};
  const std::string body = heat_map_chart({1, 2, 3}, {0, 1}, grid, 2, 0.5, "x", "y", "");
  EXPECT_EQ(count_of(body, "<rect class=\"velkp-hp\""), 5u + 5u);  // five cells, five legend swatches
  // With samples on the frame's edges, the outer columns cover half a step, 102, and the middle
  // one a full step, 204; each is drawn 0.6 wider. The missing cell is in the middle column, so
  // one wide cell remains.
  EXPECT_EQ(count_of(body, "width=\"102.6\""), 4u);  // border cells are half cells
  EXPECT_EQ(count_of(body, "width=\"204.6\""), 1u);
  EXPECT_NE(body.find("<circle class=\"velkp-k\" cx=\"300.0\" cy=\"161.0\" r=\"8\"/>"
                      "<circle class=\"velkp-m\" cx=\"300.0\" cy=\"161.0\" r=\"4\"/>"),
            std::string::npos);
  // A single x value gives no step to size cells by, so nothing is drawn. The same holds for a
  // grid without values, even when its rows are shorter than the y list.
  EXPECT_EQ(heat_map_chart({1}, {0, 1}, {{1.0, 2.0}}, 1, 0, "", "", ""), "");
  EXPECT_EQ(heat_map_chart({1, 2}, {0, 1}, {{std::nullopt}, {}}, 1, 0, "", "", ""), "");
}

TEST(FiguresHeatMap, NamedQuantityText) {
  EXPECT_EQ(named_quantity_text("I", 2.5, "A"), "I = 2.5 A");
  // A value that is not a number becomes a question mark and loses its unit.
  EXPECT_EQ(named_quantity_text("B", NAN, "T"), "B = ?");
}

}}  // namespace
}  // namespace velk
