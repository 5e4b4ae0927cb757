// Which plots a capability gets: one fixed table from the exact capability id to a heat map,
// a curve family, a builder or an inline plot.
#include <array>
#include <functional>
#include <string_view>

#include "corvel/figs_common.h"
#include "figures_draw/plot_common.h"
#include "figures_draw/plots.h"

namespace corvel {
namespace {

using Slot = std::function<std::optional<velk::Figure>(velk::SolvedCapability&)>;

// Chooses the plots for a capability by its exact key and runs them. plot_figures asks plot_slots
// for the list, calls each slot with the same request and keeps the figures that come back.
// plot_slots checks kinetic_energy first, then the builders, the heat maps and the curve families,
// and returns at the first match, so a key repeated in a later table has no effect there. A key
// found nowhere gives an empty list and no figures. A HeatEntry row holds a key and the three
// symbols passed to heat_map as x, y and output.
struct HeatEntry {
  std::string_view key;
  std::string_view x;
  std::string_view y;
  std::string_view output;
};

// The stated size has to follow the rows: too many rows fail to compile, but too few compile and
// leave empty entries at the end. The order of the symbols matters, as momentum, for instance,
// puts m on x and v on y and reads p.
constexpr std::array<HeatEntry, 23> kHeatMaps = {{
    {"momentum", "m", "v", "p"},
    {"power_energy", "E", "t", "P"},
    {"power_force_speed", "F", "v", "P"},
    {"density", "m", "V", "rho"},
    {"pressure_force", "F", "A", "P"},
    {"electric_power", "V", "I", "P"},
    {"charge_current", "I", "t", "Q"},
    {"acceleration_frictionless_incline", "g", "theta", "a"},
    {"ohm_power_current", "I", "R", "P"},
    {"ohm_power_voltage", "V", "R", "P"},
    {"rotational_kinetic_energy", "omega", "Ir", "KR"},
    {"angular_momentum", "Ir", "omega", "L"},
    {"tangential_acceleration", "r", "alpha", "a"},
    {"centripetal_acceleration_omega", "omega", "r", "a"},
    {"flow_rate_volume_time", "V", "t", "Q"},
    {"flow_rate_area_speed", "A", "v", "Q"},
    {"engine_efficiency", "W", "Qh", "eff"},
    {"carnot_efficiency", "Tc", "Th", "eff"},
    {"intensity_power_area", "P", "A", "I"},
    {"rl_time_constant", "L", "R", "tau"},
    {"inductive_reactance", "f", "L", "X"},
    {"capacitive_reactance", "f", "C", "X"},
    {"rc_time_constant", "R", "C", "tau"},
}};

// The last symbol differs from a heat map's: it goes to curve_family as the family, not as an
// output. For rc_charging that is t, V and the family emf.
struct CurveEntry {
  std::string_view key;
  std::string_view x;
  std::string_view y;
  std::string_view family;
};

constexpr std::array<CurveEntry, 2> kCurveFamilies = {{
    {"rc_charging", "t", "V", "emf"},
    {"driven_amplitude", "m", "A", "F0"},
}};

using Builder = std::optional<velk::Figure> (*)(velk::SolvedCapability&);

// A plain function pointer is enough here and lets the table be constexpr. The lambdas for the rms
// rows capture nothing, so they convert to it; they exist to supply the extra arguments of
// plot_peak_rms.
struct BuilderEntry {
  std::string_view key;
  Builder builder;
};

// The builders and the plots drawn inline, one slot each.
constexpr std::array<BuilderEntry, 42> kBuilders = {{
    {"newton_second", plot_force_for_masses},
    {"weight", plot_weight_places},
    {"spring_energy", plot_spring_energy},
    {"period_frequency", plot_oscillation_period},
    {"max_height_vertical_throw", plot_vertical_throws},
    {"time_to_top_vertical_throw", plot_throw_velocity},
    {"weight_component_along_incline", plot_incline_components},
    {"average_force_from_momentum_change", plot_average_force},
    {"capacitance_definition", plot_charge_voltage},
    {"capacitor_energy", plot_capacitor_energy},
    {"parallel_plate_capacitor", plot_plate_gap},
    {"surface_gravity", plot_surface_gravity},
    {"orbital_period", plot_orbital_period},
    {"latent_heat_fusion", plot_heating_curve},
    {"latent_heat_vaporization", plot_latent_heats},
    {"photon_energy_wavelength", plot_photon_energy},
    {"absolute_pressure_depth", plot_absolute_pressure},
    {"index_of_refraction", plot_refractive_indices},
    {"rms_voltage", [](velk::SolvedCapability& r) { return plot_peak_rms(r, "V0", "Vrms", "V", "voltage"); }},
    {"rms_current", [](velk::SolvedCapability& r) { return plot_peak_rms(r, "I0", "Irms", "A", "current"); }},
    {"lc_resonance", plot_reactances},
    {"rl_current_decay", plot_current_decay},
    {"damped_angular_frequency", plot_damped_motion},
    {"damping_ratio", plot_damping_regimes},
    {"double_pendulum_slow_mode", plot_double_pendulum_modes},
    {"escape_speed", plot_escape_orbital_speed},
    {"kepler_period_semi_major", plot_kepler_planets},
    {"inertia_solid_sphere", plot_inertia_shapes},
    {"inertia_hollow_sphere", plot_inertia_shapes},
    {"inertia_solid_disk", plot_inertia_shapes},
    {"inertia_rod_center", plot_inertia_shapes},
    {"inertia_rod_end", plot_inertia_shapes},
    {"rolling_incline_acceleration", plot_rolling_race},
    {"bead_hoop_equilibrium", plot_bead_angle},
    {"elastic_collision_second_final", plot_elastic_collision},
    {"velocity_time", plot_velocity_time},
    {"displacement_time", plot_displacement_time},
    {"velocity_displacement", plot_velocity_displacement},
    {"average_velocity_displacement", plot_average_velocity},
    {"impulse", plot_impulse},
    {"work", plot_work_angle},
    {"uniform_acceleration_state", plot_acceleration_state},
}};

// The slots of a capability's entry; none for a capability without one.
std::vector<Slot> plot_slots(std::string_view key) {
  // Two slots: the free-fall bars first, so that their solves come before the map's.
  if (key == "kinetic_energy") {
    // This return comes ahead of the table scans, so a row added for kinetic_energy in any table
    // would not be reached.
    return {plot_free_fall_energy, [](velk::SolvedCapability& r) { return heat_map(r, "v", "m", "K"); }};
  }
  for (const BuilderEntry& e : kBuilders) {
    if (e.key == key) return {e.builder};
  }
  for (const HeatEntry& e : kHeatMaps) {
    // Captures a copy of the row, so the slot does not depend on the loop variable after the
    // return. The copied string views point at literals, which last for the whole program.
    if (e.key == key) return {[e](velk::SolvedCapability& r) { return heat_map(r, e.x, e.y, e.output); }};
  }
  for (const CurveEntry& e : kCurveFamilies) {
    // Works like the heat-map slot, with the row copied into the lambda and its symbols passed on
    // in the same order.
    if (e.key == key) return {[e](velk::SolvedCapability& r) { return curve_family(r, e.x, e.y, e.family); }};
  }
  return {};
}

}  // namespace

std::vector<velk::Figure> plot_figures(velk::SolvedCapability& request) {
  std::vector<velk::Figure> figures;
  for (const Slot& slot : plot_slots(request.key)) {
    // A builder that lacks its inputs returns nullopt and is skipped without stopping the rest, so
    // kinetic_energy can yield zero, one or two figures. The figures keep the order of the slots.
    if (std::optional<velk::Figure> figure = slot(request)) figures.push_back(std::move(*figure));
  }
  return figures;
}

}  // namespace corvel
