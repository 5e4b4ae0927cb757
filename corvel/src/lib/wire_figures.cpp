// The long straight wire: circles of field round the wire with the field strength on each
// ring, and the field against distance for the given current, half and twice it.
#include "lib/wire_figures.h"

#include <cmath>
#include <string>
#include <vector>

#include "corvel/figs_common.h"
#include "velk/charts.h"
#include "velk/figkit.h"
#include "velk/resolve.h"
#include "velk/units.h"

namespace corvel {
namespace {

// Chart units, not metres, like the centre and the ring scale below. The outermost ring has radius
// 2 * 85 = 170, so round a centre at y = 220 it spans y = 50 to 390 and fits within 420.
constexpr double kDiagramHeight = 420.0;
constexpr double kCurveHeight = 340.0;
constexpr double kCentreX = 200.0;
constexpr double kCentreY = 220.0;
constexpr double kUnitsPerR = 85.0;  // the given distance is 85 units from the wire
// Multiples of the given distance. On the page they give radii of 34, 85 and 170 units whatever
// the distance is.
constexpr double kRingFactors[] = {0.4, 1.0, 2.0};
// Both the sine and the cosine of 45 degrees, which places the arrow heads on the ring's
// diagonals.
constexpr double kHalfRoot = 0.70710678;
constexpr double kHeadLength = 10.0;
constexpr double kHeadHalf = 5.0;
constexpr int kCurveSteps = 30;
// The given current comes first, so its curve is solved before the other two draw on the request's
// re-solve budget.
constexpr double kCurrentFactors[] = {1.0, 0.5, 2.0};

// Radius in metres and field in tesla; wire_diagram scales the radius to chart units when it
// draws.
struct Ring {
  double radius = 0.0;
  double field = 0.0;
};

// The solved answer in amperes, metres and tesla. The current keeps its sign, which sets the sense
// of circulation.
struct WireValues {
  double current = 0.0;
  double distance = 0.0;
  double field = 0.0;
};

// All or nothing: if any of the three symbols has no value in the answer, neither figure is drawn.
std::optional<WireValues> wire_values(const velk::SolvedCapability& request) {
  const std::optional<double> i = velk::answer_value(request.answer, "I");
  const std::optional<double> r = velk::answer_value(request.answer, "r");
  const std::optional<double> b = velk::answer_value(request.answer, "B");
  if (!i || !r || !b) return std::nullopt;
  return WireValues{*i, *r, *b};
}

// A filled triangle with its tip at (tx, ty). The base's midpoint is (qx, qy), and the two c pairs
// are offsets from that midpoint to the base corners.
void arrow_head(std::string& body, double tx, double ty, double qx, double qy, double c1x, double c1y, double c2x,
                double c2y) {
  body += "<path class=\"velkp-d\" d=\"M" + velk::point_text(tx, ty) + " L" + velk::point_text(qx + c1x, qy + c1y) + " L" +
          velk::point_text(qx + c2x, qy + c2y) + " Z\"/>";
}

// One ring with two heads showing the sense of circulation (anticlockwise for s = 1).
void ring(std::string& body, double radius, double s) {
  body += "<circle class=\"velkp-c\" cx=\"" + velk::fixed_text(kCentreX) + "\" cy=\"" + velk::fixed_text(kCentreY) +
          "\" r=\"" + velk::fixed_text(radius) + "\"/>";
  const double h = kHalfRoot;
  // SVG's y axis points down. With s = 1, a is positive and b negative, so the upper left head
  // points along (b, a), left and down, and the lower right one along (a, b), right and up:
  // anticlockwise on the page. With s = -1 both reverse.
  const double a = s * h;
  const double b = -s * h;
  const double d = h * radius;
  // Upper left.
  double tx = kCentreX - d + kHeadHalf * b;
  double ty = kCentreY - d + kHeadHalf * a;
  double qx = tx - kHeadLength * b;
  double qy = ty - kHeadLength * a;
  arrow_head(body, tx, ty, qx, qy, -kHeadHalf * a, kHeadHalf * b, kHeadHalf * a, -kHeadHalf * b);
  // Lower right.
  tx = kCentreX + d + kHeadHalf * a;
  ty = kCentreY + d + kHeadHalf * b;
  qx = tx - kHeadLength * a;
  qy = ty - kHeadLength * b;
  arrow_head(body, tx, ty, qx, qy, -kHeadHalf * b, kHeadHalf * a, kHeadHalf * b, -kHeadHalf * a);
}

// Zero would read as "into the page", so wire_diagram turns a zero current away before calling
// this.
std::string direction_text(double current) { return current > 0 ? "out of the page" : "into the page"; }

}  // namespace

// Solves the capability again through solve_points with the new current and distance, and returns
// nothing when that gives no B.
std::optional<double> wire_field_at(velk::SolvedCapability& request, double current, double distance) {
  std::vector<ValuePoint> points = {{"I", current}, {"r", distance}};
  // Passes on the mu0 the answer was solved with, so the re-solved fields agree with the given
  // one. The search ends at the first mu0 entry, and a value that is not finite is left out.
  for (const velk::SiValue& entry : request.answer.si) {
    if (entry.symbol != "mu0") continue;
    if (std::isfinite(entry.value)) points.push_back({"mu0", entry.value});
    break;
  }
  return solve_points(request, request.key, points, "B");
}

// Spends up to three re-solves, one for each ring.
std::optional<velk::Figure> wire_diagram(velk::SolvedCapability& request) {
  const std::optional<WireValues> given = wire_values(request);
  // A zero current has no direction to draw, and the scale below divides by the distance. Writing
  // the test as !(x > 0) also rejects NaN.
  if (!given || given->current == 0 || !(given->distance > 0)) return std::nullopt;
  const double current = given->current;
  const double r = given->distance;
  std::vector<Ring> rings;
  for (double factor : kRingFactors) {
    // A ring whose re-solve fails is skipped, and the figure still stands if two remain.
    if (std::optional<double> b = wire_field_at(request, current, factor * r)) rings.push_back({factor * r, *b});
  }
  if (rings.size() < 2) return std::nullopt;

  // For r = 0.02 m the scale is 4250 units per metre, so the ring at 0.04 m is drawn at 170 units.
  const double scale = kUnitsPerR / r;
  const double s = current > 0 ? 1.0 : -1.0;
  velk::SvgCanvas canvas;
  canvas.height = kDiagramHeight;
  for (const Ring& k : rings) ring(canvas.body, k.radius * scale, s);
  velk::svg_page_direction(canvas, kCentreX, kCentreY, current > 0);
  // Starts 12 units out from the wire's centre, clear of its symbol, and ends 20 units beyond the
  // outermost ring's place.
  velk::svg_dashed_line(canvas, kCentreX + 12, kCentreY, kCentreX + 2 * kUnitsPerR + 20, kCentreY);
  std::string ring_list;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    const double x = kCentreX + rings[i].radius * scale;
    velk::svg_dot(canvas, x, kCentreY);
    // With three rings the dots sit at x = 234, 285 and 370. The first two are just 51 units
    // apart, too close for their labels to share a height.
    velk::svg_value_text(canvas, x + 4, i == 1 ? 194 : 212, "start", "velkp-vt",
                         velk::format_quantity(rings[i].field, "T"));
    // The middle ring's texts stand apart from its neighbours': its field higher, its radius lower.
    velk::svg_value_text(canvas, x + 4, i == 1 ? 254 : 238, "start", "velkp-lt",
                         velk::format_quantity(rings[i].radius, "m"));
    if (!ring_list.empty()) ring_list += ", ";
    ring_list += velk::format_quantity(rings[i].field, "T") + " at " + velk::format_quantity(rings[i].radius, "m");
  }
  // The magnitude alone, because direction_text carries the sign in words.
  const std::string current_text = velk::format_quantity(std::fabs(current), "A");
  velk::svg_value_text(canvas, 16, 24, "start", "velkp-bt", "I = " + current_text + " " + direction_text(current));
  velk::svg_value_text(canvas, 16, 44, "start", "velkp-vt",
                       velk::named_quantity_text("B", given->field, "T") + " at r = " + velk::format_quantity(r, "m"));
  velk::svg_value_text(canvas, 504, 404, "end", "velkp-lt", "B falls as 1/r");
  const std::string caption = "Field lines round a long straight wire carrying I = " + current_text + " " +
                              direction_text(current) + ": circles, " + (current > 0 ? "anticlockwise" : "clockwise") +
                              " (right-hand rule). Marked on each ring: the field strength the model computes there (" +
                              ring_list + "), falling as 1/r.";
  return velk::build_figure(request, "diagram", "Magnetic field round a straight wire", caption,
                            keep_texts_apart(canvas.body, canvas.height),
                            kDiagramHeight);
}

