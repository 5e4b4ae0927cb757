// One output against one input over two decades, one curve for a third input at its value,
// half and twice it; every point a solve of the model.
#include <cmath>
#include <string>
#include <vector>

#include "corvel/figs_common.h"

namespace corvel {
namespace {

// Solves one output at 41 values of an input, once for each of three values of a second input, and
// hands the three series to series_figure with the given point marked. The lookups read the given
// values first and nothing is solved unless the x, family and output values are known. samples
// fixes the x values once, so the three curves share the same abscissas. The caption is put
// together from the same samples and factors that drove the solves, so a change to the constants
// changes the text with it.
constexpr int kSteps = 40;
constexpr double kLowFactor = 0.1;
constexpr double kHighFactor = 10.0;
// The given value comes first, so the first series belongs to the marked point. A family value of
// 4 gives curves for 4, 2 and 8.
constexpr double kFamilyFactors[] = {1.0, 0.5, 2.0};

// 41 samples from 0.1 x0 to 10 x0: geometric for a positive x0, else linear.
std::vector<double> samples(double x0) {
  // For x0 = 2 the ends are 0.2 and 20; for x0 = -2 they are -0.2 and -20, so the samples then run
  // downwards.
  const double a = kLowFactor * x0;
  const double b = kHighFactor * x0;
  std::vector<double> out(kSteps + 1);
  if (x0 > 0) {
    // With x0 = 2, r is 100 and sample 20 is 0.2 * sqrt(100) = 2: the given value is the middle
    // sample. That sample and the last are written again without pow, which keeps its rounding out
    // of them.
    const double r = b / a;
    for (int k = 0; k <= kSteps; ++k) out[k] = a * std::pow(r, static_cast<double>(k) / kSteps);
    out[kSteps / 2] = a * std::sqrt(r);
    out[kSteps] = r * a;
  } else {
    // A ratio is of no use for zero or negative values, so the steps are equal here. The given
    // value then falls between samples: for x0 = -2 the step is -0.495 and -2 lies between samples
    // 3 and 4.
    for (int k = 0; k < kSteps; ++k) out[k] = a + (static_cast<double>(k) / kSteps) * (b - a);
    out[kSteps] = (b - a) + a;
  }
  return out;
}

}  // namespace

std::optional<velk::Figure> curve_family(velk::SolvedCapability& request, std::string_view x_symbol,
                                         std::string_view y_symbol, std::string_view family_symbol) {
  const std::optional<double> x0 = known_value(request, x_symbol);
  const std::optional<double> z0 = known_value(request, family_symbol);
  std::optional<double> y0 = known_value(request, y_symbol);
  // The SI values of the answer and a procedure's inputs are tried first; the answer's results are
  // the fallback.
  if (!y0) y0 = velk::answer_result_value(request.answer, y_symbol);
  if (!x0 || !z0 || !y0) return std::nullopt;
  const std::vector<double> xs = samples(*x0);
  const std::string x_unit = symbol_unit(request, x_symbol);
  const std::string y_unit = symbol_unit(request, y_symbol);
  const std::string z_unit = symbol_unit(request, family_symbol);

  std::vector<velk::PlotSeries> series;
  std::string family_values;
  for (double factor : kFamilyFactors) {
    const double z = factor * *z0;
    if (!family_values.empty()) family_values += ", ";
    family_values += quantity_text(z, z_unit);
    // The family value is held for the whole curve while xs supplies the varying input.
    const ValuePoint fixed[] = {{std::string(family_symbol), z}};
    velk::PlotSeries curve{std::string(family_symbol) + " = " + quantity_text(z, z_unit), {}};
    for (const velk::SamplePair& p : velk::solve_for_value(request, x_symbol, xs, y_symbol, fixed)) {
      curve.points.emplace_back(p.x, p.y);
    }
    series.push_back(std::move(curve));
  }
  const std::string x_meaning = symbol_meaning(request, x_symbol);
  const std::string y_meaning = symbol_meaning(request, y_symbol);
  const std::string title = capability_name(request) + ": " + y_meaning + " against " + x_meaning;
  // The axis wording follows the same sign test on x0 that makes the samples geometric.
  const std::string caption =
      std::string(y_symbol) + " (" + y_meaning + ") against " + std::string(x_symbol) + " (" + x_meaning + ") from " +
      quantity_text(xs.front(), x_unit) + " to " + quantity_text(xs.back(), x_unit) +
      (*x0 > 0 ? " on a logarithmic axis" : "") + ", one curve for each value of " + std::string(family_symbol) + " (" +
      symbol_meaning(request, family_symbol) + "): " + family_values + "; " + std::to_string(kSteps + 1) +
      " points per curve, each a solve of the model. Marked: the given point, " +
      symbol_value_text(request, x_symbol, *x0) + ", " + symbol_value_text(request, y_symbol, *y0) + ".";
  return series_figure(request, "curve-2", title, caption, std::move(series), axis_title(request, x_symbol),
                       axis_title(request, y_symbol), symbol_value_text(request, y_symbol, *y0),
                       velk::MarkedPoint{true, *x0, *y0}, quantity_text(*y0, y_unit), true);
}

}  // namespace corvel
