/*
 * Rewrites the first how-question whose closing bracket names the asked quantity, and leaves other
 * token lists as they came. A matcher tries each position and returns only indices. The rewriter
 * then builds a new list from them: the tokens before the question, the new opening words, the
 * bracket's quantity, the subject, and the rest from the question mark on.
 */
#include "ask/restated_asks.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "ask/words.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 3> kRestateLinks = {"is", "are", "was"};
constexpr std::array<std::string_view, 3> kRestateOwners = {"its", "the", "their"};
// How many words the bracket's name of the quantity may hold.
constexpr std::size_t kRestatedWordLimit = 3;

bool restate_word(std::span<const QuestionToken> tokens, std::size_t i) { return i < tokens.size() && tokens[i].kind == TokenKind::Word; }

bool restate_mark(std::span<const QuestionToken> tokens, std::size_t i, std::string_view mark) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Symbol && tokens[i].text == mark;
}

QuestionToken restate_token(std::string_view word) {
  QuestionToken t;
  t.text = t.lower = std::string(word);
  t.after_space = true;
  return t;
}

struct Restated {
  std::size_t subject = 0;  // first word of X
  std::size_t open = 0;     // the bracket
  std::size_t close = 0;    // its end
};

// In "How heavy is the piano (its weight)?" with "How" at 0, the subject starts at 3, the bracket
// opens at 5 and closes at 8.
std::optional<Restated> restated_at(std::span<const QuestionToken> tokens, std::size_t how) {
  if (!restate_word(tokens, how) || tokens[how].lower != "how" || !restate_word(tokens, how + 1)) return std::nullopt;
  if (!restate_word(tokens, how + 2) || !listed(kRestateLinks, tokens[how + 2].lower)) return std::nullopt;
  std::size_t open = how + 3;
  while (restate_word(tokens, open)) ++open;
  // An empty subject fails here, and so does one broken by a number or a symbol, since the scan
  // stops at the first token that is not a word.
  if (open == how + 3 || !restate_mark(tokens, open, "(") || !restate_word(tokens, open + 1) ||
      !listed(kRestateOwners, tokens[open + 1].lower)) {
    return std::nullopt;
  }
  std::size_t close = open + 2;
  while (restate_word(tokens, close)) ++close;
  // The two taken off are the bracket and its owner word, so "(its weight)" counts 8 - 5 - 2 = 1
  // word. A bracket with the owner alone names no quantity and is refused.
  if (close == open + 2 || close - open - 2 > kRestatedWordLimit || !restate_mark(tokens, close, ")")) return std::nullopt;
  if (!restate_mark(tokens, close + 1, "?")) return std::nullopt;
  return Restated{how + 3, open, close};
}

}  // namespace

std::vector<QuestionToken> with_restated_asks(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::optional<Restated> r = restated_at(tokens, i);
    if (!r) continue;
    std::vector<QuestionToken> out(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(i));
    QuestionToken what = restate_token("what");
    what.text = tokens[i].text == "How" ? "What" : "what";
    what.after_space = tokens[i].after_space;
    out.push_back(std::move(what));
    out.push_back(restate_token("is"));
    out.push_back(restate_token("the"));
    // Starts past the bracket and its owner word: "the" is already written, and "its" would have
    // nothing before it to refer to.
    for (std::size_t k = r->open + 2; k < r->close; ++k) out.push_back(tokens[k]);
    out.push_back(restate_token("of"));
    for (std::size_t k = r->subject; k < r->open; ++k) out.push_back(tokens[k]);
    // Copying resumes after the closing bracket, so the question mark and any later sentences
    // stay.
    for (std::size_t k = r->close + 1; k < tokens.size(); ++k) out.push_back(tokens[k]);
    return out;
  }
  return tokens;
}

}  // namespace velk
