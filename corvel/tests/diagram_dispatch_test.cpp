// The diagram dispatcher: which capabilities get which figures, and the frame every figure
// shares (slug, root id, width and height), drawn from each capability's worked example.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "diagram_test_support.h"
#include "figures_draw/diagram_table.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using testing::contains;
using testing::solved_request;
using testing::worked_example;

// Pins the diagram table to a hand-written list, kExpected, and checks what drawing does with it.
// The list has the same order as the table: the first test compares the two index by index, and
// the second walks the list in runs of equal keys, one run per capability. The remaining tests
// watch the request's used count against its budget, which drawing a figure may raise when it has
// to solve again. A new, moved or resized figure therefore needs its row here changed at the same
// position.
struct Expected {
  const char* key;
  const char* slug;
  int height;
};

// One row per figure: the thin lens has three.
const std::vector<Expected> kExpected = {
    {"spring_force", "spring-force-drawing", 520},
    {"normal_on_level", "normal-on-level-diagram", 300},
    {"newton_second", "newton-second-diagram", 300},
    {"tension_hanging_at_rest", "tension-hanging-at-rest-diagram", 340},
    {"work", "work-diagram", 300},
    {"kinetic_friction", "kinetic-friction-diagram", 300},
    {"net_force_friction", "net-force-friction-diagram", 300},
    {"spring_launch_speed", "spring-launch-speed-drawing", 230},
    {"centripetal_acceleration", "centripetal-acceleration-diagram", 400},
    {"wave_speed", "wave-speed-drawing", 340},
    {"speed_after_fall_from_rest", "speed-after-fall-from-rest-drawing", 380},
    {"uniform_motion", "uniform-motion-drawing", 440},
    {"centripetal_force", "centripetal-force-diagram", 420},
    {"displacement_time", "displacement-time-drawing", 340},
    {"tangential_speed", "tangential-speed-diagram", 420},
    {"angular_frequency", "angular-frequency-diagram", 380},
    {"normal_force_incline", "normal-force-incline-diagram", 360},
    {"atwood_massive_pulley", "atwood-massive-pulley-drawing", 380},
    {"bead_hoop_equilibrium", "bead-hoop-equilibrium-drawing", 380},
    {"elastic_collision_first_final", "elastic-collision-first-final-diagram", 330},
    {"torque_lever", "torque-lever-diagram", 300},
    {"angular_momentum_point_mass", "angular-momentum-point-mass-diagram", 400},
    {"pendulum_period", "pendulum-period-drawing", 360},
    {"spring_oscillation_period", "spring-oscillation-period-drawing", 340},
    {"hydrostatic_pressure", "hydrostatic-pressure-diagram", 360},
    {"orbital_speed", "orbital-speed-orbit", 440},
    {"vis_viva", "vis-viva-orbit", 440},
    {"thin_lens", "thin-lens-ray-diagram", 320},
    {"thin_lens", "thin-lens-diverging", 320},
    {"thin_lens", "thin-lens-magnifier", 320},
    {"wavelength_in_medium", "wavelength-in-medium-drawing", 340},
    {"mirror_focal_length", "mirror-focal-length-ray-diagram", 320},
    {"two_resistors_series_parallel", "two-resistors-series-parallel-schematic", 260},
    {"ohm", "ohm-schematic", 300},
    {"rc_discharging", "rc-discharging-schematic", 434},
    {"electric_force_in_field", "electric-force-in-field-diagram", 300},
    {"point_charge_field", "point-charge-field-diagram", 420},
    {"point_charge_potential", "point-charge-potential-diagram", 564},
    {"uniform_field_potential", "uniform-field-potential-diagram", 320},
    {"magnetic_force_charge", "magnetic-force-charge-diagram", 340},
    {"magnetic_force_wire", "magnetic-force-wire-diagram", 330},
    {"solenoid_field", "solenoid-field-diagram", 300},
    {"loop_center_field", "loop-center-field-diagram", 420},
    {"cyclotron_radius", "cyclotron-radius-drawing", 380},
    {"motional_emf", "motional-emf-diagram", 300},
    {"engine_energy_balance", "engine-energy-balance-flow", 380},
    {"cop_refrigerator", "cop-refrigerator-flow", 380},
    {"cop_heat_pump", "cop-heat-pump-flow", 380},
};

