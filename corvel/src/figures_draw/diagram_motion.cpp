// Motion diagrams: a body on a circle, a travelling wave, a fall from rest, uniform motion with
// its distance-time line, centripetal forces on three circles and projectile paths.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "figures_draw/diagram_builders.h"
#include "velk/charts.h"
#include "velk/resolve.h"

namespace corvel {
namespace {

using std::numbers::pi;
using velk::svg_value_text;

// Six steps give seven positions, since both ends are drawn. The caption says "seven" in words and
// must change with this.
constexpr int kUniformSteps = 6;
constexpr int kUniformChartOffset = 100;
// Sets the cost of a path: two solves for each of the 29 samples after time 0, plus one each for
// the time to the top and the height, make 60 for an angle and 180 for three.
constexpr int kPathSamples = 30;
// In m/s², used when the given acceleration is not negative and so cannot serve as a downward
// pull.
constexpr double kStandardGravity = 9.81;

// One re-solve per value, all or nothing, except that a value of exactly 0 (no time taken, no
// height fallen) gives 0 without a solve.
std::optional<std::vector<double>> resolve_from_rest(SolvedCapability& request, std::string_view symbol,
                                                     const std::vector<double>& values, std::string_view output) {
  std::vector<double> results;
  for (double x : values) {
    // An exact comparison is enough, because both callers form their first value by multiplying by
    // 0.
    if (x == 0.0) {
      results.push_back(0.0);
      continue;
    }
    std::optional<double> y = override_result(request, {{std::string(symbol), x}}, output);
    if (!y) return std::nullopt;
    results.push_back(*y);
  }
  return results;
}

// The distances at the times, each a re-solve for "d" except time 0; all or nothing.
std::optional<std::vector<double>> distance_at_time(SolvedCapability& request, const std::vector<double>& times) {
  return resolve_from_rest(request, "t", times, "d");
}

// The forces at the radii, each a re-solve for "F"; all or nothing.
std::optional<std::vector<double>> force_at_radius(SolvedCapability& request, const std::vector<double>& radii) {
  // There is no shortcut for 0 here: the caller has already checked that its radius is positive
  // before building the list from it.
  return resolve_series(request, "r", radii, "F");
}

// Kept in metres because the canvas scale depends on the largest reach and height over all three
// angles, which are not known until each path is solved.
struct ProjectilePath {
  std::vector<SvgPoint> points;  // metres: horizontal distance, height
  // In metres, from the maximum-height formula and not from the points, so it does not depend on
  // where the samples fall.
  double top = 0.0;
  // One part of the caption, without a full stop; the parts are later joined with "; ".
  std::string text;
};

// One launch angle: the time to the top, 30 sample times and the top itself, each a solve.
std::optional<ProjectilePath> projectile_path(SolvedCapability& request, double v0, double g, int angle) {
  // angle is in whole degrees. A launch at 20 m/s and 30 degrees splits into vx of about 17.3 and
  // vy of 10, and from here the two directions are solved apart.
  const double theta = angle * pi / 180.0;
  const double vx = v0 * std::cos(theta);
  const double vy = v0 * std::sin(theta);
  // The throw starts and lands at the same height, so the whole flight lasts twice this time. That
  // is the span sampled below.
  const std::optional<double> t_top = solve_points(request, "time_to_top_vertical_throw", {{"v0", vy}, {"g", g}}, "t");
  if (!t_top) return std::nullopt;
  ProjectilePath path;
  for (double tau : velk::linspace(0.0, 2 * *t_top, kPathSamples, false)) {
    // The launch point is the origin by definition, so it needs no solve.
    if (tau == 0.0) {
      path.points.push_back({0.0, 0.0});
      continue;
    }
    const std::optional<double> across = solve_points(request, "uniform_motion", {{"v", vx}, {"t", tau}}, "d");
    if (!across) return std::nullopt;
    // Unlike the named formulas around it, this solves the request's own formula again, for the
    // displacement x. Up is positive, so gravity goes in as -g.
    std::optional<velk::AnswerRecord> up = velk::solve_with_overrides(request, {{"v0", vy}, {"a", -g}, {"t", tau}});
    if (!up) return std::nullopt;
    const std::optional<double> height = velk::answer_result_value(*up, "x");
    if (!height) return std::nullopt;
    // Near landing, rounding can bring the height out slightly under 0; the clamp keeps the path
    // from dipping below the ground.
    path.points.push_back({*across, std::max(*height, 0.0)});
  }
  const std::optional<double> top = solve_points(request, "max_height_vertical_throw", {{"v0", vy}, {"g", g}}, "h");
  if (!top) return std::nullopt;
  path.top = *top;
  path.text = fmt::format("θ = {}°: range {}, top {}", angle, fq(path.points.back().x, "m"), fq(*top, "m"));
  return path;
}

}  // namespace

// The picture is fixed: the circle's radius is 130 and the arrows keep their lengths whatever the
// inputs. v, r and a appear in the text alone, so the arrows show directions and not sizes.
std::optional<DiagramCaption> draw_centripetal_acceleration(SolvedCapability& request, SvgCanvas& canvas,
                                                         std::string_view) {
  const std::optional<double> v = given_si_value(request, "v");
  const std::optional<double> r = given_si_value(request, "r");
  const std::optional<double> a = result_value(request, "a");
  if (!v || !r || !a) return std::nullopt;
  draw_ellipse(canvas, 260, 210, 130, 130, "velkp-c4");
  velk::svg_dot(canvas, 260, 210);
  for (int i = 0; i < 6; ++i) {
    // Six positions 60 degrees apart, turned by 0.3 rad so that none lies straight beside, above
    // or below the centre.
    const double theta = i * pi / 3 + 0.3;
    const double px = 260 + 130 * std::cos(theta);
    const double py = 210 - 130 * std::sin(theta);
    draw_dot(canvas, px, py, 7);
    // The body goes round anticlockwise. Its position runs as (cos θ, -sin θ) on the canvas, so
    // its direction of travel is the derivative of that, (-sin θ, -cos θ).
    draw_arrow(canvas, px, py, px - 55 * std::sin(theta), py - 55 * std::cos(theta), "velkp-c2");
    // The position's offset from the centre with its signs reversed, so it points inward; at 45
    // long it stops 85 short of the centre.
    draw_arrow(canvas, px, py, px - 45 * std::cos(theta), py + 45 * std::sin(theta), "velkp-c");
  }
  svg_value_text(canvas, 268, 228, "start", "velkp-lt", "r = " + fq(*r, "m"));
  svg_value_text(canvas, 16, 44, "start", "velkp-vt", "velocity v = " + qt(*v, "m/s") + " (along the circle)");
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "a = v²/r = " + qt(*a, "m/s^2") + " (to the centre)");
  return fmt::format(
      "A body moving round a circle of radius r = {} at a constant speed v = {}, at six positions: its velocity "
      "(green) is always along the circle, its acceleration (pink) always points to the centre. Marked: the "
      "centripetal acceleration the model returns, a = {}.",
      fq(*r, "m"), qt(*v, "m/s"), qt(*a, "m/s^2"));
}

