// Lists of numbers in an answer: up to three lists against a rising list of the same length
// (x-y mode), or related lists entry by entry, as bars up to 40 entries and a line beyond.
#include <algorithm>
#include <cmath>
#include <string>

#include "velk/num.h"
#include "velk/charts.h"
#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"

namespace velk {
namespace {

constexpr std::size_t kMaxItems = 400;
constexpr std::size_t kMinAbscissa = 4;
constexpr std::size_t kMaxPlotted = 3;
constexpr std::size_t kMaxMarkers = 200;
constexpr std::size_t kMaxStems = 40;
constexpr std::size_t kMaxBars = 40;
constexpr std::size_t kEntryLabelChars = 10;
constexpr std::size_t kEntryTitleChars = 50;
constexpr std::size_t kCaptionNumbers = 8;
constexpr double kEntryMargin = 0.06;
const char* const kLineClass[] = {"velkp-c", "velkp-c2", "velkp-c3"};
const char* const kMarkerClass[] = {"velkp-d", "velkp-d2", "velkp-d3"};
const char* const kSwatchClass[] = {"velkp-b", "velkp-b2", "velkp-b3"};

// The entry pointer refers into the context's named values, so the context must outlive the list.
struct NumberList {
  const AnswerEntry* entry = nullptr;
  std::vector<double> numbers;
};

bool whole(double x) { return x - std::trunc(x) == 0; }
bool all_whole(const std::vector<double>& xs) { return std::all_of(xs.begin(), xs.end(), whole); }

// Collects the numeric arrays of the answer in their original order. Arrays over 400 items are
// passed over, not shortened.
std::vector<NumberList> number_lists(const FigureContext& context) {
  std::vector<NumberList> lists;
  for (const AnswerEntry& entry : context.named_values) {
    if (!entry.value.is_array() || entry.value.size() > kMaxItems) continue;
    const JsonArray& items = entry.value.as_array();
    // The conditional covers the whole test. Until a list has been kept, any non-empty array goes
    // on to finite_numbers; after that an array needs at least two items and a number in front.
    if (lists.empty() ? items.empty() : items.size() < 2 || !items.front().is_number()) continue;
    const std::optional<std::vector<double>> numbers = finite_numbers(items);
    // The length check here serves the first list, whose array was let through with as little as
    // one item.
    if (!numbers || (lists.empty() && numbers->size() < 2)) continue;
    lists.push_back({&entry, *numbers});
  }
  return lists;
}

// Strictly rising, with at least four values: 1, 2, 3 is too short and 1, 2, 2, 3 fails on the
// tie. The negated comparison would also reject NaN.
bool rising(const std::vector<double>& xs) {
  if (xs.size() < kMinAbscissa) return false;
  for (std::size_t i = 1; i < xs.size(); ++i) {
    if (!(xs[i] > xs[i - 1])) return false;
  }
  return true;
}

// Two names under three characters count as alike whatever they are. Otherwise they must share at
// least three leading or three trailing characters: "root_a" and "root_b" share five in front,
// while "ab" and "abc" share two and fail.
bool names_alike(std::string_view a, std::string_view b) {
  if (a == b || (a.size() < 3 && b.size() < 3)) return true;
  std::size_t lead = 0;
  while (lead < a.size() && lead < b.size() && a[lead] == b[lead]) ++lead;
  std::size_t tail = 0;
  while (tail < a.size() && tail < b.size() && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  return lead > 2 || tail > 2;
}

// Picks the lists that can share one value axis with the first: same length, same unit, both whole
// or both not, and similar names. The input must not be empty. The first list passes its own
// tests, so the result holds at least one pointer; the pointers refer into the given vector.
std::vector<const NumberList*> related_lists(const std::vector<NumberList>& lists) {
  std::vector<const NumberList*> related;
  const NumberList& first = lists.front();
  for (const NumberList& list : lists) {
    if (related.size() == kMaxPlotted) break;
    if (list.numbers.size() != first.numbers.size() || list.entry->unit != first.entry->unit ||
        all_whole(list.numbers) != all_whole(first.numbers) || !names_alike(list.entry->name, first.entry->name)) {
      continue;
    }
    related.push_back(&list);
  }
  return related;
}

std::string join_names(const std::vector<const NumberList*>& lists, std::string_view separator) {
  std::string joined;
  for (const NumberList* list : lists) joined += (joined.empty() ? "" : std::string(separator)) + list->entry->name;
  return joined;
}

// Needs one to three y lists, each as long as x: the class arrays have three slots and the points
// are paired by index. entries_figure ensures both.
FigureDrawing xy_drawing(const FigureContext& context, const NumberList& x, const std::vector<const NumberList*>& ys) {
  const std::string x_title = entry_label(context.named_values, {x.entry->name, std::nullopt});
  const std::string y_title = ys.size() == 1 ? entry_label(context.named_values, {ys[0]->entry->name, std::nullopt}) : "Value";
  const auto [xmin, xmax] = std::minmax_element(x.numbers.begin(), x.numbers.end());
  const auto [xlo, xhi] = padded_range(*xmin, *xmax);
  // Starting both bounds at zero keeps the zero line inside the plot, which the stems need as
  // their foot. Values from 3 to 5 give a range of 0 to 5, padded to -0.3 to 5.3.
  double ymin = 0.0;
  double ymax = 0.0;
  for (const NumberList* y : ys) {
    for (const double v : y->numbers) {
      ymin = std::min(ymin, v);
      ymax = std::max(ymax, v);
    }
  }
  const auto [ylo, yhi] = padded_range(ymin, ymax);
  const PlotAxis xa = x_axis(xlo, xhi);
  const PlotAxis ya = y_axis(ylo, yhi);
  std::string body;
  plot_frame(body, xa, ya, x_title, y_title, context.answer_note);
  const double y0 = ya.position(0.0);
  std::vector<LegendEntry> legend;
  for (std::size_t k = 0; k < ys.size(); ++k) {
    std::vector<ChartPoint> points;
    for (std::size_t i = 0; i < x.numbers.size(); ++i) points.push_back(chart_point(x.numbers[i], ys[k]->numbers[i]));
    body += "<path class=\"" + std::string(kLineClass[k]) + "\" d=\"" + series_path(points, xa, ya) + "\"/>";
    // The path runs through every point, but circles stop after 200 and stems are drawn just for
    // lists of 40 or fewer, which limits the size and clutter of the drawing.
    for (std::size_t i = 0; i < std::min(points.size(), kMaxMarkers); ++i) {
      const double px = xa.position(points[i].x);
      const double py = ya.position(points[i].y);
      if (points.size() <= kMaxStems) {
        body += "<line class=\"velkp-g\" x1=\"" + fixed_text(px) + "\" y1=\"" + fixed_text(y0) + "\" x2=\"" +
                fixed_text(px) + "\" y2=\"" + fixed_text(py) + "\"/>";
      }
      body += "<circle class=\"" + std::string(kMarkerClass[k]) + "\" cx=\"" + fixed_text(px) + "\" cy=\"" +
              fixed_text(py) + "\" r=\"3.5\"/>";
    }
    legend.push_back({ys[k]->entry->name, kSwatchClass[k]});
  }
  // A single list is already named on the vertical axis, so it needs no legend.
  if (ys.size() >= 2) legend_row(body, legend);
  FigureDrawing drawing;
  drawing.body = std::move(body);
  // The unit is split off before the title is shortened, so the cut cannot leave half a unit
  // behind.
  drawing.title = truncate_chars(split_unit_suffix(y_title), kEntryTitleChars) + " against " +
                  uncapitalize_first(truncate_chars(split_unit_suffix(x_title), kEntryTitleChars));
  drawing.caption = "The computed " + join_names(ys, " and ") + " plotted against " + x.entry->name + " (" +
                    std::to_string(x.numbers.size()) + " points, from your inputs).";
  return drawing;
}

// Takes the first array made up entirely of n strings as the names of the entries, each cut to ten
// characters; without one, the entries are numbered from 1.
std::vector<std::string> entry_labels(const FigureContext& context, std::size_t n) {
  for (const AnswerEntry& entry : context.named_values) {
    if (!entry.value.is_array() || entry.value.size() != n) continue;
    const JsonArray& items = entry.value.as_array();
    if (!std::all_of(items.begin(), items.end(), [](const Json& item) { return item.is_string(); })) continue;
    std::vector<std::string> labels;
    for (const Json& item : items) labels.push_back(truncate_chars(item.as_string(), kEntryLabelChars));
    return labels;
  }
  std::vector<std::string> labels;
  for (std::size_t i = 1; i <= n; ++i) labels.push_back(std::to_string(i));
  return labels;
}

// Expects a non-empty selection of equally long lists, as related_lists returns. The first list
// supplies the length, the unit and the numbers quoted in the caption.
FigureDrawing entry_drawing(const FigureContext& context, const std::vector<const NumberList*>& plotted) {
  const NumberList& first = *plotted.front();
  const std::size_t n = first.numbers.size();
  std::string y_title;
  if (plotted.size() == 1) {
    y_title = entry_label(context.named_values, {first.entry->name, std::nullopt});
  } else {
    // One unit can stand for all the lists because related_lists accepted just those with the
    // first one's unit.
    y_title = plain_unit(first.entry->unit) ? "Value" : "Value (" + first.entry->unit + ")";
  }
  FigureDrawing drawing;
  // At 40 entries there are still bars with a label each; at 41 the lists become lines over the
  // entry number.
  if (n <= kMaxBars) {
    std::vector<BarGroup> groups;
    for (const NumberList* list : plotted) {
      groups.push_back({list->entry->name, std::vector<std::optional<double>>(list->numbers.begin(), list->numbers.end())});
    }
    drawing.body = bar_chart(entry_labels(context, n), groups, {}, "Entry", y_title, context.answer_note);
  } else {
    std::vector<ChartSeries> series;
    for (const NumberList* list : plotted) {
      ChartSeries line{list->entry->name, {}};
      // Positions count from 1, matching the numbered bar labels and the axis range of 1 to n.
      for (std::size_t i = 0; i < n; ++i) line.points.push_back(chart_point(static_cast<double>(i + 1), list->numbers[i]));
      series.push_back(std::move(line));
    }
    drawing.body = line_chart(series, {}, 1, static_cast<double>(n), "Entry", y_title, {}, "", context.answer_note, true,
                              false);
  }
  drawing.title = plotted.size() == 1 ? computed_label(split_unit_suffix(y_title)) : "The computed " + join_names(plotted, ", ");
  std::string numbers;
  // At most eight numbers of the first list are quoted; a longer list ends in dots.
  for (std::size_t i = 0; i < std::min(n, kCaptionNumbers); ++i) {
    numbers += (i ? ", " : "") + format_sig(first.numbers[i], 4);
  }
  drawing.caption = "Every entry of " + join_names(plotted, ", ") + " as computed for your inputs (" + std::to_string(n) +
                    " entries" + (plotted.size() >= 2 ? ", " + first.entry->name + " first" : std::string()) + ": " +
                    numbers + (n > kCaptionNumbers ? ", ..." : "") + ").";
  return drawing;
}

}  // namespace

// Adds 6 % of the width at both ends, after opening a range that has no usable width. So 0 to 10
// becomes -0.6 to 10.6, while 5 to 5 is first opened to 4.5 to 5.5 and then padded to 4.44 to
// 5.56.
std::pair<double, double> padded_range(double lo, double hi) {
  if (!(hi > lo) || !std::isfinite(hi - lo)) {
    const double d = lo == 0 ? 1.0 : 0.1 * std::fabs(lo);
    lo -= d;
    hi += d;
  }
  const double margin = kEntryMargin * (hi - lo);
  return {lo - margin, hi + margin};
}

// The first rising list that finds a partner becomes the horizontal axis. If none does, the lists
// related to the first are drawn entry by entry. The drawings work through pointers into the local
// lists, which live until they return.
MaybeDrawing entries_figure(const FigureContext& context) {
  const std::vector<NumberList> lists = number_lists(context);
  if (lists.empty()) return std::nullopt;
  for (const NumberList& x : lists) {
    if (!rising(x.numbers)) continue;
    std::vector<const NumberList*> ys;
    for (const NumberList& y : lists) {
      if (ys.size() == kMaxPlotted) break;
      // Comparing names keeps a list from being plotted against itself. Lists of whole numbers are
      // not taken as y values, so two integer lists alone end up in the entry drawing.
      if (y.entry->name != x.entry->name && y.numbers.size() == x.numbers.size() && !all_whole(y.numbers)) ys.push_back(&y);
    }
    if (!ys.empty()) return xy_drawing(context, x, ys);
  }
  return entry_drawing(context, related_lists(lists));
}

}  // namespace velk
