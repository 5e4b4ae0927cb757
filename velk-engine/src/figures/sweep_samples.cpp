// Where a sweep looks and in which order it solves: the range around an input's value, the
// sample values over it, the coarse-to-fine visiting order, prefix lengths, and the names and
// axis titles of a varied input.
#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"

namespace velk {
namespace {

// A stepped sweep reaches this many steps to each side of the value; kMaxStepHalf matches it, so
// the largest set of stepped samples just fills the range.
constexpr double kStepReach = 8.0;
constexpr double kLogReach = 10.0;
constexpr double kIntegerReach = 20.0;
constexpr double kIntegerWide = 10.0;
constexpr std::size_t kMaxExplicitSamples = 64;
constexpr std::size_t kMaxStepHalf = 8;
constexpr double kSampleSameValue = 1e-12;
constexpr std::size_t kSampleLabelChars = 52;
constexpr std::size_t kComputedChars = 70;

// The tolerance is relative, so 1e6 matches within 1e-6. The 1e-300 floor only matters around
// zero, where the match becomes practically exact.
bool holds_value(const std::vector<double>& items, double x) {
  const double tolerance = std::max(std::fabs(x), 1e-300) * kSampleSameValue;
  return std::any_of(items.begin(), items.end(), [&](double v) { return std::fabs(v - x) <= tolerance; });
}

// Picks samples by the first rule that applies: explicit list, step, integer, logarithmic, else
// linear. An explicit list keeps its given order and is not held to the sweep range; non-finite
// entries are dropped and do not count toward the cap of 64.
std::vector<double> raw_positions(const VariedInput& varied, std::size_t count) {
  const auto [low, high] = sweep_range(varied);
  const double x = varied.value;
  std::vector<double> items;
  if (varied.samples) {
    for (const double v : *varied.samples) {
      if (items.size() == kMaxExplicitSamples) break;
      if (std::isfinite(v)) items.push_back(v);
    }
  } else if (varied.step) {
    const double s = *varied.step;
    // Half the count goes on each side of the value, from 1 to 8 steps. A count of 9 gives h = 4
    // and nine samples; a count of 40 is held to 8 and gives seventeen.
    const long long h = static_cast<long long>(std::clamp<std::size_t>(count / 2, 1, kMaxStepHalf));
    for (long long k = -h; k <= h; ++k) {
      const double v = x + static_cast<double>(k) * s;
      // The limits of the input may have cut the range shorter than the steps reach, so steps
      // outside it are left out.
      if (v >= low && v <= high) items.push_back(v);
    }
  } else if (varied.integer) {
    const double n = std::floor(high - low) + 1.0;
    // Rounding the stride up keeps it whole and the sample count within the request. For 0 to 8
    // and a count of 4, n is 9, t is 3 and the samples are 0, 3, 6.
    const double t = std::max(std::ceil(n / static_cast<double>(std::max<std::size_t>(count, 1))), 1.0);
    for (double i = 0; i * t < n; ++i) items.push_back(low + i * t);
  } else if (varied.logarithmic && low > 0) {
    const double d = count > 1 ? static_cast<double>(count - 1) : 1.0;
    // Equal ratios instead of equal distances: 1 to 100 with three samples gives 1, 10, 100. This
    // needs low above zero, which the branch checks.
    for (std::size_t i = 0; i < count; ++i) items.push_back(low * std::pow(high / low, static_cast<double>(i) / d));
  } else {
    // A count of 1 would divide by zero; with d set to 1 it gives low alone.
    const double d = count > 1 ? static_cast<double>(count - 1) : 1.0;
    for (std::size_t i = 0; i < count; ++i) items.push_back(low + static_cast<double>(i) * (high - low) / d);
  }
  return items;
}

}  // namespace

std::pair<double, double> sweep_range(const VariedInput& varied) {
  const double x = varied.value;
  double low = 0.0;
  double high = 0.0;
  if (varied.step) {
    low = x - kStepReach * *varied.step;
    high = x + kStepReach * *varied.step;
  } else if (varied.logarithmic && x > 0) {
    low = x / kLogReach;
    high = x * kLogReach;
  } else if (varied.symmetric) {
    // Zero has no size to scale by, so it gets a fixed reach of 3. A value of 2 gives -2 to 6.
    const double a = x == 0 ? 3.0 : 2.0 * std::fabs(x);
    low = x - a;
    high = x + a;
  } else if (varied.integer && x >= kIntegerWide) {
    low = x - kIntegerReach;
    high = x + kIntegerReach;
  } else if (varied.integer) {
    const double a = std::max(std::ceil(0.75 * std::fabs(x)), 4.0);
    high = x + a;
    // A value that is not negative never sweeps below zero here: 3 gives a = 4 and the range 0 to
    // 7.
    low = x < 0 ? x - a : std::max(x - a, 0.0);
  } else if (x != 0) {
    // Taking min and max keeps the ends in order for negative values: -4 gives -7 to -1.
    low = std::min(0.25 * x, 1.75 * x);
    high = std::max(0.25 * x, 1.75 * x);
  } else {
    low = -1.0;
    high = 1.0;
  }
  if (varied.lower) low = std::max(low, *varied.lower);
  if (varied.upper) high = std::min(high, *varied.upper);
  // Clipping to the limits can make the ends meet or cross. The range is then reopened upward from
  // low, because equal ends would make a linear sweep repeat one sample.
  if (!(low < high)) high = low + (varied.integer ? 4.0 : 1.0);
  return {low, high};
}

// The input's own value is always among the samples. Sorting happens only when it had to be added,
// so an explicit list that already holds it keeps its order.
std::vector<double> sample_positions(const VariedInput& varied, std::size_t count) {
  std::vector<double> items = raw_positions(varied, count);
  if (!holds_value(items, varied.value)) {
    items.push_back(varied.value);
    std::sort(items.begin(), items.end());
  }
  return items;
}

// Visits the ends first, then midpoints breadth first, so stopping early still leaves samples
// spread over the whole range. For n = 5 the order is 0, 4, 2, 1, 3.
std::vector<std::size_t> range_indices(std::size_t n) {
  std::vector<std::size_t> order;
  if (n == 0) return order;
  order.push_back(0);
  if (n == 1) return order;
  order.push_back(n - 1);
  std::deque<std::pair<std::size_t, std::size_t>> queue{{0, n - 1}};
  while (!queue.empty()) {
    const auto [a, b] = queue.front();
    queue.pop_front();
    const std::size_t m = (a + b) / 2;
    // Neighbouring indices have no midpoint between them; without this check the same pair would
    // be queued forever.
    if (m == a || m == b) continue;
    order.push_back(m);
    queue.emplace_back(a, m);
    queue.emplace_back(m, b);
  }
  return order;
}

// Gives 1-based prefix lengths, evenly spread and ending at n. For n = 10 and c = 4 they are 1, 4,
// 7, 10; n = 0 gives an empty list.
std::vector<std::size_t> spread_indices(std::size_t n, std::size_t c) {
  std::vector<std::size_t> positions;
  if (c >= n) {
    for (std::size_t i = 1; i <= n; ++i) positions.push_back(i);
    return positions;
  }
  if (c <= 1) return {n};
  for (std::size_t i = 0; i < c; ++i) {
    const std::size_t p = i * (n - 1) / (c - 1) + 1;
    if (positions.empty() || positions.back() != p) positions.push_back(p);
  }
  return positions;
}

std::string element_name(const VariedInput& varied) {
  if (varied.source_text) return "the number in " + varied.name;
  if (varied.kind != 1) return varied.name;
  if (!varied.columns) return varied.name + "[" + std::to_string(varied.entry_index + 1) + "]";
  // At least one column, so the division below cannot be by zero. Index 5 with 3 columns is
  // written as [2,3].
  const std::uint64_t columns = std::max<std::uint64_t>(*varied.columns, 1);
  return varied.name + "[" + std::to_string(varied.entry_index / columns + 1) + "," +
         std::to_string(varied.entry_index % columns + 1) + "]";
}

std::string label_unit_suffix(const VariedInput& varied) {
  // Only the label is shortened; the unit is added afterwards so that it stays whole.
  std::string title = truncate_chars(capitalize_first(varied.label), kSampleLabelChars);
  if (!plain_unit(varied.unit)) title += " (" + varied.unit + ")";
  return title;
}

std::string input_text_by_name(const std::vector<AnswerEntry>& entries, std::string_view name) {
  for (const AnswerEntry& entry : entries) {
    if (entry.name == name) return entry.meaning.empty() ? entry.name : entry.meaning;
  }
  return std::string(name);
}

std::optional<std::string> named_value_short_text(const std::vector<AnswerEntry>& entries,
                                                  const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  for (const AnswerEntry& entry : entries) {
    if (entry.name == *name) return short_value_text(entry.value);
  }
  return std::nullopt;
}

std::string computed_label(std::string_view text) {
  const std::string cut = truncate_chars(text, kComputedChars);
  // Looks for a leading "the " in either case to avoid a doubled article: "the mean" becomes "The
  // mean, as computed", while "Mean value" becomes "The computed mean value".
  const bool has_article = cut.size() >= 4 && (cut[0] == 't' || cut[0] == 'T') && (cut[1] == 'h' || cut[1] == 'H') &&
                           (cut[2] == 'e' || cut[2] == 'E') && cut[3] == ' ';
  if (has_article) return capitalize_first(cut) + ", as computed";
  return "The computed " + uncapitalize_first(cut);
}

}  // namespace velk
