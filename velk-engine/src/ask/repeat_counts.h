// How a measured value was taken, in brackets after it: "T = 1.737 s (average over 20 swings)",
// "0.63 s (timed over 10 oscillations)", "(mean of 5 readings)".
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// The counts in such a bracket go: they tell how often the value was measured, and state no
// value of their own. Only a bracket right after a value, opened by a word of averaging or timing,
// is read so; its words stay.
std::vector<QuestionToken> without_repeat_counts(std::vector<QuestionToken> tokens);

}  // namespace velk
