// Round tick values and the plot area's coordinates over a list of samples.
#include <cmath>

#include "corvel/figs_common.h"

namespace corvel {
namespace {

constexpr std::size_t kMaxTicks = 12;
constexpr double kTicksPerSpan = 5.0;
constexpr double kSlack = 1e-9;

// 1, 2, 5 or 10 times the decade below span / 5.
double tick_step(double span) {
  const double rough = span / kTicksPerSpan;
  const double p = std::pow(10.0, std::floor(std::log10(rough)));
  const double r = rough / p;
  const double factor = r < 1.5 ? 1.0 : r < 3.0 ? 2.0 : r < 7.0 ? 5.0 : 10.0;
  return p * factor;
}

double fraction(std::span<const double> samples, std::size_t n, double value) {
  const double first = samples[0];
  const double last = samples[n - 1];
  return (value - first) / (last - first);
}

}  // namespace

std::vector<double> nice_ticks(double low, double high) {
  std::vector<double> ticks;
  const double span = high - low;
  if (!std::isfinite(span) || span <= 0) return ticks;
  const double step = tick_step(span);
  const double slack = kSlack * step;
  // Repeated addition, not multiplication, so that the values are the ones a chart adds up.
  // A step lost in the rounding of a far-off range would never advance: stop there.
  for (double v = std::floor(low / step) * step + step; v < high - slack && ticks.size() < kMaxTicks; v += step) {
    if (v > low + slack) ticks.push_back(std::fabs(v) < slack ? 0.0 : v);
    if (v + step == v) break;
  }
  return ticks;
}

double plot_x(std::span<const double> samples, std::size_t n, double value) {
  return velk::kPlotLeft + (velk::kPlotRight - velk::kPlotLeft) * fraction(samples, n, value);
}

double plot_y(std::span<const double> samples, std::size_t n, double value) {
  return velk::kPlotBottom - (velk::kPlotBottom - velk::kPlotTop) * fraction(samples, n, value);
}

}  // namespace corvel
