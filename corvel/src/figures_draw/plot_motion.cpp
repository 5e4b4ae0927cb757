// Graphs for springs, oscillations, vertical throws and momentum: the spring's force line and
// its energy triangle, a sine over three periods, three throws with their tops, a throw's
// velocity, and momentum changing at the average force.
#include <cmath>
#include <string>
#include <vector>

#include "figures_draw/plot_common.h"
#include "velk/figkit.h"

namespace corvel {
namespace {

// Stands in when the request gives no g. In plot_vertical_throws the formulas for the tops are
// then solved without any g, so this value has to agree with the one they use, or the tops would
// not lie on the paths.
constexpr double kStandardGravity = 9.80665;
// The middle factor is the throw as given. From 0.5 to 1.0 the launch speed doubles, which shows
// the fourfold height the caption mentions.
constexpr double kThrowFactors[] = {0.5, 1.0, 1.5};

// n samples evenly from 0 to `end`, the last exactly `end`.
std::vector<double> from_zero(double end, std::size_t n) { return velk::linspace(0, end, n, false); }

}  // namespace

// The request itself returns the energy, so the forces for the line come from a separate formula,
// spring_force, solved with the same k.
std::optional<velk::Figure> plot_spring_energy(velk::SolvedCapability& request) {
  const std::optional<double> k = given_si_value(request, "k");
  const std::optional<double> x = given_si_value(request, "x");
  const std::optional<double> u = result_value(request, "U");
  // At x = 0 both the line and the triangle would shrink to a point. A negative x is allowed, and
  // the samples then run towards negative extensions.
  if (!k || !x || !u || *x == 0) return std::nullopt;
  Points force;
  // Fifteen samples make 14 steps of 0.1 x, so the eleventh falls on x, where the triangle has its
  // corner. A sample that fails to solve is simply left out.
  for (double xi : from_zero(1.4 * *x, 15)) {
    if (std::optional<double> f = solve_points(request, "spring_force", {{"k", *k}, {"x", xi}}, "F")) {
      force.emplace_back(xi, *f);
    }
  }
  // Gives the corner of the triangle and the marked point, so unlike a single sample it cannot be
  // skipped.
  const std::optional<double> fm = solve_points(request, "spring_force", {{"k", *k}, {"x", *x}}, "F");
  if (!fm) return std::nullopt;
  // The triangle follows the force line up to x and drops to the axis; its base is the axis
  // itself. With k = 100 and x = 0.2 the force is 20 N and the area 0.2 · 20 / 2 = 2 J, equal to k
  // x² / 2.
  std::vector<velk::PlotSeries> series = {named_series("spring force F = k x", std::move(force)),
                                          named_series("area up to x", {{0, 0}, {*x, *fm}, {*x, 0}})};
  const std::string caption = "Force of a spring with k = " + quantity_text(*k, "N/m") +
                              " against its extension (from the model's Hooke's-law formula): the energy stored when "
                              "it is stretched x = " +
                              quantity_text(*x, "m") + " is the triangle under the line up to x. Marked: stored energy U = " +
                              quantity_text(*u, "J") + " (returned) and F = " + quantity_text(*fm, "N") + " at x.";
  return series_figure(request, "graph", "Elastic energy as the area under force against extension", caption,
                       std::move(series), "x, extension (m)", "F, force (N)", "U = " + quantity_text(*u, "J"),
                       velk::MarkedPoint{true, *x, *fm}, quantity_text(*fm, "N"), false);
}

// Draws the wave from the model's angular frequency but places the period marker from the returned
// T. The marker meets the crests because ω T = 2π.
std::optional<velk::Figure> plot_oscillation_period(velk::SolvedCapability& request) {
  const std::optional<double> f = given_si_value(request, "f");
  const std::optional<double> t = result_value(request, "T");
  if (!f || !t || *f <= 0 || *t <= 0) return std::nullopt;
  const std::optional<double> omega = solve_points(request, "angular_frequency", {{"f", *f}}, "omega");
  if (!omega) return std::nullopt;
  Points wave;
  // 180 steps over three periods are 60 per period, so the crests at T/4 and 5T/4 fall on samples
  // 15 and 75, counted from zero, and are not cut off.
  for (double ti : from_zero(3 * *t, 181)) wave.emplace_back(ti, std::sin(*omega * ti));
  // The second series is a level bar from the first crest to the next, exactly one period long:
  // for T = 2 it spans 0.5 to 2.5. The marked point is its right end.
  std::vector<velk::PlotSeries> series = {named_series("sin(ω t)", std::move(wave)),
                                          named_series("one period", {{*t / 4, 1}, {5 * *t / 4, 1}})};
  const std::string t_text = quantity_text(*t, "s");
  const std::string caption = "An oscillation of frequency f = " + quantity_text(*f, "Hz") +
                              " drawn as sin(ω t) over three cycles, with ω = " + quantity_text(*omega, "rad/s") +
                              " from the model's angular-frequency formula; the time between two equal crests is the "
                              "period the model returns. Marked: T = 1/f = " +
                              t_text + ".";
  return series_figure(request, "graph", "Period of an oscillation", caption, std::move(series), "t, time (s)",
                       "displacement (relative)", "T = " + t_text, velk::MarkedPoint{true, 5 * *t / 4, 1},
                       "T = " + t_text, false);
}

// Combines three formulas per throw: time to top and maximum height give the peak, and the
// constant-acceleration displacement gives the path between launch and return.
std::optional<velk::Figure> plot_vertical_throws(velk::SolvedCapability& request) {
  const std::optional<double> v0 = given_si_value(request, "v0");
  const std::optional<double> h = result_value(request, "h");
  if (!v0 || !h || *v0 <= 0) return std::nullopt;
  const std::vector<ValuePoint> given_g = optional_point(request, "g");
  const double g = given_g.empty() ? kStandardGravity : given_g.front().value;
  // Adds g only when the request gave one. Both peak formulas are solved with the same list, so
  // time and height belong to the same throw.
  auto top_points = [&](double v) {
    std::vector<ValuePoint> points = {{"v0", v}};
    points.insert(points.end(), given_g.begin(), given_g.end());
    return points;
  };

  std::vector<velk::PlotSeries> series;
  Points tops;
  std::vector<std::string> marks;
  for (double factor : kThrowFactors) {
    const double v = factor * *v0;
    const std::vector<ValuePoint> points = top_points(v);
    const std::optional<double> t_top = solve_points(request, "time_to_top_vertical_throw", points, "t");
    const std::optional<double> h_top = solve_points(request, "max_height_vertical_throw", points, "h");
    // A missing peak ends the whole figure, since it sets the time span of the path, whereas a
    // path sample that fails is only skipped.
    if (!t_top || !h_top) return std::nullopt;
    Points path;
    // Twice the time to the top is when the body is back at launch height. With 24 samples the top
    // lies midway between two of them, so the peaks are drawn from their own solves.
    for (double ti : from_zero(2 * *t_top, 24)) {
      // Upwards counts as positive, hence -g. With g = 10 and v = 20 the top is 20 m at 2 s and
      // the path returns to zero at 4 s.
      if (std::optional<double> x = solve_points(request, "displacement_time", {{"v0", v}, {"a", -g}, {"t", ti}}, "x")) {
        path.emplace_back(ti, *x);
      }
    }
    series.push_back(named_series("v0 = " + quantity_text(v, "m/s"), std::move(path)));
    tops.emplace_back(*t_top, *h_top);
    marks.push_back("v0 = " + quantity_text(v, "m/s") + ": top " + quantity_text(*h_top, "m") + " at " +
                    quantity_text(*t_top, "s"));
  }
  // Added after the loop, so the peaks of the three throws form one series of their own. For g =
  // 10 and v0 = 20 they are (1, 5), (2, 20) and (3, 45).
  series.push_back(named_series("highest points", std::move(tops)));
  // Solves the given throw once more, because the times found in the loop are local to each pass.
  // It supplies the marked point's time; the height is the request's own result.
  const std::optional<double> t_u = solve_points(request, "time_to_top_vertical_throw", top_points(*v0), "t");
  if (!t_u) return std::nullopt;
  const std::string caption = "Height against time of a body thrown straight up (g = " + quantity_text(g, "m/s^2") +
                              ", no air resistance) at three launch speeds: each point from the model's "
                              "constant-acceleration displacement, the tops from its maximum-height and time-to-top "
                              "formulas; doubling v0 quadruples the height. Marked: " +
                              joined(marks, "; ") + ".";
  return series_figure(request, "graph", "Vertical throws and their highest points", caption, std::move(series),
                       "t, time (s)", "height (m)", "h = " + quantity_text(*h, "m"), velk::MarkedPoint{true, *t_u, *h},
                       quantity_text(*h, "m"), false);
}

// The time to the top comes from the request, while the velocities come from the velocity_time
// formula with a = -g.
std::optional<velk::Figure> plot_throw_velocity(velk::SolvedCapability& request) {
  const std::optional<double> v0 = given_si_value(request, "v0");
  const std::optional<double> t = result_value(request, "t");
  if (!v0 || !t || *t <= 0) return std::nullopt;
  const double g = given_si_value(request, "g").value_or(kStandardGravity);
  Points velocity;
  // 24 steps over 2 t put the thirteenth sample on t, so the zero crossing is itself a plotted
  // point.
  for (double ti : from_zero(2 * *t, 25)) {
    if (std::optional<double> v = solve_points(request, "velocity_time", {{"v0", *v0}, {"a", -g}, {"t", ti}}, "v")) {
      // At the top, v0 - g t can leave a small rounding remainder. Values that are tiny compared
      // with the launch speed are set to zero, so the curve meets the marked point on the axis.
      velocity.emplace_back(ti, std::fabs(*v) < kZeroShare * std::fabs(*v0) ? 0.0 : *v);
    }
  }
  const std::string t_text = quantity_text(*t, "s");
  const std::string caption = "Upward velocity of a body thrown up at v0 = " + quantity_text(*v0, "m/s") + " (g = " +
                              quantity_text(g, "m/s^2") +
                              "), 25 times, each a solve of the model: it falls by g every second, is zero at the top "
                              "and returns with the launch speed downwards. Marked: time to the top " +
                              t_text + ".";
  return series_figure(request, "graph", "Velocity of a vertical throw crosses zero at the top", caption,
                       {named_series("", std::move(velocity))}, "t, time (s)", "v, upward velocity (m/s)",
                       "t = " + t_text, velk::MarkedPoint{true, *t, 0}, "top at " + t_text, false);
}

// The line joins the two given momenta and the force is its slope: from 2 to 8 kg·m/s in 3 s gives
// 2 N. Equal momenta are accepted and give a level line.
std::optional<velk::Figure> plot_average_force(velk::SolvedCapability& request) {
  const std::optional<double> p1 = given_si_value(request, "p1");
  const std::optional<double> p2 = given_si_value(request, "p2");
  const std::optional<double> dt = given_si_value(request, "t");
  const std::optional<double> f = result_value(request, "F");
  // A duration of zero or less would leave the slope without meaning.
  if (!p1 || !p2 || !dt || !f || *dt <= 0) return std::nullopt;
  const std::string f_text = quantity_text(*f, "N");
  const std::string caption = "Momentum changing from p1 = " + quantity_text(*p1, "kg*m/s") + " to p2 = " +
                              quantity_text(*p2, "kg*m/s") + " in Δt = " + quantity_text(*dt, "s") +
                              " (the inputs): the average net force is the slope of momentum against time. Marked: "
                              "the average force the model returns, " +
                              f_text + ".";
  return series_figure(request, "graph", "Average force as the rate of change of momentum", caption,
                       {named_series("", {{0, *p1}, {*dt, *p2}})}, "t, time (s)", "p, momentum (kg·m/s)",
                       "F = " + f_text, velk::MarkedPoint{true, *dt, *p2}, "slope " + f_text, false);
}

}  // namespace corvel
