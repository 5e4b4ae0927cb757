// Bodies counted in words.
#include "ask/counted_bodies.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "ask/readings.h"
#include "ask/words.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 10> kBodyCounts = {"two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "pair"};
constexpr std::array<std::string_view, 5> kCountedSameWords = {"identical", "equal", "similar", "same", "of"};
constexpr std::array<std::string_view, 7> kCountedWholeWords = {"total", "together", "combined", "altogether", "all", "system", "both"};
constexpr std::array<std::string_view, 4> kCountedOneWords = {"each", "one", "single", "either"};
// Counted in tokens after the count word, numbers and units included: in "three identical 2 kg
// steel balls" the noun is the fifth and just within reach.
constexpr std::size_t kCountedReach = 5;

bool counted_word_at(std::span<const QuestionToken> tokens, std::size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Word; }

struct CountedBodies {
  std::string phrase;
  std::string noun;     // normalised: "spring"
  bool valued = false;  // a value of each before the noun: "three 2 kg balls"
};

// The counted plural noun after the count word at `at`, skipping "identical" and one value.
std::optional<CountedBodies> counted_bodies_at(std::span<const QuestionToken> tokens, std::size_t at) {
  CountedBodies out;
  for (std::size_t k = at + 1; k < tokens.size() && k <= at + kCountedReach; ++k) {
    const QuestionToken& t = tokens[k];
    if (t.kind == TokenKind::Number) {
      // A second number before the noun means the phrase does not state one value for each body,
      // so it is given up.
      if (out.valued) return std::nullopt;
      out.valued = true;
      continue;
    }
    if (t.kind != TokenKind::Word) return std::nullopt;
    if (listed(kCountedSameWords, t.lower)) continue;
    const std::string noun = normalize_word(t.lower);
    // The unit of the value ("2 kg masses"), or no plural noun.
    if (noun == t.lower || noun.size() <= 3) {
      // After a value, words that are no plural noun are passed over, as "kg" and "steel" in "2 kg
      // steel balls". Without a value the first such word ends the search.
      if (out.valued) continue;
      return std::nullopt;
    }
    // The phrase keeps the question's own spelling from the count word to the noun, because the
    // doubt quotes it.
    for (std::size_t i = at; i <= k; ++i) out.phrase += (i > at ? " " : "") + tokens[i].text;
    out.noun = noun;
    return out;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> counted_bodies_doubt(std::span<const QuestionToken> tokens) {
  // The clause splits the work: words for the whole or for one body are sought inside it, counts
  // only before it.
  const TokenRange clause = question_verb(tokens);
  const std::size_t end = std::min(clause.end, tokens.size());
  bool whole = false;
  std::vector<std::string> each;  // "each spring": the nouns asked one of
  for (std::size_t k = clause.start; k < end; ++k) {
    if (!counted_word_at(tokens, k)) continue;
    whole = whole || listed(kCountedWholeWords, tokens[k].lower);
    // The noun is normalised here as it is in counted_bodies_at, so that "each spring" can match
    // "springs".
    if (listed(kCountedOneWords, tokens[k].lower) && counted_word_at(tokens, k + 1)) each.push_back(normalize_word(tokens[k + 1].lower));
  }
  if (!whole && each.empty()) return std::nullopt;
  for (std::size_t at = 0; at < clause.start; ++at) {
    if (!counted_word_at(tokens, at) || !listed(kBodyCounts, tokens[at].lower)) continue;
    const std::optional<CountedBodies> bodies = counted_bodies_at(tokens, at);
    // A count word without a readable noun does not end the search; a later one may still raise
    // the doubt.
    if (!bodies) continue;
    const bool one_asked = std::find(each.begin(), each.end(), bodies->noun) != each.end();
    // "Three 2 kg balls" with "total" is doubtful because 2 kg is the mass of one ball, and "four
    // springs" with "each spring" because the stated load is shared. The opposite pairings raise
    // no doubt: a value stated for each body already suits a question about one.
    if ((bodies->valued && whole) || (!bodies->valued && one_asked)) {
      return fmt::format("the wording '{}' counts bodies this reader does not combine", bodies->phrase);
    }
  }
  return std::nullopt;
}

}  // namespace velk
