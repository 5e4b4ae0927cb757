// One typed word of a search, matched as the user wrote it: its normal form may be shorter than
// what was typed ("lens" is "len"), and a vocabulary word may stand for a plural that was typed
// with a slip ("lense" for "lens").
#pragma once

#include <string_view>

#include "ask/score.h"

namespace velk {

struct ReaderIndex;

// The expansions of the normal form of `word` (lower case, no apostrophes). A normal form of
// fewer than four characters that is shorter than the word (a plural written out) begins no
// longer words but those the word itself begins. When the vocabulary neither holds nor begins the
// normal form, the vocabulary words of fewer than four characters whose written plural is one
// edit from the word come in at the weight of one edit. At most kExpansionLimit, best first.
QueryWord search_word_matches(const ReaderIndex& index, std::string_view word, bool typing);

}  // namespace velk
