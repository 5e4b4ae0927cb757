// "feels 9g", "pulls 5 g's", "a 6 G turn": an acceleration written as a multiple of gravity.
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// Each multiple of gravity written as its acceleration in m/s^2, by the question's stated g
// ("take g = 9.8 m/s^2") or else standard gravity. A "g" that may be grams ("a 9 g bullet",
// "9 g of salt") stays as written.
std::vector<QuestionToken> with_gravity_multiples(std::vector<QuestionToken> tokens);

}  // namespace velk
