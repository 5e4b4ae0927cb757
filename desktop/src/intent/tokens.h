// A phrase into words: punctuation set apart, thousands commas dropped, "1600x1000" and
// "120ohm" split, a sentence's final point dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "intent/words.h"

namespace telmor {

// The trimmed phrase with its punctuation rewritten, ready to split at white space.
std::string rewrite_phrase_characters(std::string_view phrase);
std::vector<PhraseWord> phrase_tokens(std::string_view phrase);

}  // namespace telmor
