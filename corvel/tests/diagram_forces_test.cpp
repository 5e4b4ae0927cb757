// Force and motion diagrams: their captions, the re-solves they spend and the geometry the
// solved numbers give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using testing::contains;
using testing::count_of;
using testing::InputTexts;
using testing::solved_request;

// Runs table rows through solved_request and then diagram_figures, and compares the number of
// figures, the re-solves charged to the request and exact pieces of caption or SVG text with fixed
// values. Drawing is what raises the request's used count, so used is read only after it. A
// request whose answer is SOLVED may still give no figure, and the cases that expect none also
// expect a count of 0. Spend serves the force table and the motion table alike; its resolves field
// leaves out the first solve, which happens before the counting.
struct Spend {
  const char* key;
  InputTexts inputs;
  std::size_t figures;
  std::size_t resolves;
};

TEST(ForceDiagrams, EachSpendsItsOwnCountOfResolves) {
  // The three spring_force rows differ only in x: 0.15 m draws and spends 20 re-solves, while 0 m
  // and -0.1 m still solve but draw and spend nothing.
  const std::vector<Spend> rows = {
      {"work", {{"F", "10 N"}, {"d", "5 m"}}, 1, 0},
      {"spring_force", {{"k", "200 N/m"}, {"x", "0.15 m"}}, 1, 20},
      {"spring_force", {{"k", "200 N/m"}, {"x", "0 m"}}, 0, 0},
      {"spring_force", {{"k", "200 N/m"}, {"x", "-0.1 m"}}, 0, 0},
      {"tension_hanging_at_rest", {{"m", "5 kg"}}, 1, 1},
      {"spring_launch_speed", {{"k", "800 N/m"}, {"x", "0.1 m"}, {"m", "0.5 kg"}}, 1, 2},
      {"normal_on_level", {{"W", "150 N"}}, 1, 0},
      {"newton_second", {{"m", "2 kg"}, {"a", "-3 m/s^2"}}, 1, 0},
      {"kinetic_friction", {{"mu", "0.3"}, {"N", "400 N"}}, 1, 0},
      {"net_force_friction", {{"P", "50 N"}, {"f", "20 N"}}, 1, 0},
  };
  for (const Spend& row : rows) {
    velk::SolvedCapability request = solved_request(row.key, row.inputs);
    // A row that expects no figures proves something only if the solve itself worked. ASSERT ends
    // the whole test, so later rows do not run.
    ASSERT_EQ(request.answer.outcome, "SOLVED") << row.key << ": " << request.answer.message;
    EXPECT_EQ(diagram_figures(request).size(), row.figures) << row.key;
    EXPECT_EQ(request.used, row.resolves) << row.key;
  }
}

TEST(ForceDiagrams, AnInputThatWasSolvedForIsNotGiven) {
  struct Row {
    const char* key;
    InputTexts inputs;
    const char* target;
  };
  // Each row has a solution, for example 150 J / 3 m = 50 N for F and 10 N*m / 25 N = 0.4 m for r,
  // and still gets no diagram, because the target is a quantity the drawing wants as an input.
  const std::vector<Row> rows = {
      {"work", {{"W", "150 J"}, {"d", "3 m"}}, "F"},
      {"torque_lever", {{"tau", "10 N*m"}, {"F", "25 N"}}, "r"},
      {"hydrostatic_pressure", {{"P", "49050 Pa"}, {"rho", "1000 kg/m^3"}}, "h"},
      {"mirror_focal_length", {{"f", "0.2 m"}}, "R"},
  };
  for (const Row& row : rows) {
    velk::SolvedCapability request = solved_request(row.key, row.inputs, row.target);
    ASSERT_EQ(request.answer.outcome, "SOLVED") << row.key << ": " << request.answer.message;
    EXPECT_TRUE(diagram_figures(request).empty()) << row.key;
    EXPECT_EQ(request.used, 0u) << row.key;
  }
}

