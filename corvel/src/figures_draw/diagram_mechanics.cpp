// Mechanics drawings: a block on an incline, an Atwood machine with a massive pulley, a bead on
// a spinning hoop and a head-on elastic collision.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "figures_draw/diagram_builders.h"

namespace corvel {
namespace {

using std::numbers::pi;
using velk::svg_value_text;

// Canvas points of offsets along the slope (a, up it) and into it (b) from the block centre.
std::vector<SvgPoint> slope_frame_points(SvgPoint centre, double theta, const std::vector<SvgPoint>& offsets) {
  std::vector<SvgPoint> points;
  for (const SvgPoint& o : offsets) {
    // Canvas y grows downward, so a step up the slope lowers y and a step into it raises y. At
    // theta 0 the offset (28, -22) becomes centre.x + 28, centre.y - 22, the block's upper right
    // corner.
    points.push_back({centre.x + o.x * std::cos(theta) + o.y * std::sin(theta),
                      centre.y - o.x * std::sin(theta) + o.y * std::cos(theta)});
  }
  return points;
}

// The text starts with "; " because the caption sets it straight after its closing bracket and
// adds the full stop itself. a0 is the acceleration solved again with Ir set to 0.
std::string massless_pulley_note(double a0) {
  return "; with a massless pulley it would be " + qt(a0, "m/s^2") + " (also returned)";
}

// Passed unchanged to both rows, so an arrow in "before" and one in "after" can be compared by
// length.
struct Collision {
  double m1 = 0.0;
  double m2 = 0.0;
  double scale = 0.0;  // units per m/s
};

// y is the height of the two bodies' centres; the title, floor and arrows are placed from it. The
// bodies stand at x 180 and 320 in either row, so the drawing shows velocities, not how far the
// bodies have moved.
void draw_collision_row(SvgCanvas& canvas, const Collision& c, double y, double u1, double u2, std::string_view title) {
  svg_value_text(canvas, 16, y - 30, "start", "velkp-lt", title);
  velk::svg_path_points(canvas, {{20, y + 22}, {500, y + 22}});
  // For positive masses the size runs from 14 to 22 with the body's share of the total, and 22 is
  // also the floor's distance below y. Masses of 3 and 1 give 20 and 16.
  draw_dot(canvas, 180, y, 14 + 8 * c.m1 / (c.m1 + c.m2));
  draw_dot(canvas, 320, y, 14 + 8 * c.m2 / (c.m1 + c.m2));
  const struct {
    double x;
    double u;
    std::string_view stroke;
  } bodies[] = {{180, u1, "velkp-c"}, {320, u2, "velkp-c2"}};
  for (const auto& body : bodies) {
    if (body.u == 0.0) continue;  // a body at rest gets neither arrow nor label
    // The sign of u gives the direction: with scale 30, a velocity of -2 from x 320 puts the tip
    // at 260.
    const double tip = body.x + c.scale * body.u;
    draw_arrow(canvas, body.x, y - 34, tip, y - 34, body.stroke);
    // The label sits past the tip and its text runs away from the arrow, so the anchor changes
    // with the direction.
    if (tip >= body.x) {
      svg_value_text(canvas, tip + 8, y - 42, "start", "velkp-vt", qt(body.u, "m/s"));
    } else {
      svg_value_text(canvas, tip - 8, y - 42, "end", "velkp-vt", qt(body.u, "m/s"));
    }
  }
}

}  // namespace

// N is the request's own result, while W and the part along the slope come from two further
// solves. Nothing is drawn until each value is known, so returning nullopt leaves the canvas
// untouched.
std::optional<DiagramCaption> draw_incline_forces(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> theta = given_si_value(request, "theta");
  const std::optional<double> n = result_value(request, "N");
  // Writing the range tests as negated comparisons also turns away a NaN angle. The open range is
  // needed because tan θ is a divisor below and grows without bound towards pi / 2.
  if (!m || !theta || !n || !(*theta > 0) || !(*theta < pi / 2)) return std::nullopt;
  std::vector<ValuePoint> weight_points{{"m", *m}};
  std::vector<ValuePoint> along_points{{"m", *m}, {"theta", *theta}};
  // g joins both solves or neither, so the weight and its component rest on the same gravity.
  for (const ValuePoint& g : optional_point(request, "g")) {
    weight_points.push_back(g);
    along_points.push_back(g);
  }
  const std::optional<double> w = solve_points(request, "weight", weight_points, "W");
  if (!w) return std::nullopt;
  const std::optional<double> along = solve_points(request, "weight_component_along_incline", along_points, "F");
  if (!along) return std::nullopt;
  const double forces[] = {*w, *n, *along};
  // One scale serves the three arrows, with the largest force drawn 120 long. Forces of 20, 17.3
  // and 10 N give s = 6 and lengths of 120, 104 and 60. Without a usable largest value the figure
  // is dropped before the division.
  const std::optional<double> fmax = largest_magnitude(forces);
  if (!fmax) return std::nullopt;
  const double s = 120 / *fmax;

  // The cap of 0.95 holds the base to 399 on slopes below about 18 degrees. At 30 degrees base is
  // about 364 and the rise 210, so y_top is 110.
  double base = 420 * std::min(std::cos(*theta), 0.95);
  double y_top = 320 - base * std::tan(*theta);
  // This starts at about 38 degrees, where 420 sin θ passes 260. At 60 degrees the base shrinks to
  // about 150, which keeps the slope at 60.
  if (y_top < 60) {  // too steep for the canvas: keep the angle, cut the height to 260
    base = 260 / std::tan(*theta);
    y_top = 60;
  }
  const double x_end = 60 + base;
  draw_polygon(canvas, {{60, 320}, {x_end, y_top}, {x_end, 320}}, "velkp-s4");
  velk::svg_path_points(canvas, {{60, 320}, {x_end, y_top}, {x_end, 320}, {60, 320}});
  angle_arc_points(canvas, 60, 320, 40, 0, *theta, "velkp-c4");
  const double sin_t = std::sin(*theta);
  const double cos_t = std::cos(*theta);
  // Starts from the middle of the slope and moves 22 straight out of it. That is half the block's
  // height, so its lower face lies on the slope.
  const SvgPoint centre{(60 + x_end) / 2 - 22 * sin_t, (320 + y_top) / 2 - 22 * cos_t};
  std::vector<SvgPoint> corners = slope_frame_points(centre, *theta, {{-28, -22}, {28, -22}, {28, 22}, {-28, 22}});
  draw_polygon(canvas, corners, "velkp-s4");
  // The outline is an open polyline, so the first corner is added again to close it. The filled
  // polygon above must be drawn before this.
  corners.push_back(corners.front());
  draw_polyline(canvas, corners, "velkp-k");
  draw_labelled_arrow(canvas, centre.x, centre.y, centre.x, centre.y + s * *w, "velkp-c4", "W = " + fq(*w, "N"));
  draw_labelled_arrow(canvas, centre.x, centre.y, centre.x - s * *n * sin_t, centre.y - s * *n * cos_t, "velkp-c2",
                      "N = " + fq(*n, "N"));
  // Down the slope is left and down on the canvas, as the incline rises to the right. This arrow
  // is a component of W, not a third force on the block, hence "along" in its label.
  draw_labelled_arrow(canvas, centre.x, centre.y, centre.x - s * *along * cos_t, centre.y + s * *along * sin_t,
                      "velkp-c", fq(*along, "N") + " along");
  svg_value_text(canvas, 16, 24, "start", "velkp-bt",
                 "m = " + fq(*m, "kg") + " on a " + s4(degrees(*theta)) + "° incline");
  return fmt::format(
      "Forces on a {} block on a frictionless {}° incline, each a solve of the model and drawn to scale: weight {}, "
      "normal force N = m g cos θ = {}, component of the weight along the slope {}.",
      fq(*m, "kg"), s4(degrees(*theta)), fq(*w, "N"), fq(*n, "N"), fq(*along, "N"));
}

// Apart from the block sizes, which follow the masses, the layout is fixed. The sign of a picks
// the arrow directions and its size appears in the text alone.
std::optional<DiagramCaption> draw_atwood_machine(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> m1 = given_si_value(request, "m1");
  const std::optional<double> m2 = given_si_value(request, "m2");
  const std::optional<double> inertia = given_si_value(request, "Ir");
  const std::optional<double> radius = given_si_value(request, "R");
  const std::optional<double> a = result_value(request, "a");
  if (!m1 || !m2 || !inertia || !radius || !a) return std::nullopt;
  // Optional: without it the comparison is left out, the figure stays.
  const std::optional<double> a0 = override_result(request, {{"Ir", 0.0}}, "a");
  velk::svg_path_points(canvas, {{260, 20}, {260, 50}});
  velk::svg_raw(canvas, R"(<rect class="velkp-ka" x="200" y="10" width="120" height="10"/>)");
  // With the centre at x 260 and size 40, the pulley's edges are at 220 and 300, where the two
  // cords hang.
  draw_dot(canvas, 260, 90, 40);
  velk::svg_dot(canvas, 260, 90);
  // A larger y hangs lower, so the heavier block ends at 260 and the lighter at 190. Both lines
  // test the same condition and must change together; equal masses are placed as if m1 were the
  // heavier.
  const double y_left = *m2 > *m1 ? 190 : 260;
  const double y_right = *m1 < *m2 ? 260 : 190;
  velk::svg_path_points(canvas, {{220, 90}, {220, y_left}});
  velk::svg_path_points(canvas, {{300, 90}, {300, y_right}});
  // Each side is 30 plus up to 20 for the block's share of the total mass: 3 kg and 1 kg give 45
  // and 35. Half the side is taken off x below to centre the block on its cord.
  const double side1 = 30 + 20 * *m1 / (*m1 + *m2);
  const double side2 = 30 + 20 * *m2 / (*m1 + *m2);
  draw_block(canvas, 220 - side1 / 2, y_left, side1, side1);
  draw_block(canvas, 300 - side2 / 2, y_right, side2, side2);
  svg_value_text(canvas, 212 - side1 / 2, y_left + side1 / 2 + 4, "end", "velkp-lt", "m1 = " + fq(*m1, "kg"));
  svg_value_text(canvas, 308 + side2 / 2, y_right + side2 / 2 + 4, "start", "velkp-lt", "m2 = " + fq(*m2, "kg"));
  // A positive a means that m1 goes down and m2 up; a negative one swaps the arrows. Their length
  // is fixed at 60, so they show direction and not size.
  if (*a >= 0) {
    draw_arrow(canvas, 160, 200, 160, 260, "velkp-c");
    draw_arrow(canvas, 360, 200, 360, 140, "velkp-c");
  } else {
    draw_arrow(canvas, 160, 200, 160, 140, "velkp-c");
    draw_arrow(canvas, 360, 200, 360, 260, "velkp-c");
  }
  svg_value_text(canvas, 310, 60, "start", "velkp-lt", "I = " + s4(*inertia) + " kg·m², R = " + fq(*radius, "m"));
  svg_value_text(canvas, 16, 330, "start", "velkp-bt", "a = " + qt(*a, "m/s^2"));
  if (a0) svg_value_text(canvas, 16, 352, "start", "velkp-vt", "with a massless pulley: " + qt(*a0, "m/s^2"));
  return fmt::format(
      "An Atwood machine: masses m1 = {} and m2 = {} on a cord over a pulley with moment of inertia I = {} kg·m² "
      "and radius R = {}. Marked: the acceleration the model returns, a = {} (the heavier mass down){}.",
      fq(*m1, "kg"), fq(*m2, "kg"), s4(*inertia), fq(*radius, "m"), qt(*a, "m/s^2"),
      a0 ? massless_pulley_note(*a0) : "");
}

// The hoop is drawn with radius 150 whatever R is, so theta alone shapes the picture; R and w
// enter through the text.
std::optional<DiagramCaption> draw_bead_hoop(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> w = given_si_value(request, "w");
  const std::optional<double> radius = given_si_value(request, "R");
  const std::optional<double> theta = result_value(request, "theta");
  if (!w || !radius || !theta) return std::nullopt;
  draw_ellipse(canvas, 200, 200, 150, 150, "velkp-k");
  velk::svg_dashed_line(canvas, 200, 20, 200, 370);
  // theta is measured from the bottom of the hoop: 0 puts the bead at (200, 350), and pi / 3 at
  // about (330, 275).
  const SvgPoint bead{200 + 150 * std::sin(*theta), 200 + 150 * std::cos(*theta)};
  velk::svg_dashed_line(canvas, 200, 200, bead.x, bead.y);
  velk::svg_dashed_line(canvas, 200, bead.y, bead.x, bead.y);
  draw_dot(canvas, bead.x, bead.y, 9);
  // These arc angles count anticlockwise from the right, so -pi / 2 points straight down and the
  // arc opens from there to the bead.
  angle_arc_points(canvas, 200, 200, 40, -pi / 2, -pi / 2 + *theta, "velkp-c");
  // In metres, from the real R rather than the drawn 150. It is worked out here and not solved,
  // which is why the caption calls it derived.
  const double circle = *radius * std::sin(*theta);
  svg_value_text(canvas, 214, 256, "start", "velkp-lt", "θ = " + s4(degrees(*theta)) + "°");
  svg_value_text(canvas, bead.x + 14, bead.y, "start", "velkp-vt", "R sin θ = " + fq(circle, "m"));
  svg_value_text(canvas, 370, 60, "start", "velkp-bt", "ω = " + qt(*w, "rad/s"));
  svg_value_text(canvas, 370, 84, "start", "velkp-vt", "R = " + fq(*radius, "m"));
  svg_value_text(canvas, 370, 108, "start", "velkp-vt", "θ = " + s4(*theta) + " rad");
  return fmt::format(
      "A bead free to slide on a hoop of radius R = {} spinning about its vertical diameter at ω = {}: it settles "
      "where gravity and the required centripetal force balance. Marked: the equilibrium angle the model returns, "
      "θ = {} rad = {}° from the bottom, and the radius of the bead's circle R sin θ = {} (derived).",
      fq(*radius, "m"), qt(*w, "rad/s"), s4(*theta), s4(degrees(*theta)), fq(circle, "m"));
}

// The request yields the first body's final velocity; the second's comes from another formula fed
// the same four inputs, so the two describe one collision.
std::optional<DiagramCaption> draw_elastic_collision(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> m1 = given_si_value(request, "m1");
  const std::optional<double> m2 = given_si_value(request, "m2");
  const std::optional<double> v1 = given_si_value(request, "v1");
  const std::optional<double> v2 = given_si_value(request, "v2");
  const std::optional<double> v1f = result_value(request, "v1f");
  if (!m1 || !m2 || !v1 || !v2 || !v1f) return std::nullopt;
  const std::optional<double> v2f = solve_points(request, "elastic_collision_second_final",
                                                 {{"m1", *m1}, {"m2", *m2}, {"v1", *v1}, {"v2", *v2}}, "v2f");
  if (!v2f) return std::nullopt;
  const double speeds[] = {*v1, *v2, *v1f, *v2f};
  // The largest of the four speeds sets the scale for both rows, at 90 long. Masses of 2 and 1
  // with velocities 3 and 0 end at 1 and 4, so the scale is 22.5 and the first body's arrow
  // shrinks from 67.5 to 22.5.
  const std::optional<double> vmax = largest_magnitude(speeds);
  if (!vmax) return std::nullopt;
  const Collision c{*m1, *m2, 90 / *vmax};
  draw_collision_row(canvas, c, 110, *v1, *v2, "before");
  draw_collision_row(canvas, c, 250, *v1f, *v2f, "after");
  svg_value_text(canvas, 180, 140, "middle", "velkp-lt", fq(*m1, "kg"));
  svg_value_text(canvas, 320, 140, "middle", "velkp-lt", fq(*m2, "kg"));
  // Summed from the starting velocities; that it also holds afterwards is conservation of
  // momentum. In the example of masses 2 and 1 it is 2 * 3 + 0 = 6 before and 2 * 1 + 1 * 4 = 6
  // after.
  const double momentum = *m1 * *v1 + *m2 * *v2;
  svg_value_text(canvas, 504, 318, "end", "velkp-vt", "total momentum " + s4(momentum) + " kg·m/s before and after");
  return fmt::format(
      "A head-on elastic collision: a {} body at {} strikes a {} body moving at {}; velocity arrows to scale. "
      "Marked: the final velocities the model returns, {} for the first and {} for the second; total momentum {} "
      "kg·m/s (derived from the inputs).",
      fq(*m1, "kg"), qt(*v1, "m/s"), fq(*m2, "kg"), qt(*v2, "m/s"), qt(*v1f, "m/s"), qt(*v2f, "m/s"), s4(momentum));
}

}  // namespace corvel
