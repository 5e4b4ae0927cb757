// A word typed with one letter slipped ("teh", "enlage", "dubble") read as the one word of a
// vocabulary that it misses by a single edit.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "intent/screen_context.h"
#include "intent/word_lists.h"
#include "intent/words.h"

namespace telmor {

// One letter changed, added, left out, or two neighbours swapped, at the cost 1; a letter
// doubled or not doubled costs 1 too, and with one more change 2 ("dubble" for "double"). A
// word of three letters is read only through a swap: one changed letter of a short word makes
// another word too often. None when the word is no slip of the other.
std::optional<int> slip_cost(std::string_view typed, std::string_view word);
bool is_one_slip(std::string_view typed, std::string_view word);

// The one word of the list that the typed word misses by the cheapest slip; none when no word
// does or several do at that cost.
std::optional<std::string_view> slip_in(std::string_view typed, WordList list);

struct SlipReading {
  std::string typed;
  std::string read;
  friend bool operator==(const SlipReading&, const SlipReading&) = default;
};

// What the screen and the phrase words make known: a word known so is never read as a slip.
class SlipVocabulary {
 public:
  explicit SlipVocabulary(const ScreenContext& context);
  SlipVocabulary(const SlipVocabulary&) = delete;  // targets_ points into screen_words_
  SlipVocabulary& operator=(const SlipVocabulary&) = delete;
  bool knows(const PhraseWord& word) const;
  // The one word a slip of this unknown word reads as: a phrase word or a word on screen.
  std::optional<std::string> slip_of(const PhraseWord& word) const;
  // As slip_of, but only a command verb.
  std::optional<std::string> verb_slip_of(const PhraseWord& word) const;

 private:
  std::vector<std::string> screen_words_;  // sorted
  std::vector<std::string_view> targets_;  // the phrase words, the verbs and screen_words_
};

// The word as read, its typed form kept in the case it was typed where it can be.
PhraseWord read_as(const PhraseWord& typed, std::string_view read);

// "Read "teh" as "the"." for each reading, joined with one blank.
std::string slips_sentence(std::span<const SlipReading> readings);

}  // namespace telmor
