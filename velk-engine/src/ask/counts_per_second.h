// "How many waves pass per second?", "How many revolutions per second is that?": a count of cycles
// asked each second is a frequency.
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// The tokens with such a question, "how many" and a noun of cycles up to a closing "per second"
// (or "each second", "every second", "a second"), written as "what is the frequency".
std::vector<QuestionToken> with_counts_per_second(std::vector<QuestionToken> tokens);

}  // namespace velk
