// An instruction after the question on how to give the answer: "Image distance? (give sign)",
// "What is its speed? Give your answer in km/h to 3 s.f.".
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// The tokens without such a closing instruction: it asks nothing and states no value (the "3" of
// "3 s.f." is no datum). One that asks for the sign leaves the bracket "(sign)" in its place,
// which the reader reads as that request. Brackets such as "[2 marks]" stay.
std::vector<QuestionToken> without_answer_instructions(std::vector<QuestionToken> tokens);

}  // namespace velk
