// The closest capabilities of an unread question, by its physics words.
#include "ask/closest_capabilities.h"

#include <algorithm>
#include <array>

#include "ask/readings.h"
#include "ask/score.h"
#include "ask/words.h"
#include "velk/ask.h"
#include "velk/text.h"

namespace velk {
namespace {

constexpr std::size_t kShortestStem = 5;

// In their normal forms ("others" -> "other").
constexpr std::array<std::string_view, 57> kCountingOrPlacingWords = {
    "one",     "two",      "three",   "four",    "five",     "six",     "seven",   "eight",   "nine",
    "ten",     "eleven",   "twelve",  "twenty",  "hundred",  "thousand", "million", "dozen",   "single",
    "double",  "twice",    "triple",  "half",    "pair",     "both",    "each",    "every",   "other",
    "another", "several",  "some",    "same",    "identical", "equal",  "between", "apart",   "among",
    "away",    "together", "beside",  "next",    "near",     "nearby",  "behind",  "opposite",
    "first",   "third",    "last",    "then",     "after",   "before", "long",   "short",   "large",
    "small",   "big",      "tiny",    "huge"};

// The word and the vocabulary's words of its stem: "gravitational" also meets the topic
// "gravitation", "magnet" meets "magnetic". Words only a few letters apart ("beat", "bead") do not.
QueryWord with_stem_relatives(const ReaderIndex& index, const std::string& word) {
  QueryWord out = fuzzy_matches(index, word, false);
  std::erase_if(out, [&](const Expansion& x) {
    const std::string_view shorter = x.word.size() < word.size() ? x.word : word;
    const std::string_view longer = x.word.size() < word.size() ? word : x.word;
    return shorter.size() < kShortestStem || !starts_with(longer, shorter);
  });
  if (out.empty()) out.push_back(Expansion{word, 1.0f});
  return out;
}

}  // namespace

bool is_counting_or_placing_word(std::string_view normal_word) { return listed(kCountingOrPlacingWords, normal_word); }

std::vector<CapabilityScore> closest_capabilities(const ReaderIndex& index, std::span<const QuestionToken> core) {
  std::vector<QueryWord> words = content_words(core, kQueryWordLimit);
  std::vector<QueryWord> physics;
  for (const QueryWord& w : words) {
    if (!is_counting_or_placing_word(w.front().word)) physics.push_back(with_stem_relatives(index, w.front().word));
  }
  return score_capabilities(index, physics.empty() ? words : physics);
}

}  // namespace velk
