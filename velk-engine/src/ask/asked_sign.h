// "deceleration (give acceleration with sign)?", "(give the sign)", "(signed)": the question asks
// for the answer with its sign.
#pragma once

#include <span>

#include "ask/tokens.h"

namespace velk {

// A bracket that asks for the sign: it holds "sign" or "signed" and no word that waives it
// ("no sign", "without sign", "ignore the sign", "magnitude").
bool asks_signed_answer(std::span<const QuestionToken> tokens);

}  // namespace velk
