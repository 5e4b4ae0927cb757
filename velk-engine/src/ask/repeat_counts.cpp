// Counts of repeated measurements.
#include "ask/repeat_counts.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "ask/values.h"
#include "ask/words.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 6> kRemarkOpeners{"average", "averaged", "mean", "median", "timed", "counted"};

// The value whose unit, or whose number, ends right before `open`.
bool after_value(std::span<const QuestionToken> t, std::size_t open) {
  for (std::size_t n = open; n-- > 0 && open - n <= kUnitTokenLimit + 1;) {
    if (t[n].kind != TokenKind::Number) continue;
    const std::optional<StatedUnit> unit = unit_words(t, n);
    return n + 1 + (unit ? unit->token_count : 0) == open;
  }
  return false;
}

// The close of a remark bracket at `open`, if it is one.
std::optional<std::size_t> remark_close(std::span<const QuestionToken> t, std::size_t open) {
  if (!is_symbol_at(t, open, "(") || open + 1 >= t.size() || t[open + 1].kind != TokenKind::Word) return std::nullopt;
  if (!listed(kRemarkOpeners, t[open + 1].lower) || !after_value(t, open)) return std::nullopt;
  for (std::size_t k = open + 2; k < t.size(); ++k) {
    if (is_symbol_at(t, k, "(")) return std::nullopt;
    if (is_symbol_at(t, k, ")")) return k;
  }
  return std::nullopt;
}

// A count: a whole number that no unit follows.
bool is_count(std::span<const QuestionToken> t, std::size_t k) {
  if (t[k].kind != TokenKind::Number || t[k].text.find_first_not_of("0123456789") != std::string::npos) return false;
  const std::optional<StatedUnit> unit = unit_words(t, k);
  return !unit || unit->token_count == 0;
}

}  // namespace

std::vector<QuestionToken> without_repeat_counts(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::optional<std::size_t> close = remark_close(tokens, i);
    if (!close) continue;
    std::size_t end = *close;
    for (std::size_t k = i + 2; k < end;) {
      if (!is_count(tokens, k)) {
        ++k;
        continue;
      }
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(k));
      --end;
    }
    i = end;
  }
  return tokens;
}

}  // namespace velk
