// Magnetic field diagrams: the force on a moving charge and on a wire, a solenoid's field,
// current loops of three radii, a charge's circular paths and a rod sliding on rails.
//
// A field B >= 0 points into the page (crosses), B < 0 out of it (dots); every text names the
// direction the drawing shows, with the field's size.
#include <fmt/format.h>

#include <cmath>

#include "figures_draw/diagram_builders.h"

namespace corvel {
namespace {

using velk::svg_value_text;

// Indexed by position in the three-value series of the loop and cyclotron diagrams: half, once and
// twice the given value. A longer series would need more entries here.
constexpr std::string_view kStrokes[] = {"velkp-c3", "velkp-c", "velkp-c2"};

// Zero counts as into the page. The marks, the texts and the force directions of the moving
// charge, the wire and the cyclotron paths take their sense of B from this same test on the sign,
// so they must change together.
bool into_page(double b) { return b >= 0; }
std::string_view page_text(bool into) { return into ? "into the page" : "out of the page"; }

// "0.5 T into the page" for B = 0.5 T, "0.5 T out of the page" for B = -0.5 T.
std::string field_text(double b) { return fq(std::fabs(b), "T") + " " + std::string(page_text(into_page(b))); }

// Used for the texts only. A given angle arrives in radians; without one the field is described as
// perpendicular, 90°.
double angle_degrees(const SolvedCapability& request) {
  const std::optional<double> theta = given_si_value(request, "theta");
  return theta ? degrees(*theta) : 90.0;
}

// The vertical force arrow beside a velocity or current to the right.
struct SideForce {
  // The arrow's x. Separate start points for up and down let a caller leave room for a symbol on
  // the line: the charge passes 186 and 214 round its dot of radius 12 at y 200, while the wire
  // passes 200 for both.
  double x;
  double up_from;    // an upward arrow runs from here to y 90
  double down_from;  // a downward arrow runs from here to y 310
};

// F = q v × B (or I L × B) points up when the two signs agree (zero counts as positive).
void draw_side_force(SvgCanvas& canvas, const SideForce& at, bool up, double f) {
  // The label gives the size without its sign, because the arrow already shows the direction.
  const std::string label = "F = " + fq(std::fabs(f), "N");
  if (up) {
    draw_arrow(canvas, at.x, at.up_from, at.x, 90, "velkp-c");
    svg_value_text(canvas, at.x + 10, 86, "start", "velkp-vt", label);
  } else {
    draw_arrow(canvas, at.x, at.down_from, at.x, 310, "velkp-c");
    svg_value_text(canvas, at.x + 10, 324, "start", "velkp-vt", label);
  }
}

}  // namespace

// The velocity is always drawn to the right, so the signs of q and B alone decide whether the
// force points up or down; θ appears in the texts but does not tilt anything.
std::optional<DiagramCaption> draw_moving_charge_force(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> q = given_si_value(request, "q");
  const std::optional<double> v = given_si_value(request, "v");
  const std::optional<double> b = given_si_value(request, "B");
  const std::optional<double> f = result_value(request, "F");
  if (!q || !v || !b || !f) return std::nullopt;
  const double angle = angle_degrees(request);
  // The field marks go first, since SVG paints in order and the charge and arrows have to lie on
  // top of them.
  draw_field_marks(canvas, 60, 70, 470, 310, into_page(*b));
  draw_dot(canvas, 200, 200, 12);
  svg_value_text(canvas, 200, 205, "middle", "velkp-bt", *q >= 0 ? "+" : "-");
  draw_arrow(canvas, 214, 200, 340, 200, "velkp-c2");
  svg_value_text(canvas, 348, 192, "start", "velkp-vt", "v = " + qt(*v, "m/s"));
  // For a velocity to the right and B into the page, v × B points up. A negative charge in that
  // field is pushed down, and a negative charge with B out of the page is pushed up again.
  draw_side_force(canvas, {200, 186, 214}, (*q >= 0) == (*b >= 0), *f);
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "B = " + field_text(*b) + ", θ = " + s4(angle) + "°");
  svg_value_text(canvas, 16, 44, "start", "velkp-vt", "q = " + fq(*q, "C"));
  return fmt::format(
      "A charge q = {} moving at v = {} through a uniform magnetic field B = {}, at {}° to the velocity: the force "
      "is perpendicular to both (F = q v × B). Marked: the force the model returns, F = {}.",
      fq(*q, "C"), qt(*v, "m/s"), field_text(*b), s4(angle), fq(*f, "N"));
}

