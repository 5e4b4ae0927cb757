// What every diagram builder shares besides the plots' readers and re-solves (plot_common.h):
// its signature, the number texts, the variant series and the embedding of a chart.
//
// A builder (diagram_table.h) gives nothing, too, when a re-solve it cannot do without fails;
// the dispatcher finishes every figure.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvel/figs_common.h"
#include "figures_draw/diagram_table.h"
#include "figures_draw/draw_primitives.h"
#include "figures_draw/plot_common.h"
#include "velk/figkit.h"
#include "velk/model.h"

namespace corvel {

// ---- texts -------------------------------------------------------------------------------------

// A quantity with an SI prefix: "1.5 kN".
std::string fq(double value, std::string_view unit);
// A quantity whose unit may hold a power, product or quotient: "9.81 m/s²".
std::string qt(double value, std::string_view unit);
// Four significant digits, as "%.4g" writes them.
std::string s4(double value);

// ---- the marked value --------------------------------------------------------------------------

// A quantity a figure may mark as the one the model returns: its symbol, its name in a sentence
// ("the voltage"), how the model relates it to the others ("V = I R", or the symbol alone) and
// its unit ("°" writes an angle, given in radians, in degrees).
struct MarkedOutput {
  std::string_view symbol;
  std::string_view noun;
  std::string_view relation;
  std::string_view unit;
};

// The quantity the answer was asked for: its target, else the symbol it was solved for.
std::string_view asked_symbol(const SolvedCapability& request);
// The row of the asked quantity; the first row when the answer was asked for none of them.
const MarkedOutput& asked_output(const SolvedCapability& request, std::span<const MarkedOutput> rows);
// "Marked: the voltage the model returns, V = I R = 12 V."
std::string marked_returned(const MarkedOutput& row, double value);

// ---- re-solves ---------------------------------------------------------------------------------

// One re-solve per value, in order, all or nothing: the first failure ends the series unsolved.
std::optional<std::vector<double>> resolve_series(SolvedCapability& request, std::string_view symbol,
                                                  std::span<const double> values, std::string_view output);
// The value at half, once and twice itself, in that order.
std::vector<double> half_once_twice(double value);
// The largest of 0 and the magnitudes (NaN passed over), when finite and above 0.
std::optional<double> largest_magnitude(std::span<const double> values);

// ---- charts ------------------------------------------------------------------------------------

// A chart's body, its centred texts kept inside the canvas, moved down by `offset` and appended.
void embed_chart(SvgCanvas& canvas, std::string_view chart, int offset);

}  // namespace corvel
