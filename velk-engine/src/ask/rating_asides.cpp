/*
 * Takes brackets that state a part's rating out of a question's tokens and keeps each one's text
 * as an aside. A bracket comes either as one Group token, where a rating word in its text is
 * enough, or as separate tokens from "(" to ")", which must hold a number as well. The output
 * starts as a copy of the tokens before the first removed bracket, and later kept tokens are
 * appended to it.
 */
#include "ask/rating_asides.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/words.h"
#include "velk/text.h"

namespace velk {

namespace {

constexpr std::array<std::string_view, 4> kRatingWords = {"rated", "rating", "nominal", "tolerance"};

bool is_open(const QuestionToken& t) { return t.kind == TokenKind::Symbol && t.text == "("; }
bool is_close(const QuestionToken& t) { return t.kind == TokenKind::Symbol && t.text == ")"; }

// The words of a list group's text: "(rated 25 V, 10 mm diameter can)".
bool group_states_rating(const QuestionToken& group) {
  std::string word;
  // Only a non-letter triggers the test, so the added space makes sure a word at the very end is
  // tested too.
  for (const char c : group.text + " ") {
    if (is_ascii_letter(c)) {
      word += static_cast<char>(c | 0x20);
      continue;
    }
    if (listed(kRatingWords, word)) return true;
    word.clear();
  }
  return false;
}

std::string bracket_text(std::span<const QuestionToken> tokens) {
  std::string text;
  for (const QuestionToken& t : tokens) {
    if (!text.empty() && t.after_space) text += ' ';
    text += t.text;
  }
  return text;
}

}  // namespace

std::optional<std::vector<QuestionToken>> without_rating_asides(std::span<const QuestionToken> tokens,
                                                                std::vector<std::string>& asides) {
  // Most questions have no aside: the tokens are copied from the first one on.
  std::optional<std::vector<QuestionToken>> out;
  const auto copy_before = [&](std::size_t i) {
    // At a second aside `out` already holds the kept tokens, so copying again would bring back the
    // first bracket.
    if (!out) out.emplace(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(i));
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Group && starts_with(tokens[i].text, "(") && group_states_rating(tokens[i])) {
      copy_before(i);
      asides.push_back("rating " + tokens[i].text);
      continue;
    }
    if (is_open(tokens[i])) {
      std::size_t j = i + 1;
      bool rating = false, number = false;
      // A nested "(" also ends the scan: the outer bracket stays, and the loop later tries the
      // inner one by itself.
      for (; j < tokens.size() && !is_close(tokens[j]) && !is_open(tokens[j]); ++j) {
        rating = rating || (tokens[j].kind == TokenKind::Word && listed(kRatingWords, tokens[j].lower));
        number = number || tokens[j].kind == TokenKind::Number;
      }
      if (j < tokens.size() && is_close(tokens[j]) && rating && number) {
        copy_before(i);
        asides.push_back("rating " + bracket_text(tokens.subspan(i, j + 1 - i)));
        // With "(" at 3 and ")" at 7, the loop's own step goes on at 8.
        i = j;
        continue;
      }
    }
    if (out) out->push_back(tokens[i]);
  }
  return out;
}

}  // namespace velk
