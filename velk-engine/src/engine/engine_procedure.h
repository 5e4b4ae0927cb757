// The procedure solver's finishing steps, shared by its expression and native paths.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "velk/answer.h"
#include "engine/engine_target.h"
#include "velk/json.h"
#include "velk/pack.h"

namespace velk {

// The finished answer: "SOLVED" when the check measure is at most 1e-9, else the checks'
// "INTERNAL_ERROR" (unit, solved_for, target, si, name and equation still filled).
AnswerRecord check_outputs(const Procedure& procedure, std::vector<NamedValue> outputs, double measure,
                           const std::vector<SiValue>& si, const std::vector<std::string>& order,
                           const SymbolValues& values, const SymbolTexts& texts, const Pack& pack);

// A native hook's outputs with the units of their declared kinds.
std::vector<NamedValue> native_outputs(const std::vector<std::pair<std::string, Json>>& outputs,
                                       const Procedure& procedure, const Pack& pack);

}  // namespace velk
