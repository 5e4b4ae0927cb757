/*
 * Checks where axis ticks fall, how a plot frame is drawn from them and how sample positions are
 * spread. Ticks are tested first as plain numbers, on linear and logarithmic axes, with ranges
 * that are empty, reversed, endless or at the limits of a double. The frame tests then compare the
 * text that plot_frame appends to a string, including the order of its elements. Exact positions
 * matter throughout, since the expected markup spells out the pixel coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "velk/figkit.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

TEST(FigkitPlotFrame, LinearTicks) {
  // Steps are 1, 2 or 5 times a power of ten: 0 to 10 uses 2 and -1 to 1 uses 0.5. Between -0.3
  // and 0.3 rounding drops the tick at -0.3 and leaves the last one a hair above 0.3. An equal,
  // reversed, infinite or NaN range yields the low end alone.
  const struct {
    double low, high;
    std::vector<double> ticks;
  } rows[] = {
      {0, 10, {0, 2, 4, 6, 8, 10}},
      {0, 7, {0, 1, 2, 3, 4, 5, 6, 7}},
      {-1, 1, {-1, -0.5, 0, 0.5, 1}},
      {-0.3, 0.3, {-0.2, -0.1, 0, 0.1, 0.2, 0.30000000000000004}},
      {5, 5, {5}},
      {3, 1, {3}},
      {0, HUGE_VAL, {0}},
      {NAN, 1, {NAN}},
  };
  for (const auto& row : rows) {
    const std::vector<double> ticks = axis_ticks(x_axis(row.low, row.high));
    // Stops the test on a length mismatch, since the loop below indexes both lists.
    ASSERT_EQ(ticks.size(), row.ticks.size()) << row.low << ".." << row.high;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      // NaN never compares equal, even to itself, so it needs its own check.
      if (std::isnan(row.ticks[i])) {
        EXPECT_TRUE(std::isnan(ticks[i]));
      } else {
        EXPECT_DOUBLE_EQ(ticks[i], row.ticks[i]) << row.low << ".." << row.high << " #" << i;
      }
    }
  }
  // The residue near zero is written as exactly zero, with no sign.
  const std::vector<double> symmetric = axis_ticks(x_axis(-0.3, 0.3));
  EXPECT_EQ(symmetric[2], 0.0);
  // The equality above also holds for -0.0, so the sign has to be tested separately.
  EXPECT_FALSE(std::signbit(symmetric[2]));
  // An exact comparison: EXPECT_DOUBLE_EQ in the loop would accept 0.3 as well, which is one
  // representable step away.
  EXPECT_EQ(symmetric[5], 0.30000000000000004);
}

TEST(FigkitPlotFrame, ZeroToOneLabelsHideRounding) {
  std::string body;
  plot_frame(body, x_axis(0, 1), std::nullopt, "", "", "");
  // The angle brackets force a match on the whole label. Three steps of 0.2 give
  // 0.6000000000000001 in doubles, which must still be written 0.6.
  for (const char* label : {">0<", ">0.2<", ">0.4<", ">0.6<", ">0.8<", ">1<"}) {
    EXPECT_NE(body.find(label), std::string::npos) << label;
  }
  EXPECT_EQ(body.find("0.6000"), std::string::npos);
}

TEST(FigkitPlotFrame, NeverMoreThanTwelveTicks) {
  // The rows strain the step arithmetic: a tiny span, values near the largest double, neighbours
  // only 2 apart at 1e16, and subnormal ends. From 0 to 11.9 a step of 1 would give 0 to 11,
  // exactly twelve ticks.
  const double rows[][2] = {{0, 1e-300}, {1e300, 1.7e308}, {1e16, 1e16 + 64}, {-1e-310, 1e-310}, {0, 11.9}};
  for (const auto& row : rows) {
    EXPECT_LE(axis_ticks(x_axis(row[0], row[1])).size(), 12u) << row[0] << ".." << row[1];
    EXPECT_LE(axis_ticks(x_axis(row[0], row[1], true)).size(), 12u) << row[0] << ".." << row[1];
  }
  // A step lost below the ticks' precision ends the walk.
  EXPECT_GE(axis_ticks(x_axis(1e17, 1e17 + 1)).size(), 1u);
}

TEST(FigkitPlotFrame, LogTicks) {
  // Powers of ten are thinned when there are too many: 0.001 to 1000 spans seven, so every second
  // one is kept, while the six from 1 to 100000 all stay. No power of ten lies between 2 and 8,
  // and the single tick is their geometric mean, the square root of 16.
  const struct {
    double low, high;
    std::vector<double> ticks;
  } rows[] = {
      {0.001, 1000, {0.001, 0.1, 10, 1000}},
      {1, 100000, {1, 10, 100, 1000, 10000, 100000}},
      {2, 8, {4}},
  };
  for (const auto& row : rows) {
    const std::vector<double> ticks = axis_ticks(x_axis(row.low, row.high, true));
    ASSERT_EQ(ticks.size(), row.ticks.size()) << row.low;
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_DOUBLE_EQ(ticks[i], row.ticks[i]);
  }
  // A low end of 0 or below, or an endless range, must not overflow the decade arithmetic.
  for (const double low : {0.0, -5.0, -HUGE_VAL, double(NAN)}) {
    EXPECT_LE(axis_ticks(x_axis(low, 1000, true)).size(), 12u) << low;
    EXPECT_LE(axis_ticks(x_axis(1e-300, HUGE_VAL, true)).size(), 12u);
  }
}

TEST(FigkitPlotFrame, FrameElements) {
  std::string body;
  // The plot area runs from x 96 to 504 and from y 44 to 278. SVG's y grows downwards, so the
  // lowest value, -1, sits at 278. The titles are centred on it: 96 + 408/2 = 300 and 44 + 234/2 =
  // 161.
  plot_frame(body, x_axis(0, 10), y_axis(-1, 1), "Speed (m/s)", "Energy (J)", "E = 12.5 J");
  EXPECT_TRUE(body.starts_with("<line class=\"velkp-g\" x1=\"96.0\" y1=\"44\" x2=\"96.0\" y2=\"278\"/>"
                               "<text class=\"velkp-t\" x=\"96.0\" y=\"298\" text-anchor=\"middle\">0</text>"))
      << body;
  EXPECT_NE(body.find("<line class=\"velkp-g\" x1=\"96\" y1=\"278.0\" x2=\"504\" y2=\"278.0\"/>"
                      "<text class=\"velkp-t\" x=\"90\" y=\"283.0\" text-anchor=\"end\">-1</text>"),
            std::string::npos);
  // The border follows the grid in the text and is therefore painted over it; titles and the mark
  // come last.
  EXPECT_NE(body.find("<rect class=\"velkp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"
                      "<text class=\"velkp-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">Speed (m/s)</text>"
                      "<text class=\"velkp-l\" transform=\"translate(16,161.0) rotate(-90)\" "
                      "text-anchor=\"middle\">Energy (J)</text>"
                      "<text class=\"velkp-mt\" x=\"96\" y=\"20\">E = 12.5 J</text>"),
            std::string::npos)
      << body;
  EXPECT_EQ(body.find("\n"), std::string::npos);
  EXPECT_EQ(body.find("> <"), std::string::npos);
}

TEST(FigkitPlotFrame, TitlesCutAndEmptyTextsLeftOut) {
  std::string body;
  // The dots count towards the limits: the x title is cut to 59 characters, 56 plus three, and the
  // y title to 34. The x title is drawn even though there is no x axis.
  plot_frame(body, std::nullopt, y_axis(0, 1), std::string(70, 'x'), std::string(40, 'y'), "");
  EXPECT_NE(body.find(">" + std::string(56, 'x') + "...</text>"), std::string::npos);  // kept on the canvas
  EXPECT_NE(body.find(">" + std::string(31, 'y') + "...</text>"), std::string::npos);
  EXPECT_EQ(body.find("velkp-mt"), std::string::npos);
  EXPECT_EQ(body.find("y2=\"278\"/>"), std::string::npos);  // no x grid
  std::string bare;
  plot_frame(bare, std::nullopt, std::nullopt, "", "", "");
  EXPECT_EQ(bare, "<rect class=\"velkp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>");
}

TEST(FigkitPlotFrame, Linspace) {
  // Geometric spacing multiplies by a constant, so 1 to 100 passes through 10. A low end of -1 has
  // no logarithm and falls back to even steps, with 49.5 in the middle. Asking for 0 or 1 points
  // still returns both ends.
  const struct {
    double low, high;
    std::size_t n;
    bool geometric;
    std::vector<double> items;
  } rows[] = {
      {1, 100, 3, true, {1, 10, 100}},
      {-1, 100, 3, true, {-1, 49.5, 100}},
      {2, 4, 0, false, {2, 4}},
      {2, 4, 1, true, {2, 4}},
  };
  for (const auto& row : rows) {
    const std::vector<double> items = linspace(row.low, row.high, row.n, row.geometric);
    ASSERT_EQ(items.size(), row.items.size());
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_NEAR(items[i], row.items[i], 1e-12);
  }
}

}}  // namespace
}  // namespace velk
