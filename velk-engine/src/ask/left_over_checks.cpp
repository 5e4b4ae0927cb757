#include "ask/left_over_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "ask/spare_values.h"
#include "ask/symbol_kind.h"
#include "ask/values.h"
#include "velk/decimal.h"
#include "velk/engine.h"
#include "velk/units.h"

namespace velk {

namespace {

// Stated values that agree with an equation within the rounding of textbook data.
constexpr double kAgreement = 0.1;

}  // namespace

namespace {

const Dimension* dimension_of(const Pack& pack, const SymbolSpec& symbol) {
  const QuantityKind* kind = symbol_kind(pack, symbol);
  return kind != nullptr ? &kind->dim : nullptr;
}

// The stated value each symbol of `other` takes, where one value of its unit is stated and one
// symbol has that unit; none unless every symbol without a default takes one and `left` is taken.
std::optional<NamedInputs> filled_by(const Pack& pack, const Relation& other, std::span<const StatedValue> values,
                                     const StatedValue& left, std::string& left_symbol) {
  NamedInputs inputs;
  bool takes_left = false;
  for (const SymbolSpec& symbol : other.symbols) {
    const Dimension* d = dimension_of(pack, symbol);
    if (d == nullptr) return std::nullopt;
    const StatedValue* only = nullptr;
    std::size_t same = 0;
    for (const StatedValue& v : values) {
      if (v.dimension == *d) {
        only = &v;
        ++same;
      }
    }
    std::size_t symbols_of_unit = 0;
    for (const SymbolSpec& s : other.symbols) {
      const Dimension* e = dimension_of(pack, s);
      symbols_of_unit += e != nullptr && *e == *d ? 1 : 0;
    }
    if (same == 1 && symbols_of_unit == 1 && !is_dimensionless(*d)) {
      if (only == &left) {
        takes_left = true;
        left_symbol = symbol.name;
      } else {
        inputs.emplace_back(symbol.name, InputValue{only->text});
      }
    } else if (same > 0 || !symbol.default_value) {
      return std::nullopt;
    }
  }
  if (!takes_left || inputs.empty()) return std::nullopt;
  return inputs;
}

// A dimension's exponents hashed: two dimensions that differ mostly differ here, which is
// cheaper to compare than every exponent.
std::uint64_t dimension_key(const Dimension& d) {
  std::uint64_t h = 14695981039346656037ull;
  for (const Rational& r : d.exponents) {
    h = (h ^ static_cast<std::uint64_t>(r.num)) * 1099511628211ull;
    h = (h ^ static_cast<std::uint64_t>(r.den)) * 1099511628211ull;
  }
  return h;
}

struct SymbolDimension {
  std::uint64_t key;
  Dimension dimension;
};

// The dimensions of each relation's symbols, by the relation's position in the pack, side by side
// so that a pass over every relation reads little: made once per pack on each thread, by the
// pack's serial, which no other pack shares.
const std::vector<std::vector<SymbolDimension>>& relation_dimensions(const Pack& pack) {
  thread_local std::uint64_t serial = 0;
  thread_local std::vector<std::vector<SymbolDimension>> dimensions;
  if (serial != pack.serial.value() || dimensions.size() != pack.relations.size()) {
    dimensions.clear();
    dimensions.reserve(pack.relations.size());
    for (const Relation& relation : pack.relations) {
      std::vector<SymbolDimension>& own = dimensions.emplace_back();
      for (const SymbolSpec& symbol : relation.symbols) {
        if (const Dimension* d = dimension_of(pack, symbol)) own.push_back(SymbolDimension{dimension_key(*d), *d});
      }
    }
    serial = pack.serial.value();
  }
  return dimensions;
}

// Only a relation with a symbol of the left value's unit can take it.
bool has_symbol_of(std::span<const SymbolDimension> symbols, std::uint64_t key, const Dimension& dimension) {
  return std::any_of(symbols.begin(), symbols.end(),
                     [&](const SymbolDimension& s) { return s.key == key && s.dimension == dimension; });
}

// The relation's own situations are stated and none it excludes.
bool situation_holds(const Relation& relation, const WordSet& situations) {
  const auto stated = [&](const std::string& tag) { return situations.contains(tag); };
  return std::all_of(relation.requires_tags.begin(), relation.requires_tags.end(), stated) &&
         std::none_of(relation.excludes.begin(), relation.excludes.end(), stated);
}

}  // namespace

std::optional<std::string> left_over_disagreement(const Pack& pack, const Relation& relation,
                                                  std::span<const StatedValue> values, const StatedValue& left,
                                                  std::span<const std::string> placed, const WordSet& situations) {
  const std::optional<double> stated = stated_si(left);
  // A source's voltage is the whole circuit's, which no relation of one element of it states.
  if (!stated || source_voltage(pack, left)) return std::nullopt;
  const std::vector<std::vector<SymbolDimension>>& dimensions = relation_dimensions(pack);
  const std::uint64_t left_key = dimension_key(left.dimension);
  for (std::size_t r = 0; r < pack.relations.size(); ++r) {
    const Relation& other = pack.relations[r];
    if (!has_symbol_of(dimensions[r], left_key, left.dimension) || other.key == relation.key || !situation_holds(other, situations)) continue;
    std::string left_symbol;
    const std::optional<NamedInputs> inputs = filled_by(pack, other, values, left, left_symbol);
    if (!inputs) continue;
    const bool holds_placed = std::all_of(placed.begin(), placed.end(), [&](const std::string& text) {
      return std::any_of(inputs->begin(), inputs->end(), [&](const NamedInput& in) { return in.second.is_str() && in.second.str() == text; });
    });
    if (holds_placed) return fmt::format("the stated values describe {}, which does not hold the asked quantity", other.name);
    // A constant the model supplies may hold anywhere: only a relation the values fill alone is checked.
    if (inputs->size() + 1 < other.symbols.size()) continue;
    const AnswerRecord record = solve(pack, other.key, *inputs, left_symbol);
    if (record.outcome != "SOLVED" || !record.value || !record.unit) continue;
    Result<Unit> unit = parse_unit(*record.unit);
    if (!unit) continue;
    const double solved = *record.value * unit->scale + unit->offset;
    if (std::fabs(solved - *stated) <= kAgreement * std::max(std::fabs(solved), std::fabs(*stated))) continue;
    return fmt::format("the stated {} disagrees with {}, which the other stated values fill", left.text, other.name);
  }
  return std::nullopt;
}

}  // namespace velk
