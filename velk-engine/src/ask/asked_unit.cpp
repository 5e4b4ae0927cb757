// The unit an answer is asked in.
#include "ask/asked_unit.h"

#include <algorithm>
#include <vector>

#include "ask/readings.h"
#include "ask/values.h"

namespace velk {
namespace {

bool is_unit_mark(const QuestionToken& t, std::string_view marks) {
  return t.kind == TokenKind::Symbol && t.text.size() == 1 && marks.find(t.text.front()) != std::string_view::npos;
}

// The unit written at `at`, read as it would be after a number.
std::optional<StatedUnit> asked_unit_at(std::span<const QuestionToken> tokens, std::size_t at) {
  if (at >= tokens.size() || tokens[at].kind == TokenKind::Number || tokens[at].kind == TokenKind::Group) return std::nullopt;
  std::vector<QuestionToken> probe;
  QuestionToken one;
  one.text = one.lower = "1";
  one.value = 1.0;
  one.after_space = true;
  one.kind = TokenKind::Number;
  probe.push_back(std::move(one));
  const std::size_t last = std::min(tokens.size(), at + kUnitTokenLimit);
  probe.insert(probe.end(), tokens.begin() + static_cast<std::ptrdiff_t>(at), tokens.begin() + static_cast<std::ptrdiff_t>(last));
  probe[1].after_space = true;
  std::optional<StatedUnit> unit = unit_words(probe, 0);
  if (!unit || unit->token_count == 0) return std::nullopt;
  return unit;
}

AskedUnit asked_unit_from(const StatedUnit& unit, std::size_t start) {
  return AskedUnit{unit.text, unit.unit.dimension, start, start + unit.token_count};
}

// "in kJ?": a unit after "in" that the clause's end or a comma follows.
std::optional<AskedUnit> asked_unit_after_in(std::span<const QuestionToken> tokens, std::size_t in) {
  if (tokens[in].kind != TokenKind::Word || tokens[in].lower != "in") return std::nullopt;
  const std::optional<StatedUnit> unit = asked_unit_at(tokens, in + 1);
  if (!unit) return std::nullopt;
  const std::size_t after = in + 1 + unit->token_count;
  if (after < tokens.size() && !is_unit_mark(tokens[after], "?.!,;)")) return std::nullopt;
  return asked_unit_from(*unit, in + 1);
}

// "speed (rad/s)", "speed? (in nm)", "speed (m/s) = ?": a bracket after a word or the "?" that
// holds a unit alone, which no "=" or ":" follows but in "= ?" (those name a value's unit:
// "v (m/s) = 20").
std::optional<AskedUnit> bracketed_asked_unit(std::span<const QuestionToken> tokens, std::size_t open) {
  if (!is_unit_mark(tokens[open], "(") || !tokens[open].after_space || open == 0) return std::nullopt;
  const QuestionToken& before = tokens[open - 1];
  if (before.kind != TokenKind::Word && !is_unit_mark(before, "?.")) return std::nullopt;
  std::size_t at = open + 1;
  if (at < tokens.size() && tokens[at].kind == TokenKind::Word && tokens[at].lower == "in") ++at;
  const std::optional<StatedUnit> unit = asked_unit_at(tokens, at);
  if (!unit) return std::nullopt;
  const std::size_t close = at + unit->token_count;
  if (close >= tokens.size() || !is_unit_mark(tokens[close], ")")) return std::nullopt;
  // "kinetic energy (J) = ?" asks in it.
  const bool asks_after = close + 2 < tokens.size() && is_unit_mark(tokens[close + 2], "?");
  if (close + 1 < tokens.size() && is_unit_mark(tokens[close + 1], "=:") && !asks_after) return std::nullopt;
  return asked_unit_from(*unit, at);
}

}  // namespace

std::optional<AskedUnit> asked_unit(std::span<const QuestionToken> tokens) {
  const TokenRange clause = question_verb(tokens);
  const std::size_t end = std::min(clause.end, tokens.size());
  for (std::size_t i = clause.start; i < end; ++i) {
    if (std::optional<AskedUnit> unit = asked_unit_after_in(tokens, i)) return unit;
    if (std::optional<AskedUnit> unit = bracketed_asked_unit(tokens, i)) return unit;
  }
  // "What is its speed? (in km/h)", and the unit of a closing instruction: "Give it in km/h."
  if (end < tokens.size() && is_unit_mark(tokens[end], "?.") && end + 1 < tokens.size()) return bracketed_asked_unit(tokens, end + 1);
  return std::nullopt;
}

bool unit_measures(const Dimension& unit, const Dimension& quantity) {
  for (int slot = 0; slot < kDimensionSlots; ++slot) {
    if (slot != kAngle && unit.exponents[static_cast<std::size_t>(slot)] != quantity.exponents[static_cast<std::size_t>(slot)]) return false;
  }
  return true;
}

bool turning_rate(const Dimension& unit) {
  for (int slot = 0; slot < kDimensionSlots; ++slot) {
    const Rational& e = unit.exponents[static_cast<std::size_t>(slot)];
    const bool fits = slot == kAngle ? e.num != 0 : slot == kTime ? e.num < 0 : e.num == 0;
    if (!fits) return false;
  }
  return true;
}

}  // namespace velk
