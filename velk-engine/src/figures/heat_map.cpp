// Heat-map cells: a grid over two inputs whose opacity tells each value, the plot frame over
// it, the marked point and a legend naming the lowest and highest values beside their shading.
#include <algorithm>
#include <cmath>
#include <string>

#include "velk/num.h"
#include "velk/text.h"
#include "velk/charts.h"

namespace velk {
namespace {

constexpr double kZeroShare = 1e-12;  // a minimum this small beside the maximum counts as zero
constexpr double kHeatOpacityFloor = 0.08;
constexpr double kHeatOpacitySpan = 0.82;
constexpr double kFlatOpacity = 0.5;
constexpr double kCellOverlap = 0.6;
constexpr std::size_t kLegendSwatches = 5;
constexpr double kLegendSwatch = 9.0;
constexpr double kLegendGap = 6.0;
constexpr double kLegendCharWidth = 7.2;  // 13-unit legend text

// The range of the first to the last position, widened when empty or endless.
PlotAxis heat_axis(double first, double last, bool vertical) {
  if (!(first < last) || !std::isfinite(last - first)) {
    const double d = first == 0 ? 1.0 : 0.1 * std::fabs(first);
    first -= d;
    last += d;
  }
  return vertical ? y_axis(first, last) : x_axis(first, last);
}

// The low and high edge of cell i: border cells are half cells.
std::pair<double, double> cell_edges(const std::vector<double>& positions, std::size_t i) {
  const double low = i == 0 ? positions[0] : (positions[i - 1] + positions[i]) / 2;
  const double high = i + 1 == positions.size() ? positions[i] : (positions[i] + positions[i + 1]) / 2;
  return {low, high};
}

}  // namespace

std::string heat_map_chart(const std::vector<double>& xs, const std::vector<double>& ys, const HeatGrid& grid,
                           double marked_x, double marked_y, std::string_view x_title, std::string_view y_title,
                           std::string_view headline, std::string_view value_unit) {
  if (xs.size() < 2 || ys.size() < 2) return {};
  std::optional<double> vmin;
  std::optional<double> vmax;
  bool any = false;
  for (std::size_t i = 0; i < grid.size() && i < xs.size(); ++i) {
    for (std::size_t j = 0; j < grid[i].size() && j < ys.size(); ++j) {
      if (!grid[i][j] || !std::isfinite(*grid[i][j])) continue;  // no cell has a non-finite shade
      any = true;
      const double v = *grid[i][j];
      vmin = vmin ? std::min(*vmin, v) : v;
      vmax = vmax ? std::max(*vmax, v) : v;
    }
  }
  if (!any) return {};
  const double top = vmax.value_or(0.0);
  double lo = vmin.value_or(0.0);
  if (std::fabs(lo) < kZeroShare * std::fabs(top)) lo = 0;
  const PlotAxis x = heat_axis(xs.front(), xs.back(), false);
  const PlotAxis y = heat_axis(ys.front(), ys.back(), true);

  std::string body;
  for (std::size_t i = 0; i < grid.size() && i < xs.size(); ++i) {
    const auto [left, right] = cell_edges(xs, i);
    for (std::size_t j = 0; j < grid[i].size() && j < ys.size(); ++j) {
      if (!grid[i][j] || !std::isfinite(*grid[i][j])) continue;
      const double v = *grid[i][j];
      const auto [bottom, upper] = cell_edges(ys, j);
      const double opacity = top > lo ? kHeatOpacityFloor + kHeatOpacitySpan * (v - lo) / (top - lo) : kFlatOpacity;
      body += "<rect class=\"velkp-hp\" x=\"" + fixed_text(x.position(left)) + "\" y=\"" +
              fixed_text(y.position(upper)) + "\" width=\"" +
              fixed_text(std::fabs(x.position(right) - x.position(left)) + kCellOverlap) + "\" height=\"" +
              fixed_text(std::fabs(y.position(bottom) - y.position(upper)) + kCellOverlap) + "\" fill-opacity=\"" +
              fixed_text(opacity, 2) + "\"/>";
    }
  }
  plot_frame(body, x, y, x_title, y_title, headline);
  const std::string px = fixed_text(x.position(marked_x));
  const std::string py = fixed_text(y.position(marked_y));
  body += "<circle class=\"velkp-k\" cx=\"" + px + "\" cy=\"" + py + "\" r=\"8\"/>";
  body += "<circle class=\"velkp-m\" cx=\"" + px + "\" cy=\"" + py + "\" r=\"4\"/>";
  // Right-aligned in the top row: "low {lo}", the shading bar, "high {top} {unit}".
  const std::string high = "high " + format_sig(top, 4) + (value_unit.empty() ? "" : " " + std::string(value_unit));
  const double bar_right = kPlotRight - kLegendCharWidth * static_cast<double>(code_point_count(high)) - kLegendGap;
  const double bar_left = bar_right - kLegendSwatch * static_cast<double>(kLegendSwatches);
  for (std::size_t k = 0; k < kLegendSwatches; ++k) {
    const double share = static_cast<double>(k) / static_cast<double>(kLegendSwatches - 1);
    body += "<rect class=\"velkp-hp\" x=\"" + fixed_text(bar_left + kLegendSwatch * static_cast<double>(k)) +
            "\" y=\"28\" width=\"" + fixed_text(kLegendSwatch) + "\" height=\"10\" fill-opacity=\"" +
            fixed_text(kHeatOpacityFloor + kHeatOpacitySpan * share, 2) + "\"/>";
  }
  body += "<text class=\"velkp-lt\" x=\"" + fixed_text(bar_left - kLegendGap) + "\" y=\"37\" text-anchor=\"end\">" +
          svg_escape("low " + format_sig(lo, 4)) + "</text>";
  body += "<text class=\"velkp-lt\" x=\"504\" y=\"37\" text-anchor=\"end\">" + svg_escape(high) + "</text>";
  return body;
}

}  // namespace velk
