// A value followed by its worth in another unit, in brackets: "12 kWh (4.32 × 10^7 J)",
// "0.5 atm (50,650 Pa)", "2 L (= 0.002 m^3)".
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// The tokens without each bracket that only restates the value before it in another unit: the
// same dimension and, in SI, within 2% of it (a printed conversion is rounded). A bracket that
// disagrees, or holds anything more, stays.
std::vector<QuestionToken> without_bracketed_conversions(std::vector<QuestionToken> tokens);

}  // namespace velk
