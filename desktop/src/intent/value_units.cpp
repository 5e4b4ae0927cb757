// The unit said with a value against the input's unit, and the choice that words select.
#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "velk/text.h"

#include "intent/references.h"
#include "intent/unit_words.h"
#include "intent/value_commands.h"
#include "intent/word_lists.h"
#include "velk/units.h"

namespace telmor {
namespace {

// The engine's reading of a unit such as "kg", "m/s", "J" or "°C". Its offset plays no part: a
// value said is only checked against the input's unit, and a change by "5 °C" is one of 5 K.
std::optional<velk::Unit> engine_unit(std::string_view text) {
  velk::Result<velk::Unit> unit = velk::parse_unit(text);
  if (!unit.ok()) return std::nullopt;
  return *unit;
}

bool known_unit(std::string_view text) { return unit_suffix(text) || engine_unit(text); }

struct UnitPair {
  bool same_quantity = false;
  double said_factor = 1;
  double own_factor = 1;
};

// Both units on one scale: the electronics units of the phrase tables, else the engine's units,
// so that the inputs of this model (in kg, m, m/s, J, ...) compare too.
std::optional<UnitPair> compare_units(std::string_view said, std::string_view own) {
  const std::optional<UnitFactor> a = unit_suffix(said);
  const std::optional<UnitFactor> b = unit_suffix(own);
  if (a && b) return UnitPair{a->base == b->base, a->factor, b->factor};
  const std::optional<velk::Unit> x = engine_unit(said);
  const std::optional<velk::Unit> y = engine_unit(own);
  if (x && y) return UnitPair{x->dimension == y->dimension, x->scale, y->scale};
  return std::nullopt;
}

// "degrees" said for a temperature, or a change of one, are degrees Celsius; for an angle they
// stay degrees.
std::string degrees_read(std::string said, const ScreenInput& input) {
  static const std::optional<velk::Unit> kelvin = engine_unit("K");
  const std::optional<velk::Unit> own = engine_unit(input.unit);
  if (said == "deg" && own && kelvin && own->dimension == kelvin->dimension) return "°C";
  return said;
}

bool takes_no_unit(const ScreenInput& input) {
  return !input.has_unit && (input.type == "number" || input.type == "integer" || input.type.empty());
}

// "k" or "M" before the input's own unit: "5 k" is "5 kohm" for an input in ohm.
std::variant<std::string, PhraseError> prefixed_unit(const ScreenInput& input, std::string_view prefix) {
  const std::optional<UnitFactor> own = unit_suffix(input.unit);
  if (!own) return PhraseError{fmt::format("{} has no unit to put \"k\" in front of", input.symbol)};
  const std::string made = std::string(prefix) + own->base;
  if (!unit_suffix(made)) return PhraseError{fmt::format("{} is not a unit", made)};
  return made;
}

std::string squeezed_lower(std::string_view text) {
  std::string squeezed;
  for (char c : velk::lower_unicode(text)) {
    if (c != ' ' && c != '-' && c != '_') squeezed += c;
  }
  return squeezed;
}

std::optional<std::string> boolean_from_words(Words words) {
  const auto any = [&](std::initializer_list<std::string_view> list) {
    return std::any_of(words.begin(), words.end(), [&](const PhraseWord& word) {
      return std::find(list.begin(), list.end(), word.lower) != list.end();
    });
  };
  if (any({"on", "true", "yes"})) return "true";
  if (any({"false", "off", "no"})) return "false";
  return std::nullopt;
}

}  // namespace

std::variant<ParsedValue, PhraseError> parse_value_with_unit(const ScreenInput& input, const SpokenNumber& number) {
  if (!number.unit) {
    std::optional<std::string> unit;
    if (input.has_unit && !input.unit.empty()) unit = input.unit;
    return ParsedValue{number.text, unit};
  }
  std::string unit = *number.unit;
  if (unit == "%") {
    return PhraseError{fmt::format("{} takes a value, not a percentage (say \"increase {} by 10%\")", input.symbol,
                                   input.symbol)};
  }
  if (unit == "k" || unit == "M") {
    auto made = prefixed_unit(input, unit);
    if (auto* error = std::get_if<PhraseError>(&made)) return std::move(*error);
    unit = std::get<std::string>(std::move(made));
  }
  if (takes_no_unit(input)) {
    return PhraseError{fmt::format("{} is a pure number: it takes no unit ({})", input.symbol, unit)};
  }
  unit = degrees_read(std::move(unit), input);
  if (const std::optional<UnitPair> units = compare_units(unit, input.unit); units && !units->same_quantity) {
    return PhraseError{fmt::format("{} ({}) is in {}; {} {} is another quantity", input.symbol, input.meaning,
                                   input.unit, number.text, unit)};
  }
  return ParsedValue{number.text, unit};
}

std::variant<double, PhraseError> check_unit_for_input(const ScreenInput& input, const SpokenNumber& number) {
  if (!number.unit) return number.value;
  const std::string said = degrees_read(*number.unit, input);
  if (!known_unit(said)) return PhraseError{fmt::format("\"{}\" is not a unit for {}", said, input.symbol)};
  if (!known_unit(input.unit)) {
    return PhraseError{fmt::format("{} has no unit to compare {} with", input.symbol, said)};
  }
  const std::optional<UnitPair> units = compare_units(said, input.unit);
  if (!units || !units->same_quantity) {
    return PhraseError{fmt::format("{} is in {}; {} is another quantity", input.symbol, input.unit, said)};
  }
  return number.value * units->said_factor / units->own_factor;
}

std::optional<std::string> choice_from_words(const ScreenInput& input, Words words) {
  if (input.type == "boolean") return boolean_from_words(words);
  if (input.choices.empty()) return std::nullopt;
  std::string joined;
  for (const PhraseWord& word : words) joined += word.lower;
  std::vector<const std::string*> by_length;
  for (const std::string& choice : input.choices) by_length.push_back(&choice);
  std::stable_sort(by_length.begin(), by_length.end(),
                   [](const std::string* a, const std::string* b) { return a->size() > b->size(); });
  for (const std::string* choice : by_length) {
    const std::string squeezed = squeezed_lower(*choice);
    if (joined.find(squeezed) != std::string::npos) return *choice;
  }
  return std::nullopt;
}

RecogniserOutcome choices_sentence(const ScreenInput& input) {
  const std::string listed = input.type == "boolean" ? "true, false" : joined(input.choices, ", ");
  return phrase_error(fmt::format("{} is one of: {}", input.symbol, listed));
}

RecogniserOutcome which_input_sentence(const ScreenContext& context) {
  return phrase_error(fmt::format("which input? The inputs are {}", join_texts(context.inputs)));
}

RecogniserOutcome no_such_input_sentence(const ScreenContext& context, Words named) {
  return phrase_error(fmt::format("the open capability has no input \"{}\": its inputs are {}", phrase_text(named),
                                  join_texts(context.inputs)));
}

const ScreenInput* input_by_symbol(const ScreenContext& context, std::string_view symbol) {
  for (const ScreenInput& input : context.inputs) {
    if (input.symbol == symbol) return &input;
  }
  return nullptr;
}

bool is_symbol_reference(Words words, std::size_t at, const ScreenContext& context) {
  if (at >= words.size() || input_by_symbol(context, words[at].raw) == nullptr) return false;
  if (at + 1 < words.size()) {
    const std::string& next = words[at + 1].lower;
    return next == "to" || next == "=" || next == "by";
  }
  // The last word: "double x", but not the "x" of "increase m 2 x" nor the "A" of "2 A".
  return at > 0 && !words_to_number(words, at - 1);
}

}  // namespace telmor