// The picture looks alike for any accepted input, because the scale follows the wavelength; the
// labels carry the numbers. Both f and lam must be positive, which also rules out NaN.
std::optional<DiagramCaption> draw_travelling_wave(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> f = given_si_value(request, "f");
  const std::optional<double> lam = given_si_value(request, "lam");
  const std::optional<double> v = result_value(request, "v");
  if (!f || !lam || !v || !(*f > 0) || !(*lam > 0)) return std::nullopt;
  const std::optional<double> period = solve_points(request, "period_frequency", {{"f", *f}}, "T");
  if (!period) return std::nullopt;
  // Canvas units per metre, chosen so that 2.5 wavelengths span 400. One wavelength is therefore
  // 160 long: for lam = 0.5, s is 320.
  const double s = 400 / (2.5 * *lam);
  velk::svg_path_points(canvas, {{60, 170}, {470, 170}});
  draw_polyline(canvas, wave_points(*lam, s, 0.0, 0, 200), "velkp-c");
  // In a quarter period the wave moves a quarter of a wavelength, so the later snapshot is the
  // same curve with a shift of lam / 4.
  draw_polyline(canvas, wave_points(*lam, s, *lam / 4, 0, 200), "velkp-c4", true);
  // A quarter wavelength in from the axis's left end. With 160 to a wavelength, the arrow runs
  // from x 100 to 260.
  const double x1 = 60 + s * *lam / 4;
  draw_arrow(canvas, x1, 260, x1 + s * *lam, 260, "velkp-c2");
  svg_value_text(canvas, x1 + s * *lam / 2, 280, "middle", "velkp-lt", "λ = " + fq(*lam, "m"));
  svg_value_text(canvas, 470, 90, "end", "velkp-lt", "dashed: a quarter period (" + fq(*period / 4, "s") + ") later");
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "v = f λ = " + qt(*v, "m/s"));
  svg_value_text(canvas, 16, 44, "start", "velkp-vt", "f = " + qt(*f, "Hz") + ", T = " + fq(*period, "s"));
  return fmt::format(
      "A snapshot of a travelling wave of frequency f = {} and wavelength λ = {} (drawn with an arbitrary "
      "amplitude), and dashed the same wave a quarter period later: each crest moves one wavelength forward every "
      "period T = {}. Marked: the wave speed the model returns, v = f λ = {}.",
      qt(*f, "Hz"), fq(*lam, "m"), fq(*period, "s"), qt(*v, "m/s"));
}

