/*
 * Checks the drawing of complex numbers on a plane and of roots that move as an input changes. The
 * first tests cover the plane's scale and the reading and writing of complex values. The root
 * tests then solve a context once, hand it to complex_roots_figure with a budget and the input to
 * vary, and count the further solves in the shared log. The last test goes through a full request
 * to see that the figure is chosen there too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "figures_test_pack.h"
#include "velk/figure_families.h"
#include "velk/figures.h"
#include "velk/solve_request.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using testing::budget_of;
using testing::context_for;
using testing::solve_log;
using testing::texts;

VariedInput coefficient(double value) {
  VariedInput varied;
  varied.name = "b";
  varied.value = value;
  varied.label = "the linear coefficient";
  return varied;
}

// Both axes must share one scale or the unit circle would become an ellipse. The y range sets it:
// the mark and the origin span 0 to 1, and 8 percent at each end makes 1.16 over 234 units, about
// 201.7 per unit. The mark then lies at 278 - 1.08 * 201.7 = 60.1. For the circle the span is
// 2.32, so its radius is 234 / 2.32 = 100.9.
TEST(FiguresComplexPlane, OneScaleForBothAxes) {
  const struct {
    std::vector<ComplexMark> marks;
    bool circle;
    std::vector<const char*> parts;
  } rows[] = {
      // A single mark at 1 + 1i: y from -0.08 to 1.08, x about -0.5113 to 1.5113.
      {{{"z", {1, 1}}}, false, {R"(<circle class="velkp-m" cx="400.9" cy="60.1" r="6"/>)", ">z = 1 + 1i</text>"}},
      // The unit circle alone: centred, one radius in both directions.
      {{}, true, {R"(<circle class="velkp-c4" stroke-dasharray="5 4" cx="300.0" cy="161.0" r="100.9"/>)"}},
  };
  for (const auto& row : rows) {
    const std::string body = complex_plane_figure({}, row.marks, row.circle, "");
    for (const char* part : row.parts) EXPECT_NE(body.find(part), std::string::npos) << part << "\n" << body;
    EXPECT_NE(body.find(">Real part</text>"), std::string::npos);
    // The dashed stroke belongs to the unit circle alone, so it must be present exactly when the
    // circle is asked for.
    EXPECT_EQ(body.find("stroke-dasharray") != std::string::npos, row.circle);
  }
}

TEST(FiguresComplexPlane, ReadingAndWritingComplexValues) {
  const struct {
    const char* json;
    std::optional<std::pair<double, double>> z;
  } reads[] = {
      {R"({"re": 2, "im": "x"})", std::nullopt},
      {R"({"re": 2, "im": 0})", std::pair{2.0, 0.0}},
      {R"({"re": 2})", std::nullopt},
      {"-1.5", std::pair{-1.5, 0.0}},
      {R"("3")", std::nullopt},
  };
  for (const auto& row : reads) {
    const std::optional<PlanePoint> z = complex_from_json(*parse_json(row.json));
    ASSERT_EQ(z.has_value(), row.z.has_value()) << row.json;
    if (z) {
      EXPECT_EQ(std::pair(z->x, z->y), *row.z) << row.json;
    }
  }
  // A negative imaginary part turns the sign between the parts into a minus, and a zero one is
  // left out.
  EXPECT_EQ(complex_text(3, -4), "3 - 4i");
  EXPECT_EQ(complex_text(0.5, 0.8660254), "0.5 + 0.866i");
  EXPECT_EQ(complex_text(2, 0), "2");
}

TEST(FiguresComplexRoots, SamplesFollowTheBudget) {
  const FigureContext context = context_for("roots", texts({{"b", "0.5"}, {"c", "1"}}));
  const struct {
    std::uint64_t budget;
    std::size_t samples;
  } rows[] = {{400, 31}, {100, 31}, {20, 9}, {5, 5}, {2, 2}};  // 30 positions miss the given value: 31
  // Large budgets stop at 31 samples, a budget of 20 is used in part for 9, and budgets of 5 and 2
  // are spent entirely. Even two samples still give a drawing.
  for (const auto& row : rows) {
    FigureBudget budget = budget_of("roots", row.budget);
    solve_log() = {};
    const MaybeDrawing drawing = complex_roots_figure(budget, context, {coefficient(0.5)});
    ASSERT_TRUE(drawing) << row.budget;
    EXPECT_EQ(solve_log().count, row.samples) << row.budget;
  }
}

TEST(FiguresComplexRoots, TracesAndTheUnitCircle) {
  const FigureContext context = context_for("roots", texts({{"b", "0.5"}, {"c", "1"}}));
  FigureBudget budget = budget_of("roots", 400);
  const MaybeDrawing traced = complex_roots_figure(budget, context, {coefficient(0.5)});
  ASSERT_TRUE(traced);
  EXPECT_EQ(traced->title, "The roots in the complex plane as b varies");
  // The roots of z² + 0.5z + 1 are -0.25 ± 0.9682i, the second part being the square root of 1 -
  // 0.0625. The traced range is 0.5 plus and minus 75 percent, 0.125 to 0.875.
  EXPECT_EQ(traced->caption,
            "Your inputs give z1 = -0.25 + 0.9682i, z2 = -0.25 - 0.9682i. The lines trace each root as b runs from "
            "0.125 to 0.875 (the other inputs as entered). Dashed: the unit circle.");
  EXPECT_NE(traced->body.find(R"(<path class="velkp-c" d="M)"), std::string::npos);
  EXPECT_NE(traced->body.find(R"(<path class="velkp-c2" d="M)"), std::string::npos);
  EXPECT_NE(traced->body.find(R"(stroke-dasharray="5 4")"), std::string::npos);

  solve_log() = {};
  // Without an input to vary there is nothing to trace: the roots come from the context, no solve
  // is spent, and the title drops its ending.
  const MaybeDrawing still = complex_roots_figure(budget, context, {});
  ASSERT_TRUE(still);
  EXPECT_EQ(solve_log().count, 0u);
  EXPECT_EQ(still->title, "The roots in the complex plane");
  // The unclosed class name also matches velkp-c2, so this rules out the trace of either root.
  EXPECT_EQ(still->body.find("<path class=\"velkp-c"), std::string::npos);

  // An answer of plain numbers, without complex values, gives no drawing.
  const FigureContext numbers = context_for("scale", texts({{"x", "2"}, {"y", "3"}}));
  EXPECT_FALSE(complex_roots_figure(budget, numbers, {}));
}

TEST(FiguresComplexRoots, TheChooserDrawsThem) {
  reference_solve_cache().reset();
  const Result<Json> figures = parse_json(figures_for(testing::test_model(), R"({"key":"roots","inputs":{"b":"0.5","c":"1"}})"));
  ASSERT_TRUE(figures.ok());
  std::vector<std::string> kinds;
  for (const Json& figure : figures->as_array()) kinds.push_back(figure["kind"].as_string());
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "complex"), kinds.end());
}

}}  // namespace
}  // namespace velk
