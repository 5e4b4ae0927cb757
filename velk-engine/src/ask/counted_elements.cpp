#include "ask/counted_elements.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "ask/formula_reader.h"
#include "ask/question_values.h"
#include "ask/words.h"
#include "velk/decimal.h"
#include "velk/num.h"
#include "velk/units.h"

namespace velk {
namespace {

constexpr std::array<std::pair<std::string_view, unsigned>, 6> kElementCountWords{
    {{"two", 2}, {"three", 3}, {"four", 4}, {"five", 5}, {"six", 6}, {"both", 2}}};
constexpr std::array<std::string_view, 4> kEqualElementWords{"identical", "equal", "similar", "matching"};
constexpr std::array<std::string_view, 9> kElementNouns{"resistor", "lamp",    "bulb", "heater", "capacitor",
                                                        "inductor", "coil",    "cell", "battery"};
constexpr std::array<std::string_view, 4> kResistiveElements{"resistor", "lamp", "bulb", "heater"};
constexpr std::array<std::string_view, 2> kInductiveElements{"inductor", "coil"};
constexpr std::array<std::string_view, 2> kSourceElements{"cell", "battery"};
// Words between an element's noun and its value: "two resistors, each of 5 kΩ", "three capacitors
// with a capacitance of 2 uF".
constexpr std::array<std::string_view, 14> kElementFillers{",",   "each",        "of",         "with",       "a",
                                                    "an",  "resistance",  "capacitance", "inductance", "value",
                                                    "emf", "rated",       "having",     ":"};
constexpr std::size_t kElementFillerLimit = 7;
// "two resistors in series, each of 3 ohm": the connection between the noun and its value, which
// then must be said to be each element's.
constexpr std::array<std::string_view, 5> kConnectionFillers{"in", "series", "parallel", "connected", "wired"};
// How far after the element's noun its own connection may be named: "resistors connected in parallel".
constexpr std::size_t kElementConnectionReach = 5;
// Words that single out one element, or a part of the circuit the combination leaves out.
constexpr std::array<std::string_view, 10> kOneElementWords{"each",  "either",  "individual", "one",      "first",
                                                       "second", "other", "another",    "internal", "divider"};
constexpr std::array<std::string_view, 2> kElementNetworkTags{"resistor_network", "capacitor_network"};
// Words that give a stated current or voltage to the whole combination: "a total current of 2 A",
// "a 12 V battery", "12 V across them".
constexpr std::array<std::string_view, 9> kCombinationWords{"total", "battery", "supply", "source", "cell",
                                                      "mains", "them", "combination", "generator"};

bool word_at(std::span<const QuestionToken> tokens, std::size_t i) {
  return i < tokens.size() && (tokens[i].kind == TokenKind::Word || tokens[i].kind == TokenKind::Symbol);
}

// The element noun a word names, singular or plural ("resistors", "batteries"), without the cost
// of normalising every word near a value.
std::optional<std::string_view> element_noun(std::string_view word) {
  for (const std::string_view noun : kElementNouns) {
    if (word == noun) return noun;
    if (word.size() == noun.size() + 1 && word.starts_with(noun) && word.back() == 's') return noun;
    if (noun.back() == 'y' && word.size() == noun.size() + 2 && word.starts_with(noun.substr(0, noun.size() - 1)) && word.ends_with("ies")) {
      return noun;
    }
  }
  return std::nullopt;
}

bool element_at(std::span<const QuestionToken> tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word && element_noun(tokens[i].lower).has_value();
}

std::string_view element_of(const QuestionToken& t) { return *element_noun(t.lower); }

bool equal_at(std::span<const QuestionToken> tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word && listed(kEqualElementWords, tokens[i].lower);
}

// The count that the words ending at `end` (exclusive) give, "two", "two identical", "a pair of".
// The count that the words ending at `end` (exclusive) give, "two", "two identical", "a pair of",
// with the token it starts at.
std::optional<std::pair<unsigned, std::size_t>> count_before(std::span<const QuestionToken> tokens, std::size_t end, bool& equal) {
  if (end > 0 && equal_at(tokens, end - 1)) {
    equal = true;
    --end;
  }
  if (end == 0 || tokens[end - 1].kind != TokenKind::Word) return std::nullopt;
  const std::string_view word = tokens[end - 1].lower;
  for (const auto& [name, n] : kElementCountWords) {
    if (word == name) return std::pair{n, end - 1};
  }
  if (word == "of" && end >= 2 && tokens[end - 2].lower == "pair") return std::pair{2u, end - 2};
  return std::nullopt;
}

// "two resistors in parallel", "in series with": the connection a word at `i` names.
std::optional<std::string_view> connection_at(std::span<const QuestionToken> tokens, std::size_t i) {
  if (tokens[i].kind != TokenKind::Word || (tokens[i].lower != "series" && tokens[i].lower != "parallel")) return std::nullopt;
  static constexpr std::array<std::string_view, 4> kAfter{"combination", "circuit", "connection", "arrangement"};
  const bool in = i > 0 && tokens[i - 1].lower == "in";
  const bool named = i + 1 < tokens.size() && listed(kAfter, normalize_word(tokens[i + 1].lower));
  if (!in && !named) return std::nullopt;
  return tokens[i].lower == "series" ? std::string_view("series") : std::string_view("parallel");
}

// The connection of the elements whose noun is at `noun`: the question's only one, or where it
// names both, the one right after the noun.
std::optional<std::string_view> connection_of(std::span<const QuestionToken> tokens, std::size_t noun) {
  std::optional<std::string_view> only;
  bool both = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::optional<std::string_view> c = connection_at(tokens, i);
    if (!c) continue;
    if (only && *only != *c) both = true;
    only = c;
  }
  if (!both) return only;
  for (std::size_t i = noun + 1; i < tokens.size() && i <= noun + kElementConnectionReach; ++i) {
    if (tokens[i].kind == TokenKind::Symbol && tokens[i].text != "-") break;
    if (const std::optional<std::string_view> c = connection_at(tokens, i)) return c;
  }
  return std::nullopt;
}

// The factor that turns one element's value into the combination's; none where the elements'
// values do not combine (the power of two lamps, a cell's internal resistance).
std::optional<double> combination_factor(const StatedValue& v, std::string_view connection) {
  static const Dimension ohm = parse_unit("ohm").value().dimension;
  static const Dimension farad = parse_unit("F").value().dimension;
  static const Dimension henry = parse_unit("H").value().dimension;
  static const Dimension volt = parse_unit("V").value().dimension;
  const std::string_view noun = v.counted.element;
  const double n = v.counted.count;
  const bool series = connection == "series";
  if ((v.dimension == ohm && listed(kResistiveElements, noun)) || (v.dimension == henry && listed(kInductiveElements, noun))) {
    return series ? n : 1.0 / n;
  }
  if (v.dimension == farad && noun == "capacitor") return series ? 1.0 / n : n;
  // Equal cells side by side give the voltage of one.
  if (v.dimension == volt && listed(kSourceElements, noun)) return series ? n : 1.0;
  return std::nullopt;
}

std::string plain_number(double x) {
  std::string text = float_repr(x);
  if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}

}  // namespace

