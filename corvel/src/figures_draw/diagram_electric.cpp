// Electric field diagrams: a charge between two plates, the field lines of a point charge, its
// equipotential circles with the potential against distance, and a uniform field's potential.
#include <fmt/format.h>

#include <cmath>
#include <numbers>

#include "figures_draw/diagram_builders.h"
#include "velk/charts.h"
#include "velk/resolve.h"

namespace corvel {
namespace {

using velk::svg_value_text;

// Draws four electric field diagrams, each with a caption built from the same values. The builders
// read the inputs and the answer first and stop if one is missing. Both point charge builders
// re-solve at half, once and twice the given distance and scale their drawing by that distance, so
// the layout stays the same for any size. The potential builders also solve at further distances,
// one for a chart under its circles, the other for the planes between its plates.
constexpr int kPotentialSamples = 34;
// The largest circle has radius 100 about y = 120 and so reaches down to 220; the chart starts
// just below it.
constexpr int kPotentialChartOffset = 224;

// Zero counts as positive.
std::string_view sign_text(double value) { return value < 0 ? "-" : "+"; }

}  // namespace

std::optional<DiagramCaption> draw_charge_in_field(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> q = given_si_value(request, "q");
  const std::optional<double> e = given_si_value(request, "Ef");
  const std::optional<double> f = result_value(request, "F");
  if (!q || !e || !f) return std::nullopt;
  velk::svg_raw(canvas, R"(<rect class="velkp-b" x="60" y="50" width="10" height="200"/>)"
                        R"(<rect class="velkp-b3" x="450" y="50" width="10" height="200"/>)");
  svg_value_text(canvas, 65, 40, "middle", "velkp-bt", "+");
  svg_value_text(canvas, 455, 40, "middle", "velkp-bt", "-");
  // The field arrows run from the plus plate to the minus plate whatever the sign of E; the force
  // arrow below is chosen relative to them.
  for (double y : {70.0, 110.0, 150.0, 190.0, 230.0}) draw_arrow(canvas, 75, y, 445, y, "velkp-c4");
  draw_dot(canvas, 220, 150, 12);
  svg_value_text(canvas, 220, 155, "middle", "velkp-bt", sign_text(*q));
  // Equal signs of E and F mean a force along the drawn field. For E = 100 and q = -2, F = -200
  // and the arrow points left; for E = -100 and the same charge, F = 200 and it still points left,
  // against the field.
  const bool right = (*e >= 0) == (*f >= 0);  // the force follows the field for a positive charge
  // The arrow starts 16 units from the charge's centre, clear of its dot of radius 12. Its length
  // is fixed at 110 and does not show the size of the force.
  const double x0 = right ? 236 : 204;
  const double x1 = right ? x0 + 110 : x0 - 110;
  draw_arrow(canvas, x0, 150, x1, 150, "velkp-c");
  // The arrow already shows the direction, so the label gives the magnitude; the caption keeps the
  // sign.
  svg_value_text(canvas, right ? x1 + 8 : x1 - 8, 142, right ? "start" : "end", "velkp-vt",
                 "F = " + fq(std::fabs(*f), "N"));
  svg_value_text(canvas, 260, 280, "middle", "velkp-lt", "E = " + s4(*e) + " N/C, q = " + fq(*q, "C"));
  return fmt::format(
      "A charge q = {} in a uniform field E = {} N/C between two plates: a positive charge is pushed along the "
      "field lines, a negative one the other way. Marked: the force the model returns, F = q E = {}.",
      fq(*q, "C"), s4(*e), fq(*f, "N"));
}

std::optional<DiagramCaption> draw_point_charge_field(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> charge = given_si_value(request, "Q");
  const std::optional<double> r = given_si_value(request, "r");
  const std::optional<double> e = result_value(request, "Ef");
  // The distance divides the drawing scale below, so zero, negative and NaN distances are refused
  // here.
  if (!charge || !r || !e || !(*r > 0)) return std::nullopt;
  const std::vector<double> radii = half_once_twice(*r);
  // Solved before anything is drawn, and all three are needed, since the loop below indexes radii
  // and fields together.
  const std::optional<std::vector<double>> fields = resolve_series(request, "r", radii, "Ef");
  if (!fields) return std::nullopt;
  for (int k = 0; k < 12; ++k) {
    // Twelve steps of 30 degrees make a full turn. SVG's y axis points down, so the sine is
    // subtracted to turn anticlockwise: k = 3 points straight up and ends at (200, 70).
    const double theta = k * std::numbers::pi / 6;
    const SvgPoint inner{200 + 18 * std::cos(theta), 220 - 18 * std::sin(theta)};
    // 150 long, so that the upward arrows end below the headline's second line.
    const SvgPoint outer{200 + 150 * std::cos(theta), 220 - 150 * std::sin(theta)};
    if (*charge >= 0) {
      draw_arrow(canvas, inner.x, inner.y, outer.x, outer.y, "velkp-c4");
    } else {
      // A negative charge swaps the ends, so the arrowhead sits near the charge.
      draw_arrow(canvas, outer.x, outer.y, inner.x, inner.y, "velkp-c4");
    }
  }
  draw_dot(canvas, 200, 220, 14);
  svg_value_text(canvas, 200, 225, "middle", "velkp-bt", sign_text(*charge));
  for (int i = 0; i < 3; ++i) {
    const double r_i = radii[i];
    const double e_i = (*fields)[i];
    // The given distance is drawn as 60 units, which puts the three dots at x = 230, 260 and 320
    // whatever r is.
    const double x = 200 + (60 / *r) * r_i;
    velk::svg_dot(canvas, x, 220);
    // The middle number goes above its dot and the others below, because the first two dots are
    // only 30 units apart.
    svg_value_text(canvas, x, i == 1 ? 210 : 238, "middle", "velkp-lt", std::to_string(i + 1));
    svg_value_text(canvas, 504, 24 + 20.0 * i, "end", "velkp-vt",
                   fmt::format("{}: {} N/C at {}", i + 1, s4(e_i), fq(r_i, "m")));
  }
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "Q = " + fq(*charge, "C"));
  svg_value_text(canvas, 16, 44, "start", "velkp-vt", "E = " + s4(*e) + " N/C at r = " + fq(*r, "m"));
  return fmt::format(
      "Electric field lines of a point charge Q = {} (pointing away from a positive charge, towards a negative "
      "one), with the field strength the model returns at half, once and twice the given distance: doubling the "
      "distance quarters the field. Marked: {} N/C at r = {}.",
      fq(*charge, "C"), s4(*e), fq(*r, "m"));
}

