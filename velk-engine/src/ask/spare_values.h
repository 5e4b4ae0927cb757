// "(the car is 4.2 m long)", "the wires are 2 m long", "c = 2400 J kg^-1 K^-1" beside a latent heat,
// "mass on top 0.3 kg" of a spring's stored energy: a value whose own words tell what it is, and
// which the relation has no quantity for, is data for another step of the problem, left aside and
// named.
#pragma once

#include <cstddef>
#include <span>

#include "ask/formula_reader.h"
#include "ask/question_values.h"
#include "velk/pack.h"

namespace velk {

// "cord length 2 m", "length of lead 2 m", "natural length 15 cm": the length of a thing, where the
// relation takes no length of a thing other than a radius that another stated length names.
bool spare_body_length(const Pack& pack, const Relation& relation, const SymbolSpec& target, const StatedValue& value,
                       const FormulaQuestion& q);

// "its base is 0.3 m by 0.5 m": the sides of a rectangle, one datum of the thing's size, where the
// relation takes no length or area.
bool spare_rectangle_side(const Pack& pack, const Relation& relation, std::span<const StatedValue> values, std::size_t index);

// The second side of such a pair, which counts with the first as one value left aside.
bool second_side(std::span<const StatedValue> values, std::size_t index);

// "c = 2400 J kg^-1 K^-1" where no temperature is stated or asked: a value per kelvin that
// nothing in the question can multiply.
bool spare_per_kelvin(const SymbolSpec& target, const Dimension* target_dimension, const StatedValue& value,
                      const FormulaQuestion& q);

// "the water temperature is 28 °C" of a pressure at a depth: a temperature its own words name, where
// nothing asked or stated is taken per kelvin.
bool spare_temperature(const Pack& pack, const SymbolSpec& target, const Dimension* target_dimension, const StatedValue& value,
                       const FormulaQuestion& q);

// "mass on top 0.3 kg" of the energy stored in a spring: a load resting on it, which the energy
// of its compression does not take.
bool spare_spring_load(const Pack& pack, const Relation& relation, const SymbolSpec& target, const StatedValue& value);

// "supply 12 V", "a 9 V battery": the voltage of the circuit's source, which is not that across any
// one element of it.
bool source_voltage(const Pack& pack, const StatedValue& value);

}  // namespace velk
