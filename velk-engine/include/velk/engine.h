// The solver: a capability, its named inputs and an optional target to one AnswerRecord.
// Every outcome, every kind of bad input included, comes back inside the record.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velk/answer.h"
#include "velk/input_value.h"
#include "velk/pack.h"

namespace velk {

AnswerRecord solve(const Pack& pack, std::string_view key, const NamedInputs& inputs,
                   const std::optional<std::string>& target);
AnswerRecord solve_procedure(const Pack& pack, std::string_view key, const NamedInputs& inputs);

// The symbol an input name (or a target text) means, by the five matching rules.
std::optional<std::string> match_input_symbol(const std::vector<SymbolSpec>& symbols, const Pack& pack,
                                              std::string_view name);

}  // namespace velk