std::optional<DiagramCaption> draw_point_charge_potential(SolvedCapability& request, SvgCanvas& canvas,
                                                          std::string_view) {
  const std::optional<double> charge = given_si_value(request, "Q");
  const std::optional<double> r = given_si_value(request, "r");
  const std::optional<double> v = result_value(request, "V");
  if (!charge || !r || !v || !(*r > 0)) return std::nullopt;
  // The given distance becomes 50 units, so the circles have radii of 25, 50 and 100 for any r.
  const double s = 50 / *r;
  const std::vector<double> radii = half_once_twice(*r);
  const std::optional<std::vector<double>> potentials = resolve_series(request, "r", radii, "V");
  if (!potentials) return std::nullopt;
  std::vector<std::string> marked;
  for (int i = 0; i < 3; ++i) {
    const double r_i = radii[i];
    const double v_i = (*potentials)[i];
    const double radius = s * r_i;
    draw_ellipse(canvas, 260, 120, radius, radius, "velkp-c3");
    // 0.71 is about the cosine of 45 degrees, so each number sits at the upper right of its own
    // circle. For radius 100 that is x = 331, y = 45.
    svg_value_text(canvas, 260 + 0.71 * radius, 116 - 0.71 * radius, "start", "velkp-vt", std::to_string(i + 1));
    svg_value_text(canvas, 350, 60 + 22.0 * i, "start", "velkp-vt",
                   fmt::format("{}: {} at {}", i + 1, fq(v_i, "V"), fq(r_i, "m")));
    marked.push_back(fq(v_i, "V") + " at " + fq(r_i, "m"));
  }
  draw_dot(canvas, 260, 120, 10);
  svg_value_text(canvas, 260, 125, "middle", "velkp-bt", sign_text(*charge));
  std::vector<double> distances;
  // Evenly spaced from a quarter of r to four times r: for r = 2 m, from 0.5 m to 8 m. It starts
  // above zero because the potential has no finite value at the charge itself.
  for (int k = 0; k < kPotentialSamples; ++k) distances.push_back(0.25 * *r + 3.75 * *r * k / (kPotentialSamples - 1));
  const velk::PlotSeries line = named_series("", sweep(request, "r", distances, "V"));
  const std::string chart =
      velk::series_chart({line}, "r, distance (m)", "V, potential (V)", "V = " + fq(*v, "V") + " at r = " + fq(*r, "m"),
                         velk::MarkedPoint{true, *r, *v}, fq(*v, "V"), false);
  embed_chart(canvas, chart, kPotentialChartOffset);
  // The caption spells out 34 distances, so it must follow any change to kPotentialSamples.
  return fmt::format(
      "Equipotential circles round a point charge Q = {} at half, once and twice the given distance, labelled with "
      "the potential the model returns, and the potential against distance below (34 distances, each a solve of the "
      "model): it falls as 1/r. Marked: {}.",
      fq(*charge, "C"), joined(marked, ", "));
}

