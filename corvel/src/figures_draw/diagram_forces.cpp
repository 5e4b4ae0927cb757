// Force diagrams: a force at an angle doing work, a stretched spring with Hooke's line, the
// forces on a body at rest, accelerating, hanging, sliding and pushed, and a spring launch.
#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "figures_draw/diagram_builders.h"
#include "velk/charts.h"
#include "velk/resolve.h"

namespace corvel {
namespace {

using velk::svg_value_text;

constexpr double kForceArrow = 120.0;  // the work diagram's force, whatever its size

// The work diagram marks the work, or the angle when that was asked for.
constexpr std::array<MarkedOutput, 2> kWorkOutputs{{
    {"W", "the work", "W", "J"},
    {"theta", "the angle", "θ", "°"},
}};

// How many extensions are solved for the spring chart. The caption of draw_spring_force spells out
// the same 20 as plain text, so the two must change together.
constexpr int kSpringSweep = 20;
// Passed to embed_chart to place the chart below the drawing, whose lowest text sits at y 168; a
// smaller offset risks running the two into each other.
constexpr int kSpringChartOffset = 180;

// Units per newton so that the largest of the magnitudes is `length` long.
std::optional<double> force_scale(double length, std::initializer_list<double> magnitudes) {
  // The span only borrows the list's storage, which lives until the caller's full expression ends,
  // so it must not be kept beyond this call.
  std::optional<double> largest = largest_magnitude(std::span<const double>(magnitudes.begin(), magnitudes.size()));
  // Callers test for this before their first drawing call, so a failed scale leaves the canvas
  // untouched.
  if (!largest) return std::nullopt;
  // With a length of 100 and magnitudes 50 and 20 the scale is 2, so the arrows come out 100 and
  // 40 long and keep their true ratio.
  return length / *largest;
}

}  // namespace

// Builds a right triangle at the edge of the first block: the force is the hypotenuse and its
// component along the motion the base. The angle stays in radians for the trigonometry and the
// arc; degrees() converts it for the texts.
std::optional<DiagramCaption> draw_work(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> f = given_si_value(request, "F");
  const std::optional<double> d = given_si_value(request, "d");
  const std::optional<double> w = result_value(request, "W");
  if (!f || !d || !w) return std::nullopt;
  // The angle is the answer when it was asked for, and 0 when it was neither given nor asked.
  const double theta = result_value(request, "theta").value_or(0.0);
  draw_hatching(canvas, 30, 490, 200);
  draw_block(canvas, 80, 150, 80, 50);
  draw_block(canvas, 360, 150, 80, 50);
  velk::svg_dashed_line(canvas, 120, 230, 400, 230);
  draw_arrow(canvas, 120, 230, 400, 230, "velkp-c4");
  svg_value_text(canvas, 260, 250, "middle", "velkp-lt", "d = " + fq(*d, "m"));
  // The tail sits at the middle of the block's right edge, (160, 175). The sine is subtracted
  // below because SVG's y grows downwards: at θ = 60° the tip lands at about (220, 71).
  const double px = 160 + kForceArrow * std::cos(theta);
  const double py = 175 - kForceArrow * std::sin(theta);
  draw_labelled_arrow(canvas, 160, 175, px, py, "velkp-c", "F = " + fq(*f, "N"));
  draw_arrow(canvas, 160, 175, px, 175, "velkp-c2");
  velk::svg_dashed_line(canvas, px, py, px, 175);
  double along = *f * std::cos(theta);
  // In doubles cos(π/2) is about 6e-17, not 0, so F = 10 N would print a stray 6e-16. The limit is
  // relative to F so that a small force keeps its real component.
  if (std::fabs(along) < 1e-12 * std::fabs(*f)) along = 0.0;  // 90° shows a plain zero
  // The label starts just past the component's tip, at x 228 for θ = 60°. For an obtuse angle the
  // tip lies left of the tail, and the maximum with 0 holds the label at 168.
  svg_value_text(canvas, 168 + std::max(kForceArrow * std::cos(theta), 0.0), 192, "start", "velkp-vt",
                 "F cos θ = " + fq(along, "N"));
  angle_arc_points(canvas, 160, 175, 30, 0, theta, "velkp-c4");
  svg_value_text(canvas, 196, 165, "start", "velkp-lt", "θ = " + s4(degrees(theta)) + "°");
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "W = F d cos θ = " + fq(*w, "J"));
  // The caption marks one output: theta when the request asked for the angle, the work otherwise.
  // The value passed below has to follow the same choice.
  const MarkedOutput& marked = asked_output(request, kWorkOutputs);
  return fmt::format(
             "A force F = {} pulling at θ = {}° to the direction of a displacement d = {}: only its component "
             "along the motion, F cos θ, does work.",
             fq(*f, "N"), s4(degrees(theta)), fq(*d, "m")) +
         " " + marked_returned(marked, marked.symbol == "theta" ? theta : *w);
}

