// Ray diagrams and circuit schematics: the thin lens's three constructions, the mirror's rays,
// the resistor pair's caption and the discharge's re-solves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using testing::contains;
using testing::count_of;
using testing::solved_request;

// Solves one request per lens, mirror, refraction or circuit case, has diagram_figures draw it,
// and looks for exact coordinates and labels in the SVG text and captions. One request may yield
// several figures, whose order is part of what is checked, or none when the focal length was the
// unknown or the budget is too small. The count in used belongs to the request and is read after
// drawing, so the case with another budget gets a request of its own.
TEST(OpticsDiagrams, AThinLensGetsThreeConstructionsForTwoResolves) {
  velk::SolvedCapability request = solved_request("thin_lens", {{"d_o", "0.3 m"}, {"f", "0.1 m"}}, "d_i");
  ASSERT_EQ(request.answer.outcome, "SOLVED") << request.answer.message;
  const std::vector<velk::Figure> figures = diagram_figures(request);
  ASSERT_EQ(figures.size(), 3u);
  EXPECT_EQ(request.used, 2u);
  struct Row {
    const char* kind;
    std::vector<const char*> pieces;
  };
  // In the first drawing 300 mm spans 220 units, from the object at x = 40 to the lens at 260, so
  // the focus lies 73.3 units before the lens at 186.7 and the image 110 beyond it at 370. Image
  // distances follow 1/d_i = 1/f - 1/d_o: f = 100 mm gives 150 mm for an object at 300 mm and -100
  // mm for one at 50 mm.
  const std::vector<Row> rows = {
      {"ray-diagram",
       {R"(<path class="velkp-c2" d="M40.0,170.0 L40.0,129.0"/>)", R"(<path class="velkp-c3" d="M370.0,170.0 L370.0,)",
        ">image at d_i = 150 mm (real), magnification -0.5</text>",
        R"(<circle class="velkp-kd" cx="186.7" cy="170.0")"}},
      {"diverging",
       {">image at d_i = -75 mm (virtual), magnification 0.25</text>",
        R"(<path class="velkp-k" d="M252.0,42.0 L260.0,50.0"/>)", R"(stroke-dasharray="5 4" d="M260.0,170.0 L)"}},
      {"magnifier",
       {">image at d_i = -100 mm (virtual), magnification 2</text>", ">f = 100 mm, object at 50 mm</text>"}},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(figures[i].kind, rows[i].kind);
    for (const char* piece : rows[i].pieces)
      EXPECT_TRUE(contains(figures[i].svg, piece)) << rows[i].kind << ": " << piece;
  }
  EXPECT_TRUE(contains(figures[0].caption, "Ray diagram for the given lens and object: f = 100 mm, object 300 mm"));
  EXPECT_TRUE(contains(figures[0].caption, "d_i = 150 mm (a real, inverted image), magnification -0.5"));
}

TEST(OpticsDiagrams, ALensSolvedForItsFocalLengthGetsNone) {
  // This is the same lens as above, since 1/0.3 + 1/0.15 = 1/0.1, but f is now the target, so
  // there is neither a figure nor a re-solve.
  velk::SolvedCapability request = solved_request("thin_lens", {{"d_o", "0.3 m"}, {"d_i", "0.15 m"}}, "f");
  ASSERT_EQ(request.answer.outcome, "SOLVED") << request.answer.message;
  EXPECT_TRUE(diagram_figures(request).empty());
  EXPECT_EQ(request.used, 0u);
}

TEST(OpticsDiagrams, MirrorRaysMeetTheMirrorAndCrossTheFocus) {
  velk::SolvedCapability request = solved_request("mirror_focal_length", {{"R", "0.4 m"}});
  const std::vector<velk::Figure> figures = diagram_figures(request);
  ASSERT_EQ(figures.size(), 1u);
  // The mirror is an arc of radius 300 units with its vertex at x = 440, so the focus sits 150
  // before it at 290. A ray 90 above the axis meets the arc at 440 - (300 - √(300² - 90²)) =
  // 426.2, and its reflected part runs through (290, 160) and on.
  EXPECT_TRUE(contains(figures[0].svg, R"(<path class="velkp-c" d="M40.0,70.0 L426.2,70.0 L249.1,187.0"/>)"));
  EXPECT_TRUE(contains(figures[0].svg, R"(<path class="velkp-c" d="M40.0,110.0 L435.8,110.0 L246.3,175.0"/>)"));
  EXPECT_TRUE(contains(figures[0].svg, R"(<circle class="velkp-kd" cx="290.0" cy="160.0" r="3.2"/>)"));
}

