// What the plots read of the capability being drawn: values, names, meanings, units, titles.
#include <array>
#include <cmath>
#include <string>

#include "corvel/figs_common.h"
#include "velk/input_value.h"
#include "velk/text.h"

namespace corvel {
namespace {

// Answers what the plots ask about the capability being drawn, reading the request and its model's
// pack without changing either. A key is looked up as a relation first and as a procedure second,
// and a missing entry falls back to plainer text or an empty result instead of an error.
// axis_title builds on the meaning and unit lookups and shortens the meaning by whole words.
// Lengths are counted in code points, not bytes.
constexpr std::size_t kAxisTitleChars = 34;

// Words an axis title does not end on.
constexpr std::array<std::string_view, 13> kConnectors = {"a",  "of", "an",  "at",  "in",   "to",  "on",
                                                          "by", "the", "and", "for", "from", "with"};

std::string blanks_for_underscores(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '_') c = ' ';
  }
  return out;
}

// The request must have its model set. The result is a reference into that model, and the pointers
// found through it last no longer than the model does.
const velk::Pack& pack_of(const velk::SolvedCapability& request) { return request.model->pack; }

// The pointer refers to an element of the procedure's own list; null means that the symbol is not
// an input.
const velk::InputSpec* procedure_input(const velk::Procedure& procedure, std::string_view symbol) {
  for (const velk::InputSpec& spec : procedure.inputs) {
    if (spec.symbol == symbol) return &spec;
  }
  return nullptr;
}

const velk::OutputSpec* procedure_output(const velk::Procedure& procedure, std::string_view symbol) {
  for (const velk::OutputSpec& spec : procedure.outputs) {
    if (spec.symbol == symbol) return &spec;
  }
  return nullptr;
}

// A procedure's given input as a number in the SI unit of its declared kind.
std::optional<double> given_procedure_input(const velk::SolvedCapability& request, const velk::InputSpec& spec) {
  for (const velk::NamedInput& input : request.inputs) {
    // The first input of that name decides: an unusable value returns nothing and later duplicates
    // are not tried.
    if (input.first != spec.symbol) continue;
    const velk::InputValue& value = input.second;
    // Plain numbers are taken to be in the SI unit already; only text goes through unit
    // conversion, with the unit of the declared kind.
    if (value.is_int()) return static_cast<double>(value.int_value());
    if (value.is_float()) {
      if (std::isfinite(value.float_value())) return value.float_value();
      return std::nullopt;
    }
    if (!value.is_str()) return std::nullopt;
    std::optional<velk::SiReading> reading = velk::input_to_si(value, velk::unit_of_kind(pack_of(request), spec.kind));
    if (!reading || !std::isfinite(reading->number)) return std::nullopt;
    return reading->number;
  }
  return std::nullopt;
}

std::string symbol_kind(const velk::SolvedCapability& request, std::string_view symbol) {
  if (const velk::Relation* relation = pack_of(request).relation(request.key)) {
    const velk::SymbolSpec* spec = relation->symbol(symbol);
    // Once the key names a relation the procedures are not consulted, even when the relation lacks
    // the symbol.
    return spec ? spec->kind : std::string();
  }
  if (const velk::Procedure* procedure = pack_of(request).procedure(request.key)) {
    // Inputs come before outputs, so a name found in both takes the input's kind.
    if (const velk::InputSpec* spec = procedure_input(*procedure, symbol)) return spec->kind;
    if (const velk::OutputSpec* spec = procedure_output(*procedure, symbol)) return spec->kind;
  }
  return {};
}

bool is_connector(std::string_view word) {
  for (std::string_view c : kConnectors) {
    if (c == word) return true;
  }
  return false;
}

// The meaning's leading words that fit in `budget` characters, trailing connectors dropped.
std::string words_within(std::string_view meaning, std::size_t budget) {
  std::string taken;
  std::size_t taken_chars = 0;
  std::size_t pos = 0;
  while (pos < meaning.size()) {
    std::string word;
    std::size_t word_chars = 0;
    // Reads one word: blanks before it are skipped, and the blank after it is consumed and ends
    // it. Runs of blanks therefore become a single one in the result.
    while (pos < meaning.size()) {
      std::size_t next = pos;
      const char32_t c = velk::next_code_point(meaning, next);
      if (velk::is_unicode_space(c)) {
        pos = next;
        if (!word.empty()) break;
        continue;
      }
      word.append(meaning.substr(pos, next - pos));
      ++word_chars;
      pos = next;
    }
    if (word.empty()) break;
    // The extra 1 is the joining blank, which the first word does not need.
    const std::size_t needed = taken_chars + (taken.empty() ? 0 : 1) + word_chars;
    // Stops at the first word that does not fit; a shorter one further on is not pulled forward,
    // so the result stays a true beginning of the meaning.
    if (needed > budget) break;
    if (!taken.empty()) taken += ' ';
    taken += word;
    taken_chars = needed;
  }
  // "length of the wire" within 13 characters gives "length of the", then loses "the" and "of" and
  // ends as "length". A single remaining word has no blank before it and is kept even if it is a
  // connector.
  for (std::size_t blank = taken.rfind(' '); blank != std::string::npos; blank = taken.rfind(' ')) {
    if (!is_connector(std::string_view(taken).substr(blank + 1))) break;
    taken.resize(blank);
  }
  return taken;
}

}  // namespace

