// "oscillates with an amplitude of 5 cm", "its natural length is 15 cm", "pulled down 4 cm and
// released": the size of a swing, which the period of a spring or a pendulum does not depend on.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ask/formula_reader.h"
#include "velk/pack.h"

namespace velk {

// The stated lengths and angles that name the size of the swing, where the relation is an
// oscillator's that takes no amplitude, and the sizes of the oscillating thing ("0.6 m wide"),
// where its lengths are only amplitudes: they are left aside and named. Of one that takes an
// amplitude, only the spring's natural length is.
std::vector<std::string> oscillation_sizes(const Pack& pack, const Relation& relation, const FormulaQuestion& q);

// "How big are the steady oscillations?", "how large are the vibrations": the size of a swing asked
// by "how big" or "how large" is its amplitude. Sets the label where none is read.
void read_swing_size_label(std::span<const QuestionToken> tokens, FormulaQuestion& q);

}  // namespace velk
