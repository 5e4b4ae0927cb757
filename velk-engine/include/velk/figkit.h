// The figure kit: the one SVG document head and style sheet, escaping, the figure finaliser,
// the plot frame with its ticks, and the drawing primitives every figure is written with.
//
//   svg_document, build_figure    whole documents; ids "velkr-…" (generic) and "velkm-…" (domain)
//   PlotAxis, axis_ticks, plot_frame, svg_headline
//   SvgCanvas and the svg_* primitives
//   fixed_text                    coordinates with a fixed count of decimals ("NaN", "inf" kept)
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velk/input_value.h"
#include "velk/model.h"

namespace velk {

// ---- texts ---------------------------------------------------------------------------------

// The significant digits of the numbers a figure writes.
inline constexpr unsigned kFigureDigits = 4;

// "&", "<", ">" and '"' as entities; characters XML forbids (C0 controls other than tab, line
// feed and carriage return) as U+FFFD. The apostrophe stays.
std::string svg_escape(std::string_view text);
// At most n characters (code points): the first n - 3 and "..." when longer. For n below 3 a
// longer text becomes n full stops.
std::string truncate_chars(std::string_view text, std::size_t n);
// "true"/"false", integer digits, float_repr of a float, a text itself; none for the rest.
std::optional<std::string> input_value_text(const InputValue& value);
// " Your inputs: a = 1, b = (list)." over the first eight inputs; empty without inputs.
std::string summarize_values(const NamedInputs& inputs);

// x with exactly `decimals` decimals, correctly rounded (ties to even); "NaN", "inf", "-inf".
std::string fixed_text(double x, int decimals = 1);
// x rounded half away from zero and written as a whole number ("340"); "NaN", "inf", "-inf".
std::string whole_text(double x);
// A double to an integer type, saturating at its ends; NaN gives 0.
long long saturating_llround(double x);

// True when an SVG text shows a non-finite number: "NaN", inf before or after a quote, or a
// standalone nan/inf token (path data, labels) in any case.
bool has_non_finite_text(std::string_view svg);

// ---- documents -----------------------------------------------------------------------------

// The 32 rules of the one style sheet, as one text.
std::string_view figure_style_sheet();

// The whole document: 520 wide, `height` rounded; "CLIPID" in the body becomes id + "-k".
std::string svg_document(std::string_view id, std::string_view title, std::string_view description,
                         std::string_view body, double height);

// The value of the answered quantity in the case a figure draws, for a figure that draws
// another case than the answer's own (a diverging lens beside the given one, say).
struct ShownValue {
  std::string symbol;
  double value = 0.0;
};

// A domain figure: slug "{key}-{kind}", id "velkm-{key}-{kind}", caption with the SI-unit
// sentence and the inputs tail. The SI-unit sentence gives the answer's value, or with `shown`
// the value of the case drawn; it is left out when `shown` names another symbol than the
// answered one, whose value in that case is not known.
Figure build_figure(const SolvedCapability& solved, std::string_view kind, std::string_view title,
                    std::string_view caption, std::string_view body, double height,
                    const std::optional<ShownValue>& shown = std::nullopt);

// ---- canvas and primitives -----------------------------------------------------------------

struct SvgCanvas {
  std::string body;
  double width = 520.0;
  double height = 340.0;
};

struct SvgPoint {
  double x = 0.0;
  double y = 0.0;
};

// "x,y" with one decimal each: a point of path or polygon data.
std::string point_text(double x, double y);
std::string point_text(const SvgPoint& p);

void svg_raw(SvgCanvas& canvas, std::string_view markup);
void svg_dot(SvgCanvas& canvas, double x, double y);
void svg_path_points(SvgCanvas& canvas, const std::vector<SvgPoint>& points);
void svg_dashed_line(SvgCanvas& canvas, double x1, double y1, double x2, double y2);
void svg_ring_marker(SvgCanvas& canvas, double x);
void svg_page_direction(SvgCanvas& canvas, double x, double y, bool out_of_page);
void svg_resistor(SvgCanvas& canvas, double x1, double y1, double x2, double y2);
void svg_capacitor_glyph(SvgCanvas& canvas);
// One text kept inside the canvas: shifted sideways by its estimated width, y held in 14..h-4.
void svg_value_text(SvgCanvas& canvas, double x, double y, std::string_view anchor, std::string_view css_class,
                    std::string_view label);
void svg_value_label(SvgCanvas& canvas, double x, double y, std::string_view anchor, std::string_view name,
                     std::string_view value);

// ---- plot frame ----------------------------------------------------------------------------

// The plot area every chart shares.
inline constexpr double kPlotLeft = 96.0;
inline constexpr double kPlotRight = 504.0;
inline constexpr double kPlotTop = 44.0;
inline constexpr double kPlotBottom = 278.0;

struct PlotAxis {
  double low = 0.0;
  double high = 1.0;
  double pixel_start = kPlotLeft;
  double pixel_end = kPlotRight;
  bool logarithmic = false;

  // The pixel of a data value (log10 interpolation on a logarithmic axis).
  double position(double v) const;
};

PlotAxis x_axis(double low, double high, bool logarithmic = false);
PlotAxis y_axis(double low, double high, bool logarithmic = false);

// Tick values, ascending, at most 12.
std::vector<double> axis_ticks(const PlotAxis& axis);

// Grid and tick labels of each given axis, the frame, the axis titles and the headline.
void plot_frame(std::string& body, const std::optional<PlotAxis>& x, const std::optional<PlotAxis>& y,
                std::string_view x_title, std::string_view y_title, std::string_view headline);
void svg_headline(std::string& body, std::string_view text);

// ---- samples and small texts ---------------------------------------------------------------

// max(n, 2) positions from low to high; geometric when asked and both ends are positive.
std::vector<double> linspace(double low, double high, std::size_t n, bool geometric);
// A unit text that names no unit: "" or "1".
bool plain_unit(std::string_view unit);
// "{symbol} = {format_quantity(value, unit)}".
std::string named_quantity_text(std::string_view symbol, double value, std::string_view unit);
// The text, or ".." and its last n - 2 characters when it has more than n.
std::string ellipsize(std::string_view text, std::size_t n);
// At most `count` items, first and last kept, evenly picked by integer arithmetic.
std::vector<double> resample(const std::vector<double>& items, std::size_t count);

}  // namespace velk
