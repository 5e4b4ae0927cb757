// Problem numbers at the start of a question.
#include "ask/problem_numbers.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ask/values.h"
#include "ask/words.h"
#include "velk/text.h"

namespace velk {
namespace {

// "6.2", "21.9", "10.48": a chapter and a problem, without a sign or an exponent.
bool chapter_number(const QuestionToken& t) {
  const std::size_t point = t.text.find('.');
  return point != std::string::npos && all_digits(std::string_view(t.text).substr(0, point)) &&
         all_digits(std::string_view(t.text).substr(point + 1));
}

// A part's letter in brackets at `open`: "(a)" to "(h)".
bool part_at(std::span<const QuestionToken> t, std::size_t open) {
  return is_symbol_at(t, open, "(") && open + 2 < t.size() && t[open + 1].kind == TokenKind::Word &&
         t[open + 1].lower.size() == 1 && t[open + 1].lower[0] >= 'a' && t[open + 1].lower[0] <= 'h' && is_symbol_at(t, open + 2, ")");
}

bool asks_a_part(std::span<const QuestionToken> t) {
  for (std::size_t i = 0; i + 2 < t.size(); ++i) {
    if (part_at(t, i)) return true;
  }
  return false;
}

bool capitalised_word(const QuestionToken& t) {
  return t.kind == TokenKind::Word && !t.text.empty() && t.text != t.lower && is_ascii_letter(static_cast<unsigned char>(t.text[0]));
}

bool plain_word(std::span<const QuestionToken> t, std::size_t i) {
  return i < t.size() && t[i].kind == TokenKind::Word && t[i].text == t[i].lower;
}

// "2.5 Kg", "12 Volts": a unit typed with a capital.
bool unit_in_lower_case(std::span<const QuestionToken> t, std::size_t word) {
  std::vector<QuestionToken> value{t[0], t[word]};
  value[1].text = value[1].lower;
  const std::optional<StatedUnit> unit = unit_words(value, 0);
  return unit && unit->token_count > 0;
}

// The tokens the number at the start takes up, its point or bracket included ("12.", "3)"); none
// unless it numbers the problem.
std::optional<std::size_t> problem_number_end(std::span<const QuestionToken> t) {
  if (t.size() < 3 || t[0].kind != TokenKind::Number) return std::nullopt;
  std::size_t next = 1;
  if (chapter_number(t[0])) {
    if (is_symbol_at(t, 1, ".") || is_symbol_at(t, 1, ":")) next = 2;
  } else if (all_digits(t[0].text) && (is_symbol_at(t, 1, ".") || is_symbol_at(t, 1, ")"))) {
    next = 2;
  } else {
    return std::nullopt;
  }
  if (part_at(t, next) || (next == 1 && t[next].kind == TokenKind::Number)) return next;
  if (!capitalised_word(t[next])) return std::nullopt;
  const std::optional<StatedUnit> unit = next == 1 ? unit_words(t, 0) : std::nullopt;
  if (!unit || unit->token_count == 0) return unit_in_lower_case(t, next) ? std::nullopt : std::optional<std::size_t>(next);
  // "5.3 A 1200 kg car": no current stands before another value.
  const std::size_t after = 1 + unit->token_count;
  if (after < t.size() && t[after].kind == TokenKind::Number) return next;
  return plain_word(t, after) && asks_a_part(t) ? std::optional<std::size_t>(next) : std::nullopt;
}

constexpr std::array<std::string_view, 6> kReferenceWords{"fig", "figure", "table", "eq", "equation", "diagram"};

// "Fig. 4.3", "Table 2", "Eq. (5)": the number after a reference word, its point or bracket between.
std::optional<std::size_t> reference_number(std::span<const QuestionToken> t, std::size_t word) {
  if (t[word].kind != TokenKind::Word || !listed(kReferenceWords, t[word].lower)) return std::nullopt;
  std::size_t k = word + 1;
  if (is_symbol_at(t, k, ".")) ++k;
  if (k >= t.size() || t[k].kind != TokenKind::Number) return std::nullopt;
  const std::optional<StatedUnit> unit = unit_words(t, k);
  return unit && unit->token_count > 0 ? std::nullopt : std::optional<std::size_t>(k);
}

std::vector<QuestionToken> without_reference_numbers(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (const std::optional<std::size_t> number = reference_number(tokens, i)) {
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(*number));
    }
  }
  return tokens;
}

}  // namespace

std::vector<QuestionToken> without_problem_numbers(std::vector<QuestionToken> tokens) {
  tokens = without_reference_numbers(std::move(tokens));
  const std::optional<std::size_t> end = problem_number_end(tokens);
  if (!end) return tokens;
  tokens.erase(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(*end));
  tokens.front().after_space = true;
  return tokens;
}

}  // namespace velk
