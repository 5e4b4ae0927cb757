// Word lists against the words of a clause: a word anywhere, every word, the whole clause, and
// the longest phrase of a verb list at the clause's start. Lists hold lower-case words.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "intent/words.h"
#include "velk/text.h"

namespace telmor {

using WordList = std::span<const std::string_view>;

bool in_list(WordList list, std::string_view lower);
// Some word of the clause is in the list.
bool any_word_in(Words words, WordList list);
bool has_word(Words words, std::string_view lower);
// The lower forms joined with single blanks.
std::string clause_text(Words words);
bool clause_is_one_of(Words words, WordList phrases);
// The number of words of the longest phrase of the list that begins the clause.
std::optional<std::size_t> longest_leading_phrase(Words words, WordList phrases);
// Position of the first word with that lower form.
std::optional<std::size_t> first_word(Words words, std::string_view lower);
using velk::joined;

}  // namespace telmor
