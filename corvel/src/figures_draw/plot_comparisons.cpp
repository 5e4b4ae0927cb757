// Comparison plots that set the capability against a related one: the weight's components on
// an incline, the two modes of a double pendulum, escape against orbital speed, the moments of
// inertia of five shapes, four bodies rolling down one incline, and an elastic collision.
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "figures_draw/plot_common.h"
#include "velk/figkit.h"
#include "velk/num.h"

namespace corvel {
namespace {

// Draws comparison charts that set a solved result beside related results for the same inputs. The
// builders read inputs with given_si_value and the result with result_value, and give up with
// nullopt when one is missing. Curves come from sweep for the request's own capability and from
// sweep_points for a related one; bar charts solve one value per body instead. The marked or
// headline value is taken from the answer, not from the samples. A Shape row names a bar, the
// inertia capability to solve for it, and which length symbol to fill with which multiple of R.
struct Shape {
  std::string_view label;
  std::string_view key;
  std::string_view length_symbol;
  double length_factor;  // of R
};

// The factor 2 makes each rod as long as the spheres and disc are wide: R = 0.5 gives Lr = 1. Row
// order is bar order, and the keys are also compared with request.key to find the bar to
// highlight.
constexpr std::array<Shape, 5> kShapes = {{
    {"sphere", "inertia_solid_sphere", "R", 1.0},
    {"shell", "inertia_hollow_sphere", "R", 1.0},
    {"disc", "inertia_solid_disk", "R", 1.0},
    {"rod, mid", "inertia_rod_center", "Lr", 2.0},
    {"rod, end", "inertia_rod_end", "Lr", 2.0},
}};

// These rows must all take their length as R, because plot_rolling_race passes "R" and the radius
// directly and does not read length_symbol or length_factor.
constexpr std::array<Shape, 3> kRollers = {{
    {"sphere", "inertia_solid_sphere", "R", 1.0},
    {"disc", "inertia_solid_disk", "R", 1.0},
    {"shell", "inertia_hollow_sphere", "R", 1.0},
}};

// Takes the first list by value, so the caller's list is left unchanged. The result keeps the
// order: points first, then more.
std::vector<ValuePoint> with(std::vector<ValuePoint> points, const std::vector<ValuePoint>& more) {
  points.insert(points.end(), more.begin(), more.end());
  return points;
}

}  // namespace

std::optional<velk::Figure> plot_incline_components(velk::SolvedCapability& request) {
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> theta = given_si_value(request, "theta");
  const std::optional<double> f = result_value(request, "F");
  if (!m || !theta || !f) return std::nullopt;
  std::vector<double> angles;
  // Gives 0 to 90° in steps of 5°, in radians: k = 18 yields 90π/180 = π/2. The caption states 19
  // angles and the weight line ends at 90, so both have to follow a change of this range.
  for (int k = 0; k <= 18; ++k) angles.push_back(k * 5 * std::numbers::pi / 180);
  Points along = sweep(request, "theta", angles, "F");
  // The solves take radians but the axis shows degrees, so the conversion must come after the
  // sweep. The marked point is converted in the same way.
  for (auto& p : along) p.first = degrees(p.first);
  // An empty list is fine here: the normal-force sweep and the weight solve then simply run
  // without a g point. Both get the same list, so the curves stay comparable.
  const std::vector<ValuePoint> g = optional_point(request, "g");
  Points into = sweep_points(request, "normal_force_incline", angles, "theta", {{"m", *m}}, g, "N");
  for (auto& p : into) {
    p.first = degrees(p.first);
    // At 90° the normal force can come back as a rounding residue instead of 0, because π/2 is not
    // exact in a double. With m = 2 the cutoff is 2e-12, so a residue near 1e-15 N is drawn as 0.
    if (std::fabs(p.second) < kZeroShare * std::fabs(*m)) p.second = 0;
  }
  // The weight does not depend on the angle, so one solve is enough; its two points at 0 and 90
  // draw a level line across the chart.
  const std::optional<double> w = solve_points(request, "weight", with({{"m", *m}}, g), "W");
  if (!w) return std::nullopt;
  std::vector<velk::PlotSeries> series = {named_series("along the slope", std::move(along)),
                                          named_series("into the slope", std::move(into)),
                                          named_series("weight " + quantity_text(*w, "N"), {{0, *w}, {90, *w}})};
  const std::string caption = "The two components of the weight of a " + quantity_text(*m, "kg") +
                              " body on an incline, against the incline's angle (19 angles each a solve of the model): "
                              "the part pulling it down the slope grows from zero, the part pressing it into the "
                              "surface (the normal force) falls to zero at 90°. Marked: " +
                              quantity_text(*f, "N") + " along the slope at θ = " +
                              velk::format_sig(degrees(*theta), velk::kFigureDigits) + "°; weight " + quantity_text(*w, "N") + ".";
  return series_figure(request, "comparison", "Weight split into components on an incline", caption,
                       std::move(series), "θ, angle of the incline (°)", "force (N)", "F = " + quantity_text(*f, "N"),
                       velk::MarkedPoint{true, degrees(*theta), *f}, quantity_text(*f, "N"), false);
}

std::optional<velk::Figure> plot_double_pendulum_modes(velk::SolvedCapability& request) {
  const std::optional<double> l = given_si_value(request, "L");
  const std::optional<double> w = result_value(request, "w");
  // A zero or negative L is refused because the sampled range is built from multiples of it.
  if (!l || !w || *l <= 0) return std::nullopt;
  // Scales with the given length so that the marked L lies inside the range: L = 0.5 samples 0.1
  // to 1.5 m. The caption repeats the count 29 as plain text.
  const std::vector<double> lengths = velk::linspace(0.2 * *l, 3 * *l, 29, false);
  const std::vector<ValuePoint> g = optional_point(request, "g");
  Points slow = sweep(request, "L", lengths, "w");
  // Nothing goes before the sample here, so the inputs are L, then g when the answer holds one.
  Points fast = sweep_points(request, "double_pendulum_fast_mode", lengths, "L", {}, g, "w");
  // The caption quotes the fast mode at exactly L, which need not be one of the sampled lengths,
  // so it gets its own solve. If that solve fails, the whole figure is dropped.
  const std::optional<double> fast_at_l = solve_points(request, "double_pendulum_fast_mode", with({{"L", *l}}, g), "w");
  if (!fast_at_l) return std::nullopt;
  std::vector<velk::PlotSeries> series = {named_series("slow mode", std::move(slow)),
                                          named_series("fast mode", std::move(fast))};
  const std::string caption = "Small-oscillation normal-mode angular frequencies of a double pendulum of two equal "
                              "masses on equal lengths L, 29 lengths from " +
                              quantity_text(lengths.front(), "m") + " to " + quantity_text(lengths.back(), "m") +
                              ", each a solve of the model for each mode. Marked at L = " + quantity_text(*l, "m") +
                              ": slow mode " + quantity_text(*w, "rad/s") + ", fast mode " +
                              quantity_text(*fast_at_l, "rad/s") + ".";
  return series_figure(request, "comparison", "The two normal modes of a double pendulum", caption, std::move(series),
                       "L, length of each arm (m)", "ω, angular frequency (rad/s)", "ω = " + quantity_text(*w, "rad/s"),
                       velk::MarkedPoint{true, *l, *w}, quantity_text(*w, "rad/s"), false);
}

std::optional<velk::Figure> plot_escape_orbital_speed(velk::SolvedCapability& request) {
  const std::optional<double> mass = given_si_value(request, "M");
  const std::optional<double> r = given_si_value(request, "r");
  const std::optional<double> v = result_value(request, "v");
  if (!mass || !r || !v || *r <= 0) return std::nullopt;
  // The range starts at r itself, so the marked point sits at the left end of the escape curve.
  // With r = 7e6 the last distance is 7e7 m.
  const std::vector<double> distances = velk::linspace(*r, 10 * *r, 30, false);
  Points escape = sweep(request, "r", distances, "v");
  // The orbital solve is another capability, so the mass has to be handed over explicitly. The
  // inputs are G when the answer holds one, then M, then the sampled r.
  Points orbital = sweep_points(request, "orbital_speed", distances, "r", with(optional_point(request, "G"), {{"M", *mass}}),
                                {}, "v");
  std::vector<velk::PlotSeries> series = {named_series("escape speed", std::move(escape)),
                                          named_series("circular orbital speed", std::move(orbital))};
  const std::string caption = "Escape speed and circular orbital speed against distance from the centre of a body of "
                              "mass M = " +
                              quantity_text(*mass, "kg") + ", from r = " + quantity_text(*r, "m") +
                              " to ten times that, 30 distances each a solve of the model: the escape speed is always "
                              "the square root of 2 times the circular speed. Marked: escape speed " +
                              quantity_text(*v, "m/s") + " at r = " + quantity_text(*r, "m") + ".";
  return series_figure(request, "comparison", "Escape speed and orbital speed with distance", caption,
                       std::move(series), "r, distance from the centre (m)", "speed (m/s)",
                       "v = " + quantity_text(*v, "m/s"), velk::MarkedPoint{true, *r, *v}, quantity_text(*v, "m/s"),
                       false);
}

std::optional<velk::Figure> plot_inertia_shapes(velk::SolvedCapability& request) {
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> ir = result_value(request, "Ir");
  if (!m || !ir) return std::nullopt;
  // A request for a sphere or disc carries R, one for a rod carries Lr. Halving Lr undoes the
  // factor 2 in kShapes: Lr = 3 gives a radius of 1.5, and the rods are solved with Lr = 3 again.
  // When both are present, R wins.
  std::optional<double> radius = given_si_value(request, "R");
  if (!radius) {
    if (std::optional<double> lr = given_si_value(request, "Lr")) radius = *lr / 2;
  }
  if (!radius) return std::nullopt;
  std::vector<std::string> labels;
  std::vector<double> values;
  std::vector<std::size_t> highlighted;
  std::vector<std::string> entries;
  for (const Shape& shape : kShapes) {
    const std::optional<double> i = solve_points(
        request, shape.key, {{"m", *m}, {std::string(shape.length_symbol), shape.length_factor * *radius}}, "Ir");
    // One failed shape drops the whole chart, unlike a sweep, which only loses the sample.
    if (!i) return std::nullopt;
    // Must run before the label is added: labels.size() is then the index this bar is about to
    // get, for example 2 for the disc.
    if (shape.key == request.key) highlighted.push_back(labels.size());
    labels.emplace_back(shape.label);
    values.push_back(*i);
    entries.push_back(std::string(shape.label) + " " + quantity_text(*i, "kg*m^2"));
  }
  const std::string caption = "Moments of inertia of bodies of the same mass m = " + quantity_text(*m, "kg") +
                              ": spheres and a disc of radius R = " + quantity_text(*radius, "m") + ", rods of length " +
                              quantity_text(2 * *radius, "m") +
                              " (2R) about their centre and about one end, each a solve of the model; the highlighted "
                              "bar is this formula's: the farther the mass from the axis, the larger I. Marked: " +
                              joined(entries, ", ") + ".";
  return bars_figure(request, "comparison", "Moment of inertia compared with other shapes", caption, labels, values,
                     highlighted, "I, moment of inertia (kg·m²)", "I = " + quantity_text(*ir, "kg*m^2"));
}

std::optional<velk::Figure> plot_rolling_race(velk::SolvedCapability& request) {
  const std::optional<double> theta = given_si_value(request, "theta");
  const std::optional<double> ir = given_si_value(request, "Ir");
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> radius = given_si_value(request, "R");
  const std::optional<double> a = result_value(request, "a");
  if (!theta || !ir || !m || !radius || !a) return std::nullopt;
  std::vector<std::string> labels = {"as given"};
  // The body as given goes first and needs no new solve. Its index 0 is the one passed to
  // bars_figure as highlighted, so nothing may be placed ahead of it.
  std::vector<double> values = {*a};
  std::vector<std::string> entries = {"as given (I = " + quantity_text(*ir, "kg*m^2") + ") " +
                                      quantity_text(*a, "m/s^2")};
  for (const Shape& shape : kRollers) {
    const std::optional<double> i = solve_points(request, shape.key, {{"m", *m}, {"R", *radius}}, "Ir");
    if (!i) return std::nullopt;
    const std::optional<double> ai = override_result(request, {{"Ir", *i}}, "a");
    // A missing inertia or acceleration abandons the chart, so a race is never shown with a body
    // left out.
    if (!ai) return std::nullopt;
    labels.emplace_back(shape.label);
    values.push_back(*ai);
    entries.push_back(std::string(shape.label) + " (I = " + quantity_text(*i, "kg*m^2") + ") " +
                      quantity_text(*ai, "m/s^2"));
  }
  const std::string caption = "Acceleration down a " + velk::format_sig(degrees(*theta), velk::kFigureDigits) + "° incline (m = " +
                              quantity_text(*m, "kg") + ", R = " + quantity_text(*radius, "m") +
                              ") of the body as given (highlighted) and of a solid sphere, a solid disc and a hollow "
                              "sphere of the same mass and radius rolling without slipping, each moment of inertia "
                              "from the model's inertia formulas and each acceleration a solve of the model. Marked: " +
                              joined(entries, "; ") + ".";
  return bars_figure(request, "comparison", "Which body rolls down fastest", caption, labels, values, {0},
                     "a, acceleration (m/s²)", "a = " + quantity_text(*a, "m/s^2"));
}

std::optional<velk::Figure> plot_elastic_collision(velk::SolvedCapability& request) {
  const std::optional<double> m1 = given_si_value(request, "m1");
  const std::optional<double> m2 = given_si_value(request, "m2");
  const std::optional<double> v1 = given_si_value(request, "v1");
  const std::optional<double> v2 = given_si_value(request, "v2");
  const std::optional<double> v2f = result_value(request, "v2f");
  // Both masses must be positive: m2 divides in the marked ratio and scales the sampled m1. The
  // velocities may be zero or negative.
  if (!m1 || !m2 || !v1 || !v2 || !v2f || *m1 <= 0 || *m2 <= 0) return std::nullopt;
  // The ratio is varied through m1 alone, with m2 kept as given: m2 = 3 samples m1 from 0.3 to 30
  // kg.
  const std::vector<double> ratios = velk::linspace(0.1, 10, 31, true);
  Points second;
  for (double ratio : ratios) {
    // Overriding m1 is enough here because this is the request's own capability. The first body's
    // velocity below is another capability and needs all four inputs spelled out.
    if (std::optional<double> v = override_result(request, {{"m1", ratio * *m2}}, "v2f")) second.emplace_back(ratio, *v);
  }
  Points first;
  // Cutoff for rounding residue, scaled to the speeds involved: v1 = 4 and v2 = 0 give 4e-12. With
  // equal masses the bodies swap velocities, so v1' should be 0 at ratio 1 and a tiny leftover is
  // drawn as 0. If both speeds are 0 the cutoff is 0 too, and the strict comparison leaves the
  // values untouched.
  const double floor = kZeroShare * (std::fabs(*v1) + std::fabs(*v2));
  for (double ratio : ratios) {
    const std::optional<double> v = solve_points(
        request, "elastic_collision_first_final", {{"m1", ratio * *m2}, {"m2", *m2}, {"v1", *v1}, {"v2", *v2}}, "v1f");
    // The point is stored against the ratio rather than m1, to match the axis and the marked
    // point. A failed solve leaves a gap in this series only, as the two loops run separately.
    if (v) first.emplace_back(ratio, std::fabs(*v) < floor ? 0.0 : *v);
  }
  std::vector<velk::PlotSeries> series = {named_series("second body v2'", std::move(second)),
                                          named_series("first body v1'", std::move(first))};
  const std::string caption = "Final velocities after a head-on elastic collision of a body of mass m1 moving at v1 = " +
                              quantity_text(*v1, "m/s") + " with a " + quantity_text(*m2, "kg") +
                              " body moving at v2 = " + quantity_text(*v2, "m/s") +
                              ", against the mass ratio m1/m2 from 0.1 to 10 (31 ratios, both velocities a solve of "
                              "the model). Marked: v2' = " +
                              quantity_text(*v2f, "m/s") + " for the given ratio " +
                              velk::format_sig(*m1 / *m2, velk::kFigureDigits) + ".";
  return series_figure(request, "comparison", "Elastic collision outcomes against the mass ratio", caption,
                       std::move(series), "m1 / m2, mass ratio", "final velocity (m/s)",
                       "v2' = " + quantity_text(*v2f, "m/s"), velk::MarkedPoint{true, *m1 / *m2, *v2f},
                       quantity_text(*v2f, "m/s"), true);
}

}  // namespace corvel
