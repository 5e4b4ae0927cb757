// Quantities written for figures: four significant digits and, for the SI units where it is
// customary, the prefix that the value's decimal exponent calls for ("1.5 kN", "2.2 µF").
// Display only: some of these prefixes (T) are not read back by the unit parser.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "velk/num.h"
#include "velk/units.h"

namespace velk {
namespace {

constexpr std::string_view kPrefixedUnits[] = {
    "A", "F", "H", "J", "N", "S", "T", "V", "W", "m", "s", "Ω", "Hz", "VA", "Wb", "Pa", "var",
};

struct DisplayPrefix {
  int exponent;
  std::string_view text;
};

constexpr DisplayPrefix kDisplayPrefixes[] = {
    {-12, "p"}, {-9, "n"}, {-6, "µ"}, {-3, "m"}, {0, ""}, {3, "k"}, {6, "M"}, {9, "G"}, {12, "T"},
};

bool takes_prefix(std::string_view unit) {
  return std::find(std::begin(kPrefixedUnits), std::end(kPrefixedUnits), unit) != std::end(kPrefixedUnits);
}

std::string_view prefix_text(int exponent) {
  for (const DisplayPrefix& prefix : kDisplayPrefixes) {
    if (prefix.exponent == exponent) return prefix.text;
  }
  return {};
}

// The factor exponent for a decimal exponent c: steps of three from p to T; below p, none.
int prefix_exponent(int c) {
  if (c <= -13) return 0;
  if (c >= 12) return 12;
  return c >= 0 ? c / 3 * 3 : -((-c + 2) / 3 * 3);
}

int decimal_exponent(double magnitude) {
  const double c = std::floor(std::log10(magnitude));
  if (std::isnan(c)) return 0;
  return static_cast<int>(std::clamp(c, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

std::string format_quantity(double x, std::string_view unit) {
  if (unit == "ohm" || unit == "Ohm" || unit == "ohms") unit = "Ω";
  if (!std::isfinite(x)) return "?";
  if (unit.empty() || unit == "1") return format_sig(x, 4);
  if (!takes_prefix(unit) || x == 0) return format_sig(x, 4) + " " + std::string(unit);
  int f = prefix_exponent(decimal_exponent(std::fabs(x)));
  double s = x / std::pow(10.0, f);
  // 999.97 N rounds to "1000" at four digits: write it as 1 kN instead.
  if (f < 12 && format_sig(std::fabs(s), 4) == "1000") {
    f += 3;
    s = x / std::pow(10.0, f);
  }
  return format_sig(s, 4) + " " + std::string(prefix_text(f)) + std::string(unit);
}

}  // namespace velk