TEST(OpticsDiagrams, TheMediumWavelengthIsDrawnToScale) {
  velk::SolvedCapability request = solved_request("wavelength_in_medium", {{"lam", "600 nm"}, {"n", "1.5"}});
  const std::vector<velk::Figure> figures = diagram_figures(request);
  ASSERT_EQ(figures.size(), 1u);
  // With the head's 9 units the tip is at 336.7, so the arrow is 66.7 long, which is 100 / 1.5,
  // just as 600 nm / 1.5 gives 400 nm.
  EXPECT_TRUE(contains(figures[0].svg, R"(<path class="velkp-c2" d="M270.0,255.0 L327.7,255.0"/>)"));
  EXPECT_TRUE(contains(figures[0].svg, ">λn = λ / n = 400 nm</text>"));
}

TEST(CircuitSchematics, TheResistorPairIsCaptionedWithBothEquivalents) {
  velk::SolvedCapability request = solved_request("two_resistors_series_parallel", {{"r1", "6 ohm"}, {"r2", "3 ohm"}});
  ASSERT_EQ(request.answer.outcome, "SOLVED") << request.answer.message;
  const std::vector<velk::Figure> figures = diagram_figures(request);
  ASSERT_EQ(figures.size(), 1u);
  // In series 6 + 3 = 9 Ω and in parallel 6 x 3 / (6 + 3) = 2 Ω. The closing list repeats the
  // inputs as typed, with ohm instead of Ω.
  EXPECT_EQ(figures[0].caption,
            "Two resistors R1 = 6 Ω and R2 = 3 Ω connected in series (left) and in parallel (right), measured "
            "between the two terminals. Marked: the equivalent resistances the model returns, Rs = 9 Ω (larger "
            "than either) and Rp = 2 Ω (smaller than either). Your inputs: r1 = 6 ohm, r2 = 3 ohm.");
  EXPECT_EQ(count_of(figures[0].svg, R"(<circle class="velkp-k" cx=")"), 4u);  // four terminals
  EXPECT_EQ(request.used, 0u);
}

TEST(CircuitSchematics, OhmsLawReadsTheSolvedCurrent) {
  velk::SolvedCapability request = solved_request("ohm", {{"R", "4 ohm"}, {"V", "12 V"}}, "I");
  const std::vector<velk::Figure> figures = diagram_figures(request);
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_TRUE(contains(figures[0].svg, ">I = 3 A</text>"));
  EXPECT_TRUE(contains(figures[0].svg, ">V = I R = 12 V</text>"));
}

TEST(CircuitSchematics, TheDischargeSpendsFortyFourResolves) {
  velk::SolvedCapability request =
      solved_request("rc_discharging", {{"V0", "12 V"}, {"R", "20 kohm"}, {"C", "100 uF"}, {"t", "3 s"}});
  ASSERT_EQ(request.answer.outcome, "SOLVED") << request.answer.message;
  const std::vector<velk::Figure> figures = diagram_figures(request);
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(request.used, 44u);
  EXPECT_TRUE(contains(figures[0].svg, "<g transform=\"translate(0,94)\">"));
  EXPECT_TRUE(contains(figures[0].caption, "time constant τ = R C = 2 s from its formula. Marked: 1τ: "));
  // A budget that allows one sweep re-solve draws nothing.
  velk::SolvedCapability short_of =
      solved_request("rc_discharging", {{"V0", "12 V"}, {"R", "20 kohm"}, {"C", "100 uF"}, {"t", "3 s"}});
  // The drawing takes 44 re-solves, so with a budget of 2 the figure is dropped whole rather than
  // drawn from part of its curve.
  short_of.budget = 2;
  EXPECT_TRUE(diagram_figures(short_of).empty());
}

}}  // namespace
}  // namespace corvel