// Up to 93 re-solves: three currents at 31 distances each. Unlike the diagram it accepts a zero
// current, since no direction is drawn.
std::optional<velk::Figure> wire_curve(velk::SolvedCapability& request) {
  const std::optional<WireValues> given = wire_values(request);
  if (!given || !(given->distance > 0)) return std::nullopt;
  const double r = given->distance;
  std::vector<velk::PlotSeries> series;
  for (double factor : kCurrentFactors) {
    const double current = factor * given->current;
    velk::PlotSeries curve{velk::named_quantity_text("I", current, "A"), {}};
    for (int k = 0; k <= kCurveSteps; ++k) {
      // Runs from 0.5 r to 1.5 r in steps of r / 30, with k = 15 landing on the given distance.
      // Since k * r is evaluated first, in double, the division does not truncate.
      const double d = 0.5 * r + k * r / kCurveSteps;
      if (std::optional<double> b = wire_field_at(request, current, d)) curve.points.emplace_back(d, *b);
    }
    // A line needs two points, so a current with fewer solved distances is dropped without losing
    // the other curves.
    if (curve.points.size() >= 2) series.push_back(std::move(curve));
  }
  if (series.empty()) return std::nullopt;
  // The marked point uses the answer's own B rather than a re-solved one.
  const std::string body = velk::series_chart(series, "Distance from the wire r (m)", "Magnetic field B (T)",
                                              velk::named_quantity_text("B", given->field, "T"),
                                              velk::MarkedPoint{true, r, given->field},
                                              "r = " + velk::format_quantity(r, "m"), false);
  // The words here repeat the constants: 31 is kCurveSteps + 1, and "half and twice it" mirrors
  // kCurrentFactors. Change them together.
  const std::string caption = "B against r from " + velk::format_quantity(0.5 * r, "m") + " to " +
                              velk::format_quantity(1.5 * r, "m") +
                              ", one curve for each current (the one given, half and twice it), 31 points each "
                              "computed by the model; marked: r = " +
                              velk::format_quantity(r, "m") + ", B = " + velk::format_quantity(given->field, "T") + ".";
  return velk::build_figure(request, "curve", "Magnetic field against distance from the wire, for three currents",
                            caption, body, kCurveHeight);
}

}  // namespace corvel
