// Stated values: units after numbers, number lists, and their comparisons.
#include "ask/values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "velk/decimal.h"
#include "velk/text.h"
#include "velk/unit_words.h"

namespace velk {
namespace {

// Symbols that may stand inside a unit besides words and numbers.
constexpr std::array<std::string_view, 8> kUnitSymbols{"/", "^", "*", "(", ")", "°", "%", "-"};

bool is_unit_symbol(std::string_view text) {
  return std::find(kUnitSymbols.begin(), kUnitSymbols.end(), text) != kUnitSymbols.end();
}

// A unit text that ends in an operator still waits for its operand.
bool ends_open(std::string_view text) {
  return !text.empty() && std::string_view("(*-/^").find(text.back()) != std::string_view::npos;
}

// Units that join a product after a blank. Words that are also ordinary words or a quantity's
// letter ("a", "in", "at", "h", "g", "min") are not among them.
constexpr std::array<std::string_view, 19> kProductSymbols{"m",  "s",  "kg", "K",  "N",  "A",  "V",
                                                           "J",  "W",  "C",  "T",  "mol", "rad", "Pa",
                                                           "ohm", "Hz", "eV", "Wb", "sr"};

// A product symbol, bare or with a superscript square or cube: "kg m²".
bool is_product_symbol(const QuestionToken& t) {
  if (t.kind != TokenKind::Word) return false;
  std::string_view symbol = t.text;
  for (const std::string_view power : {std::string_view("\u00b2"), std::string_view("\u00b3")}) {
    if (symbol.ends_with(power)) symbol.remove_suffix(power.size());
  }
  return std::find(kProductSymbols.begin(), kProductSymbols.end(), symbol) != kProductSymbols.end();
}

// Words that raise the unit they stand before or after to a power.
struct PowerWord {
  std::string_view word;
  std::string_view power;
  bool before = false;         // "square metres", "cubic centimetres"
  bool after = false;          // "metres squared", "centimetres cubed"
  bool after_per_unit = false; // "metres per second square": only of a unit below "per"
};

constexpr std::array<PowerWord, 6> kPowerWords{{
    {"square", "^2", true, false, true},
    {"sq", "^2", true, false, false},
    {"cubic", "^3", true, false, false},
    {"squared", "^2", false, true, true},
    {"cubed", "^3", false, true, true},
    {"cube", "^3", false, false, true},
}};

const PowerWord* power_word(const QuestionToken* t) {
  if (t == nullptr || t->kind != TokenKind::Word) return nullptr;
  for (const PowerWord& p : kPowerWords) {
    if (p.word == t->lower) return &p;
  }
  return nullptr;
}

// A unit text that a power may follow: it ends in a letter, not in an exponent or a bracket.
bool takes_power(std::string_view text) {
  return !text.empty() && (is_ascii_letter(static_cast<unsigned char>(text.back())) || static_cast<unsigned char>(text.back()) >= 0x80);
}

// Words that count things: "1500 turns per metre" is 1500 m^-1, and so is "1500 turns/m".
constexpr std::array<std::string_view, 4> kCountWords{"turns", "turn", "loops", "windings"};
// "50 times per second", "3 beats a second", "120 oscillations each minute": a count of cycles in a
// time, a frequency.
// (An engine's "cycles per second" is left to what a cycle does.)
constexpr std::array<std::string_view, 12> kCycleWords{"times", "oscillations", "vibrations", "beats",     "flaps",     "swings",
                                                        "rotations", "spins",   "pulses",     "wingbeats", "vibration", "oscillation"};
constexpr std::array<std::string_view, 6> kCyclePers{"per", "/", "a", "an", "each", "every"};
constexpr std::array<std::string_view, 5> kCycleTimes{"s", "min", "h", "ms", "day"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

std::optional<std::string> listed_unit_word(std::string_view word) {
  for (const UnitWord& entry : unit_word_table()) {
    if (entry.word == word) return std::string(entry.unit.empty() ? word : entry.unit);
  }
  return std::nullopt;
}

// Worded units that a second worded unit multiplies: "newton metres", "kilowatt hours",
// "kilogram metres per second".
bool joins_worded_product(std::string_view text) {
  constexpr std::array<std::string_view, 7> kFirsts{"N", "kN", "W", "kW", "kg", "g", "J"};
  return std::find(kFirsts.begin(), kFirsts.end(), text) != kFirsts.end();
}

// Words of size that a unit word joins as an adjective: "a 2-metre-long rod".
constexpr std::array<std::string_view, 7> kSizeWords{"long", "wide", "thick", "high", "deep", "tall", "across"};

// The letter of a prefix written as a word: "kilo", "micro".
std::optional<std::string_view> prefix_word_letter(std::string_view word) {
  struct PrefixWord {
    std::string_view word;
    std::string_view letter;
  };
  constexpr std::array<PrefixWord, 7> kPrefixWords{
      {{"micro", "u"}, {"milli", "m"}, {"nano", "n"}, {"pico", "p"}, {"kilo", "k"}, {"mega", "M"}, {"giga", "G"}}};
  for (const PrefixWord& p : kPrefixWords) {
    if (p.word == word) return p.letter;
  }
  return std::nullopt;
}

bool is_ton_word(std::string_view lower) {
  return lower == "ton" || lower == "tons" || lower == "tonne" || lower == "tonnes";
}

// "3 k ohm", "2 M-ohm": a prefix letter written apart from the ohm.
std::optional<std::string> prefix_letter_ohm(std::string_view letter, std::string_view ohm) {
  if ((letter != "k" && letter != "K" && letter != "M") || (ohm != "ohm" && ohm != "ohms" && ohm != "ω")) return std::nullopt;
  return std::string(letter == "M" ? "Mohm" : "kohm");
}

// A prefix word before a unit word: "kilo ohm", "micro-farad" is "uF".
std::optional<std::string> prefixed_unit_word(std::string_view prefix, std::string_view word) {
  const std::optional<std::string_view> letter = prefix_word_letter(prefix);
  if (!letter) return std::nullopt;
  const std::optional<std::string> unit = listed_unit_word(word);
  if (!unit || unit->empty() || !parse_unit(*unit).ok()) return std::nullopt;
  std::string prefixed = std::string(*letter) + *unit;
  if (!parse_unit(prefixed).ok()) return std::nullopt;
  return prefixed;
}

// A unit word joined by a hyphen: "kilowatt-hours", "newton-metres", "metre-long", "kilo-ohm".
std::optional<std::string> hyphened_unit_word(std::string_view word) {
  const std::size_t hyphen = word.find('-');
  if (hyphen == std::string_view::npos || word.find('-', hyphen + 1) != std::string_view::npos) return std::nullopt;
  const std::string_view after = word.substr(hyphen + 1);
  if (std::optional<std::string> prefixed = prefixed_unit_word(word.substr(0, hyphen), after)) return prefixed;
  std::optional<std::string> first = listed_unit_word(word.substr(0, hyphen));
  if (!first || !parse_unit(*first).ok()) return std::nullopt;
  if (std::find(kSizeWords.begin(), kSizeWords.end(), after) != kSizeWords.end()) return first;
  std::optional<std::string> second = listed_unit_word(after);
  if (!second || !joins_worded_product(*first)) return std::nullopt;
  std::string product = *first + "*" + *second;
  if (!parse_unit(product).ok()) return std::nullopt;
  return product;
}

// Units typed in two lower-case letters that are no English word: "470 uf", "11 kv", "50 hz".
constexpr std::array<std::string_view, 11> kTwoLetterUnitWords{"uf", "nf", "pf", "kv", "kw", "hz", "mh", "uh", "ua", "mv", "gm"};

bool is_two_letter_unit_word(std::string_view lower) {
  return std::find(kTwoLetterUnitWords.begin(), kTwoLetterUnitWords.end(), lower) != kTwoLetterUnitWords.end();
}

// A unit word from the table, of at least three letters ("minutes", "ohms", "degrees"), or one
// of the two-letter ones.
std::optional<std::string> table_unit_word(const QuestionToken& t) {
  // Typed in lower case: "Ohm" is no unit text, as the unit parser has it.
  if (t.kind != TokenKind::Word || t.text != t.lower) return std::nullopt;
  if (t.lower == "gm") return std::string("g");
  if (code_point_count(t.lower) < 3 && !is_two_letter_unit_word(t.lower)) return std::nullopt;
  if (std::optional<std::string> listed = listed_unit_word(t.lower)) return listed;
  return hyphened_unit_word(t.lower);
}

// The unit after "per": a unit word or one unit symbol.
std::optional<std::string> per_unit(const QuestionToken& t) {
  if (std::optional<std::string> word = table_unit_word(t)) return word;
  if (t.kind == TokenKind::Word && parse_unit(t.text).ok()) return t.text;
  return std::nullopt;
}

// A degree Celsius inside a compound unit is a step of temperature, one kelvin:
// "J/(kg*°C)" is "J/(kg*K)".
std::string celsius_steps(std::string text) {
  if (text == "\u00b0C" || text == "degC") return text;
  for (const std::string_view celsius : {std::string_view("\u00b0C"), std::string_view("degC")}) {
    for (std::size_t at = text.find(celsius); at != std::string::npos; at = text.find(celsius, at + 1)) {
      text.replace(at, celsius.size(), "K");
    }
  }
  return text;
}

// A product after the one slash of a unit stays below it, as textbooks print it:
// "J/kg*K" is "J/(kg*K)".
std::string product_below_slash(std::string text) {
  std::size_t slash = std::string::npos;
  int depth = 0;
  bool product_after = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (depth != 0) continue;
    if (c == '/') {
      if (slash != std::string::npos) return text;
      slash = i;
    }
    if (c == '*' && slash != std::string::npos) product_after = true;
  }
  if (!product_after) return text;
  return text.substr(0, slash + 1) + "(" + text.substr(slash + 1) + ")";
}

// "3.0 ms-1", "9.8 ms^-2": metres per second as British texts run them together, never a rate per
// millisecond.
std::string metres_per_second(std::string text) {
  if (text == "ms^-1" || text == "ms^-2") text.insert(1, "*");
  return text;
}

std::string conventional_unit_text(std::string text) {
  return product_below_slash(celsius_steps(metres_per_second(std::move(text))));
}

std::optional<StatedUnit> stated_unit(std::string text, std::size_t count) {
  text = conventional_unit_text(std::move(text));
  Result<Unit> unit = parse_unit(text);
  if (!unit) return std::nullopt;
  return StatedUnit{std::move(text), count, *unit};
}

// Words that name the Celsius scale after "degrees": "20 degrees C", "15 deg Celsius".
bool names_celsius(const QuestionToken* t) {
  return t != nullptr && t->kind == TokenKind::Word && (t->text == "C" || t->lower == "celsius" || t->lower == "centigrade");
}

bool is_per(const QuestionToken* t, const QuestionToken* next) {
  if (t == nullptr || next == nullptr) return false;
  return t->lower == "per" || (t->kind == TokenKind::Symbol && t->text == "/" && !next->after_space);
}

// "20 metres a second", "3 revolutions an hour": "a" before one time unit is "per".
bool is_article_per(std::span<const QuestionToken> tokens, std::size_t k) {
  if (k + 1 >= tokens.size() || (tokens[k].lower != "a" && tokens[k].lower != "an")) return false;
  constexpr std::array<std::string_view, 4> kTimeWords{"second", "minute", "hour", "day"};
  if (std::find(kTimeWords.begin(), kTimeWords.end(), tokens[k + 1].lower) == kTimeWords.end()) return false;
  return k + 2 >= tokens.size() || tokens[k + 2].lower != "time";
}

// "^2" or "^3" typed right after a unit word.
std::optional<std::string> typed_power(const QuestionToken* caret, const QuestionToken* digits) {
  if (caret == nullptr || digits == nullptr || caret->text != "^" || caret->after_space || digits->after_space) return std::nullopt;
  if (digits->kind != TokenKind::Number || (digits->text != "2" && digits->text != "3")) return std::nullopt;
  return "^" + digits->text;
}

// One unit of a worded run from tokens[k]: "metres", "square metres", "metres squared", or
// below "per" also a unit symbol and "second square". Moves k past it.
std::optional<std::string> worded_piece(std::span<const QuestionToken> tokens, std::size_t& k, bool below_per) {
  const auto at = [&](std::size_t j) -> const QuestionToken* { return j < tokens.size() ? &tokens[j] : nullptr; };
  std::size_t j = k;
  std::string power;
  if (const PowerWord* p = power_word(at(j)); p != nullptr && p->before && at(j + 1) != nullptr) {
    power = p->power;
    ++j;
    // "4 sq. cm"
    if (at(j + 1) != nullptr && at(j)->text == "." && !at(j)->after_space) ++j;
  }
  if (at(j) == nullptr) return std::nullopt;
  // "2 kilo watts", "470 micro farad", "1.2 metric tonnes"
  if (at(j + 1) != nullptr && at(j)->kind == TokenKind::Word && at(j + 1)->kind == TokenKind::Word) {
    std::optional<std::string> joined = prefixed_unit_word(at(j)->lower, at(j + 1)->lower);
    if (!joined && at(j)->lower == "metric" && is_ton_word(at(j + 1)->lower)) joined = "t";
    if (!joined) joined = prefix_letter_ohm(at(j)->text, at(j + 1)->lower);
    if (joined && at(j + 1)->text == at(j + 1)->lower) {
      k = j + 2;
      return *joined + power;
    }
  }
  // A symbol starts a worded run only after a power word ("4 sq cm") or before "per" or "/":
  // "2 m per second per second", "30 ft/sec".
  const bool symbol_allowed = below_per || !power.empty() || is_per(at(j + 1), at(j + 2));
  std::optional<std::string> unit = symbol_allowed ? per_unit(*at(j)) : table_unit_word(*at(j));
  if (!unit) return std::nullopt;
  ++j;
  if (power.empty() && takes_power(*unit)) {
    // "meters/second^2", "m/sec^2"
    if (std::optional<std::string> typed = typed_power(at(j), at(j + 1))) {
      power = *typed;
      j += 2;
    }
  }
  if (power.empty()) {
    if (const PowerWord* p = power_word(at(j)); p != nullptr && (p->after || (below_per && p->after_per_unit)) &&
                                                  takes_power(*unit)) {
      power = p->power;
      ++j;
    }
  }
  if (!power.empty() && !takes_power(*unit)) return std::nullopt;
  k = j;
  return *unit + power;
}

// The unit word at tokens[k], or after a hyphen that joins it ("newton-metres"), multiplies
// `text`; moves k past it.
bool worded_product_piece(std::span<const QuestionToken> tokens, std::size_t& k, std::string& text) {
  std::size_t j = k;
  if (j + 1 < tokens.size() && tokens[j].text == "-" && !tokens[j].after_space && !tokens[j + 1].after_space) ++j;
  if (j >= tokens.size() || (j == k && !tokens[j].after_space)) return false;
  std::optional<std::string> piece = table_unit_word(tokens[j]);
  if (!piece || !takes_power(*piece) || !parse_unit(text + "*" + *piece).ok()) return false;
  text += "*" + *piece;
  k = j + 1;
  return true;
}

// A run of worded units: "3 metres per second", "9.8 metres per second squared",
// "1.62 meter per second square", "2 m per second per second", "15 radians/sec",
// "2 square metres".
std::optional<StatedUnit> worded_units(std::span<const QuestionToken> tokens, std::size_t position) {
  const auto at = [&](std::size_t j) -> const QuestionToken* { return j < tokens.size() ? &tokens[j] : nullptr; };
  std::size_t k = position + 1;
  std::optional<std::string> text = worded_piece(tokens, k, false);
  if (!text) return std::nullopt;
  if (*text == "deg" && names_celsius(at(k))) return stated_unit("\u00b0C", k + 1 - position - 1);
  if (joins_worded_product(*text)) worded_product_piece(tokens, k, *text);
  std::optional<StatedUnit> best = stated_unit(*text, k - position - 1);
  const bool per_article = is_article_per(tokens, k);
  while (per_article ? text->find('/') == std::string::npos : is_per(at(k), at(k + 1))) {
    std::size_t j = k + 1;
    std::optional<std::string> below = worded_piece(tokens, j, true);
    if (!below) break;
    *text += "/" + *below;
    k = j;
    if (std::optional<StatedUnit> longer = stated_unit(*text, k - position - 1)) best = std::move(longer);
  }
  return best;
}

// Units written as words: "5 minutes", "20 degrees Celsius", "3 metres per second",
// "1500 turns per metre".
std::optional<StatedUnit> worded_unit(std::span<const QuestionToken> tokens, std::size_t position) {
  const auto at = [&](std::size_t k) -> const QuestionToken* {
    return position + k < tokens.size() ? &tokens[position + k] : nullptr;
  };
  const QuestionToken* first = at(1);
  const QuestionToken* second = at(2);
  const QuestionToken* third = at(3);
  // "1.2e-5 per K", "2.3e-5 /K"
  if (first != nullptr && second != nullptr && (first->lower == "per" || (first->text == "/" && !second->after_space))) {
    if (std::optional<std::string> below = per_unit(*second)) return stated_unit("(" + *below + ")^-1", 2);
    return std::nullopt;
  }
  if (first == nullptr || first->kind != TokenKind::Word) return std::nullopt;
  // "1500 turns per metre", "50 turns/cm"
  const bool per = second != nullptr && (second->lower == "per" || (second->text == "/" && !second->after_space)) && third != nullptr;
  if (second != nullptr && third != nullptr && among(kCycleWords, first->lower) && among(kCyclePers, second->lower) &&
      !(second->text == "/" && second->after_space)) {
    const std::optional<std::string> below = per_unit(*third);
    if (below && *below == "s") return stated_unit("Hz", 3);
    if (below && among(kCycleTimes, *below)) return stated_unit("(" + *below + ")^-1", 3);
    return std::nullopt;
  }
  if (per && std::find(kCountWords.begin(), kCountWords.end(), first->lower) != kCountWords.end()) {
    if (std::optional<std::string> below = per_unit(*third)) return stated_unit("(" + *below + ")^-1", 3);
    return std::nullopt;
  }
  return worded_units(tokens, position);
}

bool is_number_run_character(char32_t c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

void skip_list_spaces(std::span<const char32_t> chars, std::size_t& pos) {
  while (pos < chars.size() && is_unicode_space(chars[pos])) ++pos;
}

// "m2" and "cm3" as "m^2" and "cm^3": a unit symbol and a square or cube typed as a digit.
std::optional<std::string> digit_power(std::string_view word) {
  if (word.size() < 2 || (word.back() != '2' && word.back() != '3')) return std::nullopt;
  const std::string_view symbol = word.substr(0, word.size() - 1);
  if (!std::all_of(symbol.begin(), symbol.end(), [](char c) { return is_ascii_letter(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  if (!parse_unit(symbol).ok()) return std::nullopt;
  return std::string(symbol) + "^" + word.back();
}

// "kOhm", "KOhm", "MOhm": the ohm with a capital after a prefix. "Ohm" alone stays no unit
// text, as the unit parser has it.
std::optional<std::string> capital_ohm(std::string_view word) {
  for (const std::string_view ohm : {std::string_view("Ohms"), std::string_view("Ohm")}) {
    if (!word.ends_with(ohm)) continue;
    const std::string_view prefix = word.substr(0, word.size() - ohm.size());
    if (prefix == "K") return std::string("kohm");  // typed for the kilohm; no kelvin goes with an ohm
    if (prefix == "k" || prefix == "M") return std::string(prefix) + "ohm";
  }
  return std::nullopt;
}

// "kgm/s", "kgm2", "Ns": a kilogram or a newton run together with the unit after it.
std::optional<std::string> glued_product(std::string_view word) {
  for (const std::string_view first : {std::string_view("kg"), std::string_view("N")}) {
    if (!word.starts_with(first) || word.size() == first.size()) continue;
    const std::string_view rest = word.substr(first.size());
    // "J/kgK": a kelvin run on to the kilogram of a specific heat.
    if (first == "kg" && rest == "K") return std::string("kg*K");
    if (!is_ascii_letter(static_cast<unsigned char>(rest.front())) || rest.front() < 'a') continue;
    if (first == "kg" && rest == "s") return std::string("kg");  // "5 kgs": kilograms, as typed
    if (parse_unit(rest).ok()) return std::string(first) + "*" + std::string(rest);
    if (std::optional<std::string> power = digit_power(rest)) return std::string(first) + "*" + *power;
  }
  return std::nullopt;
}

// "N-m", "ohm-m", "ohm-cm": two unit symbols joined by a hyphen multiply.
std::optional<std::string> hyphened_product(std::string_view word) {
  const std::size_t hyphen = word.find('-');
  if (hyphen == std::string_view::npos || word.find('-', hyphen + 1) != std::string_view::npos) return std::nullopt;
  const std::string_view first = word.substr(0, hyphen);
  const std::string_view second = word.substr(hyphen + 1);
  if (std::optional<std::string> ohm = prefix_letter_ohm(first, lower_ascii(second))) return ohm;
  if (!parse_unit(first).ok() || !parse_unit(second).ok()) return std::nullopt;
  std::string product = std::string(first) + "*" + std::string(second);
  if (!parse_unit(product).ok()) return std::nullopt;
  return product;
}

// "N.m", "kg.m/s", "J/kg.K": a point between two unit symbols, with no blank, multiplies them.
bool is_product_point(std::span<const QuestionToken> tokens, std::size_t j) {
  if (j == 0 || j + 1 >= tokens.size()) return false;
  const QuestionToken& point = tokens[j];
  const QuestionToken& before = tokens[j - 1];
  const QuestionToken& after = tokens[j + 1];
  if (point.kind != TokenKind::Symbol || point.text != "." || point.after_space || after.after_space) return false;
  if (before.kind != TokenKind::Word || after.kind != TokenKind::Word) return false;
  // "for 10 s.A ball": a capital after the point opens a sentence, the kelvin aside.
  if (after.text != "K" && !(after.text[0] >= 'a' && after.text[0] <= 'z')) return false;
  return parse_unit(after.text).ok() || digit_power(after.text).has_value();
}

// "microF", "microC", "milliA": a prefix spelled out before a unit symbol.
std::optional<std::string> spelled_prefix(std::string_view word) {
  struct SpelledPrefix {
    std::string_view word;
    std::string_view letter;
  };
  constexpr std::array<SpelledPrefix, 6> kSpelledPrefixes{
      {{"micro", "u"}, {"milli", "m"}, {"nano", "n"}, {"pico", "p"}, {"kilo", "k"}, {"mega", "M"}}};
  for (const SpelledPrefix& p : kSpelledPrefixes) {
    if (!word.starts_with(p.word) || word.size() == p.word.size()) continue;
    const std::string_view symbol = word.substr(p.word.size());
    // A capital symbol only: "microfarad" and its kin are words of the table.
    if (symbol.front() < 'A' || symbol.front() > 'Z') return std::nullopt;
    const std::string unit = std::string(p.letter) + std::string(symbol);
    if (parse_unit(unit).ok()) return unit;
  }
  return std::nullopt;
}

// The unit text that tokens[j] adds to `text`.
std::string symbol_piece(std::span<const QuestionToken> tokens, std::size_t j, std::string_view text) {
  const QuestionToken& t = tokens[j];
  const QuestionToken* before = j > 0 ? &tokens[j - 1] : nullptr;
  const QuestionToken* after = j + 1 < tokens.size() ? &tokens[j + 1] : nullptr;
  if (t.kind == TokenKind::Word && !parse_unit(t.text).ok()) {
    if (std::optional<std::string> power = digit_power(t.text)) return *power;
    if (std::optional<std::string> ohm = capital_ohm(t.text)) return *ohm;
    if (std::optional<std::string> product = glued_product(t.text)) return *product;
    if (std::optional<std::string> product = hyphened_product(t.text)) return *product;
    if (std::optional<std::string> prefixed = spelled_prefix(t.text)) return *prefixed;
  }
  if (is_product_point(tokens, j)) return "*";
  if (t.kind != TokenKind::Symbol || t.after_space || before == nullptr || before->kind != TokenKind::Word) return t.text;
  // "m s-1", "m s–1": a minus between a unit and its digits is an exponent.
  if (t.text == "-" && after != nullptr && after->kind == TokenKind::Number && !after->after_space) return "^-";
  // "J/g°C": a degree glued to the unit before it multiplies it.
  if (t.text == "\u00b0" && !text.empty()) return "*\u00b0";
  return t.text;
}

// "0.02 kg m2": a product symbol with its power typed as a plain digit, where it is no name given a
// value of its own ("2 kg m2 = 3 kg").
bool is_digit_power_symbol(std::span<const QuestionToken> tokens, std::size_t j) {
  const QuestionToken& t = tokens[j];
  if (t.kind != TokenKind::Word || t.text.size() < 2) return false;
  const std::optional<std::string> power = digit_power(t.text);
  if (!power) return false;
  const std::string_view symbol = std::string_view(t.text).substr(0, t.text.size() - 1);
  if (std::find(kProductSymbols.begin(), kProductSymbols.end(), symbol) == kProductSymbols.end()) return false;
  if (j + 1 >= tokens.size()) return true;
  const QuestionToken& next = tokens[j + 1];
  return next.kind != TokenKind::Number && next.text != "=" && next.text != ":";
}

// "72 km h^-1", "1.2 g cm^-3": any unit word raised to a negative power is a factor of the unit
// before it, also a letter that is otherwise a word or a quantity's ("h", "g", "min").
bool is_inverse_power_symbol(std::span<const QuestionToken> tokens, std::size_t j) {
  if (j + 3 >= tokens.size() || tokens[j].kind != TokenKind::Word) return false;
  const QuestionToken& caret = tokens[j + 1];
  const QuestionToken& minus = tokens[j + 2];
  if (caret.text != "^" || caret.after_space || minus.text != "-" || minus.after_space) return false;
  return tokens[j + 3].kind == TokenKind::Number && parse_unit(tokens[j].text).ok();
}

// "70 m s -1", "9.8 m s -2", "23e-6 K -1": a small negative whole number spaced after a unit symbol
// is that symbol's power, as "s^-1".
bool is_spaced_inverse_power(std::span<const QuestionToken> tokens, std::size_t j) {
  if (j == 0 || tokens[j].kind != TokenKind::Number || !tokens[j].after_space) return false;
  const std::string_view text = tokens[j].text;
  if (text.size() != 2 || text[0] != '-' || text[1] < '1' || text[1] > '4') return false;
  const QuestionToken& symbol = tokens[j - 1];
  return symbol.kind == TokenKind::Word && parse_unit(symbol.text).ok();
}

// "k=50 N/m m=0.5kg": a spaced word followed by "=" is the name of the next value, not a factor of
// the unit before it.
bool names_next_value(std::span<const QuestionToken> tokens, std::size_t j) {
  return j + 1 < tokens.size() && tokens[j].kind == TokenKind::Word && tokens[j + 1].text == "=";
}

// "latitude 30 deg N", "40° S": a compass letter after an angle names the direction, not a newton
// or a siemens multiplying the degree.
bool compass_after_angle(const QuestionToken& t, std::string_view text) {
  const bool compass = t.kind == TokenKind::Word && (t.text == "N" || t.text == "S" || t.text == "E" || t.text == "W");
  return compass && (text == "deg" || text == "\u00b0" || text == "degrees" || text == "degree");
}

// The longest run of tokens after the number at `position` that parses as a unit, where a
// blank may stand before a unit of a product ("2 N m", "4186 J/(kg K)") or around a slash
// between units ("36 km / h").
std::optional<StatedUnit> symbol_units(std::span<const QuestionToken> tokens, std::size_t position) {
  std::optional<StatedUnit> result;
  std::string text;
  int depth = 0;
  for (std::size_t i = 1; i <= kUnitTokenLimit; ++i) {
    if (position >= tokens.size() || i >= tokens.size() - position) break;
    const QuestionToken& t = tokens[position + i];
    bool product = false;
    if (i >= 2 && result && result->token_count + 1 == i && is_spaced_inverse_power(tokens, position + i)) {
      text += '^';
      text += t.text;
      std::string read = conventional_unit_text(text);
      if (Result<Unit> unit = parse_unit(read)) result = StatedUnit{std::move(read), i, *unit};
      continue;
    }
    if (i >= 2 && t.after_space) {
      const bool after_unit = result && result->token_count + 1 == i;
      const bool spaced_slash = t.kind == TokenKind::Symbol && t.text == "/" && after_unit;
      const bool below_spaced_slash = t.kind == TokenKind::Word && !text.empty() && text.back() == '/' &&
                                      tokens[position + i - 1].after_space;
      // "J/(kg °C)"
      const bool celsius = t.text == "\u00b0" && depth > 0 && i + 1 < tokens.size() - position &&
                           tokens[position + i + 1].text == "C";
      if (celsius) product = !ends_open(text);
      if (!spaced_slash && !below_spaced_slash && !celsius) {
        if (!(is_product_symbol(t) || is_digit_power_symbol(tokens, position + i) || is_inverse_power_symbol(tokens, position + i)) ||
            !(after_unit || depth > 0)) {
          break;
        }
        if (names_next_value(tokens, position + i)) break;
        product = !ends_open(text);
      }
    }
    if (t.kind == TokenKind::Group || compass_after_angle(t, text)) break;
    if (t.kind == TokenKind::Symbol && !(i >= 2 && is_product_point(tokens, position + i))) {
      if (!is_unit_symbol(t.text)) break;
      if (i == 1 && t.text != "%" && t.text != "\u00b0") break;
      if (t.text == "(") ++depth;
      if (t.text == ")" && --depth < 0) break;
    }
    // "12e-6 1/K": a unit may begin with the number one before "/".
    if (t.kind == TokenKind::Number && i == 1) {
      const bool reciprocal = t.text == "1" && i + 1 < tokens.size() - position &&
                              tokens[position + i + 1].text == "/" && !tokens[position + i + 1].after_space;
      if (!reciprocal || !t.after_space) break;
    }
    if (product) text += '*';
    text += symbol_piece(tokens, position + i, text);
    if (ends_open(text)) continue;
    std::string read = conventional_unit_text(text);
    if (Result<Unit> unit = parse_unit(read)) result = StatedUnit{std::move(read), i, *unit};
  }
  return result;
}

// "2 m squared", "9.8 m/s squared": a power word after the unit raises its last symbol.
void with_power_after(std::span<const QuestionToken> tokens, std::size_t position, StatedUnit& unit) {
  const std::size_t next = position + unit.token_count + 1;
  const PowerWord* p = power_word(next < tokens.size() ? &tokens[next] : nullptr);
  if (p == nullptr || !p->after || !takes_power(unit.text)) return;
  if (std::optional<StatedUnit> raised = stated_unit(unit.text + std::string(p->power), unit.token_count + 1)) {
    unit = std::move(*raised);
  }
}

double json_number_value(const Json& value) {
  const double x = value.as_double();
  return std::isfinite(x) ? x : std::nan("");
}

// "a 1000-kg car", "a 12-V battery": a unit joined to its number by a hyphen, as an adjective.
bool hyphen_joined(std::span<const QuestionToken> tokens, std::size_t position) {
  if (position + 2 >= tokens.size()) return false;
  const QuestionToken& dash = tokens[position + 1];
  const QuestionToken& unit = tokens[position + 2];
  return dash.kind == TokenKind::Symbol && dash.text == "-" && !dash.after_space && unit.kind == TokenKind::Word && !unit.after_space;
}

std::optional<StatedUnit> read_unit_words(std::span<const QuestionToken> tokens, std::size_t position);

// "m = 5 [kg]", "a = 2 [m/s^2]": a unit in square brackets after its number.
std::optional<StatedUnit> bracketed_unit(std::span<const QuestionToken> tokens, std::size_t position) {
  if (position + 1 >= tokens.size()) return std::nullopt;
  const QuestionToken& group = tokens[position + 1];
  if (group.kind != TokenKind::Group || group.text.size() < 3 || group.text.front() != '[') return std::nullopt;
  const std::string_view inside = trim_unicode(std::string_view(group.text).substr(1, group.text.size() - 2));
  if (inside.empty() || inside.find_first_of("[]") != std::string_view::npos) return std::nullopt;
  const std::vector<QuestionToken> unit_tokens = tokenize_question("1 " + std::string(inside));
  std::optional<StatedUnit> unit = read_unit_words(unit_tokens, 0);
  if (!unit || unit->token_count + 1 != unit_tokens.size()) return std::nullopt;
  unit->token_count = 1;
  return unit;
}

// "a 10-year-old": an age, no stated time.
bool names_an_age(std::span<const QuestionToken> tokens, std::size_t after_unit) {
  return after_unit + 1 < tokens.size() && tokens[after_unit].text == "-" && !tokens[after_unit].after_space &&
         tokens[after_unit + 1].lower == "old";
}

// A number that no unit follows, where a sentence or a list goes on.
bool ends_bare(std::span<const QuestionToken> tokens, std::size_t position) {
  if (position + 1 >= tokens.size()) return true;
  const QuestionToken& next = tokens[position + 1];
  return next.kind == TokenKind::Symbol && std::string_view(",.;?").find(next.text) != std::string_view::npos;
}

// "Mass (kg): 5", "v (m/s) = 20", "m [kg] = 5": the unit in brackets after a quantity's name,
// before the colon or the equals sign that gives its number.
std::optional<StatedUnit> unit_before_value(std::span<const QuestionToken> tokens, std::size_t position) {
  if (position < 3 || !ends_bare(tokens, position)) return std::nullopt;
  const QuestionToken& link = tokens[position - 1];
  if (link.kind != TokenKind::Symbol || (link.text != ":" && link.text != "=")) return std::nullopt;
  const QuestionToken& close = tokens[position - 2];
  std::string inside;
  if (close.kind == TokenKind::Group && close.text.size() >= 3 && close.text.front() == '[') {
    inside = close.text.substr(1, close.text.size() - 2);
  } else if (close.kind == TokenKind::Symbol && close.text == ")") {
    std::size_t open = position - 2;
    while (open > 0 && position - 2 - open <= kUnitTokenLimit && tokens[open].text != "(") --open;
    if (tokens[open].text != "(" || open == 0 || open + 1 == position - 2) return std::nullopt;
    for (std::size_t k = open + 1; k < position - 2; ++k) {
      if (k > open + 1 && tokens[k].after_space) inside += ' ';
      inside += tokens[k].text;
    }
  } else {
    return std::nullopt;
  }
  if (trim_unicode(inside).empty() || inside.find_first_of("[]()") != std::string::npos) return std::nullopt;
  const std::vector<QuestionToken> unit_tokens = tokenize_question("1 " + inside);
  std::optional<StatedUnit> unit = read_unit_words(unit_tokens, 0);
  if (!unit || unit->token_count + 1 != unit_tokens.size()) return std::nullopt;
  unit->token_count = 0;
  return unit;
}

std::optional<StatedUnit> read_unit_words(std::span<const QuestionToken> tokens, std::size_t position) {
  if (std::optional<StatedUnit> before = unit_before_value(tokens, position)) return before;
  if (hyphen_joined(tokens, position)) {
    // "a 5-kg block", "a 60-watt bulb", "a 2-metre rod"
    std::optional<StatedUnit> joined = symbol_units(tokens, position + 1);
    std::optional<StatedUnit> worded = worded_unit(tokens, position + 1);
    if (worded && (!joined || worded->token_count >= joined->token_count)) joined = std::move(worded);
    if (!joined || names_an_age(tokens, position + 2 + joined->token_count)) return std::nullopt;
    ++joined->token_count;
    return joined;
  }
  if (std::optional<StatedUnit> bracketed = bracketed_unit(tokens, position)) return bracketed;
  std::optional<StatedUnit> worded = worded_unit(tokens, position);
  std::optional<StatedUnit> result = symbol_units(tokens, position);
  // "rad/s" is read as symbols, "rads per second" as words.
  if (worded && (!result || worded->token_count >= result->token_count)) result = std::move(worded);
  if (result) with_power_after(tokens, position, *result);
  return result;
}

thread_local UnitWordsMemo* current_memo = nullptr;

}  // namespace

std::optional<StatedUnit> unit_words(std::span<const QuestionToken> tokens, std::size_t position) {
  if (UnitWordsMemo* memo = UnitWordsMemo::current()) {
    if (const std::optional<StatedUnit>* read = memo->find(tokens, position)) return *read;
  }
  return read_unit_words(tokens, position);
}

UnitWordsMemo::UnitWordsMemo(std::span<const QuestionToken> tokens)
    : tokens_(tokens), read_(tokens.size()), outer_(current_memo) {
  current_memo = this;
}

UnitWordsMemo::~UnitWordsMemo() { current_memo = outer_; }

UnitWordsMemo* UnitWordsMemo::current() { return current_memo; }

const std::optional<StatedUnit>* UnitWordsMemo::find(std::span<const QuestionToken> tokens, std::size_t position) {
  if (tokens.data() != tokens_.data() || tokens.size() != tokens_.size() || position >= read_.size()) return nullptr;
  std::optional<std::optional<StatedUnit>>& slot = read_[position];
  if (!slot) slot.emplace(read_unit_words(tokens, position));
  return &*slot;
}

std::optional<Json> parse_number_list(std::span<const char32_t> chars, std::size_t& position, int depth) {
  if (depth > kListReaderMaxDepth || position >= chars.size() || chars[position] != '[') return std::nullopt;
  ++position;
  JsonArray items;
  while (true) {
    skip_list_spaces(chars, position);
    if (position >= chars.size()) return std::nullopt;
    if (chars[position] == ']') {
      ++position;
      return Json(std::move(items));
    }
    if (chars[position] == '[') {
      std::optional<Json> nested = parse_number_list(chars, position, depth + 1);
      if (!nested) return std::nullopt;
      items.push_back(std::move(*nested));
    } else {
      std::string run;
      while (position < chars.size() && is_number_run_character(chars[position])) {
        run += static_cast<char>(chars[position++]);
      }
      const std::optional<double> x = parse_decimal(run);
      if (!x || !std::isfinite(*x)) return std::nullopt;
      items.push_back(Json(*x));
    }
    if (items.size() > kListElementLimit) return std::nullopt;
    skip_list_spaces(chars, position);
    if (position >= chars.size()) return std::nullopt;
    if (chars[position] == ',') {
      ++position;
    } else if (chars[position] != ']') {
      return std::nullopt;
    }
  }
}

bool is_number_list(const Json& value, int depth) {
  if (value.is_number()) return true;
  if (!value.is_array() || depth + 1 > kListLevels - 1) return false;
  const JsonArray& items = value.as_array();
  if (items.size() > kListElementLimit) return false;
  return std::all_of(items.begin(), items.end(), [&](const Json& item) { return is_number_list(item, depth + 1); });
}

std::optional<Json> place_value(std::string_view text) {
  std::string body(trim_unicode(text));
  if (body.size() >= 2 && body.front() == '(' && body.back() == ')') {
    body = "[" + body.substr(1, body.size() - 2) + "]";
  }
  std::optional<Json> value;
  if (Result<Json> parsed = parse_json(body)) {
    value = std::move(parsed).value();
  } else {
    const std::vector<char32_t> chars = code_points(trim_unicode(body));
    std::size_t position = 0;
    std::optional<Json> list = parse_number_list(chars, position, 0);
    if (list && position == chars.size()) value = std::move(list);
  }
  if (!value || !value->is_array() || value->as_array().size() > kListElementLimit) return std::nullopt;
  for (const Json& item : value->as_array()) {
    if (!is_number_list(item, 0)) return std::nullopt;
  }
  return value;
}

bool numbers_close(double a, double b, double tolerance) {
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  return std::fabs(a - b) <= tolerance * std::max({std::fabs(a), std::fabs(b), 1e-300});
}

bool values_close(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return numbers_close(json_number_value(a), json_number_value(b));
  if (!a.is_array() || !b.is_array()) return false;
  const JsonArray& x = a.as_array();
  const JsonArray& y = b.as_array();
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!values_close(x[i], y[i])) return false;
  }
  return true;
}

bool same_dimension(const Dimension& a, const Dimension& b) { return a == b; }

bool is_dimensionless(const Dimension& d) {
  return std::all_of(d.exponents.begin(), d.exponents.end(), [](const Rational& r) { return r.num == 0 && r.den == 1; });
}

}  // namespace velk
