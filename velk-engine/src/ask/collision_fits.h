// A head-on elastic collision read by its bodies: where the words name the collision, tell the
// bodies apart and ask one of them after it, the relations of such a collision are read although
// the question's other words rank them low ("How fast does the skittle fly off?").
#pragma once

#include <span>
#include <vector>

#include "ask/formula_reader.h"

namespace velk {

void add_collision_fits(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& question,
                        std::span<const CapabilityScore> candidates, std::vector<Reading>& readings);

}  // namespace velk
