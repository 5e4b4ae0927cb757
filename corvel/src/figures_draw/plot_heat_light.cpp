// Graphs for heat, light and pressure: the heating curve of water, a photon's energy across
// the spectrum and the absolute pressure in a liquid against depth.
#include <string>
#include <vector>

#include "figures_draw/plot_common.h"
#include "velk/figkit.h"

namespace corvel {
namespace {

// The heating stages of water round the given melt (SI units); the liquid's are in plot_common.h.
constexpr double kIceHeatCapacity = 2100;
// Draws line graphs for heating, photon energy and pressure, each with the answer's own result
// marked. The heating curve is built from the heats of its separate stages, added up into six
// corner points. The other two sample a range scaled to the given input and re-solve the request
// through sweep. All three return nullopt when an input or result is missing, or when the mass,
// wavelength or depth is not positive.
constexpr double kSteamHeatCapacity = 2010;
// In J/kg. The heating caption spells out this value and the three heat capacities as text, so a
// change here needs the same change there.
constexpr double kVaporizationHeat = 2260000;
// Tied to the curve's corners: 20 K of ice warming is the step from -20 to 0 °C, and 20 K of steam
// warming the step from 100 to 120 °C. The corner temperatures are written as literals and do not
// follow these constants.
constexpr double kIceWarming = 20;
constexpr double kSteamWarming = 20;

}  // namespace

std::optional<velk::Figure> plot_heating_curve(velk::SolvedCapability& request) {
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> lf = given_si_value(request, "Lf");
  const std::optional<double> q = result_value(request, "Q");
  if (!m || !lf || !q || *m <= 0) return std::nullopt;
  // The melting heat is the answer's own Q; the other four stages are solved here with the same
  // mass. Warming stages use the "heat" capability and boiling uses the latent heat one.
  const std::optional<double> q1 =
      solve_points(request, "heat", {{"m", *m}, {"c", kIceHeatCapacity}, {"dT", kIceWarming}}, "Q");
  const std::optional<double> q2 =
      solve_points(request, "heat", {{"m", *m}, {"c", kWaterHeatCapacity}, {"dT", kWaterWarming}}, "Q");
  const std::optional<double> q3 =
      solve_points(request, "latent_heat_vaporization", {{"m", *m}, {"Lv", kVaporizationHeat}}, "Q");
  const std::optional<double> q4 =
      solve_points(request, "heat", {{"m", *m}, {"c", kSteamHeatCapacity}, {"dT", kSteamWarming}}, "Q");
  // Each corner adds to the one before it, so a single missing stage leaves no usable curve.
  if (!q1 || !q2 || !q3 || !q4) return std::nullopt;
  // Running totals in the order the stages happen. For m = 0.1 kg and Lf = 334000 J/kg, the ice
  // takes 4200 J and melting 33400 J, so melted is 37600; water adds 41860 to reach 79460, boiling
  // 226000 to reach 305460, and steam 4020 to end at 309480 J.
  const double melted = *q1 + *q;
  const double warmed = melted + *q2;
  const double boiled = warmed + *q3;
  const double steam = boiled + *q4;
  // Equal temperatures at neighbouring corners make the two level stretches, melting at 0 °C and
  // boiling at 100 °C.
  Points curve = {{0, -20}, {*q1, 0}, {melted, 0}, {warmed, 100}, {boiled, 100}, {steam, 120}};
  const std::string caption =
      "Heating curve of " + quantity_text(*m, "kg") +
      " of water from ice at -20 °C to steam at 120 °C at atmospheric pressure (stated: c of ice 2100, of water 4186, "
      "of steam 2010 J/(kg·K), latent heat of vaporization 2.26e6 J/kg, latent heat of fusion Lf = " +
      quantity_text(*lf, "J/kg") +
      " as given): each stage's heat from the model, accumulated; the temperature stays put while the phase changes. "
      "Marked: melting needs " +
      quantity_text(*q, "J") + ", boiling " + quantity_text(*q3, "J") + ".";
  // The mark stands at the end of the melting stretch, so its x is the ice's warming plus Q, while
  // its label shows Q alone.
  return series_figure(request, "graph", "Heating curve of water", caption, {named_series("", std::move(curve))},
                       "heat added (J)", "temperature (°C)", "Q = " + quantity_text(*q, "J") + " to melt",
                       velk::MarkedPoint{true, melted, 0}, "melted, " + quantity_text(*q, "J"), false);
}

std::optional<velk::Figure> plot_photon_energy(velk::SolvedCapability& request) {
  const std::optional<double> lam = given_si_value(request, "lam");
  const std::optional<double> e = result_value(request, "E");
  if (!lam || !e || *lam <= 0) return std::nullopt;
  // Runs from 0.4 to 2 times the given wavelength, so 500 nm samples 200 to 1000 nm. The lower end
  // stays above zero, which matters because the energy goes as 1/λ.
  const std::vector<double> waves = velk::linspace(0.4 * *lam, 2 * *lam, 41, false);
  const std::string caption = "Energy of one photon against its wavelength from " + quantity_text(waves.front(), "m") +
                              " to " + quantity_text(waves.back(), "m") +
                              ", 41 wavelengths, each a solve of the model: the shorter the wavelength, the more "
                              "energy per photon. Marked: E = " +
                              quantity_text(*e, "J") + " at " + quantity_text(*lam, "m") + ".";
  return series_figure(request, "graph", "Photon energy across the spectrum", caption,
                       {named_series("", sweep(request, "lam", waves, "E"))}, "λ, wavelength (m)",
                       "E, photon energy (J)", "E = " + quantity_text(*e, "J"), velk::MarkedPoint{true, *lam, *e},
                       quantity_text(*e, "J"), false);
}

std::optional<velk::Figure> plot_absolute_pressure(velk::SolvedCapability& request) {
  const std::optional<double> p0 = given_si_value(request, "P0");
  const std::optional<double> h = given_si_value(request, "h");
  const std::optional<double> p = result_value(request, "P");
  if (!p0 || !h || !p || *h <= 0) return std::nullopt;
  // Starts at the surface and goes half as deep again as the given h: h = 10 samples 0 to 15 m,
  // with the mark two thirds of the way along.
  const std::vector<double> depths = velk::linspace(0, 1.5 * *h, 31, false);
  // Only h varies in the sweep. The level P0 line spans the same 0 to 1.5 h, so the gap between
  // the two lines at a depth is the liquid's share of the pressure.
  std::vector<velk::PlotSeries> series = {named_series("absolute pressure", sweep(request, "h", depths, "P")),
                                          named_series("surface pressure P0", {{0, *p0}, {1.5 * *h, *p0}})};
  const std::string caption = "Absolute pressure in a liquid with P0 = " + quantity_text(*p0, "Pa") +
                              " at the surface, 31 depths each a solve of the model: the surface pressure's share is "
                              "constant, the liquid column adds ρ g h. Marked: " +
                              quantity_text(*p, "Pa") + " at " + quantity_text(*h, "m") + ".";
  return series_figure(request, "graph", "Absolute pressure: the surface pressure plus the liquid column", caption,
                       std::move(series), "h, depth (m)", "P, pressure (Pa)", "P = " + quantity_text(*p, "Pa"),
                       velk::MarkedPoint{true, *h, *p}, quantity_text(*p, "Pa"), false);
}

}  // namespace corvel
