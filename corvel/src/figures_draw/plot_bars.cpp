// Bar charts of one result for a handful of named cases, every case a solve of the model and
// the user's own case highlighted: four masses, four places, four bodies, three heats, three
// media. A bars chart is drawn whole or not at all.
#include <array>
#include <string>
#include <vector>

#include "figures_draw/plot_common.h"
#include "velk/num.h"

namespace corvel {
namespace {

// Compares one result across a few fixed cases by solving the model again with some inputs
// replaced, then hands parallel lists of labels and values to the shared bar figure. Each plot
// first reads the given values and the request's own result, and gives up with no figure if one is
// absent or a later solve fails. The user's case is among the bars, and its index is passed along
// to be highlighted. The captions spell out the table values as text, so a table and its caption
// have to be changed together.
constexpr double kMassFactors[] = {0.25, 0.5, 1.0, 2.0};
// Index of the factor 1.0 above, the bar with the user's own mass; it has to follow if the factors
// are reordered or extended.
constexpr std::size_t kGivenMassBar = 2;

struct Place {
  std::string_view label;
  double g;  // m/s^2
};

// These accelerations are also written out in the caption of plot_weight_places.
constexpr std::array<Place, 4> kPlaces = {{{"Moon", 1.62}, {"Mars", 3.71}, {"Earth", 9.8}, {"Jupiter", 24.79}}};

struct Body {
  std::string_view label;
  double mass;    // kg
  double radius;  // m
};

// Mass and radius appear again as text in the caption of plot_surface_gravity.
constexpr std::array<Body, 4> kBodies = {{
    {"Moon", 7.35e22, 1.737e6},
    {"Mars", 6.42e23, 3.39e6},
    {"Earth", 5.97e24, 6.37e6},
    {"Jupiter", 1.898e27, 6.99e7},
}};

struct Medium {
  std::string_view label;
  double light_speed;  // m/s
};

// The caption of plot_refractive_indices repeats these speeds.
constexpr std::array<Medium, 3> kMedia = {{{"water", 2.25e8}, {"glass", 2.0e8}, {"diamond", 1.24e8}}};

constexpr double kFusionHeat = 334000;

// "{label} {value}" per bar, joined by ", ".
std::string bar_list(const std::vector<std::string>& labels, const std::vector<double>& values,
                     std::string_view separator, std::string (*text)(double)) {
  // The loop runs over the labels and indexes the values with the same i, so values must be at
  // least as long as labels.
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < labels.size(); ++i) entries.push_back(labels[i] + std::string(separator) + text(values[i]));
  return joined(entries, ", ");
}

// These three fix the unit so that they match the one-argument function pointer bar_list takes.
std::string newtons(double v) { return quantity_text(v, "N"); }
std::string accelerations(double v) { return quantity_text(v, "m/s^2"); }
std::string plain(double v) { return velk::format_sig(v, velk::kFigureDigits); }

}  // namespace

// The user's mass is scaled while the acceleration stays as given. With m = 2 kg and a = 3 m/s²
// the bars are 0.5, 1, 2 and 4 kg, needing 1.5, 3, 6 and 12 N.
std::optional<velk::Figure> plot_force_for_masses(velk::SolvedCapability& request) {
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> a = given_si_value(request, "a");
  const std::optional<double> f = result_value(request, "F");
  if (!m || !a || !f) return std::nullopt;
  std::vector<std::string> labels;
  std::vector<double> values;
  for (double factor : kMassFactors) {
    const std::optional<double> fi = override_result(request, {{"m", factor * *m}}, "F");
    // One failed solve drops the whole chart, since a missing bar would also shift the index of
    // the highlighted one.
    if (!fi) return std::nullopt;
    values.push_back(*fi);
    labels.push_back(quantity_text(factor * *m, "kg"));
  }
  const std::string caption = "Net force needed to give bodies of four masses the same acceleration a = " +
                              quantity_text(*a, "m/s^2") +
                              ", each a solve of the model: twice the mass needs twice the force. Marked: " +
                              bar_list(labels, values, ": ", newtons) + ".";
  return bars_figure(request, "bars", "Force needed for the same acceleration", caption, labels, values,
                     {kGivenMassBar}, "F, net force (N)", "F = " + quantity_text(*f, "N"));
}

// Replaces g and leaves the mass alone, so 10 kg weighs 16.2, 37.1, 98 and 247.9 N at the four
// places.
std::optional<velk::Figure> plot_weight_places(velk::SolvedCapability& request) {
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> w = result_value(request, "W");
  if (!m || !w) return std::nullopt;
  std::vector<std::string> labels;
  std::vector<double> values;
  for (const Place& place : kPlaces) {
    const std::optional<double> wi = override_result(request, {{"g", place.g}}, "W");
    if (!wi) return std::nullopt;
    labels.emplace_back(place.label);
    values.push_back(*wi);
  }
  // The user's case goes last and reuses the result already read instead of another solve; the
  // highlight index below, labels.size() - 1, relies on it staying last.
  labels.emplace_back("given");
  values.push_back(*w);
  const std::string caption = "Weight of the same " + quantity_text(*m, "kg") +
                              " mass where the gravitational acceleration is 1.62 m/s² (Moon), 3.71 m/s² (Mars), "
                              "9.8 m/s² (Earth) and 24.79 m/s² (Jupiter), each a solve of the model, and with the "
                              "given g: the mass is the same, the weight scales with g. Marked: " +
                              bar_list(labels, values, " ", newtons) + ".";
  return bars_figure(request, "bars", "One mass, four places", caption, labels, values, {labels.size() - 1},
                     "W, weight (N)", "W = " + quantity_text(*w, "N"));
}

