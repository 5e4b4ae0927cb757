// A request worded as a wish, a question to the reader or a claim to show: "I need the angular
// frequency", "can you find how fast light moves", "show that its resistance is about 900 ohms".
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// The tokens with such an opening, at the start of a sentence, written as the plain request:
// "I need the X" as "find the X", "can you find the X" as "find the X", and "can you find how
// fast ..." as "how fast ...", and "Show that X is about V." as "What is X?", the claimed value
// being the answer to find.
std::vector<QuestionToken> with_wanted_requests(std::vector<QuestionToken> tokens);

}  // namespace velk
