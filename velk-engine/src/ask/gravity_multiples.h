// Accelerations written as multiples of g: "feels 9g", "pulls 3 g's", "an acceleration of 2.5 g".
#pragma once

#include <vector>

#include "ask/tokens.h"
#include "velk/pack.h"

namespace velk {

// The model's standard gravity, from a relation symbol that defaults to it; null where none does.
const SymbolDefault* standard_gravity(const Pack& pack);

// The tokens with each multiple of g written as the acceleration it is: the number times the
// question's own "g = 9.8 m/s^2" where it states one, else times the model's standard gravity.
// A "g" after a number is a multiple only where it is plural ("3 g's", "4 gs") or where the words
// before the number tell of an acceleration ("feels", "pulls", "accelerates at", "a deceleration
// of"); elsewhere ("a 500 g block", "30 g of steam") it stays a gram.
std::vector<QuestionToken> with_gravity_multiples(std::vector<QuestionToken> tokens, const Pack& pack);

}  // namespace velk
