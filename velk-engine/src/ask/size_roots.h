// "How far is the spring stretched?", "By how much is it compressed?": a size asked of a relation
// whose formula gives it with either sign (x = ±sqrt(2U/k)).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "ask/tokens.h"
#include "velk/answer.h"
#include "velk/input_value.h"
#include "velk/pack.h"

namespace velk {

// The question asks "how far", "how much", "how high", "how deep", "how big" or "how large":
// an amount, never a signed one.
bool asks_how_much(std::span<const QuestionToken> tokens);

// The asked symbol is a spring's extension or compression: a length, which has no sign of its own.
bool asks_extension(const Relation& relation, const std::string& target);

// The answer for `target` where the relation's solved forms give one value and its negative: the
// one that is not negative. None unless exactly that holds.
std::optional<AnswerRecord> answer_of_size(const Pack& pack, const Relation& relation, const NamedInputs& inputs,
                                           const std::string& target);

}  // namespace velk
