#include "ask/wanted_requests.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "ask/words.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 2> kWishSubjects = {"i", "we"};
constexpr std::array<std::string_view, 3> kWishVerbs = {"need", "want", "require"};
constexpr std::array<std::string_view, 4> kWishModals = {"can", "could", "would", "will"};
constexpr std::array<std::string_view, 6> kWishRequestVerbs = {"find", "calculate", "determine", "compute", "work", "give"};
// "can you find how fast ...": the question words that then ask themselves.
constexpr std::array<std::string_view, 3> kWishQuestionWords = {"how", "what", "which"};
// "I need the period", "we want its energy": what may open the wanted quantity.
constexpr std::array<std::string_view, 5> kWishedOpeners = {"the", "its", "his", "her", "their"};

bool wish_word_at(std::span<const QuestionToken> tokens, std::size_t i, std::string_view lower) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word && tokens[i].lower == lower;
}

template <std::size_t N>
bool wish_listed_at(std::span<const QuestionToken> tokens, std::size_t i, const std::array<std::string_view, N>& list) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word && listed(list, tokens[i].lower);
}

// "r1 = 1 kΩ -- can you find ...": a dash parts the data from the request as a full stop does.
constexpr std::array<std::string_view, 7> kWishSentenceMarks = {".", "?", "!", ":", "-", "\u2013", "\u2014"};

bool wish_starts_sentence(std::span<const QuestionToken> tokens, std::size_t i) {
  if (i == 0) return true;
  const QuestionToken& before = tokens[i - 1];
  return before.kind == TokenKind::Symbol && listed(kWishSentenceMarks, before.text);
}

QuestionToken wish_word_token(std::string_view word, bool after_space) {
  QuestionToken t;
  t.text = t.lower = std::string(word);
  t.after_space = after_space;
  return t;
}

// The tokens that open a wish at `i` ("I need", "we want to know") and the verb they stand for;
// 0 when none opens there.
std::size_t wish_length(std::span<const QuestionToken> tokens, std::size_t i) {
  if (!wish_listed_at(tokens, i, kWishSubjects) || !wish_listed_at(tokens, i + 1, kWishVerbs)) return 0;
  std::size_t end = i + 2;
  if (wish_word_at(tokens, end, "to") && (wish_word_at(tokens, end + 1, "know") || wish_word_at(tokens, end + 1, "find"))) end += 2;
  return wish_listed_at(tokens, end, kWishedOpeners) ? end - i : 0;
}

// "can you find", "could you please calculate": the modal and "you" before a request verb.
std::size_t wish_asked_length(std::span<const QuestionToken> tokens, std::size_t i) {
  if (!wish_listed_at(tokens, i, kWishModals) || !wish_word_at(tokens, i + 1, "you")) return 0;
  std::size_t verb = i + 2;
  if (wish_word_at(tokens, verb, "please")) ++verb;
  return wish_listed_at(tokens, verb, kWishRequestVerbs) ? verb - i : 0;
}

// "Show that its resistance is about 900 ohms.": the claim's value is the answer to find, no datum.
constexpr std::array<std::string_view, 3> kClaimVerbs = {"show", "verify", "confirm"};
constexpr std::array<std::string_view, 2> kClaimLinks = {"is", "are"};
constexpr std::array<std::string_view, 6> kClaimHedges = {"about", "approximately", "roughly", "around", "nearly", "close"};
constexpr std::size_t kClaimPhraseLimit = 8;

bool ends_claim(const QuestionToken& t) { return t.kind == TokenKind::Symbol && (t.text == "." || t.text == "?" || t.text == "!"); }

// Where the asked phrase of a claim opened at `i` ends (its "is"), and where the claim ends; none
// when no claim of a value opens there.
struct Claim {
  std::size_t link = 0;
  std::size_t end = 0;
};

std::optional<Claim> claim_at(std::span<const QuestionToken> tokens, std::size_t i) {
  if (!wish_listed_at(tokens, i, kClaimVerbs) || !wish_word_at(tokens, i + 1, "that")) return std::nullopt;
  std::size_t link = i + 2;
  while (link < tokens.size() && link < i + 2 + kClaimPhraseLimit && tokens[link].kind == TokenKind::Word && !wish_listed_at(tokens, link, kClaimLinks)) ++link;
  if (link == i + 2 || !wish_listed_at(tokens, link, kClaimLinks)) return std::nullopt;
  std::size_t number = link + 1;
  while (wish_listed_at(tokens, number, kClaimHedges) || wish_word_at(tokens, number, "to")) ++number;
  if (number >= tokens.size() || tokens[number].kind != TokenKind::Number) return std::nullopt;
  std::size_t end = number + 1;
  while (end < tokens.size() && !ends_claim(tokens[end])) {
    if (tokens[end].kind == TokenKind::Number) return std::nullopt;
    ++end;
  }
  return Claim{link, end};
}

QuestionToken wish_mark_token(std::string_view mark) {
  QuestionToken t;
  t.text = t.lower = std::string(mark);
  t.kind = TokenKind::Symbol;
  return t;
}

// "Show that X is about V" as "What is X?".
bool rewrite_claim(std::vector<QuestionToken>& tokens, std::size_t i) {
  const std::optional<Claim> claim = claim_at(tokens, i);
  if (!claim) return false;
  const bool after_space = tokens[i].after_space;
  const std::size_t end = claim->end < tokens.size() ? claim->end + 1 : claim->end;
  tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(claim->link), tokens.begin() + static_cast<std::ptrdiff_t>(end));
  tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(claim->link), wish_mark_token("?"));
  tokens[i] = wish_word_token("what", after_space);
  tokens[i + 1] = wish_word_token("is", true);
  return true;
}

}  // namespace

std::vector<QuestionToken> with_wanted_requests(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!wish_starts_sentence(tokens, i)) continue;
    if (rewrite_claim(tokens, i)) continue;
    if (const std::size_t wish = wish_length(tokens, i); wish > 0) {
      const bool after_space = tokens[i].after_space;
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens.begin() + static_cast<std::ptrdiff_t>(i + wish));
      tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i), wish_word_token("find", after_space));
      continue;
    }
    if (const std::size_t asked = wish_asked_length(tokens, i); asked > 0) {
      // "can you find how fast": the question word asks; else the request verb does.
      const std::size_t verb = i + asked;
      const bool question = wish_word_at(tokens, verb, "find") && wish_listed_at(tokens, verb + 1, kWishQuestionWords);
      const std::size_t end = question ? verb + 1 : verb;
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens.begin() + static_cast<std::ptrdiff_t>(end));
    }
  }
  return tokens;
}

}  // namespace velk
