// The readings, texts and variant re-solves every diagram builder shares.
#include "figures_draw/diagram_common.h"

#include <cmath>

#include "velk/num.h"
#include "velk/resolve.h"
#include "velk/units.h"

namespace corvel {

// Supplies the diagram builders with number texts, the choice of the quantity to mark, repeated
// solves and chart embedding. A builder looks up its marked row with asked_output, which relies on
// asked_symbol, and passes that row to marked_returned for the closing sentence. The helpers keep
// no state between calls.
std::string fq(double value, std::string_view unit) { return velk::format_quantity(value, unit); }

std::string qt(double value, std::string_view unit) { return quantity_text(value, unit); }

std::string s4(double value) { return velk::format_sig(value, 4); }

std::string_view asked_symbol(const SolvedCapability& request) {
  const std::optional<std::string>& symbol = request.answer.target ? request.answer.target : request.answer.solved_for;
  return symbol ? std::string_view(*symbol) : std::string_view();
}

const MarkedOutput& asked_output(const SolvedCapability& request, std::span<const MarkedOutput> rows) {
  const std::string_view asked = asked_symbol(request);
  for (const MarkedOutput& row : rows) {
    if (row.symbol == asked) return row;
  }
  // The fallback needs at least one row; an empty table has no front.
  return rows.front();
}

std::string marked_returned(const MarkedOutput& row, double value) {
  // An angle arrives in radians and only its text is in degrees: π/6 is written as 30°.
  const std::string text = row.unit == "°" ? s4(degrees(value)) + "°" : fq(value, row.unit);
  return "Marked: " + std::string(row.noun) + " the model returns, " + std::string(row.relation) + " = " + text + ".";
}

std::optional<std::vector<double>> resolve_series(SolvedCapability& request, std::string_view symbol,
                                                  std::span<const double> values, std::string_view output) {
  std::vector<double> results;
  results.reserve(values.size());
  for (double x : values) {
    std::optional<double> y = override_result(request, {{std::string(symbol), x}}, output);
    if (!y) return std::nullopt;
    results.push_back(*y);
  }
  return results;
}

std::vector<double> half_once_twice(double value) { return {0.5 * value, value, 2 * value}; }

std::optional<double> largest_magnitude(std::span<const double> values) {
  double largest = 0.0;
  for (double v : values) {
    if (std::fabs(v) > largest) largest = std::fabs(v);
  }
  // An empty list, or one of zeros and NaN, leaves 0 here and gives nothing, as does an infinity.
  // The values 3, -5 and NaN give 5.
  if (!std::isfinite(largest) || !(largest > 0.0)) return std::nullopt;
  return largest;
}

void embed_chart(SvgCanvas& canvas, std::string_view chart, int offset) {
  // The group shifts the chart as a whole, so its own coordinates need no rewriting.
  velk::svg_raw(canvas,
                "<g transform=\"translate(0," + std::to_string(offset) + ")\">" + fit_texts_to_canvas(chart) + "</g>");
}

}  // namespace corvel
