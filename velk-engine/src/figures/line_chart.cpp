// Line charts: series of points over a shared plot area, with bands, markers, a legend and
// one highlighted point; also the path data of one series, the legend row and stacked panels.
//
//   axes        x range widening, y range with outlier trimming and the log choice
//   line_chart  bands, frame, clipped series and markers, legend, marked point
//   helpers     series_path, legend_row, series_chart, stack_panels
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "velk/charts.h"
#include "velk/text.h"

namespace velk {
namespace {

// Turns series of points into the SVG text of a line chart. line_chart settles both axes first,
// since everything after them is placed through them, and then appends in paint order: bands, band
// legend, frame, clipped series with markers, legend, marked point. Series and bands take their
// colours by index, and the class tables run in parallel so that a stroke, its markers and its
// swatch agree. series_chart is a front end that derives the x range from the points, and
// stack_panels joins two finished bodies.
constexpr std::array<std::string_view, 4> kStrokeClasses{"velkp-c", "velkp-c2", "velkp-c3", "velkp-c4"};
constexpr std::array<std::string_view, 4> kMarkerClasses{"velkp-d", "velkp-d2", "velkp-d3", "velkp-d4"};
constexpr std::array<std::string_view, 4> kSwatchClasses{"velkp-b", "velkp-b2", "velkp-b3", "velkp-b4"};
constexpr std::array<std::string_view, 4> kBandClasses{"velkp-s", "velkp-s2", "velkp-s3", "velkp-s4"};

constexpr double kLineMargin = 0.06;
constexpr double kLogPad = 1.3;
constexpr double kLogYRatio = 1000.0;
// Compared with a strict greater-than, so trimming starts at ten values.
constexpr std::size_t kTrimMinValues = 9;
constexpr double kTrimSpread = 8.0;
constexpr std::size_t kMarkerSeriesMax = 12;
constexpr std::size_t kMarkersPerSeries = 64;
constexpr double kAsymptoteJump = 140.4;  // 0.6 of the plot height
constexpr std::size_t kBandLegendMax = 4;
constexpr std::size_t kBandLabelChars = 40;
constexpr std::size_t kLegendMax = 4;
constexpr std::size_t kLegendChars = 22;
constexpr double kLegendBaseline = 37.0;
constexpr double kLegendRowStep = 16.0;
constexpr double kLegendLeft = 24.0;  // clear of the value axis's title
constexpr std::size_t kMarkedLabelChars = 40;
constexpr double kMarkedCharWidth = 9.0;
constexpr double kPanelHeight = 340.0;

// Colours repeat after four: index 4 gets the class of index 0.
std::string_view cycled(const std::array<std::string_view, 4>& classes, std::size_t i) { return classes[i % 4]; }

// Widens an empty or endless range by d: 1 around 0, else a tenth of the low end.
void widen_degenerate(double& low, double& high) {
  if (low < high && std::isfinite(high - low)) return;
  const double d = low == 0 ? 1.0 : 0.1 * std::fabs(low);
  low -= d;
  high += d;
}

// Adds six hundredths of the span at each end: 0 to 10 becomes -0.6 to 10.6. An empty range would
// not grow, so widen_degenerate runs first where that can happen.
void widen_margin(double& low, double& high) {
  const double span = high - low;
  low -= kLineMargin * span;
  high += kLineMargin * span;
}

PlotAxis chart_x_axis(double low, double high, bool points, bool log_x) {
  // A range that starts at or below zero, or is empty, falls back to the linear axis even when a
  // log axis was asked for.
  if (log_x && low > 0 && high > low) {
    if (points) {
      // Padding on a log axis is a factor, which keeps the low end above zero.
      low /= kLogPad;
      high *= kLogPad;
    }
    return x_axis(low, high, true);
  }
  // Noted before widening, which would hide it. A range of 5 to 5 becomes 4.5 to 5.5 and then,
  // with the margin, 4.44 to 5.56.
  const bool equal = low == high;
  widen_degenerate(low, high);
  if (equal || points) widen_margin(low, high);
  return x_axis(low, high, false);
}

// Chooses the value axis from all values, the marked one included. It is empty when nothing but
// NaN is given, which line_chart takes as having no curve to draw.
std::optional<PlotAxis> chart_y_axis(std::vector<double> values, const MarkedPoint& marked, bool log_y) {
  std::erase_if(values, [](double v) { return std::isnan(v); });
  if (values.empty()) return std::nullopt;
  double low = *std::min_element(values.begin(), values.end());
  double high = *std::max_element(values.begin(), values.end());
  // The test for a positive low end guards both the division and the logarithm. A ratio above 1000
  // switches to a log axis even when the caller did not ask for one.
  if (low > 0 && (log_y || high / low > kLogYRatio)) {
    // When all values are equal the top becomes ten times the value: 2 alone gives an axis from
    // about 1.54 to 26.
    return y_axis(low / kLogPad, kLogPad * (high > low ? high : 10 * low), true);
  }
  if (values.size() > kTrimMinValues) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double q10 = values[n / 10];
    const double q90 = values[9 * n / 10];
    // A few extreme values would flatten the rest, so the range is cut to one q10-to-q90 spread
    // beyond each of the two. With q10 = 1, q90 = 3, a lowest value of 0 and a highest of 50, the
    // full span 50 exceeds 8 x 2, and the axis runs from 0 to 5.
    if (q90 > q10 && high - low > kTrimSpread * (q90 - q10)) {
      low = std::max(low, q10 - (q90 - q10));
      high = std::min(high, q90 + (q90 - q10));
      // Trimming must not push the marked point out of view, so the range is stretched back to
      // include it.
      if (marked.present && !std::isnan(marked.y)) {
        low = std::min(low, marked.y);
        high = std::max(high, marked.y);
      }
    }
  }
  widen_degenerate(low, high);
  widen_margin(low, high);
  return y_axis(low, high, false);
}

// A log axis has no place for zero or negative values; a linear one accepts everything here.
bool placeable(const PlotAxis& axis, double v) { return !axis.logarithmic || v > 0; }

// Merges neighbouring entries with the same label into one rectangle and collects the distinct
// labels in order of first appearance for append_band_legend.
void append_bands(std::string& body, const std::vector<ChartBand>& bands, const PlotAxis& x,
                  std::vector<std::string>& labels) {
  for (std::size_t i = 0; i < bands.size();) {
    // An entry without a label leaves a gap but still serves as a neighbour when the edges beside
    // it are worked out.
    if (!bands[i].label) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end + 1 < bands.size() && bands[end + 1].label == bands[i].label) ++end;
    const std::string& label = *bands[i].label;
    auto known = std::find(labels.begin(), labels.end(), label);
    // For a new label the search ends at the list's end, so the index equals the place the push is
    // about to give it. A label that returns later finds its old index and keeps its colour.
    const std::size_t index = static_cast<std::size_t>(known - labels.begin());
    if (known == labels.end()) labels.push_back(label);
    // A run reaches halfway to its neighbours. Entries at 1, 2, 3 labelled a, a, b give a from 1
    // to 2.5 and b from 2.5 to 3, the outer ends stopping at their own x.
    const double left_x = i == 0 ? bands[i].x : (bands[i - 1].x + bands[i].x) / 2;
    const double right_x = end + 1 == bands.size() ? bands[end].x : (bands[end].x + bands[end + 1].x) / 2;
    const double left = std::max(x.position(left_x), kPlotLeft);
    const double right = std::min(x.position(right_x), kPlotRight);
    if (right > left) {
      body += "<rect class=\"";
      body += cycled(kBandClasses, index);
      body += "\" x=\"" + fixed_text(left) + "\" y=\"44\" width=\"" + fixed_text(right - left) + "\" height=\"234\"/>";
    }
    i = end + 1;
  }
}

