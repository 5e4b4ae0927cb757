// "A 25 m rail is laid at −10 °C. How much longer is it at 40 °C?": the two temperatures of an
// expansion, each written as a state, are the start and the end of one warming.
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// The tokens with the word before the second of exactly two temperatures ("at", "on a") read as
// "to", where the first is written "at" or "from", the second is the warmer, the question asks how
// a size grows, and nothing links the two already. The tokens as they are otherwise.
std::vector<QuestionToken> with_expansion_ranges(std::vector<QuestionToken> tokens);

}  // namespace velk
