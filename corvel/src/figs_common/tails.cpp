// The domain re-solve of any capability and the two common tails that finish a plot: a line
// chart or one group of bars, fitted to the canvas and wrapped as a figure.
#include <algorithm>
#include <cmath>
#include <utility>

#include "corvel/figs_common.h"

namespace corvel {
namespace {

// Re-solves a capability from name and value pairs, and turns line or bar data into a finished
// figure. solve_points builds the named inputs, solves and reads a single output. The two figure
// functions follow the same path: check that enough data is left to draw, write the chart body,
// fit its texts to the canvas and wrap it at this shared height. An empty optional stands for no
// answer or nothing to draw.
constexpr double kChartHeight = 340.0;

}  // namespace

std::optional<double> solve_points(velk::SolvedCapability& request, std::string_view key,
                                   std::span<const ValuePoint> points, std::string_view output) {
  velk::NamedInputs inputs;
  inputs.reserve(points.size());
  for (const ValuePoint& point : points) {
    // A single NaN or infinity gives up the whole solve before the solver is called; leaving out
    // just that input would pose a different problem.
    if (!std::isfinite(point.value)) return std::nullopt;
    inputs.emplace_back(point.name, velk::InputValue{point.value});
  }
  std::optional<velk::AnswerRecord> answer = velk::solve_if_solved(request, key, inputs);
  if (!answer) return std::nullopt;
  return velk::answer_result_value(*answer, output);
}

std::optional<double> solve_points(velk::SolvedCapability& request, std::string_view key,
                                   std::initializer_list<ValuePoint> points, std::string_view output) {
  // The span only views the caller's list, whose storage lasts until the end of the calling
  // expression, so nothing is copied here.
  return solve_points(request, key, std::span<const ValuePoint>(points.begin(), points.size()), output);
}

std::optional<velk::Figure> series_figure(velk::SolvedCapability& request, std::string_view kind,
                                          std::string_view title, std::string_view caption,
                                          std::vector<velk::PlotSeries> series, std::string_view x_title,
                                          std::string_view y_title, std::string_view headline,
                                          const velk::MarkedPoint& marked, std::string_view mark_label, bool log_x) {
  // A line needs two points. The list was taken by value, so the caller's copy keeps its short
  // series. From series of 5, 1 and 0 points only the first is drawn.
  std::erase_if(series, [](const velk::PlotSeries& s) { return s.points.size() < 2; });
  if (series.empty()) return std::nullopt;
  const std::string body = velk::series_chart(series, x_title, y_title, headline, marked, mark_label, log_x);
  return velk::build_figure(request, kind, title, caption, fit_texts_to_canvas(body), kChartHeight);
}

std::optional<velk::Figure> bars_figure(velk::SolvedCapability& request, std::string_view kind,
                                        std::string_view title, std::string_view caption,
                                        const std::vector<std::string>& labels, const std::vector<double>& values,
                                        const std::vector<std::size_t>& highlighted, std::string_view value_title,
                                        std::string_view headline) {
  if (values.size() < 2) return std::nullopt;
  // One non-finite value rejects the whole group rather than leaving out its bar, so the labels
  // keep their positions.
  if (!std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); })) return std::nullopt;
  velk::BarGroup group;
  group.values.assign(values.begin(), values.end());
  const std::string body = velk::bar_chart(labels, {group}, highlighted, "", value_title, headline);
  return velk::build_figure(request, kind, title, caption, fit_texts_to_canvas(body), kChartHeight);
}

}  // namespace corvel