void append_band_legend(std::string& body, const std::vector<std::string>& labels) {
  const std::size_t m = std::min(kBandLegendMax, labels.size());
  for (std::size_t j = 0; j < m; ++j) {
    // The last row always sits at 270 and the others stack upwards: three labels land at 238, 254
    // and 270. Labels beyond the fourth keep their band but get no entry.
    const double y = 270.0 - 16.0 * static_cast<double>(m - 1) + 16.0 * static_cast<double>(j);
    body += "<rect class=\"";
    body += cycled(kBandClasses, j);
    body += "\" x=\"104\" y=\"" + fixed_text(y - 9) + "\" width=\"12\" height=\"10\"/>";
    body += "<text class=\"velkp-lt\" x=\"120\" y=\"" + fixed_text(y) + "\">" +
            svg_escape(truncate_chars(labels[j], kBandLabelChars)) + "</text>";
  }
}

void append_markers(std::string& body, const ChartSeries& series, std::size_t index, const PlotAxis& x,
                    const PlotAxis& y) {
  std::size_t taken = 0;
  for (const ChartPoint& p : series.points) {
    if (!p.valid) continue;
    // Counts valid points, including those the axes cannot place, and stops at the 65th.
    if (taken++ == kMarkersPerSeries) break;
    if (!placeable(x, p.x) || !placeable(y, p.y)) continue;
    body += "<circle class=\"";
    body += cycled(kMarkerClasses, index);
    body += "\" cx=\"" + fixed_text(x.position(p.x)) + "\" cy=\"" + fixed_text(y.position(p.y)) + "\" r=\"3\"/>";
  }
}