// Draws the spring twice, at its natural length and stretched, above a chart of force against
// extension. The negated test on x turns away zero and negative extensions and also NaN, which a
// plain x <= 0 would let through.
std::optional<DiagramCaption> draw_spring_force(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> k = given_si_value(request, "k");
  const std::optional<double> x = given_si_value(request, "x");
  const std::optional<double> f = result_value(request, "F");
  if (!k || !x || !f || !(*x > 0)) return std::nullopt;
  velk::svg_raw(canvas, R"(<rect class="velkp-ka" x="20" y="30" width="14" height="110"/>)");
  spring_zigzag(canvas, 34, 60, 234, 60, 8, 9);
  draw_block(canvas, 234, 45, 40, 30);
  svg_value_text(canvas, 280, 64, "start", "velkp-lt", "natural length");
  // Stretched to a fixed 320 for any extension: the drawing shows the idea, the chart the scale.
  const double length = 200 * (1 + std::min(*x / (*x + 0.5 * std::max(*x, 1e-9)), 0.6));
  // For ordinary extensions the ratio is 1 / 1.5 = 0.667, the cap cuts it to 0.6 and the length is
  // 200 * 1.6 = 320, so the spring ends at x 354. An extension under 7.5e-10 m falls below the cap
  // and is drawn shorter.
  spring_zigzag(canvas, 34, 115, 34 + length, 115, 8, 9);
  draw_block(canvas, 34 + length, 100, 40, 30);
  // The dashed line carries the natural end, x 234, down to the extension arrow, which therefore
  // measures from there to the stretched end.
  velk::svg_dashed_line(canvas, 234, 80, 234, 140);
  draw_arrow(canvas, 234, 150, 34 + length, 150, "velkp-c4");
  // Centres the text between 234 and 34 + length: for a length of 320 that is x 294, halfway from
  // 234 to 354.
  svg_value_text(canvas, 34 + (200 + length) / 2, 168, "middle", "velkp-lt", "x = " + fq(*x, "m"));
  // The arrow points left, from the block's right edge to 50 units beyond its left edge, since the
  // spring pulls against the stretch. Its length is fixed; the size of the force is in the label
  // and the chart.
  draw_arrow(canvas, 34 + length + 40, 92, 34 + length - 50, 92, "velkp-c");
  svg_value_text(canvas, 34 + length + 48, 96, "start", "velkp-vt", "F = " + fq(*f, "N"));

  // The range runs to 1.5 times the given extension, so the marked point lies two thirds of the
  // way along it and the line visibly continues past it.
  const std::vector<double> extensions = velk::linspace(0.0, 1.5 * *x, kSpringSweep, false);
  const velk::PlotSeries line = named_series("", sweep(request, "x", extensions, "F"));
  // The marked point uses the request's own x and F rather than a sample of the sweep, so it is
  // exact even when no sampled extension equals x.
  const std::string chart = velk::series_chart({line}, "x, extension (m)", "F, force (N)", "k = " + qt(*k, "N/m"),
                                               velk::MarkedPoint{true, *x, *f}, fq(*f, "N"), false);
  embed_chart(canvas, chart, kSpringChartOffset);
  return fmt::format(
      "A spring of stiffness k = {} stretched x = {} beyond its natural length: it pulls back with the force the "
      "model returns (Hooke's law), and the force grows in proportion to the extension (20 extensions below, "
      "each a solve of the model). Marked: F = {} at x = {}.",
      qt(*k, "N/m"), fq(*x, "m"), fq(*f, "N"), fq(*x, "m"));
}

