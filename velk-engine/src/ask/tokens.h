// Question tokens: a question text cut into words, numbers, bracketed groups and symbols, and
// the core of a token list (leading request phrases and trailing punctuation left out).
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

// The order is part of the contract (probe and debug output show it as a number).
enum class TokenKind { Word, Number, Group, Symbol };

struct QuestionToken {
  std::string lower;  // `text` lower-cased; a parenthesised Group keeps a plain copy of `text`
  std::string text;   // the characters after typographic normalisation
  double value = std::numeric_limits<double>::quiet_NaN();  // a Number's value, else NaN
  bool after_space = false;  // first in the text, or right after white space
  TokenKind kind = TokenKind::Word;
};

// Only this many characters of a text are read, and at most this many tokens made.
inline constexpr std::size_t kQuestionCharLimit = 2000;
inline constexpr std::size_t kQuestionTokenLimit = 400;

// Never fails; stops at kQuestionTokenLimit tokens (callers test for that count).
std::vector<QuestionToken> tokenize_question(std::string_view text);

// Whether the text is one or more ASCII digits.
inline bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the token at `i` is the mark `text`; false past the end.
inline bool is_symbol_at(std::span<const QuestionToken> tokens, std::size_t i, std::string_view text) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Symbol && tokens[i].text == text;
}

// ASCII letters and blanks, with "-" or "'" only between two letters, of at most
// kQuestionCharLimit characters: the words, phrases and names of a pack mostly. Such a text cuts
// into its runs between blanks, each a word token after a blank, and is cut directly.
bool is_plain_words(std::string_view text);

// The runs between blanks of a plain text, at most kQuestionTokenLimit of them: the word tokens
// that tokenize_question makes of it. `visit` takes each run in turn.
template <class Visit>
void for_each_plain_word(std::string_view text, Visit visit) {
  std::size_t count = 0;
  for (std::size_t k = text.find_first_not_of(' '); k != std::string_view::npos && count < kQuestionTokenLimit;
       k = text.find_first_not_of(' ', k), ++count) {
    const std::size_t end = std::min(text.find(' ', k), text.size());
    visit(text.substr(k, end - k));
    k = end;
  }
}

// At least as many as for_each_plain_word visits: room to reserve.
inline std::size_t plain_word_bound(std::string_view text) {
  return std::min(static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1, kQuestionTokenLimit);
}

// A half-open range of token positions.
struct TokenRange {
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const TokenRange&, const TokenRange&) = default;
};

// The tokens that carry the content: "please", "can you", "what is", ... at the front and
// ".", "?", "!" at the back are left out. A leading phrase is never the whole question.
TokenRange question_core(std::span<const QuestionToken> tokens);

}  // namespace velk
