// "a wavelength of 589 nm in vacuum and 442 nm in a certain liquid": the medium named right after a
// wavelength tells which of a relation's two wavelengths it is.
#pragma once

#include <span>

#include "ask/question_values.h"
#include "velk/pack.h"

namespace velk {

// Adds to the table the scores of the wavelengths whose following words name vacuum (or air) or a
// medium, where the relation takes a wavelength of each.
void add_medium_scores(std::span<const StatedValue> values, std::span<const SymbolSpec* const> slots, ScoreTable& table);

}  // namespace velk