// Solves nothing further: the weight is a given and the normal force the result, drawn at one
// scale so that equal forces show as equal arrows.
std::optional<DiagramCaption> draw_normal_on_level(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> w = given_si_value(request, "W");
  const std::optional<double> n = result_value(request, "N");
  if (!w || !n) return std::nullopt;
  const std::optional<double> s = force_scale(100, {*w, *n});
  if (!s) return std::nullopt;
  draw_hatching(canvas, 80, 440, 160);
  draw_block(canvas, 210, 100, 100, 60);
  // The normal force rises from the block's top edge and the weight falls from its bottom edge, so
  // neither arrow crosses the block. With both at 50 N the scale is 2 and the tips reach y 0 and y
  // 260.
  draw_labelled_arrow(canvas, 260, 100, 260, 100 - *n * *s, "velkp-c2", "N = " + fq(*n, "N"));
  draw_labelled_arrow(canvas, 260, 160, 260, 160 + *w * *s, "velkp-c", "W = " + fq(*w, "N"));
  return fmt::format(
      "A body at rest on a level surface with weight W = {}: the surface pushes back with the normal force the "
      "model returns, equal and opposite. Arrows to scale. Marked: N = {}.",
      fq(*w, "N"), fq(*n, "N"));
}

// The arrows have fixed lengths and show direction only; the sizes are in the labels. That is why
// this diagram needs no force_scale and can draw a zero force.
std::optional<DiagramCaption> draw_newton_second(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> a = given_si_value(request, "a");
  const std::optional<double> f = result_value(request, "F");
  if (!m || !a || !f) return std::nullopt;
  draw_hatching(canvas, 60, 460, 210);
  draw_block(canvas, 200, 130, 120, 80);
  svg_value_text(canvas, 260, 175, "middle", "velkp-lt", "m = " + fq(*m, "kg"));
  const std::string force = "F = " + fq(*f, "N");
  const std::string accel = "a = " + qt(*a, "m/s^2");
  // The sign of F picks the side for both arrows, because a positive mass accelerates the way the
  // net force points. Zero counts as rightward. The other branch mirrors the picture and anchors
  // its labels at their ends, so the text grows away from the arrow tips.
  if (*f >= 0) {
    draw_arrow(canvas, 320, 170, 470, 170, "velkp-c");
    svg_value_text(canvas, 478, 162, "start", "velkp-vt", force);
    draw_arrow(canvas, 200, 90, 320, 90, "velkp-c2");
    svg_value_text(canvas, 328, 82, "start", "velkp-vt", accel);
  } else {
    draw_arrow(canvas, 200, 170, 50, 170, "velkp-c");
    svg_value_text(canvas, 42, 162, "end", "velkp-vt", force);
    draw_arrow(canvas, 320, 90, 200, 90, "velkp-c2");
    svg_value_text(canvas, 192, 82, "end", "velkp-vt", accel);
  }
  return fmt::format(
      "Newton's second law for a body of m = {} accelerating at a = {}: it needs the net force the model returns, "
      "in the direction of the acceleration. Marked: F = {}.",
      fq(*m, "kg"), qt(*a, "m/s^2"), fq(*f, "N"));
}

