// How phrases read units, over the engine's table of unit words: a few words depend on the
// case as typed (M, K and the ohm forms besides the table's own), and a short prefixed form typed
// with the other case of m or M is another unit (mHz is not MHz, MA is not mA), which the
// engine's unit parser then reads.
#include "intent/unit_words.h"

#include <array>
#include <tuple>
#include <utility>

#include "velk/text.h"
#include "velk/unit_words.h"
#include "velk/units.h"

namespace telmor {
namespace {

bool is_ohm_word(std::string_view lower) { return lower == "ohm" || lower == "ohms" || lower == "ω"; }

bool all_lower(const PhraseWord& word) { return word.raw == word.lower; }

// The engine reads units such as "T", "N/m", "kg/m^3", "mHz" or "MA".
bool engine_reads(std::string_view raw) { return velk::parse_unit(raw).ok(); }

std::optional<std::string> prefix_case_other(const PhraseWord& word) {
  if (engine_reads(word.raw)) return word.raw;
  return std::nullopt;
}

std::optional<std::string> table_word(const PhraseWord& word) {
  const std::string& lower = word.lower;
  const std::string& raw = word.raw;
  for (const velk::UnitWord& exact : velk::exact_case_unit_words()) {
    if (velk::lower_unicode(exact.word) != lower) continue;
    if (raw == exact.word) return std::string(exact.unit);
    if (exact.word.front() == 'm' && raw.front() == 'M') return prefix_case_other(word);  // MW, MF
    return std::nullopt;
  }
  if (lower == "k") return std::string(raw == "K" ? "K" : "k");  // the capital is the kelvin
  if (lower == "m") return std::string(raw == "M" ? "M" : "m");
  if (lower == "mω" || lower == "mohm" || lower == "mohms") {
    return std::string(raw.front() == 'M' ? "Mohm" : "mohm");
  }
  for (const velk::UnitWord& entry : velk::unit_word_table()) {
    if (entry.word != lower) continue;
    if (entry.unit.empty()) return raw;
    const char first = entry.unit.front();
    const bool prefixed = entry.unit.size() > 1 && (first == 'm' || first == 'M') && lower.size() <= 3;
    if (prefixed && !all_lower(word) && (raw.front() == 'm' || raw.front() == 'M') && raw.front() != first) {
      return prefix_case_other(word);
    }
    return std::string(entry.unit);
  }
  return std::nullopt;
}

// "degrees C", "degrees Celsius", "degrees Fahrenheit".
std::optional<std::string> temperature_scale(std::string_view lower, std::string_view next_lower) {
  if (lower != "deg" && lower != "degree" && lower != "degrees") return std::nullopt;
  if (next_lower == "c" || next_lower == "celsius" || next_lower == "centigrade") return std::string("°C");
  if (next_lower == "f" || next_lower == "fahrenheit") return std::string("°F");
  return std::nullopt;
}

std::optional<UnitReading> table_unit(const PhraseWord& word, const PhraseWord* next) {
  if (word.lower.empty() || word.lower.size() > 12) return std::nullopt;
  if (next != nullptr) {
    if ((word.lower == "k" || word.lower == "kilo") && is_ohm_word(next->lower)) return UnitReading{"kohm", 2};
    if (word.raw == "M") {
      if (auto mega = mega_ohm_unit(next->lower)) return UnitReading{*mega, 2};
    }
    if (word.lower == "per" && next->lower == "cent") return UnitReading{"%", 2};
    if (auto scale = temperature_scale(word.lower, next->lower)) return UnitReading{*scale, 2};
  }
  if (auto unit = table_word(word)) return UnitReading{std::move(*unit), 1};
  return std::nullopt;
}

// A word that the tables lack is read by the engine only when it cannot be an English word or
// an input symbol: it holds a capital or a sign such as "/" or "^", and a letter.
bool engine_may_read(std::string_view raw) {
  bool letter = false;
  bool plain = true;
  for (char c : raw) {
    const bool small = c >= 'a' && c <= 'z';
    letter = letter || small || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
    plain = plain && small;
  }
  return letter && !plain && !is_symbol_shaped(raw);
}

}  // namespace

std::optional<std::string> mega_ohm_unit(std::string_view next_lower) {
  if (is_ohm_word(next_lower)) return std::string("Mohm");
  return std::nullopt;
}

std::optional<std::string> unit_from_table(const PhraseWord& word, const PhraseWord* next) {
  if (auto reading = table_unit(word, next)) return std::move(reading->unit);
  return std::nullopt;
}

std::optional<UnitReading> unit_from_words(Words words, std::size_t start) {
  if (start >= words.size()) return std::nullopt;
  const PhraseWord& word = words[start];
  const PhraseWord* next = start + 1 < words.size() ? &words[start + 1] : nullptr;
  if (auto reading = table_unit(word, next)) return reading;
  if (word.lower.size() <= 12 && engine_may_read(word.raw) && engine_reads(word.raw)) return UnitReading{word.raw, 1};
  return std::nullopt;
}

std::optional<UnitFactor> unit_suffix(std::string_view unit) {
  static constexpr std::array<std::tuple<std::string_view, std::string_view, double>, 33> kFactors = {{
      {"A", "A", 1},       {"mA", "A", 0.001},   {"uA", "A", 0.000001},     {"nA", "A", 0.000000001},
      {"F", "F", 1},       {"mF", "F", 0.001},   {"uF", "F", 0.000001},     {"nF", "F", 0.000000001},
      {"pF", "F", 0.000000000001},               {"H", "H", 1},             {"mH", "H", 0.001},
      {"uH", "H", 0.000001},                     {"V", "V", 1},             {"kV", "V", 1000},
      {"mV", "V", 0.001},  {"uV", "V", 0.000001}, {"W", "W", 1},            {"kW", "W", 1000},
      {"mW", "W", 0.001},  {"s", "s", 1},        {"ms", "s", 0.001},        {"us", "s", 0.000001},
      {"ns", "s", 0.000000001},                  {"Hz", "Hz", 1},           {"kHz", "Hz", 1000},
      {"MHz", "Hz", 1000000},                    {"GHz", "Hz", 1000000000}, {"ohm", "ohm", 1},
      {"mohm", "ohm", 0.001},                    {"kohm", "ohm", 1000},     {"Mohm", "ohm", 1000000},
      {"deg", "deg", 1},   {"rad", "rad", 1},
  }};
  for (const auto& [name, base, factor] : kFactors) {
    if (name == unit) return UnitFactor{std::string(base), factor};
  }
  return std::nullopt;
}

}  // namespace telmor
