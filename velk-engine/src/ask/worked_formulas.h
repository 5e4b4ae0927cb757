// "I = 2mR²/5 → I = 0.004 kg·m²": a formula worked out to the value after the arrow states the value
// once; its own numbers are no stated values.
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// The tokens without each "symbol = formula" that an arrow ("→", "⇒", "->", "=>") leads on from.
std::vector<QuestionToken> without_worked_formulas(std::vector<QuestionToken> tokens);

}  // namespace velk
