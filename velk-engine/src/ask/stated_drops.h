// "cooled by 50 K", "the temperature drops by 30 K": a change stated as a drop, read as a negative
// change by a relation whose sign tells a drop from a rise.
#pragma once

#include <vector>

#include "ask/question_values.h"

namespace velk {

struct Pack;
struct Relation;

// The index of the one stated temperature change written after a drop's verb and "by", where the
// relation leaves out cooling only for the sign of its change and the asked words name no
// contraction; none otherwise.
std::optional<std::size_t> stated_drop(const Pack& pack, const Relation& relation, const std::vector<StatedValue>& values,
                                       const std::vector<std::string>& asked_words);

// The values with the drop at `drop` made negative, in `out`.
const std::vector<StatedValue>& with_drop(const std::vector<StatedValue>& values, std::optional<std::size_t> drop,
                                          std::vector<StatedValue>& out);

}  // namespace velk
