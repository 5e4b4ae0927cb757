// The kinematics plots: velocity lines for three accelerations, the displacement parabola
// beside the line without acceleration, speed against distance, the average velocity, and
// velocity over displacement in two stacked panels.
#include <string>
#include <vector>

#include "figures_draw/plot_common.h"
#include "velk/charts.h"
#include "velk/figkit.h"

namespace corvel {
namespace {

}  // namespace

// Solves one line per acceleration, then solves again at exactly t for the values quoted in the
// caption.
std::optional<velk::Figure> plot_velocity_time(velk::SolvedCapability& request) {
  const std::optional<double> v0 = given_si_value(request, "v0");
  const std::optional<double> a = given_si_value(request, "a");
  const std::optional<double> t = given_si_value(request, "t");
  const std::optional<double> v = result_value(request, "v");
  if (!v0 || !a || !t || !v || *t <= 0) return std::nullopt;
  // For t = 4 the samples run from 0 to 6 in steps of 6/11, so t itself is not one of them. That
  // is why the marked values are solved separately below.
  const std::vector<double> times = velk::linspace(0, 1.5 * *t, 12, false);
  // Multiples of zero would give three identical lines, so a = 0 is compared with 1 and -1
  // instead. Otherwise a = 2 gives 0.5, 2 and -1, which shows a gentler slope and a reversed one.
  // In both cases the middle entry is the given acceleration, the line the marked point belongs
  // to.
  const std::vector<double> accelerations =
      *a == 0 ? std::vector<double>{1, 0, -1} : std::vector<double>{0.25 * *a, *a, -0.5 * *a};
  std::vector<velk::PlotSeries> series;
  std::vector<std::string> marks;
  for (double aj : accelerations) {
    // Holds the acceleration at this line's value while the sweep varies t; v0 stays as given.
    const ValuePoint fixed[] = {{"a", aj}};
    series.push_back(named_series("a = " + quantity_text(aj, "m/s^2"), sweep(request, "t", times, "v", fixed)));
    // If this solve fails, the line stays in the graph and only its entry in the caption is left
    // out.
    if (std::optional<double> vj = override_result(request, {{"a", aj}, {"t", *t}}, "v")) {
      marks.push_back("a = " + quantity_text(aj, "m/s^2") + ": v = " + quantity_text(*vj, "m/s"));
    }
  }
  const std::string caption = "Velocity against time from v0 = " + quantity_text(*v0, "m/s") +
                              " for three constant accelerations, 12 times each a solve of the model; the slope of "
                              "each line is its acceleration. Marked at t = " +
                              quantity_text(*t, "s") + ": " + joined(marks, "; ") + ".";
  return series_figure(request, "graph", "Velocity against time and the slope of each line", caption,
                       std::move(series), "t, time (s)", "v, velocity (m/s)",
                       "v = " + quantity_text(*v, "m/s") + " at t = " + quantity_text(*t, "s"),
                       velk::MarkedPoint{true, *t, *v}, quantity_text(*v, "m/s"), false);
}

// Sweeps the same times twice, once with the given acceleration and once with a set to zero, so
// the two curves can be compared point by point.
std::optional<velk::Figure> plot_displacement_time(velk::SolvedCapability& request) {
  const std::optional<double> v0 = given_si_value(request, "v0");
  const std::optional<double> a = given_si_value(request, "a");
  const std::optional<double> t = given_si_value(request, "t");
  const std::optional<double> x = result_value(request, "x");
  if (!v0 || !a || !t || !x || *t <= 0) return std::nullopt;
  // Runs a quarter past t, so the marked point lies inside the curve and not at its end.
  const std::vector<double> times = velk::linspace(0, 1.25 * *t, 20, false);
  Points accelerated = sweep(request, "t", times, "x");
  // Overrides a alone; the start speed is shared by both curves, which therefore leave the origin
  // with the same slope.
  const ValuePoint still[] = {{"a", 0.0}};
  Points uniform = sweep(request, "t", times, "x", still);
  // Here t is not overridden, so this is the displacement at the given t without acceleration.
  // With v0 = 5, a = 2 and t = 4, constant acceleration gives x = 36 against x0 = 20, and the gap
  // of 16 is a t² / 2.
  const std::optional<double> x0 = override_result(request, {{"a", 0.0}}, "x");
  // The caption quotes this value, so the figure is given up when it is missing.
  if (!x0) return std::nullopt;
  std::vector<velk::PlotSeries> series = {named_series("a = " + quantity_text(*a, "m/s^2"), std::move(accelerated)),
                                          named_series("a = 0", std::move(uniform))};
  const std::string caption = "Displacement against time for v0 = " + quantity_text(*v0, "m/s") + " and a = " +
                              quantity_text(*a, "m/s^2") +
                              " (20 times, each a solve of the model), beside the straight line the same start speed "
                              "gives with no acceleration (also from the model); the gap between them at t = " +
                              quantity_text(*t, "s") + " is the part due to the acceleration. Marked: x = " +
                              quantity_text(*x, "m") + " at t = " + quantity_text(*t, "s") + ", " +
                              quantity_text(*x0, "m") + " without acceleration.";
  return series_figure(request, "graph", "Displacement grows as a parabola", caption, std::move(series), "t, time (s)",
                       "x, displacement (m)", "x = " + quantity_text(*x, "m"), velk::MarkedPoint{true, *t, *x},
                       quantity_text(*x, "m"), false);
}

// Built like plot_velocity_time, but with displacement as the swept input, so the lines bend where
// those are straight.
std::optional<velk::Figure> plot_velocity_displacement(velk::SolvedCapability& request) {
  const std::optional<double> v0 = given_si_value(request, "v0");
  const std::optional<double> a = given_si_value(request, "a");
  const std::optional<double> x = given_si_value(request, "x");
  const std::optional<double> v = result_value(request, "v");
  // Zero or negative displacement is refused because the horizontal axis is scaled from x and
  // starts at 0.
  if (!v0 || !a || !x || !v || *x <= 0) return std::nullopt;
  const std::vector<double> distances = velk::linspace(0, 1.5 * *x, 24, false);
  std::vector<velk::PlotSeries> series;
  std::vector<std::string> marks;
  // Half, equal and double the given acceleration. Starting from rest with a = 2 and x = 4, v² = 2
  // a x gives 2.83, 4 and 5.66 m/s, so doubling the acceleration raises the speed by a factor of
  // √2. The given case is again the middle line, on which the marked point lies.
  for (double aj : {0.5 * *a, *a, 2 * *a}) {
    const ValuePoint fixed[] = {{"a", aj}};
    series.push_back(named_series("a = " + quantity_text(aj, "m/s^2"), sweep(request, "x", distances, "v", fixed)));
    // Solved at exactly x, which need not fall on one of the 24 samples. A failed solve costs the
    // caption one entry and leaves the line in place.
    if (std::optional<double> vj = override_result(request, {{"a", aj}, {"x", *x}}, "v")) {
      marks.push_back("a = " + quantity_text(aj, "m/s^2") + ": " + quantity_text(*vj, "m/s"));
    }
  }
  const std::string caption = "Speed reached after a displacement x from v0 = " + quantity_text(*v0, "m/s") +
                              ", for three constant accelerations (24 displacements each, a solve of the model): the "
                              "speed grows as the square root of the distance, not linearly. Marked at x = " +
                              quantity_text(*x, "m") + ": " + joined(marks, "; ") + ".";
  return series_figure(request, "graph", "Speed against distance under constant acceleration", caption,
                       std::move(series), "x, displacement (m)", "v, speed (m/s)", "v = " + quantity_text(*v, "m/s"),
                       velk::MarkedPoint{true, *x, *v}, quantity_text(*v, "m/s"), false);
}

// No sweep is needed: uniform acceleration makes the velocity a straight line, so its two end
// points define it, and the average is a level line over the same time span.
std::optional<velk::Figure> plot_average_velocity(velk::SolvedCapability& request) {
  const std::optional<double> v0 = given_si_value(request, "v0");
  const std::optional<double> v = given_si_value(request, "v");
  const std::optional<double> t = given_si_value(request, "t");
  const std::optional<double> x = result_value(request, "x");
  // The check on t also protects the division below.
  if (!v0 || !v || !t || !x || *t <= 0) return std::nullopt;
  // Taken from the returned displacement and not from (v0 + v) / 2, so the area under the level
  // line equals x by construction. With v0 = 2, v = 6 and t = 3, x is 12 and the average 4, the
  // same as the mean of the two speeds.
  const double average = *x / *t;
  const std::string body = velk::series_chart(
      {named_series("velocity", {{0, *v0}, {*t, *v}}), named_series("average velocity", {{0, average}, {*t, average}})},
      "t, time (s)", "v, velocity (m/s)", "Δx = " + quantity_text(*x, "m"), velk::MarkedPoint{true, *t, *v},
      quantity_text(*v, "m/s"), false);
  const std::string caption = "Velocity changing uniformly from v0 = " + quantity_text(*v0, "m/s") + " to v = " +
                              quantity_text(*v, "m/s") + " in t = " + quantity_text(*t, "s") +
                              ": the trapezoid under the line is the displacement the model returns, Δx = " +
                              quantity_text(*x, "m") + "; the second line is the average velocity Δx / t = " +
                              quantity_text(average, "m/s") + ", which encloses the same area.";
  return velk::build_figure(request, "graph", "Displacement as the area under a velocity line", caption,
                            fit_texts_to_canvas(body), kChartHeight);
}

// Needs two results, v and s, from the same solve, so it reads them from whole answer records
// instead of calling sweep once for each.
std::optional<velk::Figure> plot_acceleration_state(velk::SolvedCapability& request) {
  const std::optional<double> u = given_si_value(request, "u");
  const std::optional<double> a = given_si_value(request, "a");
  const std::optional<double> t = given_si_value(request, "t");
  const std::optional<double> v = velk::answer_result_value(request.answer, "v");
  const std::optional<double> s = velk::answer_result_value(request.answer, "s");
  if (!u || !a || !t || !v || !s || *t <= 0) return std::nullopt;
  Points velocity;
  Points displacement;
  for (double tk : velk::linspace(0, 1.5 * *t, 24, false)) {
    // One solve per time serves both panels.
    std::optional<velk::AnswerRecord> answer = velk::solve_with_overrides(request, {{"t", tk}});
    if (!answer) continue;
    const std::optional<double> vk = velk::answer_result_value(*answer, "v");
    const std::optional<double> sk = velk::answer_result_value(*answer, "s");
    // A sample goes into both lists or into neither, which keeps the two panels on the same times
    // and the lists equally long.
    if (!vk || !sk) continue;
    velocity.emplace_back(tk, *vk);
    displacement.emplace_back(tk, *sk);
  }
  // A line needs two points. Testing velocity is enough because displacement has the same length,
  // and the test must come before the lists are moved into the charts.
  if (velocity.size() < 2) return std::nullopt;
  // The time label is left empty here because the lower panel, which covers the same times,
  // carries it.
  const std::string top = fit_texts_to_canvas(velk::series_chart(
      {named_series("velocity v", std::move(velocity))}, "", "v, velocity (m/s)", "v = " + quantity_text(*v, "m/s"),
      velk::MarkedPoint{true, *t, *v}, quantity_text(*v, "m/s"), false));
  const std::string bottom = fit_texts_to_canvas(velk::series_chart(
      {named_series("displacement s", std::move(displacement))}, "t, time (s)", "s, displacement (m)",
      "s = " + quantity_text(*s, "m"), velk::MarkedPoint{true, *t, *s}, quantity_text(*s, "m"), false));
  // Each panel has had its texts fitted on its own before this point. The height passed to
  // build_figure comes from the stacked result, since kChartHeight belongs to the figures with a
  // single chart.
  const velk::StackedBody stacked = velk::stack_panels(top, bottom);
  const std::string caption = "Velocity (top) and displacement (bottom) against time for a body starting at u = " +
                              quantity_text(*u, "m/s") + " with a constant acceleration a = " +
                              quantity_text(*a, "m/s^2") +
                              ", 24 times each a solve of the model; the area under the velocity line up to t = " +
                              quantity_text(*t, "s") + " is the displacement. Marked: v = " + quantity_text(*v, "m/s") +
                              " and s = " + quantity_text(*s, "m") + " at t = " + quantity_text(*t, "s") + ".";
  return velk::build_figure(request, "graph", "Velocity and displacement under constant acceleration", caption,
                            stacked.body, stacked.height);
}

}  // namespace corvel
