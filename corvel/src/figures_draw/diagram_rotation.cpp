// Rotation diagrams: the speeds across a turning disc and the angle swept in one second.
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "figures_draw/diagram_builders.h"
#include "figures_draw/diagram_speeds.h"

namespace corvel {
namespace {

using std::numbers::pi;
using velk::svg_value_text;

}  // namespace

// The turning disc and the circular orbits both come through here, so the input name "r" and the
// output name "v" have to suit both capabilities.
std::optional<std::vector<double>> speed_at_radius(SolvedCapability& request, std::span<const double> radii) {
  return resolve_series(request, "r", radii, "v");
}

std::vector<std::string> radius_speed_texts(std::span<const double> radii, std::span<const double> speeds) {
  std::vector<std::string> texts;
  // The loop ends with the shorter list, so lists of unequal length lose their unpaired entries
  // instead of being read past the end.
  for (std::size_t i = 0; i < radii.size() && i < speeds.size(); ++i) {
    texts.push_back(qt(speeds[i], "m/s") + " at r = " + fq(radii[i], "m"));
  }
  return texts;
}

// The speeds at four radii come from fresh solves and set the arrows, the side list and the
// caption; the solved v itself is used for the rim value in the heading.
std::optional<DiagramCaption> draw_turning_disc(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> omega = given_si_value(request, "omega");
  const std::optional<double> r = given_si_value(request, "r");
  const std::optional<double> v = result_value(request, "v");
  if (!omega || !r || !v || !(*r > 0)) return std::nullopt;
  const std::vector<double> radii{*r / 4, *r / 2, 3 * *r / 4, *r};
  const std::optional<std::vector<double>> speeds = speed_at_radius(request, radii);
  if (!speeds) return std::nullopt;
  const std::optional<double> vmax = largest_magnitude(*speeds);
  if (!vmax) return std::nullopt;
  // The rim is 130 px from the axis, so the four points stand at x = 182.5, 215, 247.5 and 280,
  // and the list at x = 330 stays clear of the disc.
  const double k_px = 130 / *r;
  draw_dot(canvas, 150, 250, k_px * *r);
  velk::svg_dot(canvas, 150, 250);
  // The axis is the first point because the speed there is zero; the dashed line then shows the
  // proportion from the centre out.
  std::vector<SvgPoint> tips{{150, 250}};
  for (std::size_t k = 0; k < radii.size(); ++k) {
    const double x = 150 + k_px * radii[k];
    // The largest speed gets 150 px upwards. Speeds in proportion to the radius put the tips at y
    // = 212.5, 175, 137.5 and 100, on one straight line.
    const double tip = 250 - 150 * (*speeds)[k] / *vmax;
    velk::svg_dot(canvas, x, 250);
    draw_arrow(canvas, x, 250, x, tip, "velkp-c2");
    svg_value_text(canvas, 330, 120 + 24.0 * k, "start", "velkp-vt",
                   "r = " + fq(radii[k], "m") + ": " + qt((*speeds)[k], "m/s"));
    tips.push_back({x, tip});
  }
  draw_polyline(canvas, tips, "velkp-c4", true);
  // The arc runs 14 px outside the rim at the upper left, away from the arrows, which stand on the
  // right half of the disc.
  angle_arc_points(canvas, 150, 250, k_px * *r + 14, 2.0, 2.8, "velkp-c");
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "ω = " + qt(*omega, "rad/s") + ", r = " + fq(*r, "m"));
  svg_value_text(canvas, 16, 44, "start", "velkp-vt", "v = ω r = " + qt(*v, "m/s") + " at the rim");
  return fmt::format(
      "A disc of radius {} turning at ω = {}: the speed of a point grows in proportion to its distance from the "
      "axis (arrows to scale; the dashed line joins their tips). Marked: the tangential speed the model returns, "
      "{}.",
      fq(*r, "m"), qt(*omega, "rad/s"), joined(radius_speed_texts(radii, *speeds), ", "));
}

std::optional<DiagramCaption> draw_swept_angle(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> f = given_si_value(request, "f");
  const std::optional<double> omega = result_value(request, "omega");
  if (!f || !omega || !(*f > 0)) return std::nullopt;
  // The period is solved through another capability, period_frequency, from the same f. If that
  // yields nothing, the figure is dropped before drawing starts.
  const std::optional<double> period = solve_points(request, "period_frequency", {{"f", *f}}, "T");
  if (!period) return std::nullopt;
  draw_ellipse(canvas, 200, 200, 140, 140, "velkp-c4");
  // The angle swept in 1 s equals ω in number. At f = 2.25 Hz it is about 14.14 rad; two whole
  // turns come off and a quarter circle is shaded, the same as at 0.25 Hz.
  double swept = std::fmod(*omega, 2 * pi);  // whole turns left out
  // fmod keeps the sign of its first argument, so a negative remainder is moved up by one turn
  // into the range the wedge is drawn in.
  if (swept < 0) swept += 2 * pi;
  std::vector<SvgPoint> wedge{{200, 200}};
  // The arc is made of 40 straight pieces, 41 points in all, after the centre. Even close to a
  // full turn each piece spans under 9° and strays less than half a pixel from the circle.
  for (int i = 0; i <= 40; ++i) {
    const double phi = i * swept / 40;
    wedge.push_back({200 + 140 * std::cos(phi), 200 - 140 * std::sin(phi)});
  }
  draw_polygon(canvas, wedge, "velkp-s");
  // The count stops at 7 because the eighth dot would fall on the first. With T = 0.8 s the labels
  // run from 0 to 0.7 s in steps of 0.1 s.
  for (int i = 0; i < 8; ++i) {
    const double phi = i * pi / 4;
    velk::svg_dot(canvas, 200 + 140 * std::cos(phi), 200 - 140 * std::sin(phi));
    svg_value_text(canvas, 200 + 162 * std::cos(phi), 200 - 162 * std::sin(phi) + 4, "middle", "velkp-lt",
                   fq(i * *period / 8, "s"));
  }
  svg_value_text(canvas, 370, 60, "start", "velkp-bt", "f = " + qt(*f, "Hz"));
  svg_value_text(canvas, 370, 84, "start", "velkp-vt", "ω = " + qt(*omega, "rad/s"));
  svg_value_text(canvas, 370, 106, "start", "velkp-vt", "T = " + fq(*period, "s"));
  svg_value_text(canvas, 370, 130, "start", "velkp-lt", "shaded: angle in 1 s");
  return fmt::format(
      "A point turning round a circle at f = {}: in one second it sweeps the angle ω times 1 s (shaded, whole "
      "turns left out), with ω = 2π f the angular frequency the model returns; dots every eighth of a period "
      "T = {} (from its period formula). Marked: ω = {}.",
      qt(*f, "Hz"), fq(*period, "s"), qt(*omega, "rad/s"));
}

}  // namespace corvel
