// Numbers a story states that are no physics data: money ("82 euros", "$30"), years ("built in
// 1978"), clock times ("at 2 a.m."), ages ("30 years old"), carats, counts of people and things
// ("28 students", "a crowd of 30 000").
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// The tokens without such numbers (and the currency sign or age unit that goes with them). A count
// of turns, swings or moles, or any number with a unit of physics, stays.
std::vector<QuestionToken> without_story_numbers(std::vector<QuestionToken> tokens);

}  // namespace velk
