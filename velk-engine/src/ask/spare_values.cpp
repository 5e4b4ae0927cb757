#include "ask/spare_values.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/symbol_kind.h"
#include "ask/values.h"
#include "ask/words.h"
#include "velk/units.h"

namespace velk {
namespace {

template <std::size_t N>
bool names_any(const StatedValue& value, const std::array<std::string_view, N>& words) {
  return std::any_of(value.context.begin(), value.context.end(), [&](const ContextWord& c) { return listed(words, c.word); });
}

bool of_kind_named(const Pack& pack, const StatedValue& value, std::string_view kind) {
  const QuantityKind* k = kind_named(pack, kind);
  return k != nullptr && same_dimension(k->dim, value.dimension);
}

// "the car is 4.2 m long", "cord length 2 m": words of a thing's own length.
constexpr std::array<std::string_view, 2> kOwnLengthWords = {"long", "length"};
// "focal length", "path length", "stretched length": a length of something else than the thing.
constexpr std::array<std::string_view, 12> kOtherLengthWords = {"focal",     "path",      "arc",     "wave",
                                                                "stretched", "compressed", "extended", "new",
                                                                "final",     "loaded",     "radius",  "diameter"};
// Lengths that change a thing's own length, which that length goes with: a spring's extension, a
// rod's expansion.
constexpr std::array<std::string_view, 3> kChangedLengthRoles = {"extension", "expansion", "original"};
constexpr std::string_view kRadiusRole = "radius";
constexpr std::array<std::string_view, 4> kUnloadedLengthWords = {"natural", "unstretched", "relaxed", "unloaded"};

bool names_radius(const StatedValue& value) {
  return std::any_of(value.context.begin(), value.context.end(), [](const ContextWord& c) { return c.word == "radius"; });
}

// "mass on top", "resting on", "placed on": a load on the spring.
constexpr std::array<std::string_view, 7> kLoadWords = {"top", "resting", "rests", "rest", "sitting", "sits", "placed"};

// "supply 12 V", "a 9 V battery", "the mains": the circuit's source.
constexpr std::array<std::string_view, 6> kSourceWords = {"supply", "battery", "mains", "cell", "source", "emf"};

// "the water temperature", "the thermostat is set to 21 °C": words of a temperature of the scene.
constexpr std::array<std::string_view, 3> kTemperatureWords = {"temperature", "temperatures", "thermostat"};

}  // namespace

bool spare_body_length(const Pack& pack, const Relation& relation, const SymbolSpec& target, const StatedValue& value,
                       const FormulaQuestion& q) {
  if (!of_kind_named(pack, value, "length") || !names_any(value, kOwnLengthWords) || names_any(value, kOtherLengthWords)) return false;
  return std::all_of(relation.symbols.begin(), relation.symbols.end(), [&](const SymbolSpec& s) {
    if (s.kind != "length") return true;
    if (listed(kChangedLengthRoles, s.role)) return false;
    // An asked length may be measured along the thing ("the string is 3 m long": its wavelengths),
    // but not along a spring's length before it is loaded.
    if (&s == &target) return names_any(value, kUnloadedLengthWords);
    // A radius the words of another stated length name.
    return s.role == kRadiusRole && std::any_of(q.values.begin(), q.values.end(), [&](const StatedValue& v) {
             return &v != &value && v.text != value.text && same_dimension(v.dimension, value.dimension) && names_radius(v);
           });
  });
}

bool second_side(std::span<const StatedValue> values, std::size_t index) {
  return index > 0 && index < values.size() && values[index - 1].by_next && same_dimension(values[index - 1].dimension, values[index].dimension);
}

bool spare_rectangle_side(const Pack& pack, const Relation& relation, std::span<const StatedValue> values, std::size_t index) {
  if (index >= values.size() || !of_kind_named(pack, values[index], "length")) return false;
  const bool first = values[index].by_next && second_side(values, index + 1);
  if (!first && !second_side(values, index)) return false;
  return std::none_of(relation.symbols.begin(), relation.symbols.end(), [](const SymbolSpec& s) { return s.kind == "length" || s.kind == "area"; });
}

bool spare_per_kelvin(const SymbolSpec& target, const Dimension* target_dimension, const StatedValue& value,
                      const FormulaQuestion& q) {
  if (value.dimension.exponents[kTemperature].num >= 0) return false;
  if (target.kind == "temperature" || (target_dimension != nullptr && target_dimension->exponents[kTemperature].num != 0)) return false;
  return std::none_of(q.values.begin(), q.values.end(), [](const StatedValue& v) { return v.dimension.exponents[kTemperature].num > 0; });
}

bool spare_temperature(const Pack& pack, const SymbolSpec& target, const Dimension* target_dimension, const StatedValue& value,
                       const FormulaQuestion& q) {
  if (!of_kind_named(pack, value, "temperature") || !names_any(value, kTemperatureWords)) return false;
  if (target.kind == "temperature" || (target_dimension != nullptr && target_dimension->exponents[kTemperature].num != 0)) return false;
  return std::none_of(q.values.begin(), q.values.end(), [](const StatedValue& v) { return v.dimension.exponents[kTemperature].num < 0; });
}

bool spare_spring_load(const Pack& pack, const Relation& relation, const SymbolSpec& target, const StatedValue& value) {
  if (target.kind != "energy" || !of_kind_named(pack, value, "mass") || !names_any(value, kLoadWords)) return false;
  const auto has_kind = [&](std::string_view kind) {
    return std::any_of(relation.symbols.begin(), relation.symbols.end(), [&](const SymbolSpec& s) { return s.kind == kind; });
  };
  return has_kind("spring_constant") && !has_kind("mass");
}

bool source_voltage(const Pack& pack, const StatedValue& value) {
  return of_kind_named(pack, value, "voltage") && names_any(value, kSourceWords);
}

}  // namespace velk