// Draws the highlighted point and puts its label on the right if the estimated width fits, else on
// the left, else centred. The estimate is 9 units per character, so 20 characters take 180.
void append_marked(std::string& body, const MarkedPoint& marked, std::string_view text, const PlotAxis& x,
                   const PlotAxis& y) {
  const double px = x.position(marked.x);
  const double py = y.position(marked.y);
  const std::string label = truncate_chars(text, kMarkedLabelChars);
  const double w = kMarkedCharWidth * static_cast<double>(char_count(label));
  double tx = 0;
  std::string_view anchor;
  if (px + 10 + w <= kPlotRight) {
    tx = px + 10;
    anchor = "start";
  } else if (px - 10 - w >= kPlotLeft) {
    tx = px - 10;
    anchor = "end";
  } else {
    // First raised, then lowered: a label wider than the plot sits at its right bound.
    tx = std::min(std::max(300.0, kPlotLeft + w / 2), kPlotRight - w / 2);
    anchor = "middle";
  }
  // Near the top of the plot the label goes below the point, so that it does not run into the
  // space above the plot.
  const double ty = py < 74 ? py + 22 : py - 10;
  body += "<circle class=\"velkp-m\" cx=\"" + fixed_text(px) + "\" cy=\"" + fixed_text(py) + "\" r=\"6\"/>";
  body += "<text class=\"velkp-mt\" x=\"" + fixed_text(tx) + "\" y=\"" + fixed_text(ty) + "\" text-anchor=\"";
  body += anchor;
  body += "\">" + svg_escape(label) + "</text>";
}

}  // namespace

// Sets the flag the other functions rely on: a point with a non-finite coordinate stays in its
// series, marked invalid, and becomes a gap in the line.
ChartPoint chart_point(double x, double y) { return ChartPoint{std::isfinite(x) && std::isfinite(y), x, y}; }

std::optional<PlotAxis> line_chart_y_axis(const std::vector<ChartSeries>& series, const MarkedPoint& marked,
                                          bool log_y) {
  std::vector<double> ys;
  for (const ChartSeries& s : series) {
    for (const ChartPoint& p : s.points) {
      if (p.valid) ys.push_back(p.y);
    }
  }
  // The marked value takes part in the range, so the point can be shown even where no series comes
  // near it.
  if (marked.present) ys.push_back(marked.y);
  return chart_y_axis(std::move(ys), marked, log_y);
}