std::optional<DiagramCaption> draw_wire_force(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> i = given_si_value(request, "I");
  const std::optional<double> l = given_si_value(request, "L");
  const std::optional<double> b = given_si_value(request, "B");
  const std::optional<double> f = result_value(request, "F");
  if (!i || !l || !b || !f) return std::nullopt;
  const double angle = angle_degrees(request);
  draw_field_marks(canvas, 140, 80, 380, 300, into_page(*b));
  // The outline spans x 140 to 380, the same as the field marks, and stands for the stretch L. The
  // wire drawn next runs past it on both sides.
  velk::svg_raw(canvas, R"(<rect class="velkp-s4" x="140" y="60" width="240" height="250"/>)");
  velk::svg_path_points(canvas, {{30, 200}, {490, 200}});
  draw_arrow(canvas, 40, 220, 120, 220, "velkp-c2");
  svg_value_text(canvas, 128, 212, "start", "velkp-vt", "I = " + fq(*i, "A"));
  draw_side_force(canvas, {260, 200, 200}, (*i >= 0) == (*b >= 0), *f);
  svg_value_text(canvas, 260, 325, "middle", "velkp-lt", "L = " + fq(*l, "m") + " in the field");
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "B = " + field_text(*b) + ", θ = " + s4(angle) + "°");
  return fmt::format(
      "A straight wire carrying I = {} to the right, with L = {} of it in a uniform field B = {}, at {}°: the force "
      "is perpendicular to wire and field (F = I L × B). Marked: the force the model returns, F = {}.",
      fq(*i, "A"), fq(*l, "m"), field_text(*b), s4(angle), fq(*f, "N"));
}

// The picture is a fixed sketch: no coordinate depends on the givens or the result, which appear
// in the texts alone.
std::optional<DiagramCaption> draw_solenoid_field(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> n = given_si_value(request, "nt");
  const std::optional<double> i = given_si_value(request, "I");
  const std::optional<double> b = result_value(request, "B");
  if (!n || !i || !b) return std::nullopt;
  // The 14 turns are 22 apart, from x 110 to x 396, so the axis arrows from 100 to 420 stick out
  // at both ends.
  for (int k = 0; k < 14; ++k) draw_ellipse(canvas, 110 + 22.0 * k, 150, 7, 60, "velkp-k");
  for (double y : {125.0, 150.0, 175.0}) draw_arrow(canvas, 100, y, 420, y, "velkp-c");
  draw_polyline(canvas, return_loop_points(true, 0, 30), "velkp-c4", true);
  draw_polyline(canvas, return_loop_points(false, 0, 30), "velkp-c4", true);
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "n = " + s4(*n) + " turns/m, I = " + fq(*i, "A"));
  svg_value_text(canvas, 260, 290, "middle", "velkp-vt", "B inside = " + fq(*b, "T"));
  return fmt::format(
      "A long solenoid with n = {} turns per metre carrying I = {}: inside, the field is uniform and along the axis "
      "(solid arrows); outside it is weak and returns round the ends (dashed, schematic). Marked: the field inside "
      "the model returns, B = {}.",
      s4(*n), fq(*i, "A"), fq(*b, "T"));
}

// Solves the model again for half, once and twice the radius and draws the three loops round one
// centre. A radius that is not above zero is refused, since the scale divides by it.
std::optional<DiagramCaption> draw_current_loops(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> i = given_si_value(request, "I");
  const std::optional<double> r = given_si_value(request, "r");
  const std::optional<double> b = result_value(request, "B");
  if (!i || !r || !b || !(*r > 0)) return std::nullopt;
  // Makes the given radius 80 units, so the loops are drawn 40, 80 and 160 in radius.
  const double s = 80 / *r;
  const std::vector<double> radii = half_once_twice(*r);
  // Changes r alone and leaves the other givens as they are. If the series cannot be solved there
  // is no diagram. Since B = μ0 I / 2r, I = 2 A at r = 0.1 m gives about 1.26e-5 T, and the
  // half-size loop twice that.
  const std::optional<std::vector<double>> fields = resolve_series(request, "r", radii, "B");
  if (!fields) return std::nullopt;
  std::vector<std::string> marked;
  for (int k = 0; k < 3; ++k) {
    const double r_k = radii[k];
    const double b_k = (*fields)[k];
    // The cap lies above the 160 of the largest loop, so it changes nothing for these three radii.
    const double radius = std::min(s * r_k, 190.0);
    draw_ellipse(canvas, 200, 220, radius, radius, kStrokes[k]);
    svg_value_text(canvas, 410, 120 + 26.0 * k, "start", "velkp-vt", "r = " + fq(r_k, "m") + ": " + fq(b_k, "T"));
    marked.push_back(fq(b_k, "T") + " for r = " + fq(r_k, "m"));
  }
  // A negative current runs clockwise, and its field at the centre points into the page.
  const bool anticlockwise = *i >= 0;
  // By the right-hand rule an anticlockwise current has its field at the centre out of the page.
  // This flag and the text below are therefore negations of each other: page_text asks whether the
  // field goes in.
  velk::svg_page_direction(canvas, 200, 220, anticlockwise);
  const std::string_view sense = anticlockwise ? "anticlockwise" : "clockwise";
  const std::string_view page = page_text(!anticlockwise);
  // The current is shown without its sign because the word for its sense already carries it.
  svg_value_text(canvas, 16, 24, "start", "velkp-bt",
                 fmt::format("I = {} {}: B at the centre {}", fq(std::fabs(*i), "A"), sense, page));
  svg_value_text(canvas, 16, 44, "start", "velkp-vt", "B = " + fq(*b, "T") + " at r = " + fq(*r, "m"));
  return fmt::format(
      "Circular loops of half, once and twice the given radius, each carrying I = {} {}: the field at the centre "
      "points {}. Marked: the field strength at the centre the model returns, {}.",
      fq(std::fabs(*i), "A"), sense, page, joined(marked, ", "));
}

