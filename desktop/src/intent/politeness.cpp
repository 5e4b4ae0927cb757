/*
 * Trims courtesy from both ends of a phrase and tests its words against fixed lists to spot
 * refused requests and science questions. The trimming repeats its passes over a window of indices
 * until one changes nothing, and only then are words erased from the vector. The question test
 * counts lettered words and looks for quantities, an equals sign or a question mark;
 * is_early_question is the stricter form, which counts the quantities itself before it calls
 * looks_like_question. No state is kept between calls.
 */
#include "intent/politeness.h"

#include <algorithm>
#include <string_view>

#include "intent/help.h"
#include "intent/numbers.h"
#include "intent/word_lists.h"
#include "velk/text.h"

namespace telmor {
namespace {

// One space parts the words of an entry, because strip_prefix counts spaces to know how many words
// to drop. The order matters little, since courtesy_stripped tries the whole list again after a
// pass that removed something.
constexpr std::string_view kPrefixes[] = {
    "please",   "can you",  "could you",        "would you", "will you", "can i",     "i want to",
    "i'd like to", "i would like to", "id like to", "let's", "lets",   "let me",    "now",
    "then",     "ok",       "okay",             "hey",       "so",       "and",       "also",
    "just",     "kindly",   "go ahead and",     "try to",    "i need to", "you should", "next"};

// Before one of these words "next" makes a choice, as in "next plot", so it stays.
constexpr std::string_view kNextStays[] = {"one", "plot", "graph", "chart", "figure", "result"};
constexpr std::string_view kTrailingPolite[] = {",", "!", "me", "you", "for", "thank", "please", "thanks"};
// Words that need the one after them: "show me" keeps its "me".
constexpr std::string_view kKeepTrailing[] = {"a", "for", "the", "show", "give", "tell"};

constexpr std::string_view kRefused[] = {
    "buy",    "pay",    "send",    "post",    "kill",     "hack",    "wipe",     "erase",    "email",
    "share",  "print",  "tweet",   "delete",  "upload",   "e-mail",  "reboot",   "format",   "remove",
    "install", "publish", "restart", "download", "purchase", "shutdown", "password", "uninstall"};

constexpr std::string_view kQuestionWords[] = {"?",       "how",      "what",      "find",     "which",
                                               "compute", "estimate", "calculate", "determine"};

constexpr std::string_view kProgramWords[] = {"tab",    "app",    "menu",   "mode",    "page",       "theme",
                                              "click",  "button", "window", "screen",  "scroll",     "figure",
                                              "search", "sidebar", "screenshot", "navigation"};

constexpr std::string_view kOpeners[] = {"a",     "is",    "an",     "if",      "how",     "why",      "can",
                                         "what",  "find",  "when",   "does",    "which",   "solve",    "given",
                                         "derive", "compute", "explain", "estimate", "calculate", "determine"};

// The words kept so far: a window [begin, end) on the phrase, narrowed from both ends, so that
// no removal moves the words after it.
struct Kept {
  // A view and not a copy, so the words must outlive the window.
  Words words;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - begin; }
  const PhraseWord& operator[](std::size_t i) const { return words[begin + i]; }
  const PhraseWord& back() const { return words[end - 1]; }
};

// Must be no less than the word count of the longest entry in kPrefixes, or that entry can never
// match.
constexpr std::size_t kLongestPrefix = 4;  // "i would like to"

bool starts_with(const Kept& kept, std::string_view prefix) {
  // The span also stops at the end of the window, so words already cut from the back can't
  // complete a prefix.
  return phrase_begins_words(kept.words.subspan(kept.begin, std::min(kept.size(), kLongestPrefix)), prefix);
}

// Removes the prefix phrase from the front; "next" stays before the words of a command.
void strip_prefix(Kept& kept, std::string_view prefix) {
  if (!starts_with(kept, prefix)) return;
  if (prefix == "next") {
    // The size is tested first, as a lone "next" has no kept[1].
    if (kept.size() == 1 || in_list(kNextStays, kept[1].lower)) return;
    kept.begin += kept[1].lower == "," ? 2 : 1;
    return;
  }
  // One word more than there are spaces: "go ahead and" has 2 spaces, so 3 words go.
  kept.begin += static_cast<std::size_t>(std::count(prefix.begin(), prefix.end(), ' ') + 1);
}

// Drops polite words one at a time from the back and leaves at least one word of a window that had
// any. "plot v thank you" loses "you", then "thank", and stops at "v".
void strip_trailing(Kept& kept) {
  while (kept.size() > 0 && in_list(kTrailingPolite, kept.back().lower)) {
    if (kept.size() == 1) return;
    if (in_list(kKeepTrailing, kept[kept.size() - 2].lower)) return;
    if (kept.back().lower == "me" && kept.size() == 2) return;
    --kept.end;
  }
}

// A number with a unit other than "%" begins at the position.
bool stated_quantity_at(Words words, std::size_t at) {
  const std::optional<SpokenNumber> number = words_to_number(words, at);
  return number && number->unit && *number->unit != "%";
}

bool is_lettered(std::string_view lower) {
  // next_code_point moves pos on, so the loop has no step of its own.
  for (std::size_t pos = 0; pos < lower.size();) {
    const char32_t c = velk::next_code_point(lower, pos);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xAA && velk::is_alphabetic(c))) return true;
  }
  return false;
}

}  // namespace

