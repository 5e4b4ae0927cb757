#include "ask/counts_per_second.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "ask/words.h"

namespace velk {
namespace {

// Things counted once each cycle.
constexpr std::array<std::string_view, 16> kCountedCycleNouns = {
    "revolutions", "revs",   "turns",  "rotations", "cycles", "oscillations", "vibrations", "waves",
    "crests",      "swings", "beats",  "pulses",    "spins",  "laps",         "orbits",     "wavefronts"};
constexpr std::array<std::string_view, 4> kCycleEachWords = {"per", "each", "every", "a"};
// How far after the noun the closing "per second" may stand: "pass the post per second".
constexpr std::size_t kCycleCountReach = 6;

bool cycle_word_at(std::span<const QuestionToken> tokens, std::size_t i, std::string_view lower) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word && tokens[i].lower == lower;
}

bool ends_cycle_question(const QuestionToken& t) { return t.kind == TokenKind::Symbol && (t.text == "?" || t.text == "."); }

// The end of the question clause that "how many" opens at `how`, where its noun counts cycles and
// the clause closes with "per second"; 0 when it does not.
std::size_t counted_clause_end(std::span<const QuestionToken> tokens, std::size_t how) {
  if (!cycle_word_at(tokens, how, "how") || !cycle_word_at(tokens, how + 1, "many")) return 0;
  if (how + 2 >= tokens.size() || tokens[how + 2].kind != TokenKind::Word || !listed(kCountedCycleNouns, tokens[how + 2].lower)) return 0;
  std::size_t end = how + 3;
  while (end < tokens.size() && !ends_cycle_question(tokens[end])) {
    if (tokens[end].kind == TokenKind::Number || end > how + 3 + kCycleCountReach) return 0;
    ++end;
  }
  std::size_t second = end;
  // "... per second is that?", "... per second does it make?": a closing verb after the rate.
  while (second > how + 3 && !cycle_word_at(tokens, second - 1, "second")) --second;
  if (second <= how + 4 || second + 3 < end) return 0;
  const QuestionToken& each = tokens[second - 2];
  return each.kind == TokenKind::Word && listed(kCycleEachWords, each.lower) ? end : 0;
}

QuestionToken cycle_word_token(std::string_view word) {
  QuestionToken t;
  t.text = t.lower = std::string(word);
  t.after_space = true;
  return t;
}

}  // namespace

std::vector<QuestionToken> with_counts_per_second(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::size_t end = counted_clause_end(tokens, i);
    if (end == 0) continue;
    const bool after_space = tokens[i].after_space;
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens.begin() + static_cast<std::ptrdiff_t>(end));
    const std::array<std::string_view, 4> asked = {"what", "is", "the", "frequency"};
    for (std::size_t k = 0; k < asked.size(); ++k) {
      QuestionToken t = cycle_word_token(asked[k]);
      if (k == 0) t.after_space = after_space;
      tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i + k), std::move(t));
    }
    break;
  }
  return tokens;
}

}  // namespace velk
