// The figure of last resort: the answer's numbers of one unit as bars side by side, the values
// spelled out in the caption.
#include <algorithm>
#include <string>

#include "velk/num.h"
#include "velk/charts.h"
#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"

namespace velk {
namespace {

constexpr std::size_t kMaxBars = 12;
constexpr std::size_t kCategoryChars = 12;

}  // namespace

// Gives no drawing when no entry is a finite number or when the largest unit group has fewer than
// `minimum` members.
MaybeDrawing values_figure(const FigureContext& context, std::size_t minimum) {
  // Units in order of first appearance, each with its numeric values.
  std::vector<std::pair<std::string, std::vector<const AnswerEntry*>>> groups;
  for (const AnswerEntry& entry : context.named_values) {
    if (!finite_number(entry.value)) continue;
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == entry.unit; });
    // The insertion may move the vector's storage, so the iterator is taken from its result.
    if (group == groups.end()) group = groups.insert(groups.end(), {entry.unit, {}});
    // The groups point into the context's own entries, which must stay unchanged while the figure
    // is built.
    group->second.push_back(&entry);
  }
  if (groups.empty()) return std::nullopt;
  const auto* chosen = &groups.front();
  for (const auto& group : groups) {
    // The strict comparison leaves a tie with the unit that appeared first.
    if (group.second.size() > chosen->second.size()) chosen = &group;
  }
  const auto& [unit, members] = *chosen;
  if (members.size() < minimum) return std::nullopt;
  // Bars and caption both stop at the first 12 members.
  const std::size_t k = std::min(members.size(), kMaxBars);

  std::vector<std::string> categories;
  BarGroup bars;
  std::string items;
  for (std::size_t i = 0; i < k; ++i) {
    const AnswerEntry& entry = *members[i];
    // The dereference holds because grouping admitted only entries that gave a number.
    const double value = *finite_number(entry.value);
    categories.push_back(truncate_chars(entry.name, kCategoryChars));
    bars.values.push_back(value);
    if (!items.empty()) items += "; ";
    items += entry.name + " (" + (entry.meaning.empty() ? entry.name : entry.meaning) + ") = " + format_sig(value, kFigureDigits);
  }
  const std::string value_title = plain_unit(unit) ? "Value" : "Value (" + unit + ")";
  FigureDrawing drawing;
  drawing.body = bar_chart(categories, {bars}, {}, "", value_title, context.answer_note);
  // Decided by the size of the whole group, and used for both the title and the caption's opening
  // words.
  const bool single = members.size() == 1;
  drawing.title = single ? computed_label(split_unit_suffix(entry_label(context.named_values, {members[0]->name, std::nullopt})))
                         : "The computed values side by side";
  drawing.caption = std::string(single ? "The answer" : "Every answer of one unit") + " for your inputs: " + items + ".";
  return drawing;
}

}  // namespace velk