// Each drawn speed is a solve for the height fallen so far, not for the height left. These solves
// come before any drawing, so a failed one leaves the canvas untouched.
std::optional<DiagramCaption> draw_fall_from_rest(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> h = given_si_value(request, "h");
  const std::optional<double> v = result_value(request, "v");
  if (!h || !v || !(*h > 0)) return std::nullopt;
  // The loop below runs to 6 and the caption spells these fractions out, so the three must change
  // together. Speed grows with the square root of the height fallen: from 20 m the body lands at
  // about 19.8 m/s but already has 9.9 after a quarter of the fall.
  static constexpr double kFractions[] = {0, 0.125, 0.25, 0.5, 0.75, 1};
  std::vector<double> fallen;
  for (double p : kFractions) fallen.push_back(p * *h);
  const std::optional<std::vector<double>> found = resolve_from_rest(request, "h", fallen, "v");
  if (!found) return std::nullopt;
  const std::vector<double>& speeds = *found;
  draw_hatching(canvas, 60, 460, 340);
  // The floor avoids dividing by 0 if the final speed is 0. The landing speed gets an arrow of 60,
  // the others their share of it.
  const double vmax = std::max(std::fabs(*v), 1e-12);
  for (int k = 0; k < 6; ++k) {
    // The fall is straight down; each stage is moved 60 to the right so that arrows and labels do
    // not cover each other. Depth is to scale, from y 50 at release to 330 at the ground.
    const double x = 100 + 60 * k;
    const double y = 50 + 280 * kFractions[k];
    draw_dot(canvas, x, y, 7);
    // The stage at release has speed 0 and gets a label but no arrow.
    if (speeds[k] > 0) draw_arrow(canvas, x, y + 8, x, y + 8 + 60 * speeds[k] / vmax, "velkp-c2");
    svg_value_text(canvas, x + 10, y - 6, "start", "velkp-vt", qt(speeds[k], "m/s"));
  }
  svg_value_text(canvas, 40, 54, "start", "velkp-lt", "released");
  svg_value_text(canvas, 16, 24, "start", "velkp-bt",
                 "from " + fq(*h, "m") + ": v = " + qt(*v, "m/s") + " at the ground");
  return fmt::format(
      "A body released from rest {} above the ground (no air resistance), drawn after falling 0, an eighth, a "
      "quarter, a half, three quarters and all of the height; each arrow is to scale with its speed, a solve of "
      "the model. Marked: {} on reaching the ground.",
      fq(*h, "m"), qt(*v, "m/s"));
}

