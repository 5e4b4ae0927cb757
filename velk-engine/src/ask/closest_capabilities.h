// The capabilities closest to a question the reader could not read.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "ask/score.h"
#include "ask/tokens.h"

namespace velk {

struct ReaderIndex;

// Words that count, place, order or size things ("two", "between", "apart", "long") and name no
// physics.
bool is_counting_or_placing_word(std::string_view normal_word);

// The capabilities ranked by the question's physics words alone: "What is the gravitational force
// between two 5 kg masses 2 m apart?" ranks by "gravitational", "force" and "masses", not by the
// rare "two" and "between" of two resistors. By all content words where the question has no
// physics word.
std::vector<CapabilityScore> closest_capabilities(const ReaderIndex& index, std::span<const QuestionToken> core);

}  // namespace velk
