/*
 * Runs plot_figures over the worked examples of the model description, split by one table. Keys in
 * the table must solve, draw exactly the listed kinds in order, stay within budget and leave no
 * non-finite number in the text; keys outside it must draw nothing and charge nothing. The figures
 * of the first group are gathered and rendered together at the end, so the external converter
 * starts once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "figures_draw/plots.h"
#include "plot_test_support.h"
#include "velk/figkit.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

// The kinds are slug endings, and their order is the order in which the figures must be drawn. The
// key views a string literal, so it outlives the table.
struct Plotted {
  std::string_view key;
  std::vector<std::string> kinds;
};

// Every capability with a plot and the kinds its worked example draws, in order.
const std::vector<Plotted>& plotted() {
  static const std::vector<Plotted> table = {
      {"momentum", {"field"}},
      {"power_energy", {"field"}},
      {"power_force_speed", {"field"}},
      {"density", {"field"}},
      {"pressure_force", {"field"}},
      {"electric_power", {"field"}},
      {"charge_current", {"field"}},
      {"acceleration_frictionless_incline", {"field"}},
      {"ohm_power_current", {"field"}},
      {"ohm_power_voltage", {"field"}},
      {"rotational_kinetic_energy", {"field"}},
      {"angular_momentum", {"field"}},
      {"tangential_acceleration", {"field"}},
      {"centripetal_acceleration_omega", {"field"}},
      {"flow_rate_volume_time", {"field"}},
      {"flow_rate_area_speed", {"field"}},
      {"engine_efficiency", {"field"}},
      {"carnot_efficiency", {"field"}},
      {"intensity_power_area", {"field"}},
      {"rl_time_constant", {"field"}},
      {"inductive_reactance", {"field"}},
      {"capacitive_reactance", {"field"}},
      {"rc_time_constant", {"field"}},
      {"rc_charging", {"curve-2"}},
      {"driven_amplitude", {"curve-2"}},
      {"newton_second", {"bars"}},
      {"weight", {"bars"}},
      {"spring_energy", {"graph"}},
      {"period_frequency", {"graph"}},
      {"max_height_vertical_throw", {"graph"}},
      {"time_to_top_vertical_throw", {"graph"}},
      {"weight_component_along_incline", {"comparison"}},
      {"average_force_from_momentum_change", {"graph"}},
      {"capacitance_definition", {"graph"}},
      {"capacitor_energy", {"graph"}},
      {"parallel_plate_capacitor", {"graph"}},
      {"surface_gravity", {"bars"}},
      {"orbital_period", {"graph"}},
      {"latent_heat_fusion", {"graph"}},
      {"latent_heat_vaporization", {"bars"}},
      {"photon_energy_wavelength", {"graph"}},
      {"absolute_pressure_depth", {"graph"}},
      {"index_of_refraction", {"bars"}},
      {"rms_voltage", {"graph"}},
      {"rms_current", {"graph"}},
      {"lc_resonance", {"graph"}},
      {"rl_current_decay", {"graph"}},
      {"damped_angular_frequency", {"graph"}},
      {"damping_ratio", {"graph"}},
      {"double_pendulum_slow_mode", {"comparison"}},
      {"escape_speed", {"comparison"}},
      {"kepler_period_semi_major", {"graph"}},
      {"inertia_solid_sphere", {"comparison"}},
      {"inertia_hollow_sphere", {"comparison"}},
      {"inertia_solid_disk", {"comparison"}},
      {"inertia_rod_center", {"comparison"}},
      {"inertia_rod_end", {"comparison"}},
      {"rolling_incline_acceleration", {"comparison"}},
      {"bead_hoop_equilibrium", {"graph"}},
      {"elastic_collision_second_final", {"comparison"}},
      {"velocity_time", {"graph"}},
      {"displacement_time", {"graph"}},
      {"velocity_displacement", {"graph"}},
      {"average_velocity_displacement", {"graph"}},
      {"impulse", {"graph"}},
      {"work", {"graph"}},
      {"kinetic_energy", {"bars", "field"}},
      {"uniform_acceleration_state", {"graph"}},
  };
  return table;
}

// Ids use underscores and slugs use hyphens: "rc_charging" with kind "curve-2" is expected as
// "rc-charging-curve-2".
std::string slug_key(std::string_view key) {
  std::string out(key);
  for (char& c : out) {
    if (c == '_') c = '-';
  }
  return out;
}

TEST(PlotFigures, EveryCapabilityWithAPlotDrawsItFromItsWorkedExample) {
  // Pins the table's size, so a row dropped by mistake fails here at once.
  ASSERT_EQ(plotted().size(), 68u);
  std::vector<velk::Figure> drawn;
  for (const Plotted& p : plotted()) {
    SCOPED_TRACE(std::string(p.key));
    velk::SolvedCapability request = example_request(p.key);
    // An ASSERT ends the whole test, not just this key, so later keys go unchecked and nothing is
    // rendered; the trace above names the key that stopped it.
    ASSERT_EQ(request.answer.outcome, "SOLVED") << request.answer.message;
    std::vector<std::string> expected;
    for (const std::string& kind : p.kinds) expected.push_back(slug_key(p.key) + "-" + kind);
    const std::vector<velk::Figure> figures = plot_figures(request);
    EXPECT_EQ(slugs(figures), expected);
    EXPECT_LE(request.used, request.budget);
    for (const velk::Figure& figure : figures) {
      EXPECT_FALSE(velk::has_non_finite_text(figure.svg)) << figure.slug;
      EXPECT_EQ(figure.svg.find("NaN"), std::string::npos);
      // A plain substring search: even a word such as "infinite" in the SVG would fail it.
      // Captions are spared this check.
      EXPECT_EQ(figure.svg.find("inf"), std::string::npos) << figure.slug;
      EXPECT_FALSE(velk::has_non_finite_text(figure.caption)) << figure.slug;
      drawn.push_back(figure);
    }
  }
  // Writes the SVGs to CORVEL_BINARY_DIR and removes them afterwards. It needs rsvg-convert on the
  // path, and one failing document fails the run without naming the figure.
  EXPECT_TRUE(renders(drawn));
}

TEST(PlotFigures, TheOtherCapabilitiesGetNoPlotAndSpendNothing) {
  std::size_t without = 0;
  for (const std::string& key : example_keys()) {
    bool listed = false;
    for (const Plotted& p : plotted()) listed = listed || p.key == key;
    if (listed) continue;
    ++without;
    velk::SolvedCapability request = example_request(key);
    EXPECT_TRUE(plot_figures(request).empty()) << key;
    EXPECT_EQ(request.used, 0u) << key;
  }
  // If the description could not be read, example_keys would be empty and the loop would pass
  // without checking anything; the count rules that out. A new capability with no row in the table
  // changes it too.
  EXPECT_EQ(without, 66u);
}

}}  // namespace
}  // namespace corvel
