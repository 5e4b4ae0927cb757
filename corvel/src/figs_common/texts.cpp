// Number and unit texts of the domain figures. Every number goes through the project's own
// writers (format_sig, format_quantity), so a non-finite value never shows as the C library's.
#include <array>
#include <string>
#include <utility>

#include "corvel/figs_common.h"
#include "figs_common/text_edit.h"
#include "velk/num.h"
#include "velk/units.h"

namespace corvel {
namespace {

// In this order: the negative exponents before "^2" and "^3" would take their digits.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kUnitGlyphs = {{
    {"^-1", "⁻¹"},
    {"^-2", "⁻²"},
    {"^-3", "⁻³"},
    {"^2", "²"},
    {"^3", "³"},
    {"^4", "⁴"},
    {"*", "·"},
}};

}  // namespace

std::string symbol_value_text(const velk::SolvedCapability& request, std::string_view symbol, double value) {
  return std::string(symbol) + " = " + quantity_text(value, symbol_unit(request, symbol));
}

std::string pretty_unit(std::string_view unit) {
  std::string text(unit);
  for (const auto& [from, to] : kUnitGlyphs) replace_all(text, from, to);
  return text;
}

std::string quantity_text(double value, std::string_view unit) {
  if (unit.empty() || unit == "1") return velk::format_quantity(value, "");
  if (unit.find_first_of("^*/") != std::string_view::npos) {
    return velk::format_sig(value, velk::kFigureDigits) + " " + pretty_unit(unit);
  }
  return velk::format_quantity(value, unit);
}

std::vector<std::string> tick_label(std::span<const double> values) {
  std::vector<std::string> labels;
  labels.reserve(values.size());
  for (double v : values) labels.push_back(velk::format_sig(v, velk::kFigureDigits));
  return labels;
}

}  // namespace corvel
