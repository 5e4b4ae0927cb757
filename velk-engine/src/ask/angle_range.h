// "Find the acute angle between its velocity and the field": the word that chooses between the
// two angles a sine gives.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "velk/answer.h"
#include "velk/input_value.h"
#include "velk/pack.h"

namespace velk {

// "acute" or "obtuse" among the asked words, if one is.
std::optional<std::string> asked_angle_range(std::span<const std::string> asked_words);

// The answer for `target`, an angle, that lies in the range the word names (acute: at most a right
// angle; obtuse: above it), among the values the relation's solved forms give one by one; none
// unless exactly one does.
std::optional<AnswerRecord> answer_in_angle_range(const Pack& pack, const Relation& relation, const NamedInputs& inputs,
                                                  const std::string& target, std::string_view range);

}  // namespace velk