// Draws three circles through one launch point. The radii come from the model; q and B are read
// here only to choose the side on which the circles lie and the field marks.
std::optional<DiagramCaption> draw_cyclotron_paths(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> v = given_si_value(request, "v");
  const std::optional<double> r = result_value(request, "r");
  if (!v || !r || !(*v > 0) || !(*r > 0)) return std::nullopt;
  const std::vector<double> speeds = half_once_twice(*v);
  const std::optional<std::vector<double>> radii = resolve_series(request, "v", speeds, "r");
  if (!radii) return std::nullopt;
  const std::optional<double> b = given_si_value(request, "B");
  if (!b) return std::nullopt;
  // Launched upwards, q v × B pushes a positive charge left in a field into the page; a
  // charge given without its sign counts as positive.
  const bool left = (given_si_value(request, "q").value_or(1.0) >= 0) == into_page(*b);
  draw_field_marks(canvas, 40, 110, 480, 360, into_page(*b));
  // Gives the circle at the stated speed a diameter of 110. As the radius grows with the speed,
  // the three are drawn with radii of 27.5, 55 and 110.
  const double s = 110 / (2 * *r);
  for (std::size_t k = 0; k < speeds.size(); ++k) {
    const double radius = s * (*radii)[k];
    // Shifting the centre sideways by exactly the radius makes every circle pass through (380,
    // 200). The middle one, curving left, has its centre at x 325.
    draw_ellipse(canvas, left ? 380 - radius : 380 + radius, 200, radius, radius, kStrokes[k]);
    svg_value_text(canvas, 16, 48 + 18.0 * k, "start", "velkp-vt",
                   qt(speeds[k], "m/s") + ": r = " + fq((*radii)[k], "m"));
  }
  velk::svg_dot(canvas, 380, 200);
  // The centres are level with the launch point, so this upward arrow is tangent to all three
  // circles.
  draw_arrow(canvas, 380, 200, 380, 160, "velkp-k");
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "B = " + field_text(*b));
  return fmt::format(
      "Circular paths of a charged particle launched upwards from the same point at half, once and twice the given "
      "speed across a uniform magnetic field {}, each radius a solve of the model and drawn to scale: the radius "
      "grows in proportion to the speed. Marked: r = {} at v = {}.",
      page_text(into_page(*b)), fq(*r, "m"), qt(*v, "m/s"));
}

// The layout is fixed and the rod always moves right; the field's sign changes the marks and the
// text, and the emf is quoted as the model returns it.
std::optional<DiagramCaption> draw_sliding_rod(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> b = given_si_value(request, "B");
  const std::optional<double> l = given_si_value(request, "l");
  const std::optional<double> v = given_si_value(request, "v");
  const std::optional<double> emf = result_value(request, "emf");
  if (!b || !l || !v || !emf) return std::nullopt;
  draw_field_marks(canvas, 120, 90, 480, 230, into_page(*b));
  velk::svg_path_points(canvas, {{60, 70}, {500, 70}});
  velk::svg_path_points(canvas, {{60, 250}, {500, 250}});
  // Joins the left ends of the rails at x 60, so that rod, rails and resistor form a closed loop.
  velk::svg_resistor(canvas, 60, 70, 60, 250);
  // Reaches 6 units past each rail, from y 64 to y 256 over rails at 70 and 250, so that the rod
  // is seen to touch both.
  velk::svg_raw(canvas, R"(<rect class="velkp-kd" x="296" y="64" width="8" height="192"/>)");
  draw_arrow(canvas, 310, 160, 390, 160, "velkp-c2");
  svg_value_text(canvas, 398, 152, "start", "velkp-vt", "v = " + qt(*v, "m/s"));
  svg_value_text(canvas, 290, 160, "end", "velkp-lt", "l = " + fq(*l, "m"));
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "B = " + field_text(*b) + ": ε = B l v = " + fq(*emf, "V"));
  return fmt::format(
      "A rod of length l = {} sliding at v = {} along two rails through a uniform field B = {}; the rails are "
      "joined by a resistor, closing the circuit. Marked: the induced emf the model returns, ε = B l v = {}.",
      fq(*l, "m"), qt(*v, "m/s"), field_text(*b), fq(*emf, "V"));
}

}  // namespace corvel
