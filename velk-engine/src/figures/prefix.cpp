// Text inputs made of letters, varied by their prefixes: with one such input the answer over
// the prefix length (a curve), with two a grid over both prefix lengths.
#include <algorithm>
#include <cmath>
#include <string>

#include "figures/declared.h"
#include "velk/num.h"
#include "velk/charts.h"
#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"
#include "velk/text.h"

namespace velk {
namespace {

constexpr std::size_t kMinLetters = 3;
constexpr std::size_t kMaxLetters = 400;
constexpr std::size_t kMaxTexts = 2;
constexpr std::uint64_t kMaxCurvePoints = 40;
constexpr std::size_t kMinCurvePoints = 3;
constexpr std::size_t kMinGridSide = 3;
constexpr std::size_t kMaxGridSide = 10;
constexpr std::size_t kMinGridCells = 4;
constexpr std::size_t kHeadChars = 6;
constexpr std::size_t kPrefixTitleChars = 50;
// Relative tolerance: it is scaled by the larger magnitude among the values, so it works for tiny
// and huge results alike.
constexpr double kSpread = 1e-12;
constexpr char32_t kLatinAbove = 0xA9;

struct LetterText {
  std::string name;
  std::vector<char32_t> letters;
};

// Digits, punctuation, tabs and line breaks fail here, and one failing character rules out the
// whole text in letter_text_inputs. Code points above kLatinAbove are left to is_alphabetic.
bool letter_or_blank(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || (c > kLatinAbove && is_alphabetic(c));
}

// Re-encodes the first k code points as UTF-8, so a multi-byte letter is not cut in half. A k
// beyond the end gives the whole text.
std::string prefix(const LetterText& text, std::size_t k) {
  std::string out;
  for (std::size_t i = 0; i < k && i < text.letters.size(); ++i) append_utf8(out, text.letters[i]);
  return out;
}

// Solves once more with the changed inputs. Both a solve without an answer and an answer without
// the target come back empty, and the callers leave a gap for either.
std::optional<double> target_value(FigureBudget& budget, const NamedInputs& inputs, const EntryKey& target) {
  const std::optional<AnswerRecord> answer = resolve_with(budget, inputs);
  if (!answer) return std::nullopt;
  return lookup_entry_value(answer_symbol_values(budget, *answer), target);
}

// Needs at least one value, since both iterators are dereferenced. The test is relative: around
// 1e6 the threshold is 1e-6, so a difference of 1e-7 counts as no spread. Values that are all zero
// fail because 0 < 0 is false.
bool has_spread(const std::vector<double>& values) {
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  return kSpread * std::max(std::fabs(*lo), std::fabs(*hi)) < *hi - *lo;
}

MaybeDrawing prefix_curve(FigureBudget& budget, const FigureContext& context, const LetterText& text) {
  const EntryKey& target = context.targets.front();
  const std::size_t n = text.letters.size();
  const std::optional<double> reference = lookup_entry_value(context.named_values, target);
  // A length below n costs a solve, so the number of lengths asked for is held to the budget and
  // to 40.
  const std::vector<std::size_t> lengths = spread_indices(n, std::min(figure_budget(budget), kMaxCurvePoints));
  ChartSeries series;
  std::vector<double> present;
  for (const std::size_t k : lengths) {
    const std::optional<double> v =
        k == n ? reference : target_value(budget, inputs_with(context.given_inputs, text.name, prefix(text, k)), target);
    // A length without a value still adds an empty point, which keeps the gap in the line; present
    // holds just the real values for the checks below.
    series.points.push_back(v ? chart_point(static_cast<double>(k), *v) : ChartPoint{});
    if (v) present.push_back(*v);
  }
  // The order matters: the size test comes first because has_spread cannot take an empty list. The
  // reference is required because the marker and the caption dereference it.
  if (present.size() < kMinCurvePoints || !has_spread(present) || !reference) return std::nullopt;
  const std::string label = entry_label(context.named_values, target);
  const MarkedPoint marked{true, static_cast<double>(n), *reference};
  FigureDrawing drawing;
  drawing.body = line_chart({series}, {}, 1, static_cast<double>(n), "Length of the prefix of " + text.name, label, marked,
                            "your full input", context.answer_note, true, false);
  drawing.title = truncate_chars(split_unit_suffix(label), kPrefixTitleChars) + " for growing prefixes of " + text.name;
  drawing.caption = capitalize_first(split_unit_suffix(label)) + " for the first 1, 2, ... letters of " + text.name +
                    "; the last point is your full input (" + entry_name(target) + " = " + format_sig(*reference, kFigureDigits) +
                    ").";
  return drawing;
}

MaybeDrawing prefix_grid(FigureBudget& budget, const FigureContext& context, const LetterText& a, const LetterText& b) {
  // The grid costs up to side times side solves, so the side is the rounded-down square root of
  // the budget: a budget of 50 gives 7, which is 49 cells, and one below 9 gives no grid.
  const auto s = static_cast<std::size_t>(std::floor(std::sqrt(static_cast<double>(figure_budget(budget)))));
  if (s < kMinGridSide) return std::nullopt;
  const std::size_t side = std::min(s, kMaxGridSide);
  const EntryKey& target = context.targets.front();
  const std::optional<double> reference = lookup_entry_value(context.named_values, target);
  const std::vector<std::size_t> rows = spread_indices(a.letters.size(), side);
  const std::vector<std::size_t> columns = spread_indices(b.letters.size(), side);
  std::vector<std::vector<double>> grid(rows.size(), std::vector<double>(columns.size(), NAN));
  std::size_t finite = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < columns.size(); ++j) {
      const NamedInputs inputs =
          inputs_with(inputs_with(context.given_inputs, a.name, prefix(a, rows[i])), b.name, prefix(b, columns[j]));
      // When both texts are complete the inputs are the user's own, and the known answer is taken
      // in place of a solve.
      const bool full = rows[i] == a.letters.size() && columns[j] == b.letters.size();
      const std::optional<double> v = full ? reference : target_value(budget, inputs, target);
      if (!v) continue;
      grid[i][j] = *v;
      ++finite;
    }
  }
  if (finite < kMinGridCells) return std::nullopt;
  std::vector<std::string> row_labels;
  for (const std::size_t k : rows) row_labels.push_back(ellipsize(prefix(a, k), kHeadChars));
  std::vector<std::string> column_labels;
  for (const std::size_t k : columns) column_labels.push_back(ellipsize(prefix(b, k), kHeadChars));
  const std::string label = split_unit_suffix(entry_label(context.named_values, target));
  FigureDrawing drawing;
  drawing.body = matrix_cells_chart(grid, row_labels, column_labels, context.answer_note);
  drawing.title = truncate_chars(label, kPrefixTitleChars) + " for the prefixes of " + a.name + " and " + b.name;
  drawing.caption = "Each cell: " + uncapitalize_first(label) + " for the first letters of " + a.name +
                    " (row, its last letters shown) and of " + b.name + " (column); the bottom-right cell is your full input.";
  return drawing;
}

}  // namespace

