// Graphs for orbits and oscillations: the orbital period against radius, Kepler's third law
// through the planets' distances, damped motion for three damping constants, the damping
// ratio with the critical line, and the angle of a bead on a spinning hoop.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "figures_draw/plot_common.h"
#include "velk/charts.h"
#include "velk/figkit.h"
#include "velk/num.h"

namespace corvel {
namespace {

// The name views a string literal from the table below, which lives as long as the program, so no
// copy is needed.
struct Planet {
  std::string_view name;
  double semi_major_axis;  // m
};

// Ordered by distance from the centre, and the points are added in this order, so the curve runs
// steadily outwards. The caption of plot_kepler_planets repeats the first and last distance and
// the number of planets as text, and has to follow a change here.
constexpr std::array<Planet, 8> kPlanets = {{
    {"Mercury", 5.79e10},
    {"Venus", 1.082e11},
    {"Earth", 1.496e11},
    {"Mars", 2.279e11},
    {"Jupiter", 7.786e11},
    {"Saturn", 1.4335e12},
    {"Uranus", 2.8725e12},
    {"Neptune", 4.495e12},
}};

// The given damping comes first, so it leads both the curves and the caption entries; the others
// are a weaker and a stronger case.
constexpr double kDampingFactors[] = {1.0, 0.25, 2.5};
// Divided by an angular frequency this gives the length of three periods, since one period is 2π /
// ω. For wd = 2 that is about 9.42 s.
constexpr double kThreePeriods = 18.84955592153876;  // 6 pi

}  // namespace

// Sweeps r and keeps the request's other inputs, so the curve belongs to the given central mass.
std::optional<velk::Figure> plot_orbital_period(velk::SolvedCapability& request) {
  const std::optional<double> r = given_si_value(request, "r");
  const std::optional<double> t = result_value(request, "T");
  if (!r || !t || *r <= 0) return std::nullopt;
  // The range is tied to r and starts above zero, so no orbit of zero radius is solved. As T grows
  // with r to the power 3/2, the right end at 1.5 r reaches about 1.84 times the marked period.
  const std::vector<double> radii = velk::linspace(0.156 * *r, 1.5 * *r, 40, false);
  const std::string caption = "Period of a circular orbit round the given central mass against its radius, 40 radii "
                              "from " +
                              quantity_text(radii.front(), "m") + " to " + quantity_text(radii.back(), "m") +
                              ", each a solve of the model (T grows as r to the power 3/2). Marked: the given orbit, "
                              "T = " +
                              quantity_text(*t, "s") + " at r = " + quantity_text(*r, "m") + ".";
  return series_figure(request, "graph", "Orbital period against radius", caption,
                       {named_series("", sweep(request, "r", radii, "T"))}, "r, orbital radius (m)", "T, period (s)",
                       "T = " + quantity_text(*t, "s"), velk::MarkedPoint{true, *r, *t}, quantity_text(*t, "s"), false);
}

// Both axes logarithmic, so that the points lie on the one straight line the caption names.
std::optional<velk::Figure> plot_kepler_planets(velk::SolvedCapability& request) {
  const std::optional<double> a = given_si_value(request, "a");
  const std::optional<double> t = result_value(request, "T");
  // A positive axis is needed for an orbit and also for a logarithmic scale, which has no place
  // for zero.
  if (!a || !t || *a <= 0) return std::nullopt;
  Points points;
  std::vector<std::string> entries;
  for (const Planet& planet : kPlanets) {
    // Only the distance is replaced, so these are the periods the planets' distances would have
    // round the given central mass, which need not be the Sun's. A distance that fails to solve is
    // missing from both the curve and the caption.
    if (std::optional<double> tp = override_result(request, {{"a", planet.semi_major_axis}}, "T")) {
      points.emplace_back(planet.semi_major_axis, *tp);
      entries.push_back(std::string(planet.name) + " " + quantity_text(*tp, "s"));
    }
  }
  if (points.size() < 2) return std::nullopt;
  // The two closing flags ask for the logarithmic axes. There a power law becomes a line: four
  // times the distance means eight times the period, which is a slope of 3/2.
  const std::string body = velk::series_chart({named_series("the eight planets' distances", std::move(points))},
                                              "a, semi-major axis (m)", "T, period (s)", "T = " + quantity_text(*t, "s"),
                                              velk::MarkedPoint{true, *a, *t}, quantity_text(*t, "s"), true, true);
  const std::string caption = "Orbital period against semi-major axis for the eight planets' distances (stated, from "
                              "5.79e10 m to 4.495e12 m) round the given central mass, each period a solve of the "
                              "model; on logarithmic axes the points lie on one straight line of slope 3/2. Periods: " +
                              joined(entries, ", ") + ". Marked: the given orbit, T = " + quantity_text(*t, "s") +
                              " at a = " + quantity_text(*a, "m") + ".";
  return velk::build_figure(request, "graph", "Kepler's third law for the planets' distances", caption,
                            fit_texts_to_canvas(body), kChartHeight);
}

// Takes the damped frequency of each case from the model and evaluates the motion here from the
// closed form, so one frequency solve is enough for a whole curve.
std::optional<velk::Figure> plot_damped_motion(velk::SolvedCapability& request) {
  const std::optional<double> k = given_si_value(request, "k");
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> b = given_si_value(request, "b");
  const std::optional<double> wd = result_value(request, "wd");
  // The mass is a divisor in the decay rate and wd in the time span, so both must be positive.
  if (!k || !m || !b || !wd || *m <= 0 || *wd <= 0) return std::nullopt;
  // The span is set by the given case and shared by the other curves, which therefore show more or
  // less than three cycles.
  const std::vector<double> times = velk::linspace(0, kThreePeriods / *wd, 161, false);
  std::vector<velk::PlotSeries> series;
  std::vector<std::string> entries;
  for (double factor : kDampingFactors) {
    const double bi = factor * *b;
    const std::optional<double> wdi = override_result(request, {{"b", bi}}, "wd");
    // Stronger damping may have no oscillation at all. With k = 100, m = 1 and b = 10, factor 2.5
    // gives b = 25, where b² / 4m² = 156.25 exceeds k / m = 100 and no real frequency exists. A
    // case without a frequency is left out and the others remain.
    if (!wdi) continue;
    // Used just for the caption, so a missing ratio shortens the entry and does not remove the
    // curve.
    const std::optional<double> zeta = solve_points(request, "damping_ratio", {{"b", bi}, {"k", *k}, {"m", *m}}, "zeta");
    Points motion;
    // Starts at 1 for t = 0, since both factors are 1 there.
    for (double t : times) motion.emplace_back(t, std::exp(-bi * t / (2 * *m)) * std::cos(*wdi * t));
    series.push_back(named_series("b = " + quantity_text(bi, "kg/s"), std::move(motion)));
    entries.push_back("b = " + quantity_text(bi, "kg/s") + ": ωd = " + quantity_text(*wdi, "rad/s") +
                      (zeta ? ", ζ = " + velk::format_sig(*zeta, velk::kFigureDigits) : ""));
  }
  // Has to be tested before the envelope is added, because the envelope alone would make the list
  // non-empty.
  if (series.empty()) return std::nullopt;
  Points envelope;
  // Uses the given b alone. The given curve touches it wherever the cosine is 1 and stays below it
  // elsewhere.
  for (double t : times) envelope.emplace_back(t, std::exp(-*b * t / (2 * *m)));
  series.push_back(named_series("envelope", std::move(envelope)));
  const std::string caption = "Free motion of a damped oscillator (k = " + quantity_text(*k, "N/m") + ", m = " +
                              quantity_text(*m, "kg") +
                              ") starting at x = 1 for three damping constants, drawn as exp(-b t / 2m) cos(ωd t), "
                              "with the damped angular frequency ωd and the damping ratio ζ returned by the model; the "
                              "last curve is the decay envelope of the given case. Marked: " +
                              joined(entries, "; ") + ".";
  // The marked point is left at its default with an empty label: ωd is a rate and has no single
  // place on a graph of displacement against time.
  return series_figure(request, "graph", "Damped oscillations", caption, std::move(series), "t, time (s)",
                       "x, displacement (relative)", "ωd = " + quantity_text(*wd, "rad/s"), velk::MarkedPoint{}, "",
                       false);
}

// Finds the critical damping from the given case alone, then sweeps b on both sides of it.
std::optional<velk::Figure> plot_damping_regimes(velk::SolvedCapability& request) {
  const std::optional<double> b = given_si_value(request, "b");
  const std::optional<double> zeta = result_value(request, "zeta");
  if (!b || !zeta || *b <= 0 || *zeta <= 0) return std::nullopt;
  // The ratio is proportional to b, so dividing by it gives the b at which it equals 1, without
  // needing mass or stiffness. With b = 4 and ζ = 0.2 this is 20 kg/s.
  const double critical = *b / *zeta;
  // Ending at twice the critical value takes the ratio from 0 to 2, so the level line at ζ = 1 is
  // crossed in the middle of the graph.
  const std::vector<double> constants = velk::linspace(0, 2 * critical, 40, false);
  std::vector<velk::PlotSeries> series = {named_series("damping ratio ζ", sweep(request, "b", constants, "zeta")),
                                          named_series("critical damping ζ = 1", {{0, 1}, {2 * critical, 1}})};
  const std::string zeta_text = "ζ = " + velk::format_sig(*zeta, velk::kFigureDigits);
  const std::string caption = "Damping ratio of the oscillator against its damping constant, 40 values each a solve "
                              "of the model: below ζ = 1 the motion oscillates, above it it does not; critical "
                              "damping is at b = " +
                              quantity_text(critical, "kg/s") + " (derived as b / ζ). Marked: " + zeta_text +
                              " at b = " + quantity_text(*b, "kg/s") + ".";
  return series_figure(request, "graph", "Damping ratio and the three regimes", caption, std::move(series),
                       "b, damping constant (kg/s)", "ζ, damping ratio", zeta_text, velk::MarkedPoint{true, *b, *zeta},
                       zeta_text, false);
}

// Plots the equilibrium angle over spin rates from 0.3 to 2 times the given one, so that slow
// spins near or below the onset can be part of the range.
std::optional<velk::Figure> plot_bead_angle(velk::SolvedCapability& request) {
  const std::optional<double> w = given_si_value(request, "w");
  const std::optional<double> theta = result_value(request, "theta");
  if (!w || !theta || *w <= 0) return std::nullopt;
  Points angles = sweep(request, "w", velk::linspace(0.3 * *w, 2 * *w, 40, false), "theta");
  // Here the angle is the result, so the second member of each point is converted; in
  // plot_work_angle it was the swept input and thus the first.
  for (auto& point : angles) point.second = degrees(point.second);
  // The returned angle is in radians too, and is converted both for this text and for the marked
  // point, so that the mark lies on the converted curve.
  const std::string angle = velk::format_sig(degrees(*theta), velk::kFigureDigits);
  const std::string caption = "Equilibrium angle of a bead on the hoop against the spin rate, 40 rates each a solve "
                              "of the model (angles converted to degrees): too slow a spin has no off-bottom "
                              "equilibrium, and no point is drawn there. Marked: " +
                              angle + "° at ω = " + quantity_text(*w, "rad/s") + ".";
  return series_figure(request, "graph", "Equilibrium angle against spin rate", caption,
                       {named_series("", std::move(angles))}, "ω, spin rate of the hoop (rad/s)",
                       "θ, angle from the bottom (°)", "θ = " + angle + "°",
                       velk::MarkedPoint{true, *w, degrees(*theta)}, angle + "°", false);
}

}  // namespace corvel
