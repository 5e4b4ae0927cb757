// The generic families that are not drawn yet: each applies to no answer, so the chooser's
// order, limits and budget run over them unchanged until they are filled in.
#include "velk/figure_families.h"

namespace velk {

MaybeDrawing truth_table_figure(FigureBudget&, const FigureContext&) { return {}; }
std::vector<MaybeDrawing> genotype_figure(FigureBudget&, const FigureContext&) { return {}; }
MaybeDrawing network_figure(const FigureContext&) { return {}; }
MaybeDrawing plane_figure(const FigureContext&) { return {}; }
MaybeDrawing complex_roots_figure(FigureBudget&, const FigureContext&, const std::vector<VariedInput>&) { return {}; }
MaybeDrawing answer_sentence(const FigureContext&, std::size_t) { return {}; }
MaybeDrawing grid_sweep_figure(FigureBudget&, const FigureContext&, const VariedInput&, const VariedInput&) {
  return {};
}
MaybeDrawing prefix_figure(FigureBudget&, const FigureContext&) { return {}; }

}  // namespace velk
