// Sections: search, choosing a result or a reading. Opening by words has its own file.
#include "intent/navigation.h"

#include <fmt/format.h>

#include <vector>

#include "intent/word_lists.h"

namespace telmor {
namespace {

constexpr std::string_view kSearchVerbs[] = {
    "search for",   "search",      "look for",  "look up",   "lookup",  "find me",
    "search the app for", "is there", "are there", "where is", "where are", "show me capabilities for",
    "show me capabilities about", "find capabilities for", "find capabilities about", "capabilities for",
    "capabilities about", "find"};
constexpr std::string_view kSearchFillers[] = {"a",    "an",      "on",       "to",        "the",        "for",
                                               "any",  "some",    "with",     "about",     "stuff",      "things",
                                               "related", "anything", "something", "capability", "capabilities"};

// "alternative" is also in kNextWords, so "show the alternative", which names no position, gives
// the first reading.
constexpr std::string_view kReadingWords[] = {"reading",     "readings",    "closest",
                                              "suggestion",  "alternative", "interpretation"};
// These need a verb from kChooseVerbs somewhere in the phrase: "show the second one" passes by
// "show" and "one". They are not needed when the verb is pick, choose or select.
constexpr std::string_view kResultWords[] = {"hit",    "one",     "match",  "entry",
                                             "result", "results", "option", "capability"};
constexpr std::string_view kChooseVerbs[] = {"go",   "use",  "try",   "pick",   "open",
                                             "take", "show", "click", "choose", "select"};
constexpr std::string_view kPickVerbs[] = {"pick", "choose", "select"};
constexpr std::string_view kNextWords[] = {"next", "other", "another", "alternative"};

// "choose 1", "pick 2": digits right after the first of choose, pick or select.
std::optional<std::uint64_t> picked_number(Words words) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    // The scan ends at the first pick verb, whether or not a number follows it. A verb as the last
    // word has nothing after it, so the loop bound leaves it out.
    if (in_list(kPickVerbs, words[i].lower)) return plain_number(words[i + 1].lower);
  }
  return std::nullopt;
}

// The position the words name among the total: an ordinal, "last", "#2", or a bare number picked.
std::optional<std::uint64_t> named_position(Words words, std::uint64_t total) {
  // An ordinal wins over a picked number. The result may still be 0 or above the total, so both
  // callers check the range before they use it.
  if (const std::optional<std::uint64_t> k = ordinal_word(words, total)) return k;
  return picked_number(words);
}

// Positions count from 1. The caller decides which list of readings is meant, and the same list
// gives the count and the names in the error sentences.
RecogniserOutcome choose_reading(Words words, std::span<const std::string> readings) {
  const std::size_t n = readings.size();
  if (n == 0) return phrase_error("no other reading is on screen (ask a question first)");
  const std::optional<std::uint64_t> k = named_position(words, n);
  const bool next = any_word_in(words, kNextWords);
  if (!k) {
    // Nothing records which reading was shown last, so "another reading" without a position is
    // reading 1 each time.
    if (next) return recognised_one(Reading{ItemSelector::number(1)});
    return phrase_error(fmt::format("which reading: {}", joined(readings, "; ")));
  }
  // With three readings on screen, "choose 5" ends here as "there are 3 other readings, not 5".
  if (*k == 0 || *k > n) return phrase_error(fmt::format("there are {} other readings, not {}", n, *k));
  return recognised_one(Reading{ItemSelector::number(*k)});
}

// What is on screen decides what a number means: search results come first, then the closest
// readings, then the other readings. Changing this order would make "choose 2" act on a different
// list.
RecogniserOutcome choose_result(Words words, const ScreenContext& context) {
  const std::size_t r = context.search_results.size();
  if (r > 0) {
    const std::optional<std::uint64_t> k = named_position(words, r);
    // With results on screen but no position named, the clause is not claimed, and the readings
    // are not tried either.
    if (!k) return not_recognised();
    if (*k == 0 || *k > r) return phrase_error(fmt::format("there are {} search results, not {}", r, *k));
    return recognised_one(Choose{*k});
  }
  if (!context.closest_readings.empty()) return choose_reading(words, context.closest_readings);
  // The other readings are taken only for digits right after a pick verb, as in "choose 2". A
  // looser phrase such as "open the second one" falls through to the checks below.
  if (picked_number(words) && !context.other_readings.empty()) return choose_reading(words, context.other_readings);
  if (has_word(words, "result") || has_word(words, "results")) {
    return phrase_error("there are no search results (search first)");
  }
  return not_recognised();
}

}  // namespace

// The search text is what follows the verb, without "?" and without the filler words at its front:
// "search for anything about Drag" searches for "Drag". When only fillers follow, the search still
// runs, with an empty text.
RecogniserOutcome recognise_search(Words words) {
  const std::optional<std::size_t> verb = longest_leading_phrase(words, kSearchVerbs);
  if (!verb) return not_recognised();
  // A bare "find" is not taken as a search; "find me" matches two words and "find capabilities
  // for" three, so they go on.
  if (words[0].lower == "find" && *verb == 1) return not_recognised();
  std::vector<PhraseWord> object;
  for (const PhraseWord& word : words.subspan(*verb)) {
    if (word.lower != "?") object.push_back(word);
  }
  std::size_t first = 0;
  while (first < object.size() && in_list(kSearchFillers, object[first].lower)) ++first;
  std::string text;
  // The raw words are joined, so the user's capitals are kept. Fillers after the first real word
  // stay in the text.
  for (std::size_t i = first; i < object.size(); ++i) text += (text.empty() ? "" : " ") + object[i].raw;
  return recognised_one(Search{std::move(text)});
}

RecogniserOutcome recognise_alternative_choice(Words words, const ScreenContext& context) {
  if (words.empty()) return not_recognised();
  if (any_word_in(words, kReadingWords)) {
    // A reading word settles that a reading is meant, even when search results are on screen; the
    // closest readings are preferred to the other ones.
    return choose_reading(words, context.closest_readings.empty() ? context.other_readings : context.closest_readings);
  }
  const bool verb = any_word_in(words, kChooseVerbs);
  // "pick 2" passes on its verb alone, while "show 2" does not, because "show" also needs a word
  // such as "one" or "result".
  if (!verb || (!any_word_in(words, kResultWords) && !any_word_in(words, kPickVerbs))) return not_recognised();
  return choose_result(words, context);
}

}  // namespace telmor
