// The reading by kinds: where the asked words name no symbol of a candidate relation, the kinds
// of the stated values and the asked kind pick the asked symbol, the one that the stated values
// leave open when they fill every other input of the relation.
#pragma once

#include <span>
#include <vector>

#include "ask/formula_reader.h"

namespace velk {

// Adds the readings by kinds of the best candidates when no reading of `readings` is complete.
void add_kind_readings(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& question,
                       std::span<const CapabilityScore> candidates, std::vector<Reading>& readings);

}  // namespace velk
