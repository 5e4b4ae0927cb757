// The relation half of solve; engine.cpp finds the capability and hands relations here.
#pragma once

#include <optional>
#include <string>

#include "velk/answer.h"
#include "velk/input_value.h"
#include "velk/pack.h"

namespace velk {

AnswerRecord solve_relation(const Pack& pack, const Relation& relation, const NamedInputs& inputs,
                            const std::optional<std::string>& target);

}  // namespace velk
