// "Three 2 kg balls ... their total momentum?", "Four identical springs hold a 40 kg platform. What
// force does each spring carry?": bodies counted in words, whose values a relation of one body
// neither adds up nor shares out.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "ask/tokens.h"

namespace velk {

// The doubt where the question counts two or more bodies and asks for the whole of those it
// states a value of each for ("their total"), or for one of those it states no value for ("each
// spring"); none otherwise.
std::optional<std::string> counted_bodies_doubt(std::span<const QuestionToken> tokens);

}  // namespace velk