// Walks the inputs in the order of given_inputs and stops at count matches, so with three fitting
// texts and a count of 2 the third is ignored. The original string is returned, not the decoded
// letters.
std::vector<std::pair<std::string, std::string>> letter_text_inputs(const FigureContext& context, std::size_t count) {
  std::vector<std::pair<std::string, std::string>> found;
  for (const auto& [name, value] : context.given_inputs) {
    if (found.size() == count) break;
    const FigureInputSpec* spec = declared_for(context, name);
    if (!spec || spec->type != "text") continue;
    const std::optional<std::string> text = input_value_text(value);
    if (!text) continue;
    const std::vector<char32_t> letters = code_points(*text);
    if (letters.size() < kMinLetters || letters.size() > kMaxLetters) continue;
    if (std::all_of(letters.begin(), letters.end(), letter_or_blank)) found.emplace_back(name, *text);
  }
  return found;
}

MaybeDrawing prefix_figure(FigureBudget& budget, const FigureContext& context) {
  if (context.targets.empty() || context.targets.front().index) return std::nullopt;
  std::vector<LetterText> texts;
  for (const auto& [name, text] : letter_text_inputs(context, kMaxTexts)) texts.push_back({name, code_points(text)});
  if (texts.empty()) return std::nullopt;
  // kMaxTexts limits the list to two, so what falls through to the curve is exactly one text.
  if (texts.size() == 2) return prefix_grid(budget, context, texts[0], texts[1]);
  return prefix_curve(budget, context, texts[0]);
}

}  // namespace velk