// One set of solved distances feeds both the row of positions and the chart under it, so the two
// agree.
std::optional<DiagramCaption> draw_uniform_motion(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> v = given_si_value(request, "v");
  const std::optional<double> t = given_si_value(request, "t");
  const std::optional<double> d = result_value(request, "d");
  // d is a divisor when the positions are placed, so 0 is refused along with a time that is not
  // positive.
  if (!v || !t || !d || !(*t > 0) || *d == 0.0) return std::nullopt;
  std::vector<double> times;
  // t is a double and comes first, so nothing is lost to integer division. For t = 12 the times
  // are 0, 2, 4 and so on up to 12.
  for (int k = 0; k <= kUniformSteps; ++k) times.push_back(*t * k / kUniformSteps);
  const std::optional<std::vector<double>> distances = distance_at_time(request, times);
  if (!distances) return std::nullopt;
  velk::svg_path_points(canvas, {{30, 70}, {490, 70}});
  velk::PlotSeries line;
  for (std::size_t k = 0; k < times.size(); ++k) {
    // A negative distance stacks every position in the middle.
    const double x = *d > 0 ? 40 + 430 * (*distances)[k] / *d : 255;
    // For a positive d the positions run from x 40 to 470: 10 m out of 30 lands at about 183.
    draw_dot(canvas, x, 60, 8);
    svg_value_text(canvas, x, 90, "middle", "velkp-lt", fq(times[k], "s"));
    line.points.emplace_back(times[k], (*distances)[k]);
  }
  if (*d > 0) {
    draw_arrow(canvas, 480, 60, 510, 60, "velkp-c2");
  } else {
    draw_arrow(canvas, 265, 60, 295, 60, "velkp-c2");
  }
  svg_value_text(canvas, 490, 40, "end", "velkp-vt", "v = " + qt(*v, "m/s"));
  // The marked point is the request's own answer at the given time, while the line is made of the
  // repeated solves.
  const std::string chart = velk::series_chart({line}, "t, time (s)", "d, distance (m)", "",
                                               velk::MarkedPoint{true, *t, *d}, fq(*d, "m"), false);
  embed_chart(canvas, chart, kUniformChartOffset);
  return fmt::format(
      "A body moving at a constant {}, shown at seven equal time steps along its path (equal steps: equal "
      "distances) and as a distance against time line; each position a solve of the model. Marked: {} after {}.",
      qt(*v, "m/s"), fq(*d, "m"), fq(*t, "s"));
}

// Circles and arrows have separate scales: k_px turns metres into canvas units, scale does the
// same for newtons.
std::optional<DiagramCaption> draw_centripetal_force(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> v = given_si_value(request, "v");
  const std::optional<double> r = given_si_value(request, "r");
  const std::optional<double> f = result_value(request, "F");
  if (!m || !v || !r || !f || !(*r > 0)) return std::nullopt;
  const std::vector<double> radii = half_once_twice(*r);
  const std::optional<std::vector<double>> forces = force_at_radius(request, radii);
  if (!forces) return std::nullopt;
  // The largest circle, at twice r, gets 170 units, so the three are drawn at 42.5, 85 and 170.
  const double k_px = 170 / (2 * *r);
  // Finds the largest common scale at which no arrow is longer than 0.8 of its circle's radius, so
  // each stops short of the centre. Forces of 8, 4 and 2 N allow 4.25, 17 and 68; the smallest
  // wins and gives lengths of 34, 17 and 8.5.
  double scale = INFINITY;
  for (std::size_t k = 0; k < radii.size(); ++k) {
    // The tiny floor stands in for a force of 0, so the quotient stays finite and the arrow simply
    // has no length.
    const double candidate = 0.8 * (k_px * radii[k]) / std::max(std::fabs((*forces)[k]), 1e-300);
    if (candidate < scale) scale = candidate;  // a NaN candidate is passed over
  }
  // Still infinite if no candidate was below it, as when each force is NaN. This is tested before
  // the first drawing call.
  if (!std::isfinite(scale)) return std::nullopt;
  velk::svg_dot(canvas, 190, 220);
  static constexpr std::string_view kStrokes[] = {"velkp-c3", "velkp-c", "velkp-c2"};
  for (std::size_t k = 0; k < radii.size(); ++k) {
    const double radius = k_px * radii[k];
    draw_ellipse(canvas, 190, 220, radius, radius, "velkp-c4");
    // The smallest circle's body is at the top and each next one is turned 0.5 rad clockwise, so
    // the inward arrows do not lie on one line.
    const double phi = pi / 2 - 0.5 * k;
    const double px = 190 + radius * std::cos(phi);
    const double py = 220 - radius * std::sin(phi);
    draw_dot(canvas, px, py, 6);
    const double length = scale * (*forces)[k];
    draw_arrow(canvas, px, py, px - length * std::cos(phi), py + length * std::sin(phi), kStrokes[k]);
    svg_value_text(canvas, 400, 120 + 26.0 * k, "start", "velkp-vt",
                   "r = " + fq(radii[k], "m") + ": " + fq((*forces)[k], "N"));
  }
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "m = " + fq(*m, "kg") + ", v = " + qt(*v, "m/s"));
  return fmt::format(
      "Inward (centripetal) force needed to keep a {} body moving at {} on circles of radius {}, {} and {}, each a "
      "solve of the model and drawn to scale towards the centre: halving the radius doubles the force. Marked: "
      "F = {} at the given r = {}.",
      fq(*m, "kg"), qt(*v, "m/s"), fq(*r / 2, "m"), fq(*r, "m"), fq(2 * *r, "m"), fq(*f, "N"), fq(*r, "m"));
}