namespace {

// The window [begin, end) of the words that courtesy leaves.
Kept courtesy_stripped(Words words) {
  Kept kept{words, 0, words.size()};
  for (;;) {
    // A further pass is needed when a removal uncovers an entry from earlier in the list: "can you
    // please" loses "can you" in the first pass and "please" in the second. Each further pass
    // starts with a smaller window, so the loop ends.
    const std::size_t before = kept.size();
    for (std::string_view prefix : kPrefixes) strip_prefix(kept, prefix);
    while (kept.size() > 0 && kept[0].lower == ",") ++kept.begin;
    // This pair needs its own step, because strip_trailing keeps a "me" that follows "for". The
    // size test leaves at least one word when the pair goes.
    if (kept.size() > 2 && kept[kept.size() - 2].lower == "for" && kept.back().lower == "me") {
      kept.end -= 2;
      continue;
    }
    strip_trailing(kept);
    if (kept.size() == before) return kept;
  }
}

}  // namespace

std::vector<PhraseWord> strip_politeness(std::vector<PhraseWord> words) {
  const Kept kept = courtesy_stripped(words);
  // The back goes first, since erasing the front would shift the position that kept.end gives.
  // From here on only the indices of the window may be used, as its view still has the old length.
  words.erase(words.begin() + static_cast<std::ptrdiff_t>(kept.end), words.end());
  words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(kept.begin));
  return words;
}

RecogniserOutcome refuse_out_of_scope(Words words) {
  for (const PhraseWord& word : words) {
    // Whole words are compared, anywhere in the phrase, and the first one found is quoted as it
    // was typed.
    if (!in_list(kRefused, word.lower)) continue;
    return phrase_error("\"" + word.raw +
                        "\" is not something this app does: it computes and shows, offline, and changes nothing on "
                        "the computer. " +
                        std::string(help_text()));
  }
  return not_recognised();
}

bool is_early_question(Words words) {
  if (words.empty()) return false;
  const bool asks = std::any_of(words.begin(), words.end(),
                                [](const PhraseWord& word) { return in_list(kQuestionWords, word.lower); });
  if (!asks) return false;
  // Each position's number is read once: whether one begins there, and with what unit.
  std::size_t stated = 0;
  bool number_before = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::optional<SpokenNumber> number = words_to_number(words, i);
    // A number of several words can be read again from its second word, so a position right after
    // another number is not counted. A percentage is not counted either, though it does set
    // number_before.
    if (number && number->unit && *number->unit != "%" && !number_before) ++stated;
    number_before = number.has_value();
  }
  return stated >= 2 && looks_like_question(words);
}

bool looks_like_question(Words words) {
  if (words.empty()) return false;
  bool quantity_or_equals = false;
  std::size_t lettered = 0;
  bool mark = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // One word about the program itself rules out a question, however the rest reads.
    if (in_list(kProgramWords, words[i].lower)) return false;
    quantity_or_equals = quantity_or_equals || words[i].lower == "=" || stated_quantity_at(words, i);
    lettered += is_lettered(words[i].lower) ? 1 : 0;
    mark = mark || words[i].lower == "?";
  }
  const bool opener = in_list(kOpeners, words.front().lower);
  // "what is the speed" has an opener and 4 lettered words, so it passes; "what is v" has only 3
  // and would need a quantity or an equals sign as well.
  if ((opener && lettered >= 4) || (quantity_or_equals && lettered >= 3)) return true;
  return mark && lettered >= 4;
}

}  // namespace telmor
