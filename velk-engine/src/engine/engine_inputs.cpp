#include "engine/engine_inputs.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include <fmt/format.h>

#include "velk/units.h"

namespace velk {
namespace {

// parse_unit of a unit text, remembered per thread: the same few units come back on every solve.
// Unit texts are short, and are looked up without a copy.
const Unit* read_unit(std::string_view text) {
  thread_local std::unordered_map<std::string, Unit, ShortNameHash, std::equal_to<>> read;
  if (auto found = read.find(text); found != read.end()) return &found->second;
  Result<Unit> unit = parse_unit(text);
  if (!unit) return nullptr;
  if (read.size() >= 256) read.clear();
  return &read.emplace(std::string(text), *unit).first->second;
}

QuantityReading in_si(const SiReadingView& reading, const Unit& unit, const QuantityKind& kind) {
  double si = reading.number * unit.scale;
  if (!kind.difference) si += unit.offset;
  return QuantityReading{si, reading.number, reading.unit};
}

}  // namespace

std::string kind_words(std::string_view kind) {
  std::string out(kind);
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

std::string symbol_words(const SymbolSpec& symbol) {
  return symbol.desc.empty() ? kind_words(symbol.kind) : symbol.desc;
}

namespace {

// A number without a unit reads as the kind's own unit text itself, which needs no comparison.
bool is_kind_unit(std::string_view unit, const QuantityKind& kind) {
  return (unit.data() == kind.unit.data() && unit.size() == kind.unit.size()) || unit == kind.unit;
}

}  // namespace

std::variant<QuantityReading, AnswerRecord> read_quantity(const InputValue& value, const QuantityKind& kind,
                                                          std::string_view name) {
  std::optional<SiReadingView> reading = input_to_si_view(value, kind.unit);
  if (!reading) return invalid_input_answer(value, kind, name);
  // The kind's own unit was read with the pack, and has the kind's dimension.
  if (kind.si_unit && is_kind_unit(reading->unit, kind)) return in_si(*reading, *kind.si_unit, kind);
  // The parser's own message is not shown: the "cannot read" answer says what to give instead.
  const Unit* unit = read_unit(reading->unit);
  if (!unit) return invalid_input_answer(value, kind, name);
  if (unit->dimension != kind.dim) {
    return answer_new("INVALID_INPUT", fmt::format("{} is a {}: its unit must be like {}, not '{}'.", name,
                                                   kind_words(kind.name), kind.unit, reading->unit));
  }
  return in_si(*reading, *unit, kind);
}

}  // namespace velk
