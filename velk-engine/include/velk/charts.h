// The chart renderers every figure draws with: line charts, bar charts and heat-map cells. Each
// returns body text for the standard 520 x 340 canvas; svg_document wraps it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velk/figkit.h"

namespace velk {

struct ChartPoint {
  bool valid = false;  // both coordinates finite; an invalid point is a gap
  double x = 0.0;
  double y = 0.0;
};
ChartPoint chart_point(double x, double y);

struct ChartSeries {
  std::string name;
  std::vector<ChartPoint> points;
};

// Consecutive records with one label make one shaded band.
struct ChartBand {
  double x = 0.0;
  std::optional<std::string> label;
};

struct MarkedPoint {
  bool present = false;
  double x = 0.0;
  double y = 0.0;
};

struct PlotSeries {
  std::string name;
  std::vector<std::pair<double, double>> points;
};

struct LegendEntry {
  std::string name;
  std::string css_class;
};

// The value axis line_chart draws these series on: their range, trimmed of outliers, or none
// when there is no value. A point outside it is off the plot.
std::optional<PlotAxis> line_chart_y_axis(const std::vector<ChartSeries>& series, const MarkedPoint& marked,
                                          bool log_y = false);
std::string line_chart(const std::vector<ChartSeries>& series, const std::vector<ChartBand>& bands, double x_low,
                       double x_high, std::string_view x_title, std::string_view y_title, const MarkedPoint& marked,
                       std::string_view marked_label, std::string_view headline, bool points, bool log_x,
                       bool log_y = false);
// The line chart over the pairs' finite x range; empty when there is none. log_y asks for a
// logarithmic y axis whenever every value is positive (a wide positive range gets one anyway).
std::string series_chart(const std::vector<PlotSeries>& series, std::string_view x_title, std::string_view y_title,
                         std::string_view headline, const MarkedPoint& marked, std::string_view marked_label,
                         bool log_x, bool log_y = false);
std::string series_path(const std::vector<ChartPoint>& points, const PlotAxis& x, const PlotAxis& y);
void legend_row(std::string& body, const std::vector<LegendEntry>& entries);

struct StackedBody {
  std::string body;
  double height = 680.0;
};
StackedBody stack_panels(std::string_view first, std::string_view second);

struct BarGroup {
  std::string name;
  std::vector<std::optional<double>> values;  // one per category
};

std::string bar_chart(const std::vector<std::string>& categories, const std::vector<BarGroup>& groups,
                      const std::vector<std::size_t>& highlighted, std::string_view x_title, std::string_view y_title,
                      std::string_view headline);

// One list per x position, one optional value per y position.
using HeatGrid = std::vector<std::vector<std::optional<double>>>;

// The legend names the lowest and highest value, with the values' unit when given, beside a
// small bar of the cells' own shading: true on a light and on a dark background alike.
std::string heat_map_chart(const std::vector<double>& xs, const std::vector<double>& ys, const HeatGrid& grid,
                           double marked_x, double marked_y, std::string_view x_title, std::string_view y_title,
                           std::string_view headline, std::string_view value_unit = {});

}  // namespace velk
