// Torque, angular momentum and oscillation drawings: a force on a lever, a point mass going
// round a centre, pendulums of three lengths and masses on three springs.
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "figures_draw/diagram_builders.h"

namespace corvel {
namespace {

using std::numbers::pi;
using velk::svg_value_text;

// The lower edge is at y = 40, the height from which draw_pendulums hangs its strings and
// draw_spring_masses its springs; move them together.
constexpr std::string_view kSupport = R"(<rect class="velkp-ka" x="40" y="30" width="440" height="10"/>)";

// The sense of an angular momentum, by the drawing's own page marker.
std::string_view page_sense(double l) { return l >= 0 ? "out of the page" : "into the page"; }

}  // namespace

// The lever and the force arrow have fixed lengths, so the angle alone is drawn true; r, F and the
// torques are given as text. Both torques come from the model, and a failed solve at 90° gives up
// the figure before anything is drawn.
std::optional<DiagramCaption> draw_lever_torque(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> r = given_si_value(request, "r");
  const std::optional<double> f = given_si_value(request, "F");
  const std::optional<double> tau = result_value(request, "tau");
  if (!r || !f || !tau) return std::nullopt;
  // Without a given angle the force is taken as perpendicular to the lever, in which case both
  // torques belong to the same angle.
  const double theta = given_si_value(request, "theta").value_or(pi / 2);
  const std::optional<double> tau90 = override_result(request, {{"theta", pi / 2}}, "tau");
  if (!tau90) return std::nullopt;
  // The bar is 12 px thick from y = 194, so its middle is y = 200, the line that holds both the
  // tip of the pivot and the point where the force acts.
  velk::svg_raw(canvas, R"(<path class="velkp-kd" d="M90,200 L76,224 L104,224 Z"/>)"
                        R"(<rect class="velkp-ka" x="90" y="194" width="320" height="12"/>)");
  svg_value_text(canvas, 245, 226, "middle", "velkp-lt", "r = " + fq(*r, "m"));
  // The angle is counted from the lever's outward direction, anticlockwise on the canvas. At 60°
  // the 110 px arrow ends at about (455, 104.7).
  const double tip_x = 400 + 110 * std::cos(theta);
  const double tip_y = 200 - 110 * std::sin(theta);
  draw_labelled_arrow(canvas, 400, 200, tip_x, tip_y, "velkp-c", "F = " + fq(*f, "N"));
  // At 90° the perpendicular component is the force itself and its arrow would lie on top of the
  // first one. The tolerance absorbs rounding in an angle converted to radians.
  if (std::fabs(theta - pi / 2) > 1e-6) {
    draw_arrow(canvas, 400, 200, 400, tip_y, "velkp-c2");
    svg_value_text(canvas, 394, 140, "end", "velkp-vt", "F sin θ = " + fq(*f * std::sin(theta), "N"));
  }
  angle_arc_points(canvas, 400, 200, 26, 0, theta, "velkp-c4");
  svg_value_text(canvas, 430, 218, "start", "velkp-lt", "θ = " + s4(degrees(theta)) + "°");
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "τ = r F sin θ = " + s4(*tau) + " N·m");
  svg_value_text(canvas, 16, 44, "start", "velkp-vt", "at 90°: " + s4(*tau90) + " N·m");
  return fmt::format(
      "A force F = {} applied at r = {} from a pivot at θ = {}° to the lever: only its component perpendicular to "
      "the lever, F sin θ, turns it. Marked: the torque the model returns, τ = {} N·m (at 90° it would be {} N·m, "
      "also returned).",
      fq(*f, "N"), fq(*r, "m"), s4(degrees(theta)), s4(*tau), s4(*tau90));
}

// The picture is a fixed layout with the body at the right end of the horizontal radius; the
// inputs change the labels, and the sign of L changes the marker at the centre.
std::optional<DiagramCaption> draw_orbiting_mass(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> v = given_si_value(request, "v");
  const std::optional<double> r = given_si_value(request, "r");
  const std::optional<double> l = result_value(request, "L");
  if (!m || !v || !r || !l) return std::nullopt;
  draw_ellipse(canvas, 180, 250, 150, 150, "velkp-c4");
  // This test of the sign is the same as in page_sense and in the caption's choice of dot or
  // cross. All three must agree, zero included, or the words contradict the marker.
  velk::svg_page_direction(canvas, 180, 250, *l >= 0);
  velk::svg_dashed_line(canvas, 180, 250, 330, 250);
  svg_value_text(canvas, 255, 268, "middle", "velkp-lt", "r = " + fq(*r, "m"));
  draw_dot(canvas, 330, 250, 10);
  // The arrow starts 12 px above the centre of the body, just clear of its 10 px radius, and is
  // vertical because the radius drawn here is horizontal.
  draw_arrow(canvas, 330, 238, 330, 140, "velkp-c2");
  svg_value_text(canvas, 340, 136, "start", "velkp-vt", "v = " + qt(*v, "m/s"));
  svg_value_text(canvas, 16, 24, "start", "velkp-bt",
                 fmt::format("L = m v r = {} kg·m²/s, {}", s4(*l), page_sense(*l)));
  svg_value_text(canvas, 16, 44, "start", "velkp-vt", "m = " + fq(*m, "kg"));
  return fmt::format(
      "A {} body moving at v = {} perpendicular to its radius r = {} about a centre: its angular momentum points "
      "{} (right-hand rule, the {} at the centre). Marked: the value the model returns, L = m v r = {} kg·m²/s.",
      fq(*m, "kg"), qt(*v, "m/s"), fq(*r, "m"), page_sense(*l), *l >= 0 ? "dot" : "cross", s4(*l));
}