// The sizes are asserted first because the loop indexes both lists with one counter. Order counts
// as well as content, so swapping two table rows fails here even if every figure still draws.
TEST(DiagramDispatch, TheTableHasOneRowPerFigureOfFortySixCapabilities) {
  std::set<std::string> keys;
  ASSERT_EQ(diagram_table().size(), kExpected.size());
  for (std::size_t i = 0; i < kExpected.size(); ++i) {
    const DiagramRow& row = diagram_table()[i];
    EXPECT_EQ(row.key, kExpected[i].key);
    // The expected slug is the key with its underscores turned to hyphens, then a hyphen and the
    // row's kind: "thin_lens" with kind "magnifier" gives "thin-lens-magnifier". The slug in
    // kExpected is thus checked against both table columns.
    std::string slug(row.key);
    for (char& ch : slug) ch = ch == '_' ? '-' : ch;
    EXPECT_EQ(slug + "-" + std::string(row.kind), kExpected[i].slug);
    EXPECT_EQ(row.height, kExpected[i].height) << row.key;
    keys.insert(std::string(row.key));
  }
  // The set folds repeated keys together: the list's 48 rows hold thin_lens three times, which
  // leaves 46 capabilities.
  EXPECT_EQ(keys.size(), 46u);
}

// The outer loop has no increment of its own; the inner loop moves i past every row of the current
// key. This works only while rows of one capability stay adjacent. Split them, and each part would
// be compared with the capability's full set of figures from the first one on.
TEST(DiagramDispatch, EveryWorkedExampleDrawsItsFiguresInTheTablesFrame) {
  for (std::size_t i = 0; i < kExpected.size();) {
    const std::string key = kExpected[i].key;
    std::optional<velk::SolvedCapability> request = worked_example(key);
    ASSERT_TRUE(request) << key;
    ASSERT_EQ(request->answer.outcome, "SOLVED") << key << ": " << request->answer.message;
    const std::vector<velk::Figure> figures = diagram_figures(*request);
    std::size_t n = 0;
    for (; i < kExpected.size() && kExpected[i].key == key; ++i, ++n) {
      // Stops the test before figures[n] could read past the end, and names the first slug that
      // was not drawn.
      ASSERT_LT(n, figures.size()) << key << " lacks " << kExpected[i].slug;
      const velk::Figure& figure = figures[n];
      EXPECT_EQ(figure.slug, kExpected[i].slug);
      // The title element's id is the figure's root id with "-t" added, for example
      // "velkm-ohm-schematic-t".
      const std::string id = "velkm-" + std::string(kExpected[i].slug);
      const std::string height = std::to_string(kExpected[i].height);
      EXPECT_TRUE(contains(figure.svg, "<title id=\"" + id + "-t\">")) << figure.slug;
      EXPECT_TRUE(contains(figure.svg, "viewBox=\"0 0 520 " + height + "\"")) << figure.slug;
      EXPECT_TRUE(contains(figure.svg, "width=\"520\" height=\"" + height + "\"")) << figure.slug;
      EXPECT_TRUE(contains(figure.caption, " Your inputs: ")) << figure.slug;
    }
    // After the inner loop n is the number of rows listed for the key, so this catches a figure
    // drawn beyond those listed.
    EXPECT_EQ(figures.size(), n) << key;
    EXPECT_LE(request->used, request->budget) << key;
  }
}

// The request is solved before drawing, so the empty result comes from the missing table row and
// not from a failed answer.
TEST(DiagramDispatch, ACapabilityOutsideTheTableGetsNothingAndSpendsNothing) {
  velk::SolvedCapability weight = solved_request("weight", {{"m", "5 kg"}});
  ASSERT_EQ(weight.answer.outcome, "SOLVED");
  EXPECT_TRUE(diagram_figures(weight).empty());
  EXPECT_EQ(weight.used, 0u);
}

TEST(DiagramDispatch, ASpentBudgetLeavesOnlyTheFiguresThatNeedNoResolve) {
  struct Row {
    const char* key;
    std::size_t figures;
  };
  const std::vector<Row> rows = {
      {"thin_lens", 1},              // the ray diagram reads the answer; the other two solve
      {"work", 1},                   // no re-solve at all
      {"spring_force", 1},           // the sweep is empty, the chart keeps the marked point
      {"pendulum_period", 0},        // three variants, all or nothing
      {"rc_discharging", 0},         // the time constant is a solve
      {"engine_energy_balance", 1},  // drawn without its efficiency line
  };
  for (const Row& row : rows) {
    std::optional<velk::SolvedCapability> request = worked_example(row.key);
    ASSERT_TRUE(request);
    // Marks the whole budget as used after the example is solved, so the answer is still there to
    // draw from but no further solve can be paid for.
    request->used = request->budget;
    EXPECT_EQ(diagram_figures(*request).size(), row.figures) << row.key;
    // Drawing under a spent budget must leave the count where it was, even for figures that would
    // normally solve variants.
    EXPECT_EQ(request->used, request->budget) << row.key;
  }
}

}}  // namespace
}  // namespace corvel
