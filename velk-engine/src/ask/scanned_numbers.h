// Numbers as scanned pages and hurried typing leave them: "2 .5 A" (a blank inside a decimal),
// "0,5 H" (a decimal comma), "6.0 x 10-4 C" (a power of ten without its caret), "m s -1" (an
// exponent set apart from its unit).
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// Each such number rewritten as typed whole: "2.5", "0.5", "6.0e-4", "s-1". A comma between
// numbers of a list ("1,2,3", "2,3 and 4"), or before three digits (a thousands comma: "42,164"),
// stays a comma.
std::vector<QuestionToken> with_scanned_numbers(std::vector<QuestionToken> tokens);

}  // namespace velk
