// Slips of one letter. The words on screen (input symbols and meanings, choices, figure titles,
// answer values, the path) and the words commands are made of are known and never read as a
// slip; an unknown word is read as the one word it misses by a slip, or stays as typed.
#include "intent/slips.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "intent/command_verbs.h"
#include "intent/references.h"
#include "intent/unit_words.h"
#include "velk/text.h"

namespace telmor {
namespace {

// The words commands are made of besides their verbs.
constexpr std::string_view kPhraseWords[] = {
    "the",     "to",      "of",      "for",     "by",      "and",     "then",    "with",     "from",
    "into",    "as",      "at",      "on",      "in",      "it",      "this",    "that",     "is",
    "be",      "my",      "its",     "value",   "input",   "all",     "page",    "figure",   "figures",
    "graph",   "graphs",  "plot",    "plots",   "chart",   "diagram", "picture", "image",    "screen",
    "window",  "bigger",  "larger",  "smaller", "higher",  "greater", "longer",  "shorter",  "faster",
    "slower",  "twice",   "times",   "half",    "percent", "more",    "less",    "little",   "bit",
    "slightly", "much",   "answer",  "result",  "second",  "third",   "first",   "last",     "again",
    "please",  "theme",   "dark",    "light",   "mode",    "sidebar", "navigation", "explanation",
};

// Only small letters pass, so callers must lower the text first; empty text fails.
bool ascii_letters(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// For "teh" and "the" the first difference is at 1; "e" and "h" stand crossed there and nothing is
// left to compare after them.
bool swapped_neighbours(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t first = 0;
  while (first < a.size() && a[first] == b[first]) ++first;
  // Equal texts, and texts that differ only in the last letter, have no pair left to swap; this
  // also keeps the reads at first + 1 in range.
  if (first + 1 >= a.size()) return false;
  return a[first] == b[first + 1] && a[first + 1] == b[first] && a.substr(first + 2) == b.substr(first + 2);
}

bool one_changed(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i] ? 1 : 0;
  return differ == 1;
}

// The longer text is the shorter one with one letter more.
bool one_more(std::string_view longer, std::string_view shorter) {
  // The order of the arguments matters, so slip_cost calls this both ways round to cover a letter
  // added and a letter left out.
  if (longer.size() != shorter.size() + 1) return false;
  std::size_t i = 0;
  while (i < shorter.size() && longer[i] == shorter[i]) ++i;
  // Skips the extra letter and compares the rest: "enlarge" and "enlage" part at 4, and both go on
  // with "ge". If the shorter text runs out first, the extra letter is the last one and both rests
  // are empty.
  return longer.substr(i + 1) == shorter.substr(i);
}

// Each run of one letter written once: "dubble" is "duble".
std::string single_letters(std::string_view text) {
  std::string single;
  for (char c : text) {
    if (single.empty() || single.back() != c) single += c;
  }
  return single;
}

void add_words_of(std::vector<std::string>& words, std::string_view text) {
  std::string run;
  const auto close = [&] {
    // The moved string has no defined content, so the clear below is needed before the next run.
    if (!run.empty()) words.push_back(std::move(run));
    run.clear();
  };
  for (char c : velk::lower_unicode(text)) {
    // Bytes from 0x80 up belong to letters or signs outside ASCII; keeping them all stops a
    // character from being cut in the middle.
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
      run += c;
    } else {
      close();
    }
  }
  // Text that ends in a word has no separator after it to close the run.
  close();
}

std::vector<std::string> screen_words(const ScreenContext& context) {
  std::vector<std::string> words;
  for (const ScreenInput& input : context.inputs) {
    // A symbol goes in whole, while meanings, choices, titles and names are cut into words.
    words.push_back(velk::lower_unicode(input.symbol));
    add_words_of(words, input.meaning);
    for (const std::string& choice : input.choices) add_words_of(words, choice);
  }
  for (const ScreenAnswerValue& value : context.answer_values) {
    words.push_back(velk::lower_unicode(value.symbol));
    add_words_of(words, value.meaning);
  }
  for (const std::string& title : context.figure_titles) add_words_of(words, title);
  for (const std::string& name : context.path_names) add_words_of(words, name);
  add_words_of(words, context.capability_name);
  // knows() looks words up by binary search, which needs this order.
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

}  // namespace

std::optional<int> slip_cost(std::string_view typed, std::string_view word) {
  if (!ascii_letters(typed) || !ascii_letters(word) || typed == word) return std::nullopt;
  // The sizes are unsigned, so 2 is added on one side rather than subtracted on the other, where a
  // short word would wrap round.
  if (typed.size() < 3 || typed.size() > word.size() + 2 || word.size() > typed.size() + 2) return std::nullopt;
  if (swapped_neighbours(typed, word)) return 1;
  // The swap is tested above this line because it is the only slip allowed for three letters.
  if (typed.size() < 4) return std::nullopt;
  if (one_changed(typed, word) || one_more(typed, word) || one_more(word, typed)) return 1;
  // A letter typed twice or once too few is a slip of its own, and may come with one more:
  // "dubble" misses "double" by a b and the o.
  const std::string a = single_letters(typed);
  const std::string b = single_letters(word);
  // Catches two doubling slips in one word: "bigerr" and "bigger" differ in two places, but both
  // shrink to "biger".
  if (a == b) return 1;
  if (one_changed(a, b) || one_more(a, b) || one_more(b, a)) return 2;
  return std::nullopt;
}

bool is_one_slip(std::string_view typed, std::string_view word) { return slip_cost(typed, word).has_value(); }

// Keeps the cheapest word so far and whether another shares its cost: "fight" misses both "light"
// and "right" by one letter, so a list with both gives none.
std::optional<std::string_view> slip_in(std::string_view typed, WordList list) {
  std::optional<std::string_view> found;
  int best = 0;
  bool tied = false;
  for (std::string_view word : list) {
    const std::optional<int> cost = slip_cost(typed, word);
    // The list may hold a word twice, as when a phrase word is also on screen; the repeat must not
    // count as a tie with itself.
    if (!cost || (found && (*cost > best || word == *found))) continue;
    // A cheaper word clears an earlier tie, since only ties at the lowest cost matter.
    tied = found && *cost == best;
    found = word;
    best = *cost;
  }
  if (tied) return std::nullopt;
  return found;
}

// The screen words must be complete before targets_ takes views of them; changing that vector
// later would leave the views dangling. The verbs are held as views too, so their text must
// outlive this object.
SlipVocabulary::SlipVocabulary(const ScreenContext& context) : screen_words_(screen_words(context)) {
  targets_.assign(std::begin(kPhraseWords), std::end(kPhraseWords));
  for (std::string_view verb : command_verbs()) targets_.push_back(verb);
  for (const std::string& word : screen_words_) targets_.push_back(word);
}

bool SlipVocabulary::knows(const PhraseWord& word) const {
  const std::string& lower = word.lower;
  if (!ascii_letters(lower)) return true;  // numbers, signs, symbols with digits, words in other scripts
  if (in_list(kPhraseWords, lower) || in_list(command_verbs(), lower) || is_stop_word(lower)) return true;
  if (std::binary_search(screen_words_.begin(), screen_words_.end(), lower)) return true;
  // The unit reader takes a span and looks at the case as typed, so the whole word is passed and
  // not just its lowered text. With no neighbour, only units of one word count.
  const PhraseWord alone[] = {word};
  return unit_from_words(alone, 0).has_value();
}

std::optional<std::string> SlipVocabulary::slip_of(const PhraseWord& word) const {
  if (knows(word)) return std::nullopt;
  // Copied into a string, so the result does not depend on the life of this vocabulary.
  if (const std::optional<std::string_view> found = slip_in(word.lower, targets_)) return std::string(*found);
  return std::nullopt;
}

// Only verbs compete here, so a phrase or screen word that is as close cannot cause a tie. This
// can therefore find a verb where slip_of finds nothing.
std::optional<std::string> SlipVocabulary::verb_slip_of(const PhraseWord& word) const {
  if (knows(word)) return std::nullopt;
  if (const std::optional<std::string_view> verb = slip_in(word.lower, command_verbs())) return std::string(*verb);
  return std::nullopt;
}

PhraseWord read_as(const PhraseWord& typed, std::string_view read) {
  const bool capital = !typed.raw.empty() && typed.raw.front() >= 'A' && typed.raw.front() <= 'Z';
  std::string raw(read);
  // The shift works only for a first letter from a to z, which holds for words found by slip_in:
  // "Teh" read as "the" becomes "The". Capitals after the first letter are not carried over.
  if (capital && !raw.empty()) raw.front() = static_cast<char>(raw.front() - 'a' + 'A');
  return phrase_word(std::move(raw));
}

// The sentences keep the order of the readings; with no readings the result is empty.
std::string slips_sentence(std::span<const SlipReading> readings) {
  std::string sentence;
  for (const SlipReading& reading : readings) {
    if (!sentence.empty()) sentence += ' ';
    sentence += fmt::format("Read \"{}\" as \"{}\".", reading.typed, reading.read);
  }
  return sentence;
}

}  // namespace telmor
