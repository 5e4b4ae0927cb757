// Which plots a capability gets: one fixed table from the exact capability id to a heat map,
// a curve family, a builder or an inline plot.
#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

#include "corvel/figs_common.h"
#include "figures_draw/plots.h"

namespace corvel {
namespace {

using Slot = std::function<std::optional<velk::Figure>(velk::SolvedCapability&)>;

struct HeatEntry {
  std::string_view key;
  std::string_view x;
  std::string_view y;
  std::string_view output;
};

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

// The slots of a capability's entry; none for a capability without one.
std::vector<Slot> plot_slots(std::string_view key) {
  for (const HeatEntry& e : kHeatMaps) {
    if (e.key == key) return {[e](velk::SolvedCapability& r) { return heat_map(r, e.x, e.y, e.output); }};
  }
  for (const CurveEntry& e : kCurveFamilies) {
    if (e.key == key) return {[e](velk::SolvedCapability& r) { return curve_family(r, e.x, e.y, e.family); }};
  }
  return {};
}

}  // namespace

std::vector<velk::Figure> plot_figures(velk::SolvedCapability& request) {
  std::vector<velk::Figure> figures;
  for (const Slot& slot : plot_slots(request.key)) {
    if (std::optional<velk::Figure> figure = slot(request)) figures.push_back(std::move(*figure));
  }
  return figures;
}

}  // namespace corvel
