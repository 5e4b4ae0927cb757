// Signs that the wording of stated values gives: a reversal written as a signed pair.
#pragma once

#include <vector>

#include "ask/question_values.h"

namespace velk {

struct Pack;
struct Relation;

// "changes from 6 kg m/s to -4 kg m/s as it bounces off a wall": the two states of one kind that
// the relation takes as its initial and final values, stated as a from-to pair whose later value
// carries its sign. A rebound is then read in the signs written.
bool reversal_signed(const Pack& pack, const Relation& relation, const std::vector<StatedValue>& values);

}  // namespace velk