std::string line_chart(const std::vector<ChartSeries>& series, const std::vector<ChartBand>& bands, double x_low,
                       double x_high, std::string_view x_title, std::string_view y_title, const MarkedPoint& marked,
                       std::string_view marked_label, std::string_view headline, bool points, bool log_x,
                       bool log_y) {
  const PlotAxis x = chart_x_axis(x_low, x_high, points, log_x);
  const std::optional<PlotAxis> y = line_chart_y_axis(series, marked, log_y);

  std::string body;
  std::vector<std::string> band_labels;
  if (!bands.empty()) append_bands(body, bands, x, band_labels);
  append_band_legend(body, band_labels);
  plot_frame(body, x, y, x_title, y_title, headline);
  // Without a value axis there is nothing to plot, but a marked input can still be shown as a
  // vertical line across the plot height.
  if (!y) {
    if (marked.present && placeable(x, marked.x)) {
      const std::string px = fixed_text(x.position(marked.x));
      body += "<line class=\"velkp-k\" x1=\"" + px + "\" y1=\"44\" x2=\"" + px + "\" y2=\"278\"/>";
    }
    return body;
  }
  // Trimmed outliers lie outside the axis range, and clipping keeps their lines and markers from
  // running over the labels. The id is a placeholder; stack_panels gives it a different name in
  // each panel.
  body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
          "<g clip-path=\"url(#CLIPID)\">";
  for (std::size_t i = 0; i < series.size(); ++i) {
    const std::string d = series_path(series[i].points, x, *y);
    if (!d.empty()) {
      body += "<path class=\"";
      body += cycled(kStrokeClasses, i);
      body += "\" d=\"" + d + "\"/>";
    }
    const std::size_t valid = static_cast<std::size_t>(
        std::count_if(series[i].points.begin(), series[i].points.end(), [](const ChartPoint& p) { return p.valid; }));
    // A series of at most 12 valid points always gets markers. A lone point has no line segment,
    // so without them it would not be visible.
    if (points || valid <= kMarkerSeriesMax) append_markers(body, series[i], i, x, *y);
  }
  body += "</g>";
  if (series.size() >= 2) {
    std::vector<LegendEntry> entries;
    for (std::size_t i = 0; i < series.size(); ++i) {
      entries.push_back({series[i].name, std::string(cycled(kSwatchClasses, i))});
    }
    legend_row(body, entries);
  }
  // Appended after the clipped group has closed, so the dot and its label are not cut at the plot
  // edge.
  if (marked.present && placeable(x, marked.x) && placeable(*y, marked.y)) {
    append_marked(body, marked, marked_label, x, *y);
  }
  return body;
}

// Builds path commands, M to start a stretch and L to continue it. A point that is invalid or
// cannot be placed lifts the pen, so the next usable point starts a new stretch instead of
// bridging the gap.
std::string series_path(const std::vector<ChartPoint>& points, const PlotAxis& x, const PlotAxis& y) {
  std::string d;
  bool pen_down = false;
  bool drawn = false;
  double last_y = 0;
  double last_py = 0;
  for (const ChartPoint& p : points) {
    const bool usable_data = p.valid && placeable(x, p.x) && placeable(y, p.y);
    const double px = usable_data ? x.position(p.x) : 0;
    const double py = usable_data ? y.position(p.y) : 0;
    if (!usable_data || !std::isfinite(px) || !std::isfinite(py)) {
      pen_down = false;
      continue;
    }
    // A jump through an asymptote is not joined.
    const bool jump = drawn && last_y * p.y < 0 && std::fabs(last_py - py) > kAsymptoteJump;
    // A jump needs both a change of sign and a pixel step above 140.4. A curve like 1/x is split
    // where it leaps from far below zero to far above, while a gentle crossing of zero stays
    // joined.
    d += (pen_down && !jump) ? 'L' : 'M';
    d += fixed_text(px) + "," + fixed_text(py) + " ";
    pen_down = true;
    drawn = true;
    last_y = p.y;
    last_py = py;
  }
  // Removes the space left after the last point.
  if (!d.empty()) d.pop_back();
  return d;
}

