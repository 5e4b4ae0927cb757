// "the driver's momentum goes from 1750 kg m/s to 0 with an average force of 5000 N. How long does
// it take?": the force on a body whose momentum falls acts against the motion, so a force stated
// by its size alone is read negative.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/question_values.h"
#include "velk/pack.h"

namespace velk {

// Where a time is asked, both momenta are stated and the final one is the smaller, the placed force
// of any sign that is stated without a sign is made negative, and a note says so.
void oppose_falling_momentum(const SymbolSpec& target, std::span<const SymbolSpec* const> slots,
                             std::span<const StatedValue* const> stated, std::vector<std::optional<std::string>>& placed,
                             std::vector<std::string>& notes);

}  // namespace velk
