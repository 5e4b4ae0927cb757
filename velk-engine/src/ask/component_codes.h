// Values written as parts lists write them: "a 1k resistor", "a 2k2 resistor", "a 100n capacitor".
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// A number with a bare prefix letter right after it, before "resistor" or "capacitor", is in that
// element's unit: "1k resistor" is 1 kohm, "100n capacitor" 100 nF; digits after the letter are
// its decimals ("2k2" is 2.2 kohm, "4R7" 4.7 ohm, "4n7" 4.7 nF).
std::vector<QuestionToken> with_component_codes(std::vector<QuestionToken> tokens);

}  // namespace velk