TEST(ForceDiagrams, WorkIsCaptionedWithTheModelsNumbers) {
  // theta is left out and the caption shows it as 0°, so W = 10 x 5 x cos 0° = 50 J, while the
  // closing list names only F and d.
  velk::SolvedCapability request = solved_request("work", {{"F", "10 N"}, {"d", "5 m"}});
  const std::vector<velk::Figure> figures = diagram_figures(request);
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].caption,
            "A force F = 10 N pulling at θ = 0° to the direction of a displacement d = 5 m: only its component "
            "along the motion, F cos θ, does work. Marked: the work the model returns, W = 50 J. Your inputs: "
            "F = 10 N, d = 5 m.");
  EXPECT_TRUE(contains(figures[0].svg, ">W = F d cos θ = 50 J</text>"));
  // At 90° the component is a plain zero, written beside the first block.
  velk::SolvedCapability upright = solved_request("work", {{"F", "10 N"}, {"d", "5 m"}, {"theta", "90 deg"}});
  // In binary floating point the cosine of 90° comes out near 6e-17 rather than 0, so a leftover
  // of about 6e-16 N still has to be written as 0 N.
  const std::vector<velk::Figure> up = diagram_figures(upright);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_TRUE(contains(up[0].svg, R"(x="168.0" y="192.0" text-anchor="start">F cos θ = 0 N</text>)")) << up[0].svg;
}

TEST(ForceDiagrams, ArrowsFollowTheSignsAndScales) {
  struct Row {
    const char* key;
    InputTexts inputs;
    const char* piece;
  };
  // Shafts stop 9 units short of the tip to leave room for the head. A shaft from 200 to 59
  // therefore means a tip at 50 and an arrow 150 long, the mirror image about x = 260 of the one
  // from 320 to 470.
  const std::vector<Row> rows = {
      // A negative force mirrors both arrows to the left of the block.
      {"newton_second", {{"m", "2 kg"}, {"a", "-3 m/s^2"}}, R"(<path class="velkp-c" d="M200.0,170.0 L59.0,170.0"/>)"},
      {"newton_second", {{"m", "2 kg"}, {"a", "3 m/s^2"}}, R"(<path class="velkp-c" d="M320.0,170.0 L461.0,170.0"/>)"},
      // The weight arrow is 100 long when it is the largest force.
      {"normal_on_level", {{"W", "150 N"}}, R"(<path class="velkp-c" d="M260.0,160.0 L260.0,251.0"/>)"},
      // P = f: no net arrow, and its zero label sits beside the tail.
      {"net_force_friction",
       {{"P", "20 N"}, {"f", "20 N"}},
       R"(x="268.0" y="222.0" text-anchor="start">net 0 N</text>)"},
  };
  for (const Row& row : rows) {
    velk::SolvedCapability request = solved_request(row.key, row.inputs);
    const std::vector<velk::Figure> figures = diagram_figures(request);
    ASSERT_EQ(figures.size(), 1u) << row.key;
    EXPECT_TRUE(contains(figures[0].svg, row.piece)) << row.key << "\n" << figures[0].svg;
  }
}

TEST(MotionDiagrams, EachSpendsItsOwnCountOfResolves) {
  const std::vector<Spend> rows = {
      {"centripetal_acceleration", {{"v", "15 m/s"}, {"r", "50 m"}}, 1, 0},
      {"wave_speed", {{"f", "50 Hz"}, {"lam", "3 m"}}, 1, 1},
      {"speed_after_fall_from_rest", {{"h", "20 m"}}, 1, 5},
      {"uniform_motion", {{"v", "15 m/s"}, {"t", "12 s"}}, 1, 6},
      {"uniform_motion", {{"v", "15 m/s"}, {"t", "0 s"}}, 0, 0},
      {"centripetal_force", {{"m", "1200 kg"}, {"v", "12 m/s"}, {"r", "40 m"}}, 1, 3},
      {"displacement_time", {{"v0", "2 m/s"}, {"a", "1.5 m/s^2"}, {"t", "4 s"}}, 1, 180},
  };
  for (const Spend& row : rows) {
    velk::SolvedCapability request = solved_request(row.key, row.inputs);
    ASSERT_EQ(request.answer.outcome, "SOLVED") << row.key << ": " << request.answer.message;
    EXPECT_EQ(diagram_figures(request).size(), row.figures) << row.key;
    EXPECT_EQ(request.used, row.resolves) << row.key;
  }
}

