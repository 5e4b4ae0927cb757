// A categorical outcome over two inputs at once: a square grid of re-solves around the given
// pair, each cell shaded by its outcome class (at most four), the given pair ringed.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "velk/charts.h"
#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"

namespace velk {
namespace {

// Solves the answer again over a square grid of two inputs and shades each cell by the text the
// outcome takes there. The budget fixes the side of the grid before any solving; each distinct
// text then becomes a class whose index picks both its shade and its legend entry. The drawing is
// given up when the outcome shows too many classes, only one, or too few classified cells. The SVG
// is built in paint order: cells, plot frame, ring and dot, legend.
constexpr std::uint64_t kGridMinCells = 25;
constexpr std::uint64_t kMaxCellBudget = 121;
constexpr std::size_t kMinSide = 5;
constexpr std::size_t kMaxSide = 11;
constexpr std::size_t kMaxClasses = 4;
constexpr std::size_t kMinClassified = 8;
constexpr std::size_t kGridTitleChars = 50;
// Sized by kMaxClasses, so a class index that passed the limit in grid_sweep_figure is a valid
// index here.
constexpr std::array<std::string_view, kMaxClasses> kShades{"velkp-b", "velkp-b2", "velkp-b3", "velkp-b4"};

// A classified grid point: i indexes the first input's samples, j the second's, and shade the
// class list and kShades alike.
struct Cell {
  std::size_t i = 0;
  std::size_t j = 0;
  std::size_t shade = 0;
};

// The largest side whose square fits six tenths of the budget, though a small budget may be used
// up to 25 cells. A budget of 20 gives 4, which is below the minimum and returns 0 for no grid; 25
// gives 5, 60 gives 6 (36 cells), 100 gives 7 (49 of 60), and 300 is capped at 121 cells, side 11.
std::size_t grid_side(std::uint64_t b) {
  const std::uint64_t m = std::max<std::uint64_t>(std::min(b, kGridMinCells), b * 6 / 10);
  const auto n = static_cast<std::size_t>(std::floor(std::sqrt(static_cast<double>(std::min(m, kMaxCellBudget)))));
  return n < kMinSide ? 0 : std::min(n, kMaxSide);
}

// Reads only the two end samples, so the list must be non-empty and in order.
PlotAxis padded_axis(const std::vector<double>& values, bool vertical) {
  const auto [lo, hi] = padded_range(values.front(), values.back());
  return vertical ? y_axis(lo, hi) : x_axis(lo, hi);
}

// The cell's data edges: midpoints to its neighbours, half a step beyond the outer values.
std::pair<double, double> padded_cell_edges(const std::vector<double>& values, std::size_t i) {
  const std::size_t n = values.size();
  const double v = values[i];
  // For values 1, 2, 4 the cells span 0.5 to 1.5, 1.5 to 3 and 3 to 5, so neighbours meet without
  // gaps even at uneven steps. A single value gets an edge pair of no width.
  const double below = i > 0 ? (values[i - 1] + v) / 2 : (n > 1 ? v - (values[1] - v) / 2 : v);
  const double above = i + 1 < n ? (v + values[i + 1]) / 2 : (n > 1 ? v + (v - values[i - 1]) / 2 : v);
  return {below, above};
}

std::string cell_rects(const std::vector<Cell>& cells, const std::vector<double>& xs, const std::vector<double>& ys,
                       const PlotAxis& x, const PlotAxis& y) {
  std::string body;
  for (const Cell& cell : cells) {
    const auto [left, right] = padded_cell_edges(xs, cell.i);
    const auto [lower, upper] = padded_cell_edges(ys, cell.j);
    const double x0 = std::max(x.position(left), kPlotLeft);
    const double x1 = std::min(x.position(right), kPlotRight);
    // Vertical positions grow downwards, so the upper data edge gives the top of the rectangle.
    // All four sides are clamped to the plot area, because the outer half steps can reach past it.
    const double y0 = std::max(y.position(upper), kPlotTop);
    const double y1 = std::min(y.position(lower), kPlotBottom);
    // Written as negated comparisons so that a NaN position is dropped too, together with cells of
    // no width or height.
    if (!(x1 > x0) || !(y1 > y0)) continue;
    body += "<rect class=\"" + std::string(kShades[cell.shade]) + "\" x=\"" + fixed_text(x0) + "\" y=\"" +
            fixed_text(y0) + "\" width=\"" + fixed_text(x1 - x0) + "\" height=\"" + fixed_text(y1 - y0) + "\"/>";
  }
  return body;
}

}  // namespace

// Needs a first input with a text output, which names the outcome being classified; the second
// input only supplies the other axis.
MaybeDrawing grid_sweep_figure(FigureBudget& budget, const FigureContext& context, const VariedInput& first,
                               const VariedInput& second) {
  const std::size_t s = grid_side(figure_budget(budget));
  if (s == 0 || !first.text_output) return std::nullopt;
  const std::vector<double> xs = resample(sample_positions(first, s - 1), s);
  const std::vector<double> ys = resample(sample_positions(second, s - 1), s);
  if (xs.empty() || ys.empty()) return std::nullopt;
  std::vector<std::string> classes;
  std::vector<Cell> cells;
  for (std::size_t j = 0; j < ys.size(); ++j) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const NamedInputs inputs = inputs_at_sample(inputs_at_sample(context.given_inputs, first, xs[i]), second, ys[j]);
      const std::optional<AnswerRecord> answer = resolve_with(budget, inputs);
      // A combination without an answer, or without the outcome text, leaves its cell blank and
      // counts towards neither the classes nor the minimum.
      if (!answer) continue;
      const std::optional<std::string> text =
          named_value_short_text(answer_symbol_values(budget, *answer), first.text_output);
      if (!text) continue;
      // Classes are numbered in the order they first appear, walking row by row from the first
      // sample of the second input.
      auto found = std::find(classes.begin(), classes.end(), *text);
      if (found == classes.end()) {
        // A fifth distinct outcome ends the figure at once, with no further re-solves.
        if (classes.size() == kMaxClasses) return std::nullopt;
        found = classes.insert(classes.end(), *text);
      }
      cells.push_back({i, j, static_cast<std::size_t>(found - classes.begin())});
    }
  }
  // One class would shade the grid evenly and show no boundary.
  if (classes.size() < 2 || cells.size() < kMinClassified) return std::nullopt;

  const PlotAxis x = padded_axis(xs, false);
  const PlotAxis y = padded_axis(ys, true);
  std::string body = cell_rects(cells, xs, ys, x, y);
  // Appended after the cells because later SVG elements paint over earlier ones; the frame would
  // otherwise be hidden by the shading.
  plot_frame(body, x, y, label_unit_suffix(first), label_unit_suffix(second), context.answer_note);
  const std::string cx = fixed_text(x.position(first.value));
  const std::string cy = fixed_text(y.position(second.value));
  // A ring and a smaller dot share one centre, the pair as entered, which need not be the centre
  // of a cell.
  body += "<circle class=\"velkp-k\" cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"8\"/><circle class=\"velkp-m\" cx=\"" + cx +
          "\" cy=\"" + cy + "\" r=\"4\"/>";
  std::vector<LegendEntry> legend;
  // Classes and shades pair up by index, the same index the cells used.
  for (std::size_t k = 0; k < classes.size(); ++k) legend.push_back({classes[k], std::string(kShades[k])});
  legend_row(body, legend);

  const std::string outcome = capitalize_first(input_text_by_name(context.named_values, *first.text_output));
  FigureDrawing drawing;
  drawing.body = std::move(body);
  drawing.title = truncate_chars(outcome, kGridTitleChars) + " over " + element_name(first) + " and " + element_name(second);
  drawing.caption = outcome + " for " + std::to_string(cells.size()) + " " + std::to_string(xs.size()) + " x " +
                    std::to_string(ys.size()) + " combinations of " + element_name(first) + " and " +
                    element_name(second) + " around your inputs (the other inputs as entered); the ring marks your " +
                    "inputs, which give " + named_value_short_text(context.named_values, first.text_output).value_or("") +
                    ". Blank cells admit no answer.";
  return drawing;
}

}  // namespace velk
