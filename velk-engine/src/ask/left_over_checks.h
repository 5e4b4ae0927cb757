// "A pendulum 1.0 m long has a period of 5.0 s with g = 9.8 m/s^2. What is the mass of the bob?":
// a value one relation leaves aside that, with the other stated values, fills every quantity of
// another relation is a statement of that relation, and is checked against it.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "ask/question_values.h"
#include "ask/wording.h"
#include "velk/pack.h"

namespace velk {

// The doubt when `left`, with others of `values`, fills another relation than `relation` whose
// equation they disagree with, or which holds every value `relation` places (the texts of
// `placed`); none when no relation is filled so, or it agrees and leaves a placed value out. Only
// relations whose situation `situations` allow are weighed.
std::optional<std::string> left_over_disagreement(const Pack& pack, const Relation& relation,
                                                  std::span<const StatedValue> values, const StatedValue& left,
                                                  std::span<const std::string> placed, const WordSet& situations);

}  // namespace velk
