// "oscillates with an amplitude of 5 cm", "its natural length is 15 cm", "pulled down 4 cm and
// released": the size of a swing, which the period of a spring or a pendulum does not depend on.
#pragma once

#include <string>
#include <vector>

#include "ask/formula_reader.h"
#include "velk/pack.h"

namespace velk {

// The stated lengths and angles that name the size of the swing, where the relation is an
// oscillator's that takes no amplitude: they are left aside and named.
std::vector<std::string> oscillation_sizes(const Pack& pack, const Relation& relation, const FormulaQuestion& q);

}  // namespace velk
