// Motion under a constant acceleration, read by what the question states: a relation of such
// motion that the stated values, the values its wording implies and the asked quantity fill
// completely is read although its words rank it low.
#pragma once

#include <span>
#include <vector>

#include "ask/formula_reader.h"

namespace velk {

// "brakes", "speeds up", "from rest", "comes to a stop": the question says the speed or the rate
// of turning changes.
bool speed_changes(const FormulaQuestion& question);

// Motion at a constant velocity, which a changing speed rules out.
bool assumes_constant_velocity(const Relation& relation);

// "Distance covered while braking?" of a relation of constant acceleration: where both its speeds
// are stated or implied and neither is negative, the body never turns back, and the distance it
// travels is its displacement, the relation's one length. Null otherwise.
const SymbolSpec* distance_as_displacement(const Pack& pack, const Relation& relation, const FormulaQuestion& question);

// Adds those readings when the question speaks of a speeding up, a slowing down, a start from
// rest or a stop, and no reading of `readings` is complete.
void add_accelerated_fits(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& question,
                          std::span<const CapabilityScore> candidates, std::vector<Reading>& readings);

}  // namespace velk
