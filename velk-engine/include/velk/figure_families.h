// The generic figure families the chooser runs, in one place. Each decides by itself whether
// the answer suits it; no drawing means the family does not apply. Families that re-solve do
// so only through resolve_with and size their work with figure_budget.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "velk/figures.h"

namespace velk {

using MaybeDrawing = std::optional<FigureDrawing>;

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