// Lays entries out from the right edge, last one first, so that a row reads in the given order
// from left to right.
void legend_row(std::string& body, const std::vector<LegendEntry>& entries) {
  double x = kPlotRight;
  double y = kLegendBaseline;
  double left = kLegendLeft;
  std::size_t drawn = 0;
  // Only drawn entries count towards the limit; unnamed ones are skipped without using it up.
  for (auto it = entries.rbegin(); it != entries.rend() && drawn < kLegendMax; ++it) {
    if (it->name.empty()) continue;
    const std::string label = truncate_chars(it->name, kLegendChars);
    // Seven units per character plus 22 for the swatch and spacing: a 10-character name takes 92.
    const double width = 7.0 * static_cast<double>(char_count(label)) + 22.0;
    if (x - width < left) {
      // An entry that does not fit wraps to a second row, inside the plot's top edge (clear of
      // the value axis's labels); one that fits neither is left out.
      if (y != kLegendBaseline || kPlotRight - width < kPlotLeft + 4.0) break;
      x = kPlotRight;
      y += kLegendRowStep;
      left = kPlotLeft + 4.0;
    }
    x -= width;
    body += "<rect class=\"" + it->css_class + "\" x=\"" + fixed_text(x) + "\" y=\"" + whole_text(y - 9) +
            "\" width=\"12\" height=\"10\"/>";
    body += "<text class=\"velkp-lt\" x=\"" + fixed_text(x + 16) + "\" y=\"" + whole_text(y) + "\">" +
            svg_escape(label) + "</text>";
    ++drawn;
  }
}

std::string series_chart(const std::vector<PlotSeries>& series, std::string_view x_title, std::string_view y_title,
                         std::string_view headline, const MarkedPoint& marked, std::string_view marked_label,
                         bool log_x, bool log_y) {
  std::vector<ChartSeries> chart;
  std::optional<double> low;
  std::optional<double> high;
  auto include = [&](double v) {
    // A single infinite x would otherwise make the whole range endless.
    if (!std::isfinite(v)) return;
    low = low ? std::min(*low, v) : v;
    high = high ? std::max(*high, v) : v;
  };
  for (const PlotSeries& s : series) {
    // The reference holds only until the next emplace_back, which may move the elements; each pass
    // therefore finishes its series before adding another.
    ChartSeries& c = chart.emplace_back();
    c.name = s.name;
    for (const auto& [px, py] : s.points) {
      c.points.push_back(chart_point(px, py));
      // The x counts even when the y is not finite, so the axis also covers stretches where the
      // curve is undefined.
      include(px);
    }
  }
  if (marked.present) include(marked.x);
  // No finite x at all gives an empty string rather than an empty frame.
  if (!low) return {};
  return line_chart(chart, {}, *low, *high, x_title, y_title, marked, marked_label, headline, false, log_x, log_y);
}

StackedBody stack_panels(std::string_view first, std::string_view second) {
  StackedBody stacked;
  const std::array<std::string_view, 2> panels{first, second};
  for (std::size_t k = 0; k < panels.size(); ++k) {
    std::string panel(panels[k]);
    // Ids must be unique within one SVG document; with equal names both panels would refer to the
    // same clip path.
    const std::string renamed = "CLIPID" + std::to_string(k);
    // The search resumes after the new name, because CLIPID0 itself contains CLIPID and would be
    // found again without end.
    for (std::size_t at = 0; (at = panel.find("CLIPID", at)) != std::string::npos; at += renamed.size()) {
      panel.replace(at, 6, renamed);
    }
    // Each panel keeps its own coordinates and is only shifted: the first by 0, the second down by
    // 340.
    stacked.body += "<g transform=\"translate(0," + whole_text(kPanelHeight * static_cast<double>(k)) + ")\">" +
                    panel + "</g>";
  }
  stacked.height = 2 * kPanelHeight;
  return stacked;
}

}  // namespace velk
