#include "ask/expansion_ranges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "ask/question_values.h"
#include "ask/values.h"
#include "ask/words.h"

namespace velk {
namespace {

// Words that ask how a size changes with its temperature.
constexpr std::array<std::string_view, 11> kExpansionWords = {"longer",   "lengthen",  "lengthens", "lengthened", "expand",
                                                              "expands",  "expanded",  "expansion", "elongation", "elongate",
                                                              "elongates"};
// "its change in length", "the increase in volume".
constexpr std::array<std::string_view, 3> kChangeWords = {"change", "increase", "increases"};
constexpr std::array<std::string_view, 3> kSizeWords = {"length", "volume", "area"};
// Words of two bodies or of a mixture: two temperatures that are no one warming.
constexpr std::array<std::string_view, 7> kTwoBodyWords = {"another", "other", "second", "mixed", "mix", "mixes", "both"};
// "on a 40 °C day": the article before a temperature that names the day it is reached.
constexpr std::array<std::string_view, 2> kDayArticles = {"a", "an"};

bool is_temperature_value(std::span<const QuestionToken> tokens, std::size_t k) {
  if (tokens[k].kind != TokenKind::Number || (k > 0 && tokens[k - 1].text == "^")) return false;
  const std::optional<StatedUnit> unit = unit_words(tokens, k);
  return unit && unit->unit.dimension.exponents[kTemperature].num == 1 &&
         std::count_if(unit->unit.dimension.exponents.begin(), unit->unit.dimension.exponents.end(),
                       [](const Rational& e) { return e.num != 0; }) == 1;
}

// The temperature in kelvin, none when its unit does not read.
std::optional<double> kelvin(std::span<const QuestionToken> tokens, std::size_t k) {
  const std::optional<StatedUnit> unit = unit_words(tokens, k);
  if (!unit || std::isnan(tokens[k].value)) return std::nullopt;
  return tokens[k].value * unit->unit.scale + unit->unit.offset;
}

bool word_stands(std::span<const QuestionToken> tokens, std::size_t k, std::string_view word) {
  return k < tokens.size() && tokens[k].kind == TokenKind::Word && tokens[k].lower == word;
}

bool any_word(std::span<const QuestionToken> tokens, auto const& words) {
  return std::any_of(tokens.begin(), tokens.end(), [&](const QuestionToken& t) { return t.kind == TokenKind::Word && listed(words, t.lower); });
}

}  // namespace

std::vector<QuestionToken> with_expansion_ranges(std::vector<QuestionToken> tokens) {
  const bool size_change = any_word(tokens, kChangeWords) && any_word(tokens, kSizeWords);
  if (!(any_word(tokens, kExpansionWords) || size_change) || any_word(tokens, kTwoBodyWords)) return tokens;
  std::vector<std::size_t> temperatures;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (is_temperature_value(tokens, k)) temperatures.push_back(k);
  }
  if (temperatures.size() != 2) return tokens;
  const std::size_t first = temperatures[0], second = temperatures[1];
  if (first == 0 || !(word_stands(tokens, first - 1, "at") || word_stands(tokens, first - 1, "from"))) return tokens;
  // Nothing between them ends a range already ("from 5 °C to 40 °C").
  for (std::size_t k = first + 1; k < second; ++k) {
    if (tokens[k].kind == TokenKind::Word && ends_range(tokens[k].lower)) return tokens;
  }
  const bool at = word_stands(tokens, second - 1, "at");
  const bool day = second >= 2 && word_stands(tokens, second - 2, "on") && tokens[second - 1].kind == TokenKind::Word &&
                   listed(kDayArticles, tokens[second - 1].lower);
  if (!at && !day) return tokens;
  // A warming only: a cooling's change of size is negative, which "how much shorter" does not ask.
  const std::optional<double> start = kelvin(tokens, first), end = kelvin(tokens, second);
  if (!start || !end || *end <= *start) return tokens;
  tokens[second - 1].text = tokens[second - 1].lower = "to";
  return tokens;
}

}  // namespace velk
