// The one-input sweep: re-solves with one input moved over its range, every other input kept,
// drawn as a line chart with the user's point marked and gaps where nothing solves.
//
//   sampling    the user's point free, then coarse-to-fine positions or the integer walk, and
//               one refinement pass over a narrow answered stretch
//   drawing     series, marker, axis titles, title and caption
#include <algorithm>
#include <cmath>
#include <string>

#include "velk/num.h"
#include "velk/text.h"
#include "velk/charts.h"
#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"

namespace velk {
namespace {

constexpr double kSweepSameValue = 1e-12;
constexpr double kFlat = 1e-12;
constexpr std::size_t kSweepMinPoints = 3;
constexpr long long kWalkReach = 400;
constexpr std::size_t kWalkAnswered = 16;
constexpr std::size_t kWalkTriesPerPoint = 4;
constexpr std::size_t kWalkTriesFloor = 24;
constexpr std::uint64_t kRefineMinBudget = 8;
constexpr std::uint64_t kRefineMax = 25;
constexpr std::size_t kSweepLabelChars = 35;
constexpr std::size_t kTitleOutputChars = 60;
constexpr std::size_t kTitleInputChars = 50;

// values runs parallel to varied.outputs, with an empty slot where an output has no value, so
// values[k] belongs to outputs[k]. label can be set only when the sweep has a text output.
struct Sample {
  double x = 0.0;
  std::vector<std::optional<double>> values;
  std::optional<std::string> label;

  bool answered() const {
    return label || std::any_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); });
  }
};

// too_long keeps the positions whose solve was stopped by the budget. They are held apart from
// samples because nothing is known about them, while a sample without values means that no answer
// was found there.
struct SweepRun {
  std::vector<Sample> samples;
  std::vector<double> too_long;
};

std::string sig(double x) { return format_sig(x, kFigureDigits); }

Sample sample_from(double x, const std::vector<AnswerEntry>& entries, const VariedInput& varied) {
  Sample sample{x, {}, std::nullopt};
  for (const EntryKey& key : varied.outputs) sample.values.push_back(lookup_entry_value(entries, key));
  if (varied.text_output) {
    for (const AnswerEntry& entry : entries) {
      if (entry.name == *varied.text_output) {
        sample.label = short_value_text(entry.value);
        break;
      }
    }
  }
  return sample;
}

// One sample at v; false when the budget refuses it (nothing recorded).
bool take_sample(FigureBudget& budget, const FigureContext& context, const VariedInput& varied, double v,
                 SweepRun& run) {
  const double c = varied.value;
  // At the user's own point the known answer is used and no solve is spent. The match is relative,
  // with 1e-300 as a floor so that the tolerance does not become zero when c is 0.
  if (std::fabs(v - c) <= kSweepSameValue * std::max(std::fabs(c), 1e-300)) {
    run.samples.push_back(sample_from(v, context.named_values, varied));
    return true;
  }
  if (!resolve_allowed(budget)) return false;
  const std::optional<AnswerRecord> answer = resolve_with(budget, inputs_at_sample(context.given_inputs, varied, v));
  if (!answer) {
    if (budget.stopped) {
      run.too_long.push_back(v);
    } else {
      run.samples.push_back(Sample{v, std::vector<std::optional<double>>(varied.outputs.size()), std::nullopt});
    }
    return true;
  }
  const std::vector<AnswerEntry> entries = answer_symbol_values(budget, *answer);
  run.samples.push_back(sample_from(v, entries, varied));
  return true;
}

bool already_seen(const SweepRun& run, double v) {
  const auto same = [&](double x) { return x == v; };
  return std::any_of(run.samples.begin(), run.samples.end(), [&](const Sample& s) { return same(s.x); }) ||
         std::any_of(run.too_long.begin(), run.too_long.end(), same);
}

void visit_spread(FigureBudget& budget, const FigureContext& context, const VariedInput& varied,
                  const std::vector<double>& positions, SweepRun& run) {
  // The coarse-to-fine order means that a budget running out midway still leaves points across the
  // range. Samples are thus not in order of x and have to be sorted later.
  for (const std::size_t i : range_indices(positions.size())) {
    if (already_seen(run, positions[i])) continue;
    if (!take_sample(budget, context, varied, positions[i], run)) return;
  }
}

