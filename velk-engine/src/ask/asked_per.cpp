// A quantity asked per something.
#include "ask/asked_per.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/readings.h"
#include "ask/values.h"
#include "ask/words.h"

namespace velk {
namespace {

// A quantity per cycle is one cycle's: "the time per oscillation", "the work done per cycle".
constexpr std::array<std::string_view, 10> kPerCycleNouns = {"cycle", "oscillation", "revolution", "rotation", "swing",
                                                          "vibration", "orbit",  "turn",       "lap",      "period"};

bool is_per_word(const QuestionToken& t) { return t.kind == TokenKind::Word && t.lower == "per"; }

// Whether the token at `at` is part of the unit of a number before it ("3 metres per second").
bool in_stated_value_unit(std::span<const QuestionToken> tokens, std::size_t at) {
  const std::size_t first = at > kUnitTokenLimit ? at - kUnitTokenLimit : 0;
  for (std::size_t i = at; i-- > first;) {
    if (tokens[i].kind != TokenKind::Number) continue;
    const std::optional<StatedUnit> unit = unit_words(tokens, i);
    return unit && i + unit->token_count >= at;
  }
  return false;
}

bool noun_named_before(std::span<const QuestionToken> tokens, std::size_t end, const std::string& noun) {
  return std::any_of(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(end), [&](const QuestionToken& t) {
    return t.kind == TokenKind::Word && normalize_word(t.lower) == noun;
  });
}

}  // namespace

std::optional<AskedPer> asked_per(std::span<const QuestionToken> tokens, const std::optional<AskedUnit>& unit) {
  const TokenRange clause = question_verb(tokens);
  const std::size_t end = std::min(clause.end, tokens.size());
  for (std::size_t i = clause.start; i + 1 < end; ++i) {
    if (!is_per_word(tokens[i]) || tokens[i + 1].kind != TokenKind::Word) continue;
    if (unit && i >= unit->start && i < unit->end) continue;
    if (in_stated_value_unit(tokens, i)) continue;
    AskedPer per{"per " + tokens[i + 1].lower, normalize_word(tokens[i + 1].lower)};
    // "per unit mass"
    if (tokens[i + 1].lower == "unit" && i + 2 < end && tokens[i + 2].kind == TokenKind::Word) {
      per.phrase += " " + tokens[i + 2].lower;
      per.noun = normalize_word(tokens[i + 2].lower);
    }
    if (listed(kPerCycleNouns, per.noun) || noun_named_before(tokens, clause.start, per.noun)) return std::nullopt;
    return per;
  }
  return std::nullopt;
}

}  // namespace velk