std::optional<velk::Figure> plot_surface_gravity(velk::SolvedCapability& request) {
  const std::optional<double> g = result_value(request, "g");
  if (!g) return std::nullopt;
  std::vector<std::string> labels;
  std::vector<double> values;
  for (const Body& body : kBodies) {
    // Mass and radius are replaced together, because mixing a body's mass with the user's distance
    // would describe neither. For Earth, G M / r² with 5.97e24 kg and 6.37e6 m comes to about 9.8
    // m/s².
    const std::optional<double> gi = override_result(request, {{"M", body.mass}, {"r", body.radius}}, "g");
    if (!gi) return std::nullopt;
    labels.emplace_back(body.label);
    values.push_back(*gi);
  }
  labels.emplace_back("given");
  values.push_back(*g);
  const std::string caption = "Surface gravity of four bodies from their mass and radius (stated: Moon 7.35e22 kg, "
                              "1.737e6 m; Mars 6.42e23 kg, 3.39e6 m; Earth 5.97e24 kg, 6.37e6 m; Jupiter 1.898e27 kg, "
                              "6.99e7 m) and of the given mass and distance, each a solve of the model. Marked: " +
                              bar_list(labels, values, " ", accelerations) + ".";
  return bars_figure(request, "bars", "Surface gravity of the Moon, Mars, Earth and Jupiter", caption, labels, values,
                     {labels.size() - 1}, "g (m/s²)", "g = " + quantity_text(*g, "m/s^2"));
}

std::optional<velk::Figure> plot_latent_heats(velk::SolvedCapability& request) {
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> q = result_value(request, "Q");
  // A zero or negative mass would give bars without a meaningful heat, so no chart is drawn.
  if (!m || !q || *m <= 0) return std::nullopt;
  // Melting and warming belong to other capabilities than the request's own, so they are solved by
  // name with full inputs. For 1 kg, melting takes 334000 J.
  const std::optional<double> melt = solve_points(request, "latent_heat_fusion", {{"m", *m}, {"Lf", kFusionHeat}}, "Q");
  if (!melt) return std::nullopt;
  const std::optional<double> warm =
      solve_points(request, "heat", {{"m", *m}, {"c", kWaterHeatCapacity}, {"dT", kWaterWarming}}, "Q");
  if (!warm) return std::nullopt;
  // The heat capacity and the 0 to 100 °C range are typed into this text, while the solve above
  // takes them from kWaterHeatCapacity and kWaterWarming; both places have to agree.
  const std::string caption = "Heat needed by " + quantity_text(*m, "kg") +
                              " of water to melt (latent heat of fusion 334000 J/kg), to warm from 0 to 100 °C (c = "
                              "4186 J/(kg·K)) and to boil away (the given latent heat), each a solve of the model. "
                              "Marked: melting " +
                              quantity_text(*melt, "J") + ", warming " + quantity_text(*warm, "J") + ", vaporisation " +
                              quantity_text(*q, "J") + ".";
  // Index 2 highlights "boil", the bar that holds the request's own Q.
  return bars_figure(request, "bars", "Boiling takes the most heat", caption, {"melt", "warm", "boil"},
                     {*melt, *warm, *q}, {2}, "Q, heat (J)", "Q = " + quantity_text(*q, "J"));
}

std::optional<velk::Figure> plot_refractive_indices(velk::SolvedCapability& request) {
  const std::optional<double> n = result_value(request, "n");
  if (!n) return std::nullopt;
  std::vector<std::string> labels;
  std::vector<double> values;
  for (const Medium& medium : kMedia) {
    // Replacing v alone gives c/v for each medium: about 1.33 for water, 1.5 for glass and 2.42
    // for diamond.
    const std::optional<double> ni = override_result(request, {{"v", medium.light_speed}}, "n");
    if (!ni) return std::nullopt;
    labels.emplace_back(medium.label);
    values.push_back(*ni);
  }
  labels.emplace_back("given");
  values.push_back(*n);
  const std::string caption = "Refractive index n = c/v of transparent media from the speed of light in each (stated: "
                              "water 2.25e8 m/s, glass 2.0e8 m/s, diamond 1.24e8 m/s) and in the given medium, each a "
                              "solve of the model. Marked: " +
                              bar_list(labels, values, " ", plain) + ".";
  // The index is a pure number, so it is formatted without a unit here and through plain in the
  // caption.
  return bars_figure(request, "bars", "Refractive index from the speed of light", caption, labels, values,
                     {labels.size() - 1}, "n, index of refraction", "n = " + velk::format_sig(*n, velk::kFigureDigits));
}

}  // namespace corvel
