// Printed answers after a problem.
#include "ask/printed_answers.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "ask/words.h"
#include "velk/text.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 3> kAnswerWords{"ans", "answer", "answers"};

bool ends_sentence(const QuestionToken& t) {
  return t.kind == TokenKind::Symbol && (t.text == "." || t.text == "?" || t.text == "!");
}

bool is_answer_word(const QuestionToken& t) { return t.kind == TokenKind::Word && listed(kAnswerWords, t.lower); }

// "[Ans: 5.0 m/s²]": a square bracket is one token, read from its text.
bool printed_answer_group(const QuestionToken& t) {
  if (t.kind != TokenKind::Group || t.text.front() != '[') return false;
  const std::vector<QuestionToken> inside = tokenize_question(std::string_view(t.text).substr(1, t.text.size() - 2));
  return !inside.empty() && is_answer_word(inside.front());
}

// Where a printed answer starts at `i`, running to the end of the tokens with a number in it.
bool printed_answer_from(std::span<const QuestionToken> t, std::size_t i) {
  if (i + 1 == t.size() && printed_answer_group(t[i])) return true;
  const std::size_t word = t[i].kind == TokenKind::Symbol && t[i].text == "(" ? i + 1 : i;
  if (word >= t.size() || !is_answer_word(t[word])) return false;
  for (std::size_t k = word + 1; k < t.size(); ++k) {
    if (t[k].kind == TokenKind::Number) return true;
  }
  return false;
}

}  // namespace

std::vector<QuestionToken> without_printed_answers(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    if (!ends_sentence(tokens[i - 1]) || !printed_answer_from(tokens, i)) continue;
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens.end());
    break;
  }
  return tokens;
}

}  // namespace velk
