// The impulse as the area of a force pulse, work against the angle of the force, and the
// energies of a free fall that ends at the given speed.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "figures_draw/plot_common.h"
#include "velk/charts.h"
#include "velk/figkit.h"
#include "velk/num.h"

namespace corvel {
namespace {

constexpr double kFallGravity = 9.81;
// Runs from the drop height down to the ground, so the bars read from left to right as the fall
// proceeds. The 1.0 entry is compared exactly further down to recognise the start from rest.
constexpr double kLevelFractions[] = {1.0, 0.75, 0.5, 0.25, 0.0};

}  // namespace

// Takes only J from the model. The pulse outline itself is built from the given F and t, without a
// sweep.
std::optional<velk::Figure> plot_impulse(velk::SolvedCapability& request) {
  const std::optional<double> f = given_si_value(request, "F");
  const std::optional<double> t = given_si_value(request, "t");
  const std::optional<double> j = result_value(request, "J");
  // A duration of zero or less leaves no rectangle to draw. A negative F is accepted and puts the
  // rectangle below the time axis.
  if (!f || !t || !j || *t <= 0) return std::nullopt;
  const std::string j_text = quantity_text(*j, "N*s");
  const std::string caption = "A constant force F = " + quantity_text(*f, "N") + " acting for t = " +
                              quantity_text(*t, "s") +
                              ": the impulse is the area of the rectangle under the force against time. Marked: the "
                              "impulse the model returns, J = " +
                              j_text + " (the change of momentum it causes).";
  // With F = 10 and t = 2 the outline goes (0,0), (0,10), (2,10), (2,0), (2.6,0). The tail to 1.3
  // t shows the force back at zero, and the mark sits halfway along the top edge at (1,10).
  return series_figure(request, "graph", "Impulse as the area under force against time", caption,
                       {named_series("", {{0, 0}, {0, *f}, {*t, *f}, {*t, 0}, {1.3 * *t, 0}})}, "t, time (s)",
                       "F, force (N)", "J = F t = " + j_text, velk::MarkedPoint{true, 0.5 * *t, *f}, "area " + j_text,
                       false);
}

// The curve comes from a sweep over theta, while the marked value is the result already in the
// request. F and d may be zero or negative; they just have to be present.
std::optional<velk::Figure> plot_work_angle(velk::SolvedCapability& request) {
  const std::optional<double> f = given_si_value(request, "F");
  const std::optional<double> d = given_si_value(request, "d");
  const std::optional<double> w = result_value(request, "W");
  if (!f || !d || !w) return std::nullopt;
  // A request without theta is plotted as a force along the motion, at 0°.
  const double given_angle = degrees(given_si_value(request, "theta").value_or(0.0));
  std::vector<double> angles;
  // Steps of 5° in radians, both ends included: k = 18 is the perpendicular case and k = 36 is
  // 180°.
  for (int k = 0; k <= 36; ++k) angles.push_back(k * std::numbers::pi / 36);
  Points work = sweep(request, "theta", angles, "W");
  // In floating point the cosine of pi/2 is a tiny non-zero number, so the perpendicular point
  // would come out slightly off zero. The threshold scales with |F d|, the largest work possible,
  // so it suits large and small inputs alike.
  const double floor = kZeroShare * std::fabs(*f * *d);
  for (auto& p : work) {
    // The conversion has to wait until after the sweep, because the model was given radians and
    // the axis is labelled in degrees.
    p.first = degrees(p.first);
    if (std::fabs(p.second) < floor) p.second = 0;
  }
  const std::string caption = "Work of a force F = " + quantity_text(*f, "N") + " over d = " + quantity_text(*d, "m") +
                              " against the angle between them (37 angles, each a solve of the model): positive below "
                              "90°, zero for a perpendicular force, negative when the force opposes the motion. "
                              "Marked: " +
                              quantity_text(*w, "J") + " at " + velk::format_sig(given_angle, velk::kFigureDigits) + "°.";
  return series_figure(request, "graph", "Work against the angle of the force", caption,
                       {named_series("", std::move(work))}, "θ, angle between force and displacement (°)",
                       "W, work (J)", "W = " + quantity_text(*w, "J"), velk::MarkedPoint{true, given_angle, *w},
                       quantity_text(*w, "J"), false);
}

// Works backwards from the landing speed to a drop height, then solves U and K at five heights on
// the way down.
std::optional<velk::Figure> plot_free_fall_energy(velk::SolvedCapability& request) {
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> v = given_si_value(request, "v");
  // With v = 0 the drop height would be zero and the five levels would coincide. A negative v
  // passes, since the height depends on its square.
  if (!m || !v || *m <= 0 || *v == 0) return std::nullopt;
  // Follows from m g h = m v² / 2, where the mass cancels. For v = 19.62 the height is 19.62 m,
  // and the levels are 19.62, 14.715, 9.81, 4.905 and 0 m.
  const double h_max = *v * *v / (2 * kFallGravity);
  std::vector<std::string> categories;
  velk::BarGroup potential{"potential energy U", {}};
  velk::BarGroup kinetic{"kinetic energy K", {}};
  std::vector<std::string> levels;
  for (double fraction : kLevelFractions) {
    const double h = fraction * h_max;
    const std::optional<double> u =
        solve_points(request, "gravitational_pe", {{"m", *m}, {"g", kFallGravity}, {"h", h}}, "U");
    // A failed solve drops the whole figure instead of one level, since categories and both bar
    // groups are matched by index and must stay equally long.
    if (!u) return std::nullopt;
    std::optional<double> speed = 0.0;
    // At the top nothing has been fallen through yet, so the speed stays at the preset 0.0 and no
    // solve is made.
    if (fraction != 1.0) {
      speed = solve_points(request, "speed_after_fall_from_rest", {{"g", kFallGravity}, {"h", h_max - h}}, "v");
    }
    if (!speed) return std::nullopt;
    // Only v is replaced, so the kinetic energy uses the mass given in the request.
    const std::optional<double> k = override_result(request, {{"v", *speed}}, "K");
    if (!k) return std::nullopt;
    categories.push_back(quantity_text(h, "m"));
    potential.values.push_back(*u);
    kinetic.values.push_back(*k);
    levels.push_back("h = " + quantity_text(h, "m") + ": U = " + quantity_text(*u, "J") + ", K = " +
                     quantity_text(*k, "J"));
  }
  const std::optional<double> k_answer = result_value(request, "K");
  if (!k_answer) return std::nullopt;
  const std::string body =
      velk::bar_chart(categories, {potential, kinetic}, {}, "height above the ground (m)", "energy (J)",
                      "K = " + quantity_text(*k_answer, "J") + " at v = " + quantity_text(*v, "m/s"));
  const std::string caption = "Energy of a " + quantity_text(*m, "kg") + " body falling from rest from " +
                              quantity_text(h_max, "m") +
                              " (g = 9.81 m/s², no air resistance), the height from which it lands at the given speed: "
                              "potential energy and kinetic energy (from the speed after the fall), each a solve of "
                              "the model; their sum stays the same. " +
                              joined(levels, "; ") + ".";
  return velk::build_figure(request, "bars", "Energy conservation in a free fall", caption, fit_texts_to_canvas(body),
                            kChartHeight);
}

}  // namespace corvel
