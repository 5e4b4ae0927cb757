// Bar charts: one slot per category, one bar per group in each slot, value labels on small
// charts, thinned category labels and a legend for two or more groups.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "velk/num.h"
#include "velk/text.h"
#include "velk/charts.h"

namespace velk {
namespace {

// Draws grouped bars into an SVG body in two passes. The first finds the lowest and highest finite
// value, from which value_axis picks a linear or logarithmic axis; the second places the bars,
// value labels and category names slot by slot. Value labels share one list of written spans,
// through which free_label_row keeps later labels off earlier ones. The frame is written before
// the bars and the legend after them, and input without a finite value gives an empty string.
constexpr std::array<std::string_view, 4> kBarClasses{"velkp-b", "velkp-b2", "velkp-b3", "velkp-b4"};
constexpr double kLogRatio = 10000.0;
constexpr double kLogPad = 1.3;
constexpr double kBarMargin = 0.06;
constexpr double kSlotShare = 0.78;
constexpr double kBarMaxWidth = 60.0;
constexpr std::size_t kValueLabelBars = 16;
constexpr double kLabelTopMin = 55.0;  // clear of the legend row
constexpr std::size_t kCategoryLabelSlots = 14;
constexpr std::size_t kCategoryChars = 12;
constexpr std::size_t kCategoryCharsCrowded = 6;
constexpr std::size_t kCrowdedCategories = 9;
// Estimated widths: 13-unit bold value labels, 14-unit monospace category labels.
constexpr double kValueCharWidth = 7.4;
constexpr double kValueRow = 14.0;
constexpr double kTickCharWidth = 8.4;
constexpr double kLabelGap = 6.0;
constexpr double kLabelBottomMax = 284.0;  // clear of the category labels at 298

// A written value label: its centre, baseline and estimated half width.
struct TextSpan {
  double x;
  double y;
  double half;
};

// The baseline nearest the wanted one (a row up or down at most two rows, above the categories) at
// which the centred label keeps clear of the labels written before; none when every row is taken.
std::optional<double> free_label_row(std::vector<TextSpan>& written, double x, double y, std::string_view label) {
  const double half = 0.5 * kValueCharWidth * static_cast<double>(code_point_count(label));
  for (const double shift : {0.0, -kValueRow, kValueRow, -2 * kValueRow, 2 * kValueRow}) {
    const double row = y + shift;
    if (row < kLabelTopMin || row > kLabelBottomMax) continue;
    const bool clear = std::none_of(written.begin(), written.end(), [&](const TextSpan& other) {
      return std::fabs(other.x - x) < other.half + half && std::fabs(other.y - row) < kValueRow;
    });
    if (clear) {
      written.push_back({x, row, half});
      return row;
    }
  }
  return std::nullopt;
}

PlotAxis value_axis(double low, double high) {
  // Values from 0.5 to 10000 have a ratio of 20000 and get a logarithmic axis, from about 0.38 to
  // 13000. One zero or negative value rules this out, since it has no place on such an axis.
  if (low > 0 && high / low > kLogRatio) {
    return y_axis(low / kLogPad, kLogPad * (high > low ? high : 10 * low), true);
  }
  // A linear axis takes in zero, because the bars grow from it. Values 2 to 10 give 0 to 10 and,
  // with the margin, -0.6 to 10.6.
  low = std::min(low, 0.0);
  high = std::max(high, 0.0);
  // When all values are zero the range is empty; it is opened to -1 to 1 so that positions can be
  // computed.
  if (!(high > low) || !std::isfinite(high - low)) {
    const double d = low == 0 ? 1.0 : 0.1 * std::fabs(low);
    low -= d;
    high += d;
  }
  const double span = high - low;
  return y_axis(low - kBarMargin * span, high + kBarMargin * span, false);
}

}  // namespace

std::string bar_chart(const std::vector<std::string>& categories, const std::vector<BarGroup>& groups,
                      const std::vector<std::size_t>& highlighted, std::string_view x_title, std::string_view y_title,
                      std::string_view headline) {
  std::optional<double> low;
  std::optional<double> high;
  bool any = false;
  for (const BarGroup& group : groups) {
    // Values beyond the last category have no slot, so they must not stretch the axis either.
    for (std::size_t i = 0; i < group.values.size() && i < categories.size(); ++i) {
      if (!group.values[i]) continue;
      const double v = *group.values[i];
      if (!std::isfinite(v)) continue;  // no bar has a non-finite height
      any = true;
      low = low ? std::min(*low, v) : v;
      high = high ? std::max(*high, v) : v;
    }
  }
  if (categories.empty() || !any) return {};
  const PlotAxis axis = value_axis(low.value_or(0.0), high.value_or(0.0));

  std::string body;
  plot_frame(body, std::nullopt, axis, x_title, y_title, headline);
  const std::size_t n = categories.size();
  const std::size_t g = std::max<std::size_t>(groups.size(), 1);
  const double slot = (kPlotRight - kPlotLeft) / static_cast<double>(n);
  const double w = std::min(kSlotShare * slot / static_cast<double>(g), kBarMaxWidth);
  // Zero has no position on a logarithmic axis, so those bars stand on the bottom edge of the
  // plot.
  const double baseline = axis.logarithmic ? kPlotBottom : axis.position(0.0);
  const bool labelled = g * n <= kValueLabelBars;
  // With several groups the colour tells the groups apart, so highlighting applies to a single
  // group.
  const bool highlighting = groups.size() == 1 && !highlighted.empty();
  const std::size_t label_chars = n >= kCrowdedCategories ? kCategoryCharsCrowded : kCategoryChars;
  std::vector<std::string> category_labels;
  std::size_t widest = 0;
  for (const std::string& category : categories) {
    category_labels.push_back(truncate_chars(category, label_chars));
    widest = std::max(widest, code_point_count(category_labels.back()));
  }
  // Every k-th category is named, so that the names keep apart.
  std::size_t k = std::max<std::size_t>((n + kCategoryLabelSlots - 1) / kCategoryLabelSlots, 1);
  while (k < n && static_cast<double>(k) * slot < kTickCharWidth * static_cast<double>(widest) + kLabelGap) ++k;
  std::vector<TextSpan> value_labels;

  for (std::size_t i = 0; i < n; ++i) {
    const double centre = kPlotLeft + (static_cast<double>(i) + 0.5) * slot;
    for (std::size_t j = 0; j < groups.size(); ++j) {
      if (i >= groups[j].values.size() || !groups[j].values[i]) continue;
      const double v = *groups[j].values[i];
      if (!std::isfinite(v) || (axis.logarithmic && !(v > 0))) continue;
      // Centres the whole cluster on the slot: two groups of width 20 around 100 start at 80 and
      // 100. A group without a value here leaves its place empty, so the others keep their
      // positions.
      const double start = centre - static_cast<double>(g) * w / 2 + static_cast<double>(j) * w;
      const double y = axis.position(v);
      const double top = std::min(y, baseline);
      // A zero value would have no height; half a unit keeps it visible.
      const double height = std::max(std::fabs(y - baseline), 0.5);
      std::string_view css = kBarClasses[j % 4];
      if (highlighting) {
        css = std::find(highlighted.begin(), highlighted.end(), i) != highlighted.end() ? "velkp-b" : "velkp-b4";
      }
      body += "<rect class=\"";
      body += css;
      body += "\" x=\"" + fixed_text(start) + "\" y=\"" + fixed_text(top) + "\" width=\"" +
              fixed_text(std::max(w - 1, 1.0)) + "\" height=\"" + fixed_text(height) + "\"/>";
      if (labelled) {
        // The label goes above a bar that grows up and below one that grows down. This is the
        // wanted row, which free_label_row may change or refuse; a refused label is left out while
        // its bar stays.
        const double ly = std::max((v >= 0 || axis.logarithmic) ? top - 4 : top + height + 13, kLabelTopMin);
        const std::string label = format_sig(v, 4);
        if (const std::optional<double> free = free_label_row(value_labels, start + w / 2, ly, label)) {
          body += "<text class=\"velkp-bt\" x=\"" + fixed_text(start + w / 2) + "\" y=\"" + fixed_text(*free) +
                  "\" text-anchor=\"middle\">" + svg_escape(label) + "</text>";
        }
      }
    }
    if (i % k == 0) {
      body += "<text class=\"velkp-t\" x=\"" + fixed_text(centre) + "\" y=\"298\" text-anchor=\"middle\">" +
              svg_escape(category_labels[i]) + "</text>";
    }
  }
  if (groups.size() >= 2) {
    std::vector<LegendEntry> entries;
    // Uses the same index modulo 4 as the bars, so legend and bars agree even when the classes
    // repeat from the fifth group on.
    for (std::size_t j = 0; j < groups.size(); ++j) entries.push_back({groups[j].name, std::string(kBarClasses[j % 4])});
    legend_row(body, entries);
  }
  return body;
}

}  // namespace velk