// Steps outward from the user's point, c first, then c-1, c+1, c-2, c+2, until 16 points are
// answered, the tries are used up, the budget refuses or 400 steps are done. The nearest answers
// are therefore found first.
void walk_integers(FigureBudget& budget, const FigureContext& context, const VariedInput& varied, std::size_t n,
                   SweepRun& run) {
  const double c = varied.value;
  // For a finite c this takes the known-answer path of take_sample, so a sample is recorded and
  // front() below is valid.
  take_sample(budget, context, varied, c, run);
  // Four tries per point with a floor of 24 points: n = 10 gives 96 tries and n = 30 gives 120.
  const std::size_t max_tries = kWalkTriesPerPoint * std::max(kWalkTriesFloor, n);
  std::size_t tries = 0;
  std::size_t answered = run.samples.front().answered() ? 1 : 0;
  for (long long k = 1; k <= kWalkReach; ++k) {
    for (const double v : {c - static_cast<double>(k), c + static_cast<double>(k)}) {
      if ((varied.lower && v < *varied.lower) || (varied.upper && v > *varied.upper)) continue;
      if (answered >= kWalkAnswered || tries >= max_tries) return;
      if (!take_sample(budget, context, varied, v, run)) return;
      ++tries;
      // A stopped solve records no sample, so back() may still be an earlier one. Comparing x
      // keeps that one from being counted twice.
      if (!run.samples.empty() && run.samples.back().x == v && run.samples.back().answered()) ++answered;
    }
  }
}

void sort_by_x(std::vector<Sample>& samples) {
  std::stable_sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.x < b.x; });
}

std::size_t answered_count(const std::vector<Sample>& samples) {
  return static_cast<std::size_t>(std::count_if(samples.begin(), samples.end(), [](const Sample& s) { return s.answered(); }));
}

void refine(FigureBudget& budget, const FigureContext& context, const VariedInput& varied, SweepRun& run) {
  std::vector<Sample>& samples = run.samples;
  const std::size_t answered = answered_count(samples);
  const std::uint64_t b = figure_budget(budget);
  // Refines when at most half of the samples are answered. The zero test also guarantees that the
  // two searches below find an answered sample before they run off the list.
  if (answered == 0 || answered * 2 > samples.size() || b < kRefineMinBudget) return;
  sort_by_x(samples);
  std::size_t first = 0;
  while (!samples[first].answered()) ++first;
  std::size_t last = samples.size() - 1;
  while (!samples[last].answered()) --last;
  const double a = samples[first > 0 ? first - 1 : 0].x;
  const double z = samples[last + 1 < samples.size() ? last + 1 : last].x;
  // With b at least 8 this is half the budget held between 8 and 25: 10 gives 8, 30 gives 15 and
  // 80 gives 25.
  const std::uint64_t m = std::min<std::uint64_t>(std::max<std::uint64_t>(std::min<std::uint64_t>(b, 8), b / 2), kRefineMax);
  std::vector<double> positions;
  // Divides the stretch into m equal parts and visits the m - 1 inner points; from 2 to 6 with m =
  // 8 they run from 2.5 to 5.5 in steps of 0.5. The ends have been sampled already.
  for (std::uint64_t i = 1; i < m; ++i) positions.push_back(a + static_cast<double>(i) * (z - a) / static_cast<double>(m));
  visit_spread(budget, context, varied, positions, run);
}

std::string output_name(const EntryKey& key) { return entry_name(key); }

std::string unit_of(const std::vector<AnswerEntry>& entries, const EntryKey& key) {
  for (const AnswerEntry& entry : entries) {
    if (entry.name == key.name) return entry.unit;
  }
  return {};
}

// With one output or one series the title is the label of the first output, or its name and unit
// once the label reaches 35 characters. Several series share one axis, so the title becomes
// "Value", with the unit of the first output unless that output is indexed or the unit is plain.
std::string y_title(const FigureContext& context, const VariedInput& varied, std::size_t series_count) {
  if (series_count == 0) return {};
  const EntryKey& first = varied.outputs.front();
  if (varied.outputs.size() == 1 || series_count == 1) {
    const std::string label = entry_label(context.named_values, first);
    if (code_point_count(label) < kSweepLabelChars) return label;
    const std::string unit = unit_of(context.named_values, first);
    return output_name(first) + (plain_unit(unit) ? std::string() : " (" + unit + ")");
  }
  const std::string unit = unit_of(context.named_values, first);
  if (!first.index && !plain_unit(unit)) return "Value (" + unit + ")";
  return "Value";
}

std::string spaced_unit(const std::string& unit) { return plain_unit(unit) ? std::string() : " " + unit; }

// A stretch of consecutive samples whose value of one output lies on one side of the plot.
struct OffPlot {
  std::string name;
  std::string unit;  // " m", or empty
  bool below = false;
  double x_first = 0.0;
  double x_last = 0.0;
  double v_low = 0.0;
  double v_high = 0.0;
  std::size_t count = 0;
};