std::optional<double> known_value(const velk::SolvedCapability& request, std::string_view symbol) {
  for (const velk::SiValue& entry : request.answer.si) {
    if (entry.symbol != symbol) continue;
    if (std::isfinite(entry.value)) return entry.value;
    // A non-finite value ends the search of the answer, but the procedure's given input may still
    // supply a number.
    break;
  }
  const velk::Procedure* procedure = pack_of(request).procedure(request.key);
  if (!procedure) return std::nullopt;
  const velk::InputSpec* spec = procedure_input(*procedure, symbol);
  if (!spec) return std::nullopt;
  // Reached only for a symbol the procedure declares as an input; an output without a finite
  // answer value gives nothing.
  return given_procedure_input(request, *spec);
}

std::string capability_name(const velk::SolvedCapability& request) {
  if (const velk::Relation* relation = pack_of(request).relation(request.key)) return relation->name;
  if (const velk::Procedure* procedure = pack_of(request).procedure(request.key)) return procedure->name;
  return blanks_for_underscores(request.key);
}

std::string symbol_meaning(const velk::SolvedCapability& request, std::string_view symbol) {
  if (const velk::Relation* relation = pack_of(request).relation(request.key)) {
    const velk::SymbolSpec* spec = relation->symbol(symbol);
    if (!spec) return std::string(symbol);
    // A relation's symbol falls back from its description to its kind in words and then to the
    // symbol. A procedure's symbol has no step through the kind.
    if (!spec->desc.empty()) return spec->desc;
    if (!spec->kind.empty()) return blanks_for_underscores(spec->kind);
    return std::string(symbol);
  }
  if (const velk::Procedure* procedure = pack_of(request).procedure(request.key)) {
    const velk::InputSpec* input = procedure_input(*procedure, symbol);
    if (input && !input->meaning.empty()) return input->meaning;
    const velk::OutputSpec* output = procedure_output(*procedure, symbol);
    if (output && !output->meaning.empty()) return output->meaning;
  }
  return std::string(symbol);
}

std::string symbol_unit(const velk::SolvedCapability& request, std::string_view symbol) {
  const std::string kind = symbol_kind(request, symbol);
  if (kind.empty()) return {};
  const velk::QuantityKind* entry = pack_of(request).kind(kind);
  // The unit "1" marks a pure number and is dropped, so callers see the same empty text as for a
  // symbol without a kind.
  if (!entry || entry->unit == "1") return {};
  return entry->unit;
}

std::string axis_title(const velk::SolvedCapability& request, std::string_view symbol) {
  const std::string meaning = symbol_meaning(request, symbol);
  const std::string unit = symbol_unit(request, symbol);
  const std::string suffix = unit.empty() ? std::string() : " (" + pretty_unit(unit) + ")";
  const std::string full = std::string(symbol) + ", " + meaning + suffix;
  if (velk::code_point_count(full) <= kAxisTitleChars) return full;
  // The 2 is the comma and blank after the symbol. For "v" with " (m/s)" the fixed part is 1 + 6 +
  // 2 = 9, which leaves 25 characters for the meaning.
  const std::size_t fixed = velk::code_point_count(symbol) + velk::code_point_count(suffix) + 2;
  // A fixed part of 34 or more gives a budget of 0, as the unsigned difference would wrap to a
  // huge one.
  const std::size_t budget = fixed < kAxisTitleChars ? kAxisTitleChars - fixed : 0;
  const std::string words = words_within(meaning, budget);
  // With no word that fits, the comma goes too and the title is the symbol and its unit. These are
  // never cut, so a long unit can still exceed 34 characters.
  if (words.empty()) return std::string(symbol) + suffix;
  return std::string(symbol) + ", " + words + suffix;
}

}  // namespace corvel