TEST(MotionDiagrams, ProjectilePathsAreThreePolylines) {
  velk::SolvedCapability request =
      solved_request("displacement_time", {{"v0", "2 m/s"}, {"a", "1.5 m/s^2"}, {"t", "4 s"}});
  const std::vector<velk::Figure> figures = diagram_figures(request);
  ASSERT_EQ(figures.size(), 1u);
  for (const char* stroke : {"velkp-c", "velkp-c2", "velkp-c3"}) {
    // The quote after the class name keeps velkp-c from also matching velkp-c2 and velkp-c3. One
    // path per stroke starts at the shared launch point (50, 300).
    EXPECT_EQ(count_of(figures[0].svg, "<path class=\"" + std::string(stroke) + "\" d=\"M50.0,300.0 L"), 1u) << stroke;
  }
  // The launch speed is the given v0, but g is 9.81 and not the request's a = 1.5 m/s^2.
  EXPECT_TRUE(contains(figures[0].svg, ">launch speed 2 m/s, g = 9.81 m/s²</text>"));
  EXPECT_TRUE(contains(figures[0].caption, "θ = 30°: range "));
}

TEST(MotionDiagrams, ProjectilePathsWithoutATimeSpendNothing) {
  // Solved for the time, the answer has no given t: the heading could not be written.
  velk::SolvedCapability request =
      solved_request("displacement_time", {{"v0", "2 m/s"}, {"a", "1.5 m/s^2"}, {"x", "20 m"}}, "t");
  // This is the same motion as with t given, since 2 x 4 + 0.5 x 1.5 x 4² = 20 m at t = 4 s. Only
  // the choice of target differs, and that alone drops the figure.
  ASSERT_EQ(request.answer.outcome, "SOLVED") << request.answer.message;
  EXPECT_TRUE(diagram_figures(request).empty());
  EXPECT_EQ(request.used, 0u);
}

TEST(MotionDiagrams, TheGeometryFollowsTheSolvedNumbers) {
  struct Row {
    const char* key;
    InputTexts inputs;
    const char* piece;
  };
  // Adding the head's 9 units to a shaft's end gives the tip: 251 becomes 260 for the wavelength,
  // 202.5 becomes 211.5, which is 34 = 0.8 x 42.5 from 177.5, and 389 becomes 398, 60 below 338.
  const std::vector<Row> rows = {
      // The wavelength arrow always spans 100 to 260.
      {"wave_speed", {{"f", "50 Hz"}, {"lam", "3 m"}}, R"(<path class="velkp-c2" d="M100.0,260.0 L251.0,260.0"/>)"},
      // A negative distance stacks every dot in the middle and moves the arrow beside them.
      {"uniform_motion", {{"v", "-15 m/s"}, {"t", "12 s"}}, R"(<path class="velkp-c2" d="M265.0,60.0 L286.0,60.0"/>)"},
      // The strongest force, on the smallest circle, reaches 0.8 of its radius of 42.5.
      {"centripetal_force",
       {{"m", "1200 kg"}, {"v", "12 m/s"}, {"r", "40 m"}},
       R"(<path class="velkp-c3" d="M190.0,177.5 L190.0,202.5"/>)"},
      // The ground arrow is 60 long.
      {"speed_after_fall_from_rest", {{"h", "20 m"}}, R"(<path class="velkp-c2" d="M400.0,338.0 L400.0,389.0"/>)"},
  };
  for (const Row& row : rows) {
    velk::SolvedCapability request = solved_request(row.key, row.inputs);
    const std::vector<velk::Figure> figures = diagram_figures(request);
    ASSERT_EQ(figures.size(), 1u) << row.key;
    EXPECT_TRUE(contains(figures[0].svg, row.piece)) << row.key << "\n" << figures[0].svg;
  }
}

}}  // namespace
}  // namespace corvel
