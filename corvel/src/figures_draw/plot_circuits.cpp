// Graphs for capacitors and circuits: charge against voltage, the stored energy as an area,
// capacitance against the gap, peak and rms of a sine, the two reactances meeting at
// resonance, and the current dying away in an RL circuit.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "figures_draw/plot_common.h"
#include "velk/figkit.h"

namespace corvel {
namespace {

// Draws capacitor and circuit relations as curves around the user's own operating point. Each plot
// reads the given values and the request's result, returns no figure when one is absent or
// unusable, samples a range scaled to those values, and passes the series to the shared figure
// builder with a caption and a marked point. Curves come from re-solving the request or from
// solving a related capability by name; the sine wave is the exception, computed here directly.
// The plots share no mutable state beyond the request they are handed.
constexpr double kCapacitanceFactors[] = {0.5, 1.0, 2.0};
// 2π times 50 Hz; the two cycles of kDrawnSpan, 2 / 50 = 0.04 s, and the caption's "50 Hz" depend
// on it.
constexpr double kDrawnOmega = 314.1592653589793;  // 50 Hz
constexpr double kDrawnSpan = 0.04;                // two cycles at 50 Hz
// The series name in plot_current_decay lists "1, 2, 3, 4 τ" as text and has to change with this
// count.
constexpr int kTauMarks = 4;

}  // namespace

std::optional<velk::Figure> plot_charge_voltage(velk::SolvedCapability& request) {
  const std::optional<double> c = given_si_value(request, "C");
  const std::optional<double> v = given_si_value(request, "V");
  const std::optional<double> q = result_value(request, "Q");
  // At V = 0 the voltage range below, which ends at 1.5 V, would shrink to a single value.
  if (!c || !v || !q || *v == 0) return std::nullopt;
  const std::vector<double> voltages = velk::linspace(0, 1.5 * *v, 10, false);
  std::vector<velk::PlotSeries> series;
  std::vector<std::string> entries;
  for (double factor : kCapacitanceFactors) {
    // Half, equal and double the given capacitance: 2 µF at 10 V gives lines through 10, 20 and 40
    // µC, and the marked point lies on the middle one.
    const double ci = factor * *c;
    const ValuePoint fixed[] = {{"C", ci}};
    series.push_back(named_series("C = " + quantity_text(ci, "F"), sweep(request, "V", voltages, "Q", fixed)));
    // The sweep varies V, while this solve keeps the user's V to get the charge quoted in the
    // caption. If it yields nothing, that entry is left out and the figure is still drawn.
    if (std::optional<double> qi = override_result(request, {{"C", ci}}, "Q")) {
      entries.push_back("C = " + quantity_text(ci, "F") + ": Q = " + quantity_text(*qi, "C"));
    }
  }
  const std::string caption = "Charge stored on three capacitors against the voltage across them (10 voltages each, "
                              "a solve of the model): Q = C V, so the capacitance is the slope. Marked at V = " +
                              quantity_text(*v, "V") + ": " + joined(entries, "; ") + ".";
  return series_figure(request, "graph", "Charge against voltage for three capacitors", caption, std::move(series),
                       "V, voltage (V)", "Q, charge (C)", "Q = " + quantity_text(*q, "C"),
                       velk::MarkedPoint{true, *v, *q}, quantity_text(*q, "C"), false);
}

std::optional<velk::Figure> plot_capacitor_energy(velk::SolvedCapability& request) {
  const std::optional<double> c = given_si_value(request, "C");
  const std::optional<double> v = given_si_value(request, "V");
  const std::optional<double> energy = result_value(request, "Ecap");
  if (!c || !v || !energy || *v == 0) return std::nullopt;
  // The request solves for energy, so the charge line comes from the capacitance definition
  // instead. It runs to 1.4 times V so that it continues beyond the triangle's edge.
  const Points line =
      sweep_points(request, "capacitance_definition", velk::linspace(0, 1.4 * *v, 15, false), "V", {{"C", *c}}, {}, "Q");
  const std::optional<double> q = solve_points(request, "capacitance_definition", {{"C", *c}, {"V", *v}}, "Q");
  if (!q) return std::nullopt;
  // The triangle's corners are the origin, (V, Q) and (V, 0), which makes its area Q V / 2. For 2
  // µF at 10 V, Q is 20 µC and the area 1e-4 J, matching C V² / 2.
  std::vector<velk::PlotSeries> series = {named_series("Q = C V", line),
                                          named_series("area up to V", {{0, 0}, {*v, *q}, {*v, 0}})};
  const std::string caption = "Charge on a C = " + quantity_text(*c, "F") +
                              " capacitor against its voltage (from the model's Q = C V): the energy stored when it is "
                              "charged to " +
                              quantity_text(*v, "V") +
                              " is the triangle under the line, half of Q V. Marked: the energy the model returns, U = " +
                              quantity_text(*energy, "J") + ", and Q = " + quantity_text(*q, "C") + ".";
  // The headline states the energy, but the marked point is labelled with the charge, because the
  // vertical axis is charge and the energy is an area.
  return series_figure(request, "graph", "Energy stored in a capacitor as an area", caption, std::move(series),
                       "V, voltage (V)", "Q, charge (C)", "U = " + quantity_text(*energy, "J"),
                       velk::MarkedPoint{true, *v, *q}, quantity_text(*q, "C"), false);
}

std::optional<velk::Figure> plot_plate_gap(velk::SolvedCapability& request) {
  const std::optional<double> a = given_si_value(request, "A");
  const std::optional<double> d = given_si_value(request, "d");
  const std::optional<double> c = result_value(request, "C");
  // The gap divides in the capacitance and sets both ends of the range, so it must be above zero.
  if (!a || !d || !c || *d <= 0) return std::nullopt;
  // The range reaches a factor of 4 to either side of d: a 1 mm gap is swept from 0.25 to 4 mm,
  // over which the capacitance falls from four times the given result to a quarter of it.
  const std::vector<double> gaps = velk::linspace(*d / 4, 4 * *d, 25, true);
  const std::string caption = "A parallel-plate capacitor of plate area A = " + quantity_text(*a, "m^2") +
                              " with the gap from a quarter to four times d (" + quantity_text(*d / 4, "m") + " to " +
                              quantity_text(4 * *d, "m") +
                              "), 25 gaps each a solve of the model: the capacitance is inversely proportional to the "
                              "gap. Marked: C = " +
                              quantity_text(*c, "F") + " at d = " + quantity_text(*d, "m") + ".";
  return series_figure(request, "graph", "Capacitance against plate separation", caption,
                       {named_series("", sweep(request, "d", gaps, "C"))}, "d, plate separation (m)",
                       "C, capacitance (F)", "C = " + quantity_text(*c, "F"), velk::MarkedPoint{true, *d, *c},
                       quantity_text(*c, "F"), true);
}

// The input name, result name, unit and noun come from the caller, so the same drawing can serve
// different alternating quantities. The given peak shapes the wave, and the model supplies the rms
// value: a peak of 10 gives about 7.07.
std::optional<velk::Figure> plot_peak_rms(velk::SolvedCapability& request, std::string_view peak, std::string_view rms,
                                          std::string_view unit, std::string_view noun) {
  const std::optional<double> x0 = given_si_value(request, peak);
  const std::optional<double> xr = result_value(request, rms);
  if (!x0 || !xr || *x0 <= 0) return std::nullopt;
  Points wave;
  // 161 points make 160 steps of 0.25 ms, or 80 per cycle, so the first crest at 5 ms falls
  // exactly on sample 20 and the curve reaches the stated peak.
  for (double t : velk::linspace(0, kDrawnSpan, 161, false)) wave.emplace_back(t, *x0 * std::sin(kDrawnOmega * t));
  const std::string peak_text = quantity_text(*x0, unit);
  const std::string rms_text = quantity_text(*xr, unit);
  const std::string w(noun);
  // The rms value is constant, so two points spanning the drawn time are enough for its line.
  std::vector<velk::PlotSeries> series = {named_series(w + ", peak " + peak_text, std::move(wave)),
                                          named_series("rms " + rms_text, {{0, *xr}, {kDrawnSpan, *xr}})};
  const std::string caption = "An alternating " + w + " of peak " + peak_text +
                              " (drawn at 50 Hz for two cycles, a stated frequency) with the root-mean-square value "
                              "the model returns: the steady value that delivers the same average power. Marked: rms = " +
                              rms_text + ", the peak divided by the square root of 2.";
  // The mark sits at the right end of the rms line, at t = 0.04 s.
  return series_figure(request, "graph", "Peak and rms " + w + " of a sine wave", caption, std::move(series),
                       "t, time (s)", w + " (" + std::string(unit) + ")", std::string(rms) + " = " + rms_text,
                       velk::MarkedPoint{true, kDrawnSpan, *xr}, rms_text, false);
}

std::optional<velk::Figure> plot_reactances(velk::SolvedCapability& request) {
  const std::optional<double> l = given_si_value(request, "L");
  const std::optional<double> c = given_si_value(request, "C");
  const std::optional<double> f = result_value(request, "f");
  // The sweep's limits are multiples of f, and the capacitive reactance divides by frequency, so f
  // must be positive.
  if (!l || !c || !f || *f <= 0) return std::nullopt;
  // One frequency list serves both curves, from a tenth to ten times the resonance, which leaves a
  // decade on either side of the crossing.
  const std::vector<double> freqs = velk::linspace(*f / 10, 10 * *f, 21, true);
  Points inductive = sweep_points(request, "inductive_reactance", freqs, "f", {}, {{"L", *l}}, "X");
  Points capacitive = sweep_points(request, "capacitive_reactance", freqs, "f", {}, {{"C", *c}}, "X");
  // Solving one reactance is enough for the height of the crossing, since the two are equal at
  // resonance. With L = 0.1 H and C = 10 µF, f is about 159 Hz and both come to 100 ohm.
  const std::optional<double> x0 = solve_points(request, "inductive_reactance", {{"f", *f}, {"L", *l}}, "X");
  if (!x0) return std::nullopt;
  std::vector<velk::PlotSeries> series = {named_series("inductor XL", std::move(inductive)),
                                          named_series("capacitor XC", std::move(capacitive))};
  const std::string f_text = quantity_text(*f, "Hz");
  const std::string caption = "Reactance of an inductor L = " + quantity_text(*l, "H") + " and a capacitor C = " +
                              quantity_text(*c, "F") +
                              " against frequency over two decades (21 frequencies each from the model's reactance "
                              "formulas): they are equal where the LC circuit resonates. Marked: the resonant frequency "
                              "the model returns, f0 = " +
                              f_text + ", where both reactances are " + quantity_text(*x0, "ohm") + ".";
  return series_figure(request, "graph", "Resonance where the two reactances meet", caption, std::move(series),
                       "f, frequency (Hz)", "reactance (Ω)", "f0 = " + f_text, velk::MarkedPoint{true, *f, *x0}, f_text,
                       true);
}

std::optional<velk::Figure> plot_current_decay(velk::SolvedCapability& request) {
  const std::optional<double> i0 = given_si_value(request, "I0");
  const std::optional<double> tau = given_si_value(request, "tau");
  const std::optional<double> t = given_si_value(request, "t");
  const std::optional<double> i = result_value(request, "I");
  // The time constant divides in the exponential decay and sets the span and the marks, so zero or
  // less gives no figure.
  if (!i0 || !tau || !t || !i || *tau <= 0) return std::nullopt;
  // The longer of the two spans keeps both the user's t and the last mark at 4τ inside the curve.
  // With τ = 2 s, t = 3 s gives 10 s, while t = 20 s gives 24 s.
  const std::vector<double> times = velk::linspace(0, std::max(1.2 * *t, 5 * *tau), 40, false);
  Points current = sweep(request, "t", times, "I");
  std::vector<std::string> entries;
  for (int n = 1; n <= kTauMarks; ++n) {
    // Currents after whole time constants, for the caption; from 10 A they are about 3.68, 1.35,
    // 0.50 and 0.18 A. A solve without a result leaves out its entry and keeps the figure.
    if (std::optional<double> in = override_result(request, {{"t", n * *tau}}, "I")) {
      entries.push_back(quantity_text(*in, "A") + " at " + std::to_string(n) + "τ");
    }
  }
  Points marks;
  // Runs over the same multiples of τ as the caption loop, so the plotted marks and the quoted
  // currents describe the same instants.
  for (int n = 1; n <= kTauMarks; ++n) {
    if (std::optional<double> in = override_result(request, {{"t", n * *tau}}, "I")) marks.emplace_back(n * *tau, *in);
  }
  std::vector<velk::PlotSeries> series = {named_series("current", std::move(current)),
                                          named_series("after 1, 2, 3, 4 τ", std::move(marks))};
  const std::string caption = "Current dying away in an inductive circuit from I0 = " + quantity_text(*i0, "A") +
                              " with time constant τ = " + quantity_text(*tau, "s") +
                              ", 40 times, each a solve of the model: each τ leaves about 37 % of the current before "
                              "it. Marked: " +
                              joined(entries, ", ") + ".";
  // The highlighted point is the user's own t with the current already returned for it, separate
  // from the τ marks.
  return series_figure(request, "graph", "Current decay in an RL circuit", caption, std::move(series), "t, time (s)",
                       "I, current (A)", "I = " + quantity_text(*i, "A") + " at t = " + quantity_text(*t, "s"),
                       velk::MarkedPoint{true, *t, *i}, quantity_text(*i, "A"), false);
}

}  // namespace corvel
