// Questions that the screen itself answers, in one sentence and without an action: where the
// user is, which theme is on, and what a value of the open capability page is.
#pragma once

#include <string>
#include <vector>

#include "intent/outcome.h"
#include "intent/screen_context.h"
#include "intent/words.h"

namespace telmor {

RecogniserOutcome recognise_screen_question(Words words, const ScreenContext& context);
// "Kinetic energy KE is 24 J."
std::string describe_value(const ScreenAnswerValue& value);
std::vector<std::string> word_texts(Words words);

}  // namespace telmor