std::optional<DiagramCaption> draw_pendulums(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> lp = given_si_value(request, "Lp");
  if (!lp || !(*lp > 0)) return std::nullopt;
  // The factors are squares of 1/2, 1 and 3/2, so the periods come out in those ratios: a given
  // period of 2 s is flanked by 1 s and 3 s.
  const std::vector<double> lengths{0.25 * *lp, *lp, 2.25 * *lp};
  const std::optional<std::vector<double>> periods = resolve_series(request, "Lp", lengths, "T");
  if (!periods) return std::nullopt;
  velk::svg_raw(canvas, kSupport);
  // The longest string gets 240 px, which leaves about 107 px for the given length and 27 px for
  // the quarter.
  const double s = 240 / (2.25 * *lp);
  std::vector<std::string> marked;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    const double x = 110 + 150.0 * i;
    const double l = s * lengths[i];
    // The swing is 0.25 rad, about 14°, from the vertical, hence sine for x and cosine for y. The
    // dashed line has the same length and shows the rest position.
    const SvgPoint bob{x + l * std::sin(0.25), 40 + l * std::cos(0.25)};
    velk::svg_dashed_line(canvas, x, 40, x, 40 + l);
    velk::svg_path_points(canvas, {{x, 40}, bob});
    draw_dot(canvas, bob.x, bob.y, 9);
    svg_value_text(canvas, x - 6, 40 + l / 2, "end", "velkp-lt", fq(lengths[i], "m"));
    svg_value_text(canvas, bob.x, bob.y + 26, "middle", "velkp-vt", "T = " + fq((*periods)[i], "s"));
    marked.push_back(fq((*periods)[i], "s") + " for " + fq(lengths[i], "m"));
  }
  return fmt::format(
      "Simple pendulums of a quarter, once and 2.25 times the given length drawn to scale (small swings): each "
      "period a solve of the model; the period grows with the square root of the length, so a pendulum 9 times "
      "longer swings 3 times slower. Marked: {}.",
      joined(marked, ", "));
}

// Each mass is solved for again with the spring constant unchanged. The already solved T must
// exist, but it is used only in the caption, beside the periods of the series.
std::optional<DiagramCaption> draw_spring_masses(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> k = given_si_value(request, "k");
  const std::optional<double> t = result_value(request, "T");
  if (!m || !k || !t || !(*m > 0)) return std::nullopt;
  // Masses of 1, 4 and 9 times m give periods of 1, 2 and 3 times the first, since the period goes
  // with the root of the mass.
  const std::vector<double> masses{*m, 4 * *m, 9 * *m};
  const std::optional<std::vector<double>> periods = resolve_series(request, "m", masses, "T");
  if (!periods) return std::nullopt;
  velk::svg_raw(canvas, kSupport);
  std::vector<std::string> marked;
  for (std::size_t i = 0; i < masses.size(); ++i) {
    const double x = 110 + 150.0 * i;
    // Spring length and block size follow the position in the row, not the mass: the springs end
    // at 160, 185 and 210 and the sides are 30, 38 and 46 px. They show the order and are not to
    // scale.
    const double bottom = 160 + 25.0 * i;
    const double side = 30 + 8.0 * i;
    // The spring ends at the y where the block's top edge begins, so both must use the same value
    // to stay joined.
    spring_zigzag(canvas, x, 40, x, bottom, 7, 10);
    draw_block(canvas, x - side / 2, bottom, side, side);
    svg_value_text(canvas, x, bottom + side + 16, "middle", "velkp-lt", fq(masses[i], "kg"));
    svg_value_text(canvas, x, bottom + side + 34, "middle", "velkp-vt", "T = " + fq((*periods)[i], "s"));
    marked.push_back(fq((*periods)[i], "s"));
  }
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "k = " + qt(*k, "N/m"));
  return fmt::format(
      "Masses of once, 4 and 9 times the given {} on identical springs of stiffness k = {}: the period of "
      "oscillation, a solve of the model for each, grows with the square root of the mass, independent of the "
      "amplitude. Marked: the periods {} (given: {}).",
      fq(*m, "kg"), qt(*k, "N/m"), joined(marked, ", "), fq(*t, "s"));
}

}  // namespace corvel
