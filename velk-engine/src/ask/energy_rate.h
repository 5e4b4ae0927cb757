// An energy asked per second is a power: "the heat produced per second".
#pragma once

#include <span>

#include "ask/formula_reader.h"
#include "ask/tokens.h"

namespace velk {

// "How much heat is produced per second?", "What energy does it use each second?": where the asked
// label is an energy and "per second" (or "each" or "every second") follows it closely, the asked
// quantity becomes the power.
void read_energy_per_second(std::span<const QuestionToken> tokens, FormulaQuestion& q);

// "delivers 30 kJ of work per second and dumps 70 kJ/s as waste heat. How much heat per second
// ...?": where an energy is asked per second and energies are stated per second, a value written
// in an energy unit per second is the energy of each second too.
void read_energies_per_second(std::span<const QuestionToken> tokens, FormulaQuestion& q);

}  // namespace velk
