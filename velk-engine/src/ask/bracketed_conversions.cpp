// Values restated in another unit in brackets.
#include "ask/bracketed_conversions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "ask/values.h"

namespace velk {
namespace {

// Words that may open the restatement: "(= 4.32e7 J)", "(about 50 kPa)", "(or 0.002 m^3)".
constexpr std::array<std::string_view, 7> kRestatingWords{"=", "≈", "~", "about", "approximately", "or", "roughly"};

bool opens_restatement(const QuestionToken& t) {
  return std::find(kRestatingWords.begin(), kRestatingWords.end(), t.lower) != kRestatingWords.end();
}

// The SI value of the Number at `number` with its unit, and the token just after that unit.
struct ValueInSi {
  double si = 0.0;
  Dimension dimension;
  std::size_t after = 0;
};

std::optional<ValueInSi> value_in_si(std::span<const QuestionToken> t, std::size_t number) {
  if (number >= t.size() || t[number].kind != TokenKind::Number || !std::isfinite(t[number].value)) return std::nullopt;
  const std::optional<StatedUnit> unit = unit_words(t, number);
  // A unit with an offset (°C) is a temperature whose restatement is no plain product.
  if (!unit || unit->token_count == 0 || unit->unit.offset != 0.0) return std::nullopt;
  return ValueInSi{t[number].value * unit->unit.scale, unit->unit.dimension, number + 1 + unit->token_count};
}

// The end (one past ")") of the bracket at `open` that restates `value`, if it does.
std::optional<std::size_t> restating_bracket(std::span<const QuestionToken> t, std::size_t open, const ValueInSi& value) {
  if (open >= t.size() || t[open].text != "(") return std::nullopt;
  std::size_t number = open + 1;
  if (number < t.size() && opens_restatement(t[number])) ++number;
  const std::optional<ValueInSi> restated = value_in_si(t, number);
  if (!restated || restated->after >= t.size() || t[restated->after].text != ")") return std::nullopt;
  if (!same_dimension(restated->dimension, value.dimension) || is_dimensionless(value.dimension)) return std::nullopt;
  if (!numbers_close(restated->si, value.si, 0.02)) return std::nullopt;
  return restated->after + 1;
}

// A "(" whose next token, or the one after a restating word, is a number.
bool opens_number_bracket(std::span<const QuestionToken> t, std::size_t k) {
  if (t[k].text != "(" || k + 1 >= t.size()) return false;
  if (t[k + 1].kind == TokenKind::Number) return true;
  return opens_restatement(t[k + 1]) && k + 2 < t.size() && t[k + 2].kind == TokenKind::Number;
}

}  // namespace

std::vector<QuestionToken> without_bracketed_conversions(std::vector<QuestionToken> tokens) {
  // Most questions hold no such bracket: the units are read only where one follows a number.
  std::size_t next_bracket = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (next_bracket <= i) {
      next_bracket = i + 1;
      while (next_bracket < tokens.size() && !opens_number_bracket(tokens, next_bracket)) ++next_bracket;
      if (next_bracket >= tokens.size()) break;
    }
    if (tokens[i].kind != TokenKind::Number || next_bracket > i + 1 + kUnitTokenLimit) continue;
    const std::optional<ValueInSi> value = value_in_si(tokens, i);
    if (!value) continue;
    const std::optional<std::size_t> end = restating_bracket(tokens, value->after, *value);
    if (!end) continue;
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(value->after), tokens.begin() + static_cast<std::ptrdiff_t>(*end));
    next_bracket = 0;  // looked for again past the erased bracket
  }
  return tokens;
}

}  // namespace velk
