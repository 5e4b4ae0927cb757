// What a phrase is before any command is looked for: its courtesy words, a request this program
// never does, and whether it reads as a science question.
#pragma once

#include <vector>

#include "intent/outcome.h"
#include "intent/words.h"

namespace telmor {

// The words without the courtesy around them ("please", "can you", "for me", "thanks").
std::vector<PhraseWord> strip_politeness(std::vector<PhraseWord> words);
// Not recognised, or the refusal sentence with the help text.
RecogniserOutcome refuse_out_of_scope(Words words);
// A worded problem: two stated quantities and a question word.
bool is_early_question(Words words);
bool looks_like_question(Words words);

}  // namespace telmor
