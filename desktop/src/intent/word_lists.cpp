#include "intent/word_lists.h"

#include <algorithm>

namespace telmor {

bool in_list(WordList list, std::string_view lower) { return std::find(list.begin(), list.end(), lower) != list.end(); }

bool any_word_in(Words words, WordList list) {
  return std::any_of(words.begin(), words.end(), [&](const PhraseWord& word) { return in_list(list, word.lower); });
}

bool has_word(Words words, std::string_view lower) { return first_word(words, lower).has_value(); }

std::string clause_text(Words words) {
  std::string text;
  for (const PhraseWord& word : words) {
    if (!text.empty()) text += ' ';
    text += word.lower;
  }
  return text;
}

bool clause_is_one_of(Words words, WordList phrases) { return in_list(phrases, clause_text(words)); }

std::optional<std::size_t> longest_leading_phrase(Words words, WordList phrases) {
  std::optional<std::size_t> longest;
  for (std::string_view phrase : phrases) {
    if (phrase_in_words(words, phrase) != std::optional<std::size_t>(0)) continue;
    const auto count = static_cast<std::size_t>(std::count(phrase.begin(), phrase.end(), ' ') + 1);
    if (!longest || count > *longest) longest = count;
  }
  return longest;
}

std::optional<std::size_t> first_word(Words words, std::string_view lower) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].lower == lower) return i;
  }
  return std::nullopt;
}

}  // namespace telmor
