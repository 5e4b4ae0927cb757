// The generic figure families the chooser runs, in one place. Each decides by itself whether
// the answer suits it; no drawing means the family does not apply. Families that re-solve do
// so only through resolve_with and size their work with figure_budget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velk/figkit.h"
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

// The named value's short value text; none without a name or such a value.
std::optional<std::string> named_value_short_text(const std::vector<AnswerEntry>& entries,
                                                  const std::optional<std::string>& name);

// lo..hi opened around lo when the ends meet, then widened by 6% of the span on each side.
std::pair<double, double> padded_range(double lo, double hi);

// ---- the plane at one scale ------------------------------------------------------------------

struct PlanePoint {
  double x = 0.0;
  double y = 0.0;
};

// Both axes at one scale over the points (NaN ignored), centred in the plot area.
std::pair<PlotAxis, PlotAxis> equal_scale_axes(const std::vector<PlanePoint>& points);

struct ComplexTrace {
  std::string name;
  std::vector<PlanePoint> points;  // (re, im) in drawing order
};

struct ComplexMark {
  std::string name;
  PlanePoint at;
};

// The complex plane: traces, marked values and, when asked, the dashed unit circle.
std::string complex_plane_figure(const std::vector<ComplexTrace>& traces, const std::vector<ComplexMark>& marks,
                                 bool unit_circle, std::string_view headline);
// A finite number x as (x, 0), an object of finite "re" and "im" as (re, im); none otherwise.
std::optional<PlanePoint> complex_from_json(const Json& value);
// "3 - 4i"; the real part alone when the imaginary part is 0.
std::string complex_text(double re, double im);

// ---- truth tables and Karnaugh maps ----------------------------------------------------------

// One column of a truth table: a value per row, none where nothing was computed.
struct ValueColumn {
  std::string name;
  std::vector<std::optional<double>> values;
};

std::string truth_table_svg(const std::vector<std::string>& variables, const std::vector<ValueColumn>& columns,
                            std::optional<std::size_t> ringed, std::string_view headline);
// Five or six variables: the first half give the rows, the rest the columns, both in Gray order.
std::string karnaugh_map_svg(const std::vector<std::string>& variables, const std::vector<std::optional<double>>& values,
                             std::optional<std::size_t> ringed, std::string_view headline);
// k digits "0"/"1" of n, most significant first.
std::string binary_digits(std::uint64_t n, std::size_t k);

// In request order, at most `count` text inputs of 3 to 400 letters and blanks: (name, text).
std::vector<std::pair<std::string, std::string>> letter_text_inputs(const FigureContext& context, std::size_t count);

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
