// Moving around the program by phrase: a search, one of the search results or other readings by
// its number, and opening this model or one capability by words.
#pragma once

#include <span>
#include <string>

#include "intent/outcome.h"
#include "intent/screen_context.h"
#include "intent/words.h"

namespace telmor {

RecogniserOutcome recognise_search(Words words);
RecogniserOutcome recognise_alternative_choice(Words words, const ScreenContext& context);
// The later symbols are the symbol-like words of the clauses after this one: a capability with
// those inputs is preferred.
RecogniserOutcome recognise_open(Words words, std::span<const std::string> later_symbols);

}  // namespace telmor
