// Signs that the wording of stated values gives: a drop read as a negative change, a reversal
// written as a signed pair.
#pragma once

#include <vector>

#include "ask/question_values.h"

namespace velk {

struct Pack;
struct Relation;

// The index of the one stated temperature change written after a drop's verb and "by", where the
// relation leaves out cooling only for the sign of its change and the asked words name no
// contraction or size (the question's words say "how much"); none otherwise.
std::optional<std::size_t> stated_drop(const Pack& pack, const Relation& relation, const std::vector<StatedValue>& values,
                                       const std::vector<std::string>& asked_words, const std::vector<std::string>& words);

// The values with the drop at `drop` made negative, in `out`.
const std::vector<StatedValue>& with_drop(const std::vector<StatedValue>& values, std::optional<std::size_t> drop,
                                          std::vector<StatedValue>& out);

// "changes from 6 kg m/s to -4 kg m/s as it bounces off a wall": the two states of one kind that
// the relation takes as its initial and final values, stated as a from-to pair whose later value
// carries its sign. A rebound is then read in the signs written.
bool reversal_signed(const Pack& pack, const Relation& relation, const std::vector<StatedValue>& values);

}  // namespace velk