// The tension is the result, but the weight has to come from a second solve, done before drawing
// so that a failure leaves no half-finished picture.
std::optional<DiagramCaption> draw_hanging_tension(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> t = result_value(request, "T");
  if (!m || !t) return std::nullopt;
  std::vector<ValuePoint> points{{"m", *m}};
  // Hands on the request's g when it has one, so the weight is solved for the same gravity as was
  // given for the tension. Otherwise the points hold just the mass.
  for (ValuePoint& g : optional_point(request, "g")) points.push_back(std::move(g));
  // Solving for the weight instead of reusing T keeps the two arrows independent, so their equal
  // lengths show the balance rather than assume it.
  const std::optional<double> w = solve_points(request, "weight", points, "W");
  if (!w) return std::nullopt;
  const std::optional<double> s = force_scale(100, {*w, *t});
  if (!s) return std::nullopt;
  velk::svg_raw(canvas, R"(<rect class="velkp-ka" x="160" y="20" width="200" height="12"/>)");
  // The rope runs from the underside of the support, y 20 + 12, to the top of the block at y 160.
  velk::svg_path_points(canvas, {{260, 32}, {260, 160}});
  draw_block(canvas, 225, 160, 70, 60);
  svg_value_text(canvas, 260, 195, "middle", "velkp-lt", fq(*m, "kg"));
  // Drawn at x 300, just right of the block and clear of the rope at x 260, which would otherwise
  // hide it.
  draw_labelled_arrow(canvas, 300, 160, 300, 160 - *t * *s, "velkp-c2", "T = " + fq(*t, "N"));
  draw_labelled_arrow(canvas, 260, 220, 260, 220 + *w * *s, "velkp-c", "W = " + fq(*w, "N"));
  return fmt::format(
      "A {} mass hanging at rest from a rope: the rope tension the model returns balances the weight (also from "
      "the model). Arrows to scale. Marked: T = {}, W = {}.",
      fq(*m, "kg"), fq(*t, "N"), fq(*w, "N"));
}

// The normal force is a given and the friction the result. On a level floor the weight equals N,
// so no separate solve is made for it.
std::optional<DiagramCaption> draw_kinetic_friction(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> mu = given_si_value(request, "mu");
  const std::optional<double> n = given_si_value(request, "N");
  const std::optional<double> f = result_value(request, "f");
  if (!mu || !n || !f) return std::nullopt;
  // Two magnitudes suffice, as the weight arrow repeats N. When μk is above 1 the friction is the
  // larger and takes the 100 units.
  const std::optional<double> s = force_scale(100, {*n, *f});
  if (!s) return std::nullopt;
  draw_hatching(canvas, 40, 480, 190);
  draw_block(canvas, 210, 130, 100, 60);
  draw_labelled_arrow(canvas, 260, 130, 260, 130 - *n * *s, "velkp-c2", "N = " + fq(*n, "N"));
  draw_labelled_arrow(canvas, 260, 190, 260, 190 + *n * *s, "velkp-c4", "W = " + fq(*n, "N"));
  // With N = 100 N and μk = 0.3 the scale is 1 and this arrow runs from x 210 to x 180. It points
  // left because the motion arrow points right; that one is a velocity cue and has no scale.
  draw_labelled_arrow(canvas, 210, 175, 210 - *f * *s, 175, "velkp-c", "f = " + fq(*f, "N"));
  draw_arrow(canvas, 330, 110, 400, 110, "velkp-c3");
  svg_value_text(canvas, 408, 102, "start", "velkp-vt", "motion");
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "μk = " + s4(*mu));
  return fmt::format(
      "A block sliding on a level floor: normal force N = {} (balanced by the weight), coefficient of kinetic "
      "friction μk = {}; the friction force the model returns acts against the motion. Arrows to scale. "
      "Marked: f = {}.",
      fq(*n, "N"), s4(*mu), fq(*f, "N"));
}

