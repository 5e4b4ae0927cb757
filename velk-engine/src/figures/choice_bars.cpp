// The answer for every option of a choice or boolean input, as bars with the user's option
// highlighted; one re-solve per other option.
#include <algorithm>
#include <cmath>
#include <string>

#include "figures/declared.h"
#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"
#include "velk/text.h"

namespace velk {
namespace {

// Compares the options of one choice or boolean input by solving again with each alternative and
// charting the first target. choice_bars_figure walks the given inputs and returns a drawing for
// the first one that has few enough options, fits the remaining budget and changes the answer. The
// user's own option takes its value from the existing answer, so it costs no solve. Solves spent
// on an input that turns out to have no effect stay spent.
constexpr std::size_t kMinChoices = 2;
constexpr std::size_t kMaxChoices = 12;
constexpr std::size_t kMeaningChars = 50;
constexpr std::size_t kChoiceLabelChars = 60;
constexpr double kSpread = 1e-12;

bool has_spread(const std::vector<std::optional<double>>& values) {
  std::vector<double> present;
  for (const auto& v : values) {
    if (v && !std::isnan(*v)) present.push_back(*v);
  }
  if (present.size() < 2) return false;
  const auto [lo, hi] = std::minmax_element(present.begin(), present.end());
  // The difference must exceed a relative 1e-12, so rounding noise does not count as an effect: 1
  // and 1 + 1e-13 are treated as equal. The strict comparison also rejects a set of zeros.
  return kSpread * std::max(std::fabs(*lo), std::fabs(*hi)) < *hi - *lo;
}

MaybeDrawing draw(const FigureContext& context, const std::string& name, const FigureInputSpec& spec,
                  const std::vector<std::optional<double>>& values, std::optional<std::size_t> highlight) {
  const std::string label = entry_label(context.named_values, context.targets.front());
  const std::string meaning = truncate_chars(spec.meaning, kMeaningChars);
  std::string pairs;
  // The values must stand in the order of spec.choices, with an empty one where a solve failed,
  // since both are paired by position here and in the chart.
  for (const std::string& pair : format_pairs(spec.choices, values)) pairs += (pairs.empty() ? "" : "; ") + pair;
  FigureDrawing drawing;
  drawing.body = bar_chart_of_values(spec.choices, values, highlight, capitalize_first(meaning), label,
                                     context.answer_note);
  drawing.title = truncate_chars(split_unit_suffix(label), kChoiceLabelChars) + " for each choice of " + uncapitalize_first(meaning);
  drawing.caption = capitalize_first(split_unit_suffix(label)) + " for every choice of " + name +
                    ", every other input as you entered it (highlighted: your choice). " + pairs + ".";
  return drawing;
}

}  // namespace

MaybeDrawing choice_bars_figure(FigureBudget& budget, const FigureContext& context) {
  if (context.targets.empty() || context.given_inputs.empty() || context.declared_inputs.empty()) return std::nullopt;
  const EntryKey& target = context.targets.front();
  for (const auto& [name, value] : context.given_inputs) {
    const FigureInputSpec* spec = declared_for(context, name);
    if (!spec || (spec->type != "boolean" && spec->type != "choice")) continue;
    const std::size_t n = spec->choices.size();
    // Four options need three solves, because one is the user's. An input that does not fit is
    // skipped, and a later one with fewer options may still be drawn.
    if (n < kMinChoices || n > kMaxChoices || figure_budget(budget) < n - 1) continue;
    // Both sides are compared in lower case and the user's text is trimmed, so " True" matches
    // "true". If nothing matches, all options are solved and no bar is highlighted.
    const std::string user = lower_unicode(trim_unicode(input_value_text(value).value_or("")));
    std::vector<std::optional<double>> values;
    std::optional<std::size_t> highlight;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string& choice = spec->choices[i];
      if (lower_unicode(choice) == user) {
        values.push_back(lookup_entry_value(context.named_values, target));
        highlight = i;
        continue;
      }
      const std::optional<AnswerRecord> answer = resolve_with(budget, inputs_with(context.given_inputs, name, choice));
      // A failed or refused solve leaves a gap rather than ending the figure; has_spread later
      // asks for at least two values.
      values.push_back(answer ? lookup_entry_value(answer_symbol_values(budget, *answer), target)
                              : std::nullopt);
    }
    if (!has_spread(values)) continue;
    return draw(context, name, *spec, values, highlight);
  }
  return std::nullopt;
}

}  // namespace velk
