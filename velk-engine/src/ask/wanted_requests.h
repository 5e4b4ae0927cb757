// A request worded as a wish or a question to the reader: "I need the angular frequency", "can you
// find how fast light moves", "could you calculate its energy".
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// The tokens with such an opening, at the start of a sentence, written as the plain request:
// "I need the X" as "find the X", "can you find the X" as "find the X", and "can you find how
// fast ..." as "how fast ...".
std::vector<QuestionToken> with_wanted_requests(std::vector<QuestionToken> tokens);

}  // namespace velk
