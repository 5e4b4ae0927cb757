// "A 40 kg crate ... The normal force is 392 N": a body's mass whose weight is a stated force
// states nothing new, and a relation that takes the force may leave the mass aside.
#pragma once

#include <span>

#include "ask/question_values.h"
#include "velk/pack.h"
#include "velk/units.h"

namespace velk {

// Whether `mass` is a mass whose weight, with the model's standard gravity or the rounder g of
// textbooks, is within a few percent of another of `values` that has a force's unit and that a
// slot of `dims` takes.
bool weight_is_stated(const Pack& pack, const StatedValue& mass, std::span<const StatedValue> values,
                      std::span<const Dimension* const> dims);

}  // namespace velk
