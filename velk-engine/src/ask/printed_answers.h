// The answer a book prints after its problem: "... Find its acceleration. [Ans: 5.0 m/s²]",
// "(Ans. 5.0 m/s^2)", "Answer: 5.0 m/s^2".
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// The tokens without a printed answer at the end: after the last sentence, a bracket or a run
// opened by "Ans" or "Answer" that holds a number goes. It states no value of the problem.
std::vector<QuestionToken> without_printed_answers(std::vector<QuestionToken> tokens);

}  // namespace velk
