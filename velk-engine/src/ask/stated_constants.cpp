#include "ask/stated_constants.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <string_view>

#include "ask/symbol_kind.h"
#include "ask/values.h"
#include "ask/words.h"
#include "velk/units.h"

namespace velk {

namespace {

// A stated value this far from a constant's own is some other quantity of its unit.
constexpr double kConstantRange = 2.0;
// A stated value this far from any value the model supplies is no value of that symbol.
constexpr double kStatedConstantReach = 100.0;

// A constant of nature: a default that holds in every situation, of a quantity with a unit other
// than an angle (a right angle is the default of a geometry, not a constant).
bool is_constant_of_nature(const Pack& pack, const SymbolSpec& symbol) {
  if (!symbol.default_value || !symbol.default_value->unless.empty()) return false;
  const QuantityKind* kind = symbol_kind(pack, symbol);
  return kind != nullptr && !is_dimensionless(kind->dim) && kind->dim.exponents[kAngle].num == 0;
}

std::optional<double> default_si(const SymbolDefault& fallback) {
  Result<Unit> unit = parse_unit(fallback.unit);
  if (!unit) return std::nullopt;
  return fallback.value * unit->scale + unit->offset;
}

// The constant of nature the symbol `name` writes in some relation, of the value's unit.
const SymbolSpec* constant_named(const Pack& pack, std::string_view name, const Dimension& dimension) {
  for (const Relation& r : pack.relations) {
    for (const SymbolSpec& s : r.symbols) {
      if (s.name != name) continue;
      const QuantityKind* kind = symbol_kind(pack, s);
      if (kind != nullptr && kind->dim == dimension && is_constant_of_nature(pack, s)) return &s;
    }
  }
  return nullptr;
}

// "how long does light take ...? c = 3 x 10^8 m/s": light, or a signal carried by it, moves at the
// speed of light. A light cord or rod is only of little mass.
constexpr std::array<std::string_view, 6> kLightWords = {"light", "laser", "photon", "photons", "radio", "microwave"};
constexpr std::array<std::string_view, 8> kLightThings = {"string", "cord", "rod", "spring", "rope", "thread", "wire", "pulley"};

bool light_moves(std::span<const std::string> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!listed(kLightWords, words[i])) continue;
    if (i + 1 < words.size() && listed(kLightThings, words[i + 1])) continue;
    return true;
  }
  return false;
}

constexpr std::string_view kLightSpeedSymbol = "c";

}  // namespace

std::optional<std::string> misplaced_constant(const Pack& pack, const SymbolSpec& slot, const StatedValue& value,
                                              std::span<const std::string> words) {
  if (is_constant_of_nature(pack, slot)) {
    if (value.named == slot.name) return std::nullopt;
    const std::optional<double> stated = stated_si(value);
    const std::optional<double> own = default_si(*slot.default_value);
    if (!stated || !own || *own == 0.0) return std::nullopt;
    const double ratio = std::fabs(*stated / *own);
    if (ratio <= kConstantRange && ratio >= 1.0 / kConstantRange) return std::nullopt;
    return fmt::format("the stated {} is not the {} {}", value.text, slot.desc, slot.name);
  }
  if (value.named.empty() || value.named == slot.name) return std::nullopt;
  if (value.named == kLightSpeedSymbol && slot.kind == "speed" && light_moves(words)) return std::nullopt;
  if (const SymbolSpec* constant = constant_named(pack, value.named, value.dimension)) {
    return fmt::format("the stated {} = {} is the {}, not the {}", value.named, value.text, constant->desc, slot.desc);
  }
  return std::nullopt;
}

bool far_from_default(const SymbolDefault& fallback, const StatedValue& value) {
  const std::optional<double> stated = stated_si(value);
  const std::optional<double> standard = default_si(fallback);
  if (!stated || !standard || *standard == 0.0 || *stated == 0.0) return false;
  const double ratio = std::fabs(*stated / *standard);
  return ratio > kStatedConstantReach || ratio < 1.0 / kStatedConstantReach;
}

}  // namespace velk
