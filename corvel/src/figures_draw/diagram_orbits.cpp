// Pressure and orbit diagrams: pressure on a tank wall at four depths, circular orbits at three
// radii and ellipses of one semi-major axis through one radius.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "figures_draw/diagram_builders.h"
#include "figures_draw/diagram_speeds.h"

namespace corvel {
namespace {

using velk::fixed_text;
using velk::svg_value_text;

// The eccentricities drawn: the first two candidates that reach the radius, else one that tries.
std::vector<double> vis_viva_eccentricities(double r, double a) {
  // An ellipse with its focus at the body covers distances from a(1 - e) to a(1 + e), so it
  // reaches r once e is at least |1 - r/a|. The extra 0.05 keeps the crossing away from the very
  // ends of the long axis. With r = 1.2a the bound is 0.25 and 0.3 and 0.5 are taken; with r =
  // 1.5a it is 0.55 and just 0.7 is left.
  const double e_min = std::fabs(1 - r / a) + 0.05;
  std::vector<double> chosen;
  // The candidates must stay in ascending order: draw_vis_viva_orbits takes the last one chosen as
  // the largest when it sets its scale.
  for (double e : {0.3, 0.5, 0.7}) {
    if (e >= e_min && chosen.size() < 2) chosen.push_back(e);
  }
  // The cap of 0.9 keeps the curve a closed ellipse. It reaches no farther than 1.9a, so at r =
  // 1.95a there is no crossing and the caller gives up the figure.
  if (chosen.empty()) chosen.push_back(std::min(e_min, 0.9));
  return chosen;
}

}  // namespace

// The model is solved again at a quarter, half, three quarters and the whole of h, and the arrows
// use those answers. The solved P appears just in the heading.
std::optional<DiagramCaption> draw_tank_pressure(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> h = given_si_value(request, "h");
  const std::optional<double> p = result_value(request, "P");
  if (!h || !(*h > 0) || !p) return std::nullopt;
  const std::vector<double> depths{0.25 * *h, 0.5 * *h, 0.75 * *h, *h};
  const std::optional<std::vector<double>> pressures = resolve_series(request, "h", depths, "P");
  if (!pressures) return std::nullopt;
  const std::optional<double> pmax = largest_magnitude(*pressures);
  if (!pmax) return std::nullopt;
  velk::svg_raw(canvas, R"(<rect class="velkp-s3" x="60" y="60" width="200" height="260"/>)");
  velk::svg_path_points(canvas, {{60, 40}, {60, 320}, {260, 320}, {260, 40}});
  // The largest pressure gets 180 px, so its arrow ends at x = 440 and leaves room for its label
  // on the 520 wide canvas.
  const double k = 180 / *pmax;
  // The dashed line starts on the wall at the surface, y = 60, where the gauge pressure is zero.
  std::vector<SvgPoint> tips{{260, 60}};
  std::vector<std::string> marked;
  for (std::size_t i = 0; i < depths.size(); ++i) {
    // Depth 0 falls on the surface at y = 60 and depth h on the floor at y = 320; half of h gives
    // 190. These numbers must move together with the tank outline above.
    const double y = 60 + 260 * depths[i] / *h;
    const double length = k * (*pressures)[i];
    draw_arrow(canvas, 260, y, 260 + length, y, "velkp-c");
    svg_value_text(canvas, 266 + length, y - 6, "start", "velkp-vt", fq((*pressures)[i], "Pa"));
    svg_value_text(canvas, 54, y + 4, "end", "velkp-lt", fq(depths[i], "m"));
    tips.push_back({260 + length, y});
    marked.push_back(fq((*pressures)[i], "Pa") + " at " + fq(depths[i], "m"));
  }
  draw_polyline(canvas, tips, "velkp-c4", true);
  svg_value_text(canvas, 16, 24, "start", "velkp-bt",
                 "gauge pressure P = ρ g h = " + fq(*p, "Pa") + " at " + fq(*h, "m"));
  return fmt::format(
      "Gauge pressure on the wall of a tank of liquid at four depths, arrows to scale, each a solve of the model: "
      "the pressure grows linearly with depth (dashed line). Marked: {}.",
      joined(marked, ", "));
}

std::optional<DiagramCaption> draw_orbit_speeds(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> mass = given_si_value(request, "M");
  const std::optional<double> r = given_si_value(request, "r");
  if (!mass || !r || !(*r > 0)) return std::nullopt;
  const std::vector<double> radii{*r, 2.5 * *r, 4 * *r};
  const std::optional<std::vector<double>> speeds = speed_at_radius(request, radii);
  if (!speeds) return std::nullopt;
  const std::optional<double> vmax = largest_magnitude(*speeds);
  if (!vmax) return std::nullopt;
  // The outermost orbit, 4r, is 190 px in radius, so the three are 47.5, 118.75 and 190 px
  // whatever r is. The lowest point is then y = 420, inside the row's height of 440.
  const double k = 190 / (4 * *r);
  draw_dot(canvas, 220, 230, std::max(0.5 * k * *r, 6.0));
  for (std::size_t i = 0; i < radii.size(); ++i) {
    const double radius = k * radii[i];
    // Each body sits 0.7 rad farther round than the last, which keeps the three dots and their
    // arrows off a common ray.
    const double angle = 0.6 + 0.7 * i;
    const SvgPoint body{220 + radius * std::cos(angle), 230 - radius * std::sin(angle)};
    // The fastest body gets 70 px. Speeds falling as one over the root of the radius give about
    // 70, 44 and 35 px.
    const double l = 70 * (*speeds)[i] / *vmax;
    draw_ellipse(canvas, 220, 230, radius, radius, "velkp-c4");
    velk::svg_dot(canvas, body.x, body.y);
    // The arrow is perpendicular to the radius and points anticlockwise; the sine and cosine terms
    // are both subtracted because y grows downwards on the canvas.
    draw_arrow(canvas, body.x, body.y, body.x - l * std::sin(angle), body.y - l * std::cos(angle), "velkp-c2");
    svg_value_text(canvas, 16, 48 + 20.0 * i, "start", "velkp-vt",
                   "r = " + fq(radii[i], "m") + ": v = " + qt((*speeds)[i], "m/s"));
  }
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "M = " + s4(*mass) + " kg");
  std::vector<std::string> marked;
  for (std::size_t i = 0; i < radii.size(); ++i) marked.push_back(qt((*speeds)[i], "m/s") + " at " + fq(radii[i], "m"));
  return fmt::format(
      "Circular orbits round a body of mass M = {} kg drawn to scale at the given radius and at 2.5 and 4 times it, "
      "with velocity arrows to scale: the farther out, the slower. Marked: the orbital speeds the model returns, "
      "{}.",
      s4(*mass), joined(marked, ", "));
}

