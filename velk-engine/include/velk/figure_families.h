// The generic figure families the chooser runs, in one place. Each decides by itself whether
// the answer suits it; no drawing means the family does not apply. Families that re-solve do
// so only through resolve_with and size their work with figure_budget.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velk/figures.h"

namespace velk {

using MaybeDrawing = std::optional<FigureDrawing>;

// ---- sweep ranges, samples and names ---------------------------------------------------------

// The interval a sweep of this input covers; low is below high for a finite value.
std::pair<double, double> sweep_range(const VariedInput& varied);
// The values a sweep of `count` points solves, ascending (an explicit sample list keeps its own
// order); the input's own value is always among them.
std::vector<double> sample_positions(const VariedInput& varied, std::size_t count);
// 0 .. n-1 coarse to fine: both ends, then breadth-first midpoints.
std::vector<std::size_t> range_indices(std::size_t n);
// At most c ascending 1-based positions spread over 1..n, first and last kept.
std::vector<std::size_t> spread_indices(std::size_t n, std::size_t c);
// "the number in x", "x", "x[2]" or "x[1,2]".
std::string element_name(const VariedInput& varied);
// The label capitalised and cut to 52 characters, then " (unit)" unless the unit is plain.
std::string label_unit_suffix(const VariedInput& varied);
// The named value's meaning, else its name; the name itself when there is no such value.
std::string input_text_by_name(const std::vector<AnswerEntry>& entries, std::string_view name);
// A rectangular table of 1 to 40 rows of 1 to 40 finite numbers; none otherwise.
std::optional<std::vector<std::vector<double>>> number_rows(const Json& value);
// A grid of cells shaded by sign and size, numbers in the cells of tables up to 144 cells.
std::string matrix_cells_chart(const std::vector<std::vector<double>>& rows, const std::vector<std::string>& row_labels,
                               const std::vector<std::string>& column_labels, std::string_view headline);
// "The computed ..." or "The ..., as computed", from a label cut to 70 characters.
std::string computed_label(std::string_view text);

// The ranked inputs worth sweeping (probing spends re-solves).
std::vector<VariedInput> choose_varied_inputs(FigureBudget& budget, const FigureContext& context);

// One input swept over n points.
MaybeDrawing sweep_figure(FigureBudget& budget, const FigureContext& context, const VariedInput& varied,
                          std::size_t points);
MaybeDrawing choice_bars_figure(FigureBudget& budget, const FigureContext& context);
MaybeDrawing truth_table_figure(FigureBudget& budget, const FigureContext& context);
std::vector<MaybeDrawing> genotype_figure(FigureBudget& budget, const FigureContext& context);
MaybeDrawing network_figure(const FigureContext& context);
MaybeDrawing plane_figure(const FigureContext& context);
MaybeDrawing complex_roots_figure(FigureBudget& budget, const FigureContext& context, const std::vector<VariedInput>& varied);
MaybeDrawing entries_figure(const FigureContext& context);
MaybeDrawing matrix_cells_figure(const FigureContext& context);
MaybeDrawing answer_sentence(const FigureContext& context, std::size_t minimum);
MaybeDrawing letter_shift_figure(FigureBudget& budget, const FigureContext& context);
MaybeDrawing grid_sweep_figure(FigureBudget& budget, const FigureContext& context, const VariedInput& first,
                               const VariedInput& second);
MaybeDrawing prefix_figure(FigureBudget& budget, const FigureContext& context);
MaybeDrawing values_figure(const FigureContext& context, std::size_t minimum);

}  // namespace velk
