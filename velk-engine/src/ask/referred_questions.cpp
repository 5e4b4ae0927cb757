/*
 * Rewrites a token list whose last sentence merely points back, so that it asks for the quantity
 * by name. The closing sentence is matched word for word against a small table; then the tokens
 * before it are searched backwards for a phrase that opens with "the" after a knowing word. A new
 * list is built when both steps succeed, and otherwise the input comes back unchanged.
 */
#include "ask/referred_questions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "ask/words.h"

namespace velk {
namespace {

// Closing questions that name nothing of their own.
constexpr std::array<std::array<std::string_view, 4>, 6> kPointingQuestions = {{{"what", "is", "it", ""},
                                                                                {"what", "is", "that", ""},
                                                                                {"what", "is", "this", ""},
                                                                                {"how", "much", "is", "it"},
                                                                                {"how", "big", "is", "it"},
                                                                                {"how", "large", "is", "it"}}};
// "wants to know the ...", "would like to know the ...", "asks for the ...".
constexpr std::array<std::string_view, 2> kKnowingWords = {"know", "for"};
// The word directly before the knowing word. "Wants to know" and "would like to know" both pass
// through "to", so the verb before that is not looked at.
constexpr std::array<std::string_view, 5> kKnowingLeads = {"to", "asks", "asked", "ask", "wonders"};

bool ends_sentence(const QuestionToken& t) {
  return t.kind == TokenKind::Symbol && (t.text == "." || t.text == "?" || t.text == "!" || t.text == ";");
}

QuestionToken word_token(std::string_view text, std::string_view lower) {
  QuestionToken t;
  t.text = std::string(text);
  t.lower = std::string(lower);
  t.after_space = true;
  return t;
}

// Where the closing question starts, when its words are one of the pointing questions.
std::optional<std::size_t> pointing_question(std::span<const QuestionToken> tokens) {
  if (tokens.empty() || tokens.back().text != "?") return std::nullopt;
  // Starts on the closing "?" and walks back to just after the previous sentence end. For "...
  // photon. What is it?" it stops at "What", which leaves 3 words.
  std::size_t start = tokens.size() - 1;
  while (start > 0 && !ends_sentence(tokens[start - 1])) --start;
  const std::size_t words = tokens.size() - 1 - start;
  for (const auto& question : kPointingQuestions) {
    // Shorter rows are padded with "", so the length of a row is its count of non-empty words.
    // Lengths must agree, or a longer question that merely begins like a row would match.
    const std::size_t n = static_cast<std::size_t>(std::count_if(question.begin(), question.end(), [](std::string_view w) { return !w.empty(); }));
    if (n != words) continue;
    bool same = true;
    for (std::size_t k = 0; k < n && same; ++k) same = tokens[start + k].kind == TokenKind::Word && tokens[start + k].lower == question[k];
    if (same) return start;
  }
  return std::nullopt;
}

// The phrase "the ..." that someone wants to know, up to the end of its sentence, before `end`.
std::optional<std::pair<std::size_t, std::size_t>> known_phrase(std::span<const QuestionToken> tokens, std::size_t end) {
  // Runs from the token before `end` down to index 1, so tokens[i - 1] exists and the mention
  // nearest to the closing question wins.
  for (std::size_t i = end; i-- > 1;) {
    const QuestionToken& t = tokens[i];
    if (t.kind != TokenKind::Word || !listed(kKnowingWords, t.lower)) continue;
    const QuestionToken& lead = tokens[i - 1];
    if (lead.kind != TokenKind::Word || !listed(kKnowingLeads, lead.lower)) continue;
    if (i + 1 >= end || tokens[i + 1].lower != "the") continue;
    std::size_t stop = i + 1;
    while (stop < end && !ends_sentence(tokens[stop])) ++stop;
    // At least one token must follow "the"; a bare "the" names nothing, and the search goes on
    // further back.
    if (stop > i + 2) return std::make_pair(i + 1, stop);
  }
  return std::nullopt;
}

}  // namespace

std::vector<QuestionToken> with_referred_questions(std::vector<QuestionToken> tokens) {
  const std::optional<std::size_t> question = pointing_question(tokens);
  if (!question) return tokens;
  const auto phrase = known_phrase(tokens, *question);
  if (!phrase) return tokens;
  // The earlier sentences stay whole, so their stated values are kept and the phrase then occurs
  // twice.
  std::vector<QuestionToken> out(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(*question));
  out.push_back(word_token("What", "what"));
  out.push_back(word_token("is", "is"));
  out.insert(out.end(), tokens.begin() + static_cast<std::ptrdiff_t>(phrase->first), tokens.begin() + static_cast<std::ptrdiff_t>(phrase->second));
  out.push_back(tokens.back());
  return out;
}

}  // namespace velk
