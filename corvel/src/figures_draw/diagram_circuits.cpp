// Circuit schematics: two resistors in series and in parallel, a resistor across a source, and
// a capacitor discharging through a resistor above its voltage-time chart.
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "figures_draw/diagram_builders.h"
#include "velk/charts.h"
#include "velk/resolve.h"

namespace corvel {
namespace {

using velk::svg_path_points;
using velk::svg_value_label;
using velk::svg_value_text;

// Draws three circuit schematics on a canvas and returns the caption that describes each. The
// builders read the quantities they need first and give nothing if one is absent, so drawing
// starts only with the full set of readings. The resistor pair and the Ohm circuit show values
// straight from the request. The discharge also solves a second capability for the time constant,
// sweeps the time for its curve and re-solves at multiples of the time constant before it draws
// the sketch and embeds the chart.
constexpr int kDischargeSamples = 40;
// The sketch's lowest wire runs at y = 92, so a chart moved down by 94 starts just below it.
constexpr int kDischargeChartOffset = 94;

// What the schematic marks: the quantity asked for, with the sentence that sets the scene from
// the other two (R, I and V by name).
constexpr std::array<MarkedOutput, 3> kOhmOutputs{{
    {"V", "the voltage", "V = I R", "V"},
    {"I", "the current", "I = V / R", "A"},
    {"R", "the resistance", "R = V / I", "ohm"},
}};

struct OhmSetting {
  std::string_view symbol;
  std::string_view sentence;
};

// Each sentence names the two quantities other than the one asked for, because the marked value is
// added after it. The names in braces must match the named arguments that draw_ohm_circuit passes.
constexpr std::array<OhmSetting, 3> kOhmSettings{{
    {"V", "A resistor R = {R} across a source, carrying a current I = {I}: Ohm's law gives the voltage across it."},
    {"I", "A resistor R = {R} across a source of V = {V}: Ohm's law gives the current through it."},
    {"R", "A resistor across a source of V = {V}, carrying a current I = {I}: Ohm's law gives its resistance."},
}};

// Falls back to the first row, the voltage, which is also the row asked_output falls back to, so
// the scene and the marked value agree.
std::string_view ohm_setting(std::string_view symbol) {
  for (const OhmSetting& setting : kOhmSettings) {
    if (setting.symbol == symbol) return setting.sentence;
  }
  return kOhmSettings.front().sentence;
}

struct Marker {
  int multiple = 0;
  double t = 0.0;
  double v = 0.0;
};

// The voltage after k time constants, k = 1, 2, 3; a multiple whose re-solve fails is skipped.
std::vector<Marker> discharge_markers(SolvedCapability& request, double tau) {
  std::vector<Marker> markers;
  for (int k = 1; k <= 3; ++k) {
    // Only a solved multiple gets a marker, so the list may hold fewer than three, and the
    // multiple is stored because the position in the list does not tell it.
    if (const std::optional<double> v = override_result(request, {{"t", k * tau}}, "V"))
      markers.push_back({k, k * tau, *v});
  }
  return markers;
}

std::vector<std::string> discharge_marker_texts(const std::vector<Marker>& markers) {
  std::vector<std::string> texts;
  for (const Marker& m : markers) texts.push_back(fmt::format("{}τ: {}", m.multiple, fq(m.v, "V")));
  return texts;
}

}  // namespace

std::optional<DiagramCaption> draw_resistor_pair(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> r1 = given_si_value(request, "r1");
  const std::optional<double> r2 = given_si_value(request, "r2");
  const std::optional<double> rs = velk::answer_result_value(request.answer, "rs");
  const std::optional<double> rp = velk::answer_result_value(request.answer, "rp");
  // Checked before the first drawing call, so that a missing value leaves the canvas untouched.
  if (!r1 || !r2 || !rs || !rp) return std::nullopt;
  svg_value_text(canvas, 130, 30, "middle", "velkp-bt", "series");
  velk::svg_ring_marker(canvas, 20);
  velk::svg_resistor(canvas, 24, 110, 130, 110);
  velk::svg_resistor(canvas, 130, 110, 236, 110);
  velk::svg_ring_marker(canvas, 240);
  // The two resistors meet at x = 130, and the dot marks that shared junction.
  velk::svg_dot(canvas, 130, 110);
  svg_value_label(canvas, 77, 84, "middle", "R1", fq(*r1, "ohm"));
  svg_value_label(canvas, 183, 84, "middle", "R2", fq(*r2, "ohm"));
  svg_value_text(canvas, 130, 170, "middle", "velkp-vt", "Rs = " + fq(*rs, "ohm"));

  svg_value_text(canvas, 390, 22, "middle", "velkp-bt", "parallel");
  velk::svg_ring_marker(canvas, 290);
  svg_path_points(canvas, {{294, 110}, {320, 110}});
  // This rail and the one at x = 460 join the ends of both branches, at y = 80 and y = 140. The
  // leads meet the rails halfway, at y = 110, level with the terminals.
  svg_path_points(canvas, {{320, 80}, {320, 140}});
  velk::svg_resistor(canvas, 320, 80, 460, 80);
  velk::svg_resistor(canvas, 320, 140, 460, 140);
  svg_path_points(canvas, {{460, 80}, {460, 140}});
  svg_path_points(canvas, {{460, 110}, {486, 110}});
  velk::svg_ring_marker(canvas, 490);
  velk::svg_dot(canvas, 320, 110);
  velk::svg_dot(canvas, 460, 110);
  svg_value_label(canvas, 390, 55, "middle", "R1", fq(*r1, "ohm"));
  svg_value_label(canvas, 390, 172, "middle", "R2", fq(*r2, "ohm"));
  svg_value_text(canvas, 390, 228, "middle", "velkp-vt", "Rp = " + fq(*rp, "ohm"));
  return fmt::format(
      "Two resistors R1 = {} and R2 = {} connected in series (left) and in parallel (right), measured between the "
      "two terminals. Marked: the equivalent resistances the model returns, Rs = {} (larger than either) and "
      "Rp = {} (smaller than either).",
      fq(*r1, "ohm"), fq(*r2, "ohm"), fq(*rs, "ohm"), fq(*rp, "ohm"));
}

std::optional<DiagramCaption> draw_ohm_circuit(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  // The three quantities are all read as results, so the drawing is the same whichever of them was
  // asked for; only the caption differs.
  const std::optional<double> i = result_value(request, "I");
  const std::optional<double> r = result_value(request, "R");
  const std::optional<double> v = result_value(request, "V");
  if (!i || !r || !v) return std::nullopt;
  // The source is a circle of radius 18 centred at y = 150, so the wires stop at 132 and start
  // again at 168, on its edge.
  svg_path_points(canvas, {{130, 70}, {130, 132}});
  svg_path_points(canvas, {{130, 168}, {130, 230}});
  velk::svg_raw(canvas, R"(<circle class="velkp-k" cx="130.0" cy="150.0" r="18"/>)");
  // Two crossing strokes make the plus sign in the upper half of the source; the single stroke at
  // y = 159 is the minus sign.
  svg_path_points(canvas, {{126, 141}, {134, 141}});
  svg_path_points(canvas, {{130, 137}, {130, 145}});
  svg_path_points(canvas, {{126, 159}, {134, 159}});
  svg_path_points(canvas, {{130, 70}, {130, 50}, {390, 50}, {390, 90}});
  velk::svg_resistor(canvas, 390, 90, 390, 210);
  svg_path_points(canvas, {{390, 210}, {390, 250}, {130, 250}, {130, 230}});
  // The shaft stops at x = 284, inside the head that spans 282 to 290, so no gap shows. The arrow
  // points away from the plus side of the source, along the top wire.
  svg_path_points(canvas, {{230, 50}, {284, 50}});
  velk::svg_raw(canvas, R"(<path class="velkp-kd" d="M290.0,50.0 L282.0,54.5 L282.0,45.5 Z"/>)");
  svg_value_text(canvas, 260, 38, "middle", "velkp-vt", "I = " + fq(*i, "A"));
  svg_value_text(canvas, 410, 147, "start", "velkp-lt", "R");
  svg_value_text(canvas, 410, 163, "start", "velkp-vt", fq(*r, "ohm"));
  svg_value_text(canvas, 150, 147, "start", "velkp-lt", "V");
  svg_value_text(canvas, 150, 163, "start", "velkp-vt", fq(*v, "V"));
  svg_value_text(canvas, 260, 285, "middle", "velkp-bt", "V = I R = " + fq(*v, "V"));
  const MarkedOutput& marked = asked_output(request, kOhmOutputs);
  // Dereferenced without a check, so a row added to kOhmOutputs needs its symbol read and checked
  // at the top as well.
  const double returned = *result_value(request, marked.symbol);  // one of the three read above
  // The sentence is picked at run time, so fmt cannot check it while compiling. All three
  // arguments are passed and the one a sentence does not name is ignored.
  return fmt::format(fmt::runtime(ohm_setting(marked.symbol)), fmt::arg("R", fq(*r, "ohm")),
                     fmt::arg("I", fq(*i, "A")), fmt::arg("V", fq(*v, "V"))) +
         " " + marked_returned(marked, returned);
}

std::optional<DiagramCaption> draw_rc_discharge(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> v0 = given_si_value(request, "V0");
  const std::optional<double> t = given_si_value(request, "t");
  const std::optional<double> r = given_si_value(request, "R");
  const std::optional<double> c = given_si_value(request, "C");
  const std::optional<double> v = result_value(request, "V");
  if (!v0 || !t || !r || !c || !v) return std::nullopt;
  // The time constant comes from its own capability, fed with this request's R and C, so the
  // figure depends on that solve too.
  const std::optional<double> tau = solve_points(request, "rc_time_constant", {{"R", *r}, {"C", *c}}, "tau");
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // values.
  if (!tau || !(*tau > 0)) return std::nullopt;
  // The range reaches past both the asked time and the three markers. With τ = 1 s, t = 2 s gives
  // max(2.4, 5) = 5 s, while t = 10 s gives 12 s.
  const std::vector<double> times = velk::linspace(0.0, std::max(1.2 * *t, 5 * *tau), kDischargeSamples, false);
  const velk::PlotSeries curve = named_series("V across the capacitor", sweep(request, "t", times, "V"));
  // The curve is essential and needs two points to be a line; the markers are optional, and a
  // failed one does not cost the figure.
  if (curve.points.size() < 2) return std::nullopt;
  const std::vector<Marker> markers = discharge_markers(request, *tau);
  velk::PlotSeries marked{"after 1, 2, 3 τ", {}};
  for (const Marker& m : markers) marked.points.emplace_back(m.t, m.v);
  const std::string chart = velk::series_chart({curve, marked}, "t, time (s)", "V, voltage (V)",
                                               "V = " + fq(*v, "V") + " at t = " + fq(*t, "s"),
                                               velk::MarkedPoint{true, *t, *v}, fq(*v, "V"), false);

  velk::svg_capacitor_glyph(canvas);
  svg_path_points(canvas, {{150, 30}, {150, 18}, {370, 18}, {370, 25}});
  velk::svg_resistor(canvas, 370, 25, 370, 85);
  // Closes the loop: down from the resistor, back along y = 92 and up to the capacitor's lower end
  // at x = 150.
  svg_path_points(canvas, {{370, 85}, {370, 92}, {150, 92}, {150, 80}});
  svg_value_label(canvas, 172, 52, "start", "C", fq(*c, "F"));
  svg_value_label(canvas, 390, 55, "start", "R", fq(*r, "ohm"));
  svg_value_text(canvas, 260, 60, "middle", "velkp-vt", "τ = R C = " + fq(*tau, "s"));
  embed_chart(canvas, chart, kDischargeChartOffset);
  // The count of 40 is written out in the text, so it has to change together with
  // kDischargeSamples.
  return fmt::format(
      "A capacitor C = {} charged to V0 = {} discharging through R = {} (sketch above), and its voltage against "
      "time, 40 times each a solve of the model; time constant τ = R C = {} from its formula. Marked: {}; V = {} at "
      "t = {}.",
      fq(*c, "F"), fq(*v0, "V"), fq(*r, "ohm"), fq(*tau, "s"), joined(discharge_marker_texts(markers), ", "),
      fq(*v, "V"), fq(*t, "s"));
}

}  // namespace corvel