// `units` holds each series' unit suffix.
std::vector<OffPlot> off_plot_runs(const std::vector<ChartSeries>& series, const std::vector<std::string>& units,
                                   const PlotAxis& y) {
  std::vector<OffPlot> runs;
  for (std::size_t k = 0; k < series.size(); ++k) {
    const ChartSeries& line = series[k];
    std::optional<OffPlot> run;
    for (const ChartPoint& p : line.points) {
      // An invalid point is neither below nor above, so a gap ends a run. On a logarithmic axis
      // zero and negative values have no place and count as below.
      const bool below = p.valid && (p.y < y.low || (y.logarithmic && !(p.y > 0)));
      const bool above = p.valid && p.y > y.high;
      // A run ends when the curve returns to the plot, breaks off or jumps to the other side. On
      // an axis from 0 to 10, the values -3, -8, 50 give one run below and one above.
      if (run && (!(below || above) || run->below != below)) {
        runs.push_back(*run);
        run.reset();
      }
      if (!below && !above) continue;
      if (!run) run = OffPlot{line.name, units[k], below, p.x, p.x, p.y, p.y, 0};
      run->x_last = p.x;
      run->v_low = std::min(run->v_low, p.y);
      run->v_high = std::max(run->v_high, p.y);
      ++run->count;
    }
    if (run) runs.push_back(*run);
  }
  return runs;
}

// " Off the plot: d_i from -1.02 to -0.3 m (below it) at d_o from 7.5 to 9.107 cm." Parts of a
// curve that the value axis leaves out, such as the far side of a pole, are said, not dropped.
std::string off_plot_sentence(const std::vector<OffPlot>& runs, const std::string& n_name, const std::string& u) {
  if (runs.empty()) return {};
  constexpr std::size_t kRunsSaid = 4;
  std::string text = " Off the plot:";
  for (std::size_t i = 0; i < runs.size() && i < kRunsSaid; ++i) {
    const OffPlot& run = runs[i];
    // The word "and" comes just before the last of all runs. With five or more, the four that are
    // said are joined by commas and "and elsewhere" closes the sentence.
    text += i == 0 ? " " : (i + 1 == runs.size() ? " and " : ", ");
    if (run.count == 1) {
      text += run.name + " = " + sig(run.v_low) + run.unit;
    } else {
      text += run.name + " from " + sig(run.v_low) + " to " + sig(run.v_high) + run.unit;
    }
    text += run.below ? " (below it)" : " (above it)";
    if (run.count == 1) {
      text += " at " + n_name + " = " + sig(run.x_first) + u;
    } else {
      text += " at " + n_name + " from " + sig(run.x_first) + " to " + sig(run.x_last) + u;
    }
  }
  if (runs.size() > kRunsSaid) text += " and elsewhere";
  return text + ".";
}

}  // namespace

