// "How far is the spring compressed?": of the two extensions an energy allows, stretched or
// squeezed by the same length, the length is asked.
#pragma once

#include <optional>
#include <string>

#include "velk/answer.h"
#include "velk/input_value.h"
#include "velk/pack.h"

namespace velk {

// The answer for `target`, an extension, as the one of its solved forms that gives a length of
// zero or more, where the others give the same length the other way; none otherwise.
std::optional<AnswerRecord> answer_as_extension_size(const Pack& pack, const Relation& relation, const NamedInputs& inputs,
                                                     const std::string& target);

}  // namespace velk
