// A unit written in brackets after a quantity's name or symbol, as data tables head their
// columns: "F (N) = 4.80", "x (mm) = 35", "Q (mA·h) = 2000", "m [kg] = 5", "t (in s) = 4.0".
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// The bracket moves after the number that "=" or ":" gives, as its unit: "L (m) = 1.50" reads as
// "L = 1.50 m", so that the name or symbol stands against its value. A bracket that holds anything
// but a unit, or a number with a unit of its own, stays as written.
std::vector<QuestionToken> with_bracketed_units_after_values(std::vector<QuestionToken> tokens);

}  // namespace velk