std::optional<DiagramCaption> draw_vis_viva_orbits(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> mass = given_si_value(request, "M");
  const std::optional<double> r = given_si_value(request, "r");
  const std::optional<double> a = given_si_value(request, "a");
  const std::optional<double> v = result_value(request, "v");
  // The vis-viva speed squared is proportional to 2/r - 1/a, which is positive only while r is
  // below 2a, the limit for a closed orbit of that axis.
  if (!mass || !r || !a || !v || !(*r > 0) || !(*a > 0) || !(2 * *a > *r)) return std::nullopt;
  const std::vector<double> eccentricities = vis_viva_eccentricities(*r, *a);
  // The far end of the longest ellipse lies (1 + e)a from the focus; this puts it 170 px to the
  // left of the body.
  const double k = 170 / ((1 + eccentricities.back()) * *a);
  const double drawn_a = k * *a;
  const double drawn_r = k * *r;
  // One stroke for each eccentricity: vis_viva_eccentricities returns at most two, and raising
  // that limit needs another entry here.
  static constexpr std::string_view kStrokes[] = {"velkp-c", "velkp-c3"};
  int crossings = 0;
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < eccentricities.size(); ++i) {
    const double e = eccentricities[i];
    // The body stays at (260, 230) as the shared focus, so each centre moves left by ae. The near
    // end of the orbit is then on the right, and the true anomaly is measured from the positive x
    // direction.
    draw_ellipse(canvas, 260 - k * *a * e, 230, drawn_a, k * *a * std::sqrt(1 - e * e), kStrokes[i]);
    // The true anomaly where the orbit is at distance r.
    const double c = ((1 - e * e) * *a / *r - 1) / e;
    // Outside -1 to 1 the ellipse does not reach r and acos would give NaN. For r = a and e = 0.3,
    // c is -0.3 and the dot lies at about 107°. The mirror crossing below the axis is not marked.
    if (std::fabs(c) <= 1) {
      const double nu = std::acos(c);
      velk::svg_dot(canvas, 260 + drawn_r * std::cos(nu), 230 - drawn_r * std::sin(nu));
      ++crossings;
    }
    texts.push_back("e = " + s4(e));
  }
  // The ellipses are already on the canvas here, but diagram_figures drops the canvas of a builder
  // that returns nothing.
  if (crossings == 0) return std::nullopt;
  draw_dot(canvas, 260, 230, 8);
  velk::svg_raw(canvas, "<circle class=\"velkp-c4\" stroke-dasharray=\"5 4\" cx=\"260.0\" cy=\"230.0\" r=\"" +
                            fixed_text(drawn_r) + "\"/>");
  svg_value_text(canvas, 16, 24, "start", "velkp-bt",
                 "a = " + fq(*a, "m") + ", r = " + fq(*r, "m") + ": v = " + qt(*v, "m/s"));
  svg_value_text(canvas, 16, 44, "start", "velkp-vt", "M = " + s4(*mass) + " kg; " + joined(texts, ", "));
  svg_value_text(canvas, 504, 430, "end", "velkp-lt", "dashed: the circle of radius r");
  return fmt::format(
      "Orbits round a body of mass M = {} kg with the same semi-major axis a = {} but eccentricities {}, each "
      "crossing the circle of radius r = {} (dashed; the ellipses are drawn from that geometry). The vis-viva "
      "equation gives every one the same speed at that radius, whatever its shape. Marked: v = {} (returned).",
      s4(*mass), fq(*a, "m"), joined(texts, " and "), fq(*r, "m"), qt(*v, "m/s"));
}

}  // namespace corvel
