// The plot builders' shared readers, sweeps and small texts.
#include "figures_draw/plot_common.h"

#include <cmath>
#include <numbers>

namespace corvel {

// Reads single numbers out of a solved answer and turns repeated solves into plot points.
// given_si_value stops at the first entry with the symbol, so a non-finite first entry gives
// nothing even when a later entry is finite. sweep and override_result re-solve the request's own
// capability, while sweep_points goes through solve_points for the capability named by its key.
// Missing values travel as nullopt or as shorter lists.
std::optional<double> given_si_value(const velk::SolvedCapability& request, std::string_view symbol) {
  for (const velk::SiValue& entry : request.answer.si) {
    if (entry.symbol != symbol) continue;
    if (std::isfinite(entry.value)) return entry.value;
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<double> result_value(const velk::SolvedCapability& request, std::string_view symbol) {
  return velk::answer_value(request.answer, symbol);
}

Points sweep(velk::SolvedCapability& request, std::string_view symbol, std::span<const double> samples,
             std::string_view output, std::span<const ValuePoint> fixed) {
  Points points;
  for (const velk::SamplePair& p : velk::solve_for_value(request, symbol, samples, output, fixed)) {
    points.emplace_back(p.x, p.y);
  }
  return points;
}

std::optional<double> override_result(velk::SolvedCapability& request, std::initializer_list<ValuePoint> overrides,
                                      std::string_view output) {
  std::optional<velk::AnswerRecord> answer = velk::solve_with_overrides(request, overrides);
  if (!answer) return std::nullopt;
  return velk::answer_result_value(*answer, output);
}

Points sweep_points(velk::SolvedCapability& request, std::string_view key, std::span<const double> samples,
                    std::string_view symbol, const std::vector<ValuePoint>& before,
                    const std::vector<ValuePoint>& after, std::string_view output) {
  Points points;
  std::vector<ValuePoint> inputs = before;
  // Remembers the sample's slot. With two points in `before`, at is 2, and each pass overwrites
  // inputs[2] while the fixed points around it stay put.
  const std::size_t at = inputs.size();
  inputs.push_back({std::string(symbol), 0.0});
  inputs.insert(inputs.end(), after.begin(), after.end());
  for (double x : samples) {
    inputs[at].value = x;
    // A failed solve leaves no gap behind, so an index into the result need not match the same
    // index in samples.
    if (std::optional<double> y = solve_points(request, key, inputs, output)) points.emplace_back(x, *y);
  }
  return points;
}

velk::PlotSeries named_series(std::string_view label, Points points) {
  return velk::PlotSeries{std::string(label), std::move(points)};
}

std::vector<ValuePoint> optional_point(const velk::SolvedCapability& request, std::string_view symbol) {
  if (std::optional<double> v = given_si_value(request, symbol)) return {{std::string(symbol), *v}};
  return {};
}

// For example, π/2 gives 90.
double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

}  // namespace corvel