// x and t are quoted in the heading and do not shape the paths, which depend on v0 and g.
std::optional<DiagramCaption> draw_projectile_paths(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> v0 = given_si_value(request, "v0");
  const std::optional<double> a = given_si_value(request, "a");
  const std::optional<double> x = result_value(request, "x");
  // The time is needed for the heading only, but is checked first: without it the 180 solves
  // of the paths would be spent on a figure that is then dropped.
  const std::optional<double> t = given_si_value(request, "t");
  if (!v0 || !a || !x || !t || !(*v0 > 0)) return std::nullopt;
  // Up is positive, so a negative a is read as gravity: -1.62 gives g = 1.62. Zero or a positive a
  // falls back to the standard value.
  const double g = *a < 0 ? -*a : kStandardGravity;
  // Matched by index with kStrokes below, so a further angle needs a further stroke.
  static constexpr int kAngles[] = {30, 45, 60};
  std::vector<ProjectilePath> paths;
  for (int angle : kAngles) {
    std::optional<ProjectilePath> path = projectile_path(request, *v0, g, angle);
    if (!path) return std::nullopt;
    paths.push_back(std::move(*path));
  }
  // Taken over the three paths together, so that one scale fits them all and they can be compared
  // by eye.
  double reach = 0.0;
  double height = 0.0;
  for (const ProjectilePath& path : paths) {
    if (path.points.back().x > reach) reach = path.points.back().x;
    if (path.top > height) height = path.top;
  }
  if (!(reach > 0) || !(height > 0)) return std::nullopt;
  draw_hatching(canvas, 30, 500, 300);
  // The tighter limit wins, and using it for both axes keeps the launch angles true. A reach of 40
  // m and a top of 15 m allow 10.5 and 15.3, so s is 10.5.
  const double s = std::min(420 / reach, 230 / height);
  static constexpr std::string_view kStrokes[] = {"velkp-c", "velkp-c2", "velkp-c3"};
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::vector<SvgPoint> mapped;
    // The launch point goes to (50, 300), on the hatched ground, and heights are subtracted
    // because canvas y grows downward.
    for (const SvgPoint& p : paths[i].points) mapped.push_back({50 + s * p.x, 300 - s * p.y});
    draw_polyline(canvas, mapped, kStrokes[i]);
    // The middle sample is close to half the flight time, near the top of the path, so the label
    // sits just above the curve.
    const SvgPoint& middle = mapped[mapped.size() / 2];
    svg_value_text(canvas, middle.x, middle.y - 8, "middle", "velkp-vt",
                   fmt::format("{}°: top {}", kAngles[i], fq(paths[i].top, "m")));
    texts.push_back(paths[i].text);
  }
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "launch speed " + qt(*v0, "m/s") + ", g = " + qt(g, "m/s^2"));
  svg_value_text(canvas, 16, 44, "start", "velkp-vt", "given: x = " + fq(*x, "m") + " after " + fq(*t, "s"));
  return fmt::format(
      "Paths of a projectile launched at the given speed {} (g = {}, no air resistance) at three angles: each "
      "point's horizontal distance from the model's uniform-motion formula and its height from this displacement "
      "formula, the top from the maximum-height formula. {}.",
      qt(*v0, "m/s"), qt(g, "m/s^2"), joined(texts, "; "));
}

}  // namespace corvel
