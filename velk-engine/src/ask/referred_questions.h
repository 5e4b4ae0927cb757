// A story's closing question that only points back: "The patient wants to know the energy carried
// by each photon. What is it?" asks what the earlier sentence names.
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// The tokens with a closing "What is it?" ("What is that?", "How much is it?") written as
// "What is the energy carried by each photon?", where an earlier sentence says someone wants to
// know that quantity. Other tokens are returned as they are.
std::vector<QuestionToken> with_referred_questions(std::vector<QuestionToken> tokens);

}  // namespace velk
