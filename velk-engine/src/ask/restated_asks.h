// "How heavy is the piano (its weight)?": a bracket closing a how-question that names the asked
// quantity again says which quantity the adjective means.
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// The tokens with "How ADJ is X (its Q)?" written as "What is the Q of X?". Only where X and Q are
// words alone.
std::vector<QuestionToken> with_restated_asks(std::vector<QuestionToken> tokens);

}  // namespace velk