ElementCount element_count(std::span<const QuestionToken> tokens, std::size_t number, std::size_t unit_tokens) {
  bool equal = false;
  // "two 5 kΩ resistors", "a pair of identical 1.5 V cells"
  std::size_t noun = number + 1 + unit_tokens;
  if (equal_at(tokens, noun)) ++noun;
  if (element_at(tokens, noun)) {
    if (const auto n = count_before(tokens, number, equal)) return ElementCount{n->first, element_of(tokens[noun]), noun, n->second, noun};
    return {};
  }
  // "two resistors of 5 kΩ each", "three identical capacitors, each of 2 uF"
  bool each = number + 1 + unit_tokens < tokens.size() && tokens[number + 1 + unit_tokens].lower == "each";
  std::size_t at = number;
  bool connected = false;
  for (std::size_t fillers = 0; at > 0 && fillers < kElementFillerLimit && word_at(tokens, at - 1) &&
                                (listed(kElementFillers, tokens[at - 1].lower) || listed(kConnectionFillers, tokens[at - 1].lower));
       ++fillers, --at) {
    each = each || tokens[at - 1].lower == "each";
    connected = connected || listed(kConnectionFillers, tokens[at - 1].lower);
  }
  if (at == 0 || !element_at(tokens, at - 1)) return {};
  noun = at - 1;
  const auto n = count_before(tokens, noun, equal);
  if (!n) return {};
  // "two resistors of 5 kΩ and 3 kΩ" are no equal pair.
  const std::size_t next = number + 1 + unit_tokens;
  const bool listed_on = next < tokens.size() && (tokens[next].lower == "and" || tokens[next].lower == ",");
  if (!equal && !each && (listed_on || connected)) return {};
  const bool each_after = next < tokens.size() && tokens[next].lower == "each";
  return ElementCount{n->first, element_of(tokens[noun]), noun, n->second, each_after ? next : next - 1};
}