// Scales three forces together, so the net arrow's length is the push's length less the
// friction's. For P = 50 N and f = 20 N the scale is 3.4 and the lengths are 170, 68 and 102.
std::optional<DiagramCaption> draw_net_force_friction(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> p = given_si_value(request, "P");
  const std::optional<double> f = given_si_value(request, "f");
  const std::optional<double> net = result_value(request, "F");
  if (!p || !f || !net) return std::nullopt;
  const std::optional<double> s = force_scale(170, {*p, *f, *net});
  if (!s) return std::nullopt;
  draw_hatching(canvas, 40, 480, 170);
  draw_block(canvas, 210, 100, 100, 70);
  // Ends at the block's left edge. The largest force is 170 units long, so the tail goes no
  // further left than x 40, where the hatching begins.
  draw_arrow(canvas, 210 - *p * *s, 135, 210, 135, "velkp-c2");
  svg_value_text(canvas, 210 - *p * *s / 2, 125, "middle", "velkp-vt", "P = " + fq(*p, "N"));
  draw_arrow(canvas, 310 + *f * *s, 160, 310, 160, "velkp-c3");
  svg_value_text(canvas, 310 + *f * *s / 2, 152, "middle", "velkp-vt", "f = " + fq(*f, "N"));
  // The signed value is added to the start point, so a net force below zero points left without a
  // separate branch.
  draw_labelled_arrow(canvas, 260, 230, 260 + *net * *s, 230, "velkp-c", "net " + fq(*net, "N"));
  svg_value_text(canvas, 260, 270, "middle", "velkp-lt", "net horizontal force F = P - f");
  return fmt::format(
      "A block pushed by an applied force P = {} against friction f = {}, arrows to scale; the model returns the "
      "net horizontal force, drawn below. Marked: net force {}.",
      fq(*p, "N"), fq(*f, "N"), fq(*net, "N"));
}

// The launch speed is the result; the two energies come from further solves of the model, and both
// must succeed before anything is drawn.
std::optional<DiagramCaption> draw_spring_launch(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> k = given_si_value(request, "k");
  const std::optional<double> x = given_si_value(request, "x");
  const std::optional<double> m = given_si_value(request, "m");
  const std::optional<double> v = result_value(request, "v");
  if (!k || !x || !m || !v) return std::nullopt;
  // Taken from the spring formula and not copied from the kinetic energy, so the two printed
  // figures check each other. With k = 200 N/m, x = 0.1 m and m = 0.5 kg the speed is 2 m/s and
  // both energies are 1 J.
  const std::optional<double> stored = solve_points(request, "spring_energy", {{"k", *k}, {"x", *x}}, "U");
  const std::optional<double> kinetic = solve_points(request, "kinetic_energy", {{"m", *m}, {"v", *v}}, "K");
  if (!stored || !kinetic) return std::nullopt;
  draw_hatching(canvas, 20, 500, 150);
  velk::svg_raw(canvas, R"(<rect class="velkp-ka" x="20" y="70" width="14" height="80"/>)");
  // The compressed spring has a fixed drawn length whatever x is; the amount is given by the text
  // beneath it.
  spring_zigzag(canvas, 34, 125, 130, 125, 7, 12);
  draw_block(canvas, 130, 100, 50, 50);
  svg_value_text(canvas, 155, 92, "middle", "velkp-lt", "before");
  svg_value_text(canvas, 82, 170, "middle", "velkp-lt", "compressed " + fq(*x, "m"));
  draw_block(canvas, 360, 100, 50, 50);
  svg_value_text(canvas, 385, 92, "middle", "velkp-lt", "after");
  draw_labelled_arrow(canvas, 410, 125, 480, 125, "velkp-c2", "");
  svg_value_text(canvas, 445, 175, "middle", "velkp-vt", "v = " + qt(*v, "m/s"));
  svg_value_text(canvas, 16, 24, "start", "velkp-bt",
                 "stored " + fq(*stored, "J") + " becomes kinetic " + fq(*kinetic, "J"));
  svg_value_text(canvas, 16, 44, "start", "velkp-vt", "k = " + qt(*k, "N/m") + ", m = " + fq(*m, "kg"));
  return fmt::format(
      "A spring of k = {} compressed x = {} launches a {} block on a frictionless surface: all the stored energy "
      "(from the model's elastic-energy formula) becomes kinetic energy (its kinetic-energy formula). Marked: "
      "launch speed v = {} (returned), stored energy {}, kinetic energy {}.",
      qt(*k, "N/m"), fq(*x, "m"), fq(*m, "kg"), qt(*v, "m/s"), fq(*stored, "J"), fq(*kinetic, "J"));
}

}  // namespace corvel
