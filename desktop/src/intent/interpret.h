// The phrase interpreter: one plain-English phrase, read against the window's state report,
// becomes the actions to run (with an optional sentence), or an error sentence. It performs
// nothing and keeps nothing between phrases.
#pragma once

#include <string_view>
#include <vector>

#include "intent/outcome.h"
#include "intent/words.h"
#include "velk/json.h"

namespace telmor {

IntentResult interpret_phrase(std::string_view phrase, const velk::Json& state);

// The words cut at ",", ";", "and", "then" and "after that"; "?" dropped, no empty clause.
std::vector<std::vector<PhraseWord>> split_clauses(Words words);

}  // namespace telmor