namespace {

// A word outside every counted phrase that singles out one element: "the current in each".
bool names_one_element(std::span<const QuestionToken> tokens, std::span<const StatedValue> values) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || !listed(kOneElementWords, tokens[i].lower)) continue;
    const bool inside = std::any_of(values.begin(), values.end(), [&](const StatedValue& v) {
      return v.counted.count > 1 && i >= v.counted.first && i <= v.counted.last;
    });
    if (!inside) return true;
  }
  return false;
}

// Equal elements share a current in series and a voltage in parallel: the other quantity, stated
// without words that give it to the whole, may be that of each element.
bool shared_quantity_unclear(std::span<const QuestionToken> tokens, std::span<const StatedValue> values, std::string_view connection) {
  static const Dimension ampere = parse_unit("A").value().dimension;
  static const Dimension volt = parse_unit("V").value().dimension;
  const Dimension& unshared = connection == "series" ? volt : ampere;
  const bool stated = std::any_of(values.begin(), values.end(), [&](const StatedValue& v) { return v.dimension == unshared && v.counted.count < 2; });
  if (!stated) return false;
  return std::none_of(tokens.begin(), tokens.end(), [](const QuestionToken& t) {
    return t.kind == TokenKind::Word && listed(kCombinationWords, normalize_word(t.lower));
  });
}

// Only one value of each dimension that elements combine in: resistance, capacitance, inductance.
bool one_element_of_each_kind(std::span<const StatedValue> values) {
  static const std::array<Dimension, 3> kinds{parse_unit("ohm").value().dimension, parse_unit("F").value().dimension,
                                              parse_unit("H").value().dimension};
  return std::all_of(kinds.begin(), kinds.end(), [&](const Dimension& d) {
    return std::count_if(values.begin(), values.end(), [&](const StatedValue& v) { return v.dimension == d; }) <= 1;
  });
}

}  // namespace

void read_counted_elements(std::span<const QuestionToken> tokens, FormulaQuestion& q) {
  const bool any = std::any_of(q.values.begin(), q.values.end(), [](const StatedValue& v) { return v.counted.count > 1; });
  if (!any) return;
  const bool one_asked = names_one_element(tokens, q.values);
  bool combined = true;
  for (StatedValue& v : q.values) {
    if (v.counted.count < 2) continue;
    combined = false;
    const std::string elements = fmt::format("{} {}s of {} each", v.counted.count, v.counted.element, v.text);
    if (one_asked) {
      q.doubts.push_back(fmt::format("the question is about one of the {}", elements));
      continue;
    }
    const std::optional<std::string_view> connection = connection_of(tokens, v.counted.noun);
    if (!connection) {
      q.doubts.push_back(fmt::format("how the {} are connected is not stated", elements));
      continue;
    }
    if (shared_quantity_unclear(tokens, q.values, *connection)) {
      q.doubts.push_back(fmt::format("the stated values may be those of one of the {}", elements));
      continue;
    }
    const std::optional<double> factor = combination_factor(v, *connection);
    const std::size_t blank = v.text.find(' ');
    const std::optional<double> x = blank == std::string::npos ? std::nullopt : parse_decimal(std::string_view(v.text).substr(0, blank));
    if (!factor || !x) {
      q.doubts.push_back(fmt::format("the {} are not combined by this reader", elements));
      continue;
    }
    const std::string total = plain_number(*x * *factor) + v.text.substr(blank);
    q.notes.push_back(fmt::format("The {} in {} make {}.", elements, *connection, total));
    v.text = total;
    // "capacitors in series" is read now.
    std::erase(q.doubts, fmt::format("the wording '{}s in {}' is not read by this reader", v.counted.element, *connection));
    combined = true;
  }
  if (!combined || !one_element_of_each_kind(q.values)) return;
  for (const std::string_view tag : kElementNetworkTags) {
    if (const auto at = q.context_tags.find(tag); at != q.context_tags.end()) q.context_tags.erase(at);
    if (q.change_context_tags) {
      if (const auto at = q.change_context_tags->find(tag); at != q.change_context_tags->end()) q.change_context_tags->erase(at);
    }
  }
}

}  // namespace velk