std::optional<DiagramCaption> draw_uniform_field_potential(SolvedCapability& request, SvgCanvas& canvas,
                                                        std::string_view) {
  const std::optional<double> e = given_si_value(request, "Ef");
  const std::optional<double> d = given_si_value(request, "d");
  const std::optional<double> v = result_value(request, "V");
  if (!e || !d || !v || !(*d > 0)) return std::nullopt;
  velk::svg_raw(canvas, R"(<rect class="velkp-b" x="70" y="50" width="10" height="220"/>)"
                        R"(<rect class="velkp-b3" x="440" y="50" width="10" height="220"/>)");
  for (double y : {70.0, 115.0, 160.0, 205.0, 250.0}) draw_arrow(canvas, 82, y, 438, y, "velkp-c4");
  // Pairs a share of the gap with its place on the canvas. The plates' inner faces are at x = 80
  // and x = 440, so a quarter of the way is 80 + 0.25 * 360 = 170.
  static constexpr struct {
    double share;
    double x;
  } kPlanes[] = {{0.25, 170}, {0.5, 260}, {0.75, 350}};
  for (const auto& plane : kPlanes) {
    // Each plane is solved as if the gap ended there. With E = 500 V/m and d = 0.04 m the planes
    // read 5, 10 and 15 V, and the far plate 20 V.
    const std::optional<double> v_f = override_result(request, {{"d", plane.share * *d}}, "V");
    if (!v_f) return std::nullopt;
    velk::svg_dashed_line(canvas, plane.x, 50, plane.x, 270);
    svg_value_text(canvas, plane.x, 290, "middle", "velkp-vt", fq(*v_f, "V"));
  }
  svg_value_text(canvas, 440, 290, "middle", "velkp-vt", fq(*v, "V"));
  // A fixed text: the first plate is the reference from which the other potentials are measured.
  svg_value_text(canvas, 80, 290, "middle", "velkp-lt", "0 V");
  svg_value_text(canvas, 16, 24, "start", "velkp-bt",
                 "E = " + s4(*e) + " V/m, d = " + fq(*d, "m") + ": V = E d = " + fq(*v, "V"));
  return fmt::format(
      "A uniform field E = {} V/m between two plates d = {} apart (field lines grey), with equipotential planes "
      "(dashed) a quarter, half and three quarters of the way across, each potential difference from the first "
      "plate a solve of the model. The potential difference over the whole gap is V = E d = {}.",
      s4(*e), fq(*d, "m"), fq(*v, "V"));
}

}  // namespace corvel