// Samples the input, judges whether there is something to show, then builds chart and caption from
// the same samples. Too few answers give no drawing, nor does a flat result without 2 to 4 text
// labels to shade by.
MaybeDrawing sweep_figure(FigureBudget& budget, const FigureContext& context, const VariedInput& varied,
                          std::size_t points) {
  if (varied.outputs.empty() && !varied.text_output) return std::nullopt;
  const bool discrete = varied.integer || varied.step.has_value();
  SweepRun run;
  if (varied.integer_walk) {
    walk_integers(budget, context, varied, points, run);
  } else {
    visit_spread(budget, context, varied, sample_positions(varied, std::max(points, kSweepMinPoints)), run);
    // A narrow answered stretch may hold few of the first positions. Discrete inputs and given
    // sample lists are left as they are, as the refinement would place points between their
    // values.
    if (!discrete && !varied.samples) refine(budget, context, varied, run);
  }
  sort_by_x(run.samples);

  // These pointers, and those in kept, look into run.samples, so the vector must not be sorted or
  // extended from here on.
  std::vector<const Sample*> answered;
  for (const Sample& s : run.samples) {
    if (s.answered()) answered.push_back(&s);
  }
  if (answered.size() < (discrete ? 2u : kSweepMinPoints)) return std::nullopt;
  std::vector<std::string> labels;
  double low = INFINITY;
  double high = -INFINITY;
  bool any_value = false;
  for (const Sample* s : answered) {
    if (s->label && std::find(labels.begin(), labels.end(), *s->label) == labels.end()) labels.push_back(*s->label);
    for (const auto& v : s->values) {
      if (!v) continue;
      any_value = true;
      low = std::min(low, *v);
      high = std::max(high, *v);
    }
  }
  const bool informative = labels.size() >= 2 && labels.size() <= 4;
  // Without a value low and high are still infinite, so any_value is asked first. The limit is
  // relative: values between 5 and 5 + 1e-13 count as flat, the limit being about 5e-12.
  const bool flat = !any_value || high - low <= kFlat * std::max(std::fabs(high), std::fabs(low));
  if (flat && !informative) return std::nullopt;

  const double c = varied.value;
  // The axis spans the answered samples, widened to take in the user's point: answers from 2 to 8
  // with c = 10 give 2 to 10. Unanswered samples outside it are dropped, those inside stay as
  // gaps.
  const double lo = std::min(c, answered.front()->x);
  const double hi = std::max(c, answered.back()->x);
  std::vector<const Sample*> kept;
  for (const Sample& s : run.samples) {
    if (s.x >= lo && s.x <= hi) kept.push_back(&s);
  }

  std::vector<ChartSeries> series;
  std::vector<std::string> series_units;
  for (std::size_t k = 0; k < varied.outputs.size(); ++k) {
    ChartSeries line{output_name(varied.outputs[k]), {}};
    std::size_t count = 0;
    for (const Sample* s : kept) {
      const std::optional<double>& v = s->values[k];
      line.points.push_back(v ? chart_point(s->x, *v) : ChartPoint{});
      if (v) ++count;
    }
    // A single value makes no line. Series and unit are added or left out together, because
    // off_plot_runs pairs series[k] with units[k].
    if (count >= 2) {
      series.push_back(std::move(line));
      series_units.push_back(spaced_unit(unit_of(context.named_values, varied.outputs[k])));
    }
  }
  std::vector<ChartBand> bands;
  if (informative) {
    for (const Sample* s : kept) bands.push_back({s->x, s->label});
  }

  const std::string n_name = element_name(varied);
  MarkedPoint marker;
  std::string marker_label;
  // The marker needs a value of the first output in the user's own answer. Without it, or on a
  // flat chart, the label names just the input.
  if (!flat && !varied.outputs.empty()) {
    if (const std::optional<double> y = lookup_entry_value(context.named_values, varied.outputs.front())) {
      marker = {true, c, *y};
    }
  }
  if (marker.present) {
    marker_label = output_name(varied.outputs.front()) + " = " + sig(marker.y) + " at " + n_name + " = " + sig(c);
  } else {
    marker_label = "your " + n_name + " = " + sig(c);
  }
  const std::string body = line_chart(series, bands, lo, hi, label_unit_suffix(varied),
                                      varied.outputs.empty() ? std::string() : y_title(context, varied, series.size()),
                                      marker, marker_label, context.answer_note, discrete, varied.logarithmic);

  std::string output;
  // A flat chart got this far only through its text labels, so text_output is set and the title
  // speaks of it instead.
  if (!varied.outputs.empty() && !flat) {
    output = entry_label(context.named_values, varied.outputs.front());
  } else if (varied.text_output) {
    output = input_text_by_name(context.named_values, *varied.text_output);
  }
  const std::string u = plain_unit(varied.unit) ? std::string() : " " + varied.unit;
  FigureDrawing drawing;
  drawing.title = capitalize_first(truncate_chars(split_unit_suffix(output), kTitleOutputChars)) + " as " +
                  uncapitalize_first(truncate_chars(varied.label, kTitleInputChars)) + " varies";
  drawing.body = body;
  std::string& caption = drawing.caption;
  caption = capitalize_first(split_unit_suffix(output)) + " as " + n_name + " runs from " + sig(lo) + " to " + sig(hi) +
            u + ", every other input as you entered it (" + std::to_string(answered.size()) + " solutions).";
  const std::size_t unanswered = static_cast<std::size_t>(
      std::count_if(kept.begin(), kept.end(), [](const Sample* s) { return !s->answered(); }));
  if (unanswered > 0) {
    caption += " Values in this range where the inputs admit no answer (" + std::to_string(unanswered) + " of " +
               std::to_string(kept.size()) + ") are left out.";
  }
  // These positions have no sample, so they are counted from their own list, within the same range
  // lo to hi.
  const std::size_t t = static_cast<std::size_t>(
      std::count_if(run.too_long.begin(), run.too_long.end(), [&](double v) { return v >= lo && v <= hi; }));
  if (t >= 1) {
    caption += " " + std::to_string(t) + (t == 1 ? " value that would take too long to compute here is left out."
                                                 : " values that would take too long to compute here are left out.");
  }
  // Takes the same series and marker as the line_chart call, so that sentence and plot speak of
  // the same axis.
  if (const std::optional<PlotAxis> y = line_chart_y_axis(series, marker)) {
    caption += off_plot_sentence(off_plot_runs(series, series_units, *y), n_name, u);
  }
  if (marker.present) {
    caption += " Marked: your " + n_name + " = " + sig(c) + u + " gives " + output_name(varied.outputs.front()) + " = " +
               sig(marker.y) + spaced_unit(unit_of(context.named_values, varied.outputs.front())) + ".";
  }
  // Being informative requires labels, and those are read only when text_output is set, so the
  // dereference below holds.
  if (informative) {
    std::string joined;
    for (const std::string& label : labels) joined += (joined.empty() ? "" : ", ") + label;
    caption += " Shaded by " + uncapitalize_first(input_text_by_name(context.named_values, *varied.text_output)) + ": " +
               joined + ".";
  }
  return drawing;
}

}  // namespace velk
