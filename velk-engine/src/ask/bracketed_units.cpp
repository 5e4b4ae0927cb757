// Units in brackets before their values.
#include "ask/bracketed_units.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "ask/values.h"
#include "ask/words.h"

namespace velk {
namespace {

// The tokens [from, to) read as a unit, whole, after a number of one.
bool is_whole_unit(std::span<const QuestionToken> t, std::size_t from, std::size_t to) {
  if (from >= to || to - from > kUnitTokenLimit) return false;
  std::vector<QuestionToken> unit;
  unit.reserve(to - from + 1);
  QuestionToken& one = unit.emplace_back();
  one.text = one.lower = "1";
  one.value = 1.0;
  one.after_space = true;
  one.kind = TokenKind::Number;
  unit.insert(unit.end(), t.begin() + static_cast<std::ptrdiff_t>(from), t.begin() + static_cast<std::ptrdiff_t>(to));
  unit[1].after_space = true;
  const std::optional<StatedUnit> read = unit_words(unit, 0);
  return read && read->token_count == to - from;
}

// The unit tokens of a bracket at `open`, "(N)" or "[N]", and the token after it.
struct UnitBracket {
  std::vector<QuestionToken> unit;
  std::size_t after = 0;
};

std::optional<UnitBracket> unit_bracket(std::span<const QuestionToken> t, std::size_t open) {
  if (t[open].kind == TokenKind::Group && t[open].text.size() >= 3 && t[open].text.front() == '[') {
    const std::string_view inside = std::string_view(t[open].text).substr(1, t[open].text.size() - 2);
    if (inside.find_first_of("[]") != std::string_view::npos) return std::nullopt;
    std::vector<QuestionToken> unit = tokenize_question(inside);
    if (!is_whole_unit(unit, 0, unit.size())) return std::nullopt;
    return UnitBracket{std::move(unit), open + 1};
  }
  if (!is_symbol_at(t, open, "(")) return std::nullopt;
  // "F (in N) = 4.8"
  const std::size_t first = open + 1 < t.size() && t[open + 1].kind == TokenKind::Word && t[open + 1].lower == "in" ? open + 2 : open + 1;
  std::size_t close = first;
  while (close < t.size() && close - open <= kUnitTokenLimit + 2 && !is_symbol_at(t, close, ")") && !is_symbol_at(t, close, "(")) ++close;
  if (!is_symbol_at(t, close, ")") || !is_whole_unit(t, first, close)) return std::nullopt;
  return UnitBracket{{t.begin() + static_cast<std::ptrdiff_t>(first), t.begin() + static_cast<std::ptrdiff_t>(close)}, close + 1};
}

// A name or symbol stands before the bracket: "F (N)", "net force F (N)", "Mass (kg)".
bool after_name(std::span<const QuestionToken> t, std::size_t open) {
  return open > 0 && t[open - 1].kind == TokenKind::Word;
}

// "V(t) = 15 sin(100πt)": a value that goes on as a formula is no table entry.
constexpr std::array<std::string_view, 7> kFunctionWords{"sin", "cos", "tan", "exp", "ln", "log", "sqrt"};
constexpr std::string_view kOperators = "*/^+-";

bool formula_goes_on(std::span<const QuestionToken> t, std::size_t next) {
  if (next >= t.size()) return false;
  if (t[next].kind == TokenKind::Word) return listed(kFunctionWords, t[next].lower);
  return t[next].kind == TokenKind::Symbol && kOperators.find(t[next].text) != std::string_view::npos;
}

// The number after "=" or ":" at `link`, when no unit of its own follows it.
std::optional<std::size_t> bare_value(std::span<const QuestionToken> t, std::size_t link) {
  if (!is_symbol_at(t, link, "=") && !is_symbol_at(t, link, ":")) return std::nullopt;
  const std::size_t number = link + 1;
  if (number >= t.size() || t[number].kind != TokenKind::Number) return std::nullopt;
  const std::optional<StatedUnit> own = unit_words(t, number);
  if ((own && own->token_count > 0) || formula_goes_on(t, number + 1)) return std::nullopt;
  return number;
}

bool may_open_bracket(const QuestionToken& t) {
  return (t.kind == TokenKind::Symbol && t.text == "(") || (t.kind == TokenKind::Group && t.text.front() == '[');
}

}  // namespace

std::vector<QuestionToken> with_bracketed_units_after_values(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 1; i + 3 < tokens.size(); ++i) {
    if (!may_open_bracket(tokens[i]) || !after_name(tokens, i)) continue;
    std::optional<UnitBracket> bracket = unit_bracket(tokens, i);
    if (!bracket) continue;
    const std::optional<std::size_t> number = bare_value(tokens, bracket->after);
    if (!number) continue;
    bracket->unit.front().after_space = true;
    const auto at = [&](std::size_t k) { return tokens.begin() + static_cast<std::ptrdiff_t>(k); };
    tokens.insert(at(*number + 1), bracket->unit.begin(), bracket->unit.end());
    tokens[bracket->after].after_space = true;
    tokens.erase(at(i), at(bracket->after));
  }
  return tokens;
}

}  // namespace velk
