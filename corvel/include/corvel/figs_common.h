// What the domain plots and diagrams share: the lookups of the capability being drawn, the
// number and unit texts, ticks and plot coordinates, the domain re-solve and the figure tails.
//
//   lookups    known_value, capability_name, symbol_meaning, symbol_unit, axis_title
//   texts      symbol_value_text, pretty_unit, quantity_text, tick_label, joined, escape_svg_text
//   ticks      nice_ticks, plot_x, plot_y
//   tails      solve_points, series_figure, bars_figure, fit_texts_to_canvas
//   charts     heat_map (an output over two inputs), curve_family (curves for three values)
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "velk/charts.h"
#include "velk/figkit.h"
#include "velk/model.h"
#include "velk/resolve.h"
#include "velk/text.h"

namespace corvel {

// One named number of a re-solve: the symbol and its value in the SI unit of its kind.
using ValuePoint = velk::InputOverride;

// ---- lookups ---------------------------------------------------------------------------------

// The symbol's finite SI value in the answer, else a procedure's given input of that name.
std::optional<double> known_value(const velk::SolvedCapability& request, std::string_view symbol);
// The capability's display name; the key with blanks for underscores when the model has none.
std::string capability_name(const velk::SolvedCapability& request);
// The symbol's description, else its kind in words, else the symbol itself.
std::string symbol_meaning(const velk::SolvedCapability& request, std::string_view symbol);
// The SI unit text of the symbol's kind; empty for none and for "1".
std::string symbol_unit(const velk::SolvedCapability& request, std::string_view symbol);
// "v, speed (m/s)", the meaning cut at a word so that the title keeps to 34 characters.
std::string axis_title(const velk::SolvedCapability& request, std::string_view symbol);

// ---- texts -----------------------------------------------------------------------------------

// "{symbol} = {quantity_text(value, symbol_unit)}".
std::string symbol_value_text(const velk::SolvedCapability& request, std::string_view symbol, double value);
// "kg*m^2" -> "kg·m²"; exponents other than -3..-1 and 2..4 stay as written.
std::string pretty_unit(std::string_view unit);
// The value with an SI prefix and its unit; a compound unit (^, *, /) keeps its value unprefixed.
std::string quantity_text(double value, std::string_view unit);
// One 4-digit text per value.
std::vector<std::string> tick_label(std::span<const double> values);
using velk::joined;
inline std::string escape_svg_text(std::string_view text) { return velk::svg_escape(text); }

// ---- ticks and coordinates -------------------------------------------------------------------

// At most 12 round values strictly inside (low, high); empty for an empty or non-finite range.
std::vector<double> nice_ticks(double low, double high);
// The canvas position of a value over samples[0] .. samples[n - 1] (x 96..504, y 278..44).
double plot_x(std::span<const double> samples, std::size_t n, double value);
double plot_y(std::span<const double> samples, std::size_t n, double value);

// ---- re-solves and figure tails --------------------------------------------------------------

// Solves any capability from exactly these points and reads one output; nothing on a
// non-finite point (uncounted), a spent budget, a failed solve or a missing result.
std::optional<double> solve_points(velk::SolvedCapability& request, std::string_view key,
                                   std::span<const ValuePoint> points, std::string_view output);
std::optional<double> solve_points(velk::SolvedCapability& request, std::string_view key,
                                   std::initializer_list<ValuePoint> points, std::string_view output);

// A line chart of the series with at least 2 points, as a 340-high figure; none without one.
std::optional<velk::Figure> series_figure(velk::SolvedCapability& request, std::string_view kind,
                                          std::string_view title, std::string_view caption,
                                          std::vector<velk::PlotSeries> series, std::string_view x_title,
                                          std::string_view y_title, std::string_view headline,
                                          const velk::MarkedPoint& marked, std::string_view mark_label, bool log_x);
// One group of bars, the highlighted ones marked; none for fewer than 2 bars or a non-finite one.
std::optional<velk::Figure> bars_figure(velk::SolvedCapability& request, std::string_view kind,
                                        std::string_view title, std::string_view caption,
                                        const std::vector<std::string>& labels, const std::vector<double>& values,
                                        const std::vector<std::size_t>& highlighted, std::string_view value_title,
                                        std::string_view headline);
// Centred labels that would run past x 516 become end-anchored at x 516.
std::string fit_texts_to_canvas(std::string_view svg);
// A label that sits on one written before it moves a row down or up (at most three, within the
// canvas's height) to the nearest place where it is clear; labels inside groups stay.
std::string keep_texts_apart(std::string_view svg, double height);

// ---- charts ----------------------------------------------------------------------------------

// The output over a grid of both inputs (each 0.5x to 1.5x its value), iso-lines at its ticks.
std::optional<velk::Figure> heat_map(velk::SolvedCapability& request, std::string_view x_symbol,
                                     std::string_view y_symbol, std::string_view output);
// y against x for the family symbol at its value, half and twice it.
std::optional<velk::Figure> curve_family(velk::SolvedCapability& request, std::string_view x_symbol,
                                         std::string_view y_symbol, std::string_view family_symbol);

}  // namespace corvel
