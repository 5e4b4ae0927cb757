// "1.5 litres of water (density 1000 kg/m^3, so 1.5 kg)", "a mass ratio of 3.0 (m0 = 3.0 t,
// mf = 1.0 t)": a value the text works out from two others states nothing new, and counts once.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ask/question_values.h"
#include "velk/units.h"

namespace velk {

// The values without those that restate others, where the slots' dimensions (`dims`) cannot take
// them: a value that is the product or quotient of two other stated values, or two values whose
// product or quotient is another stated value that a slot takes. `values` itself when none does,
// else `kept` holding the rest; each restatement is told in `notes`.
const std::vector<StatedValue>& without_restatements(const std::vector<StatedValue>& values,
                                                     std::span<const Dimension* const> dims,
                                                     std::vector<std::string>& notes, std::vector<StatedValue>& kept);

// "a 1200 kg craft ... using up 40 kg of xenon (final mass 1160 kg)": of three values of a unit that
// two slots take, one told spent ("fuel", "burns", "loses") that is the difference of the other two
// states nothing new. The values without it, as above.
const std::vector<StatedValue>& without_spent_differences(const std::vector<StatedValue>& values, std::span<const Dimension* const> dims,
                                                          std::vector<std::string>& notes, std::vector<StatedValue>& kept);

// "5 atm (1 atm = 101325 Pa)": one of a unit followed by its worth in another unit defines the
// unit and states no value. The values without such pairs, as above.
const std::vector<StatedValue>& without_unit_definitions(const std::vector<StatedValue>& values,
                                                         std::vector<std::string>& notes, std::vector<StatedValue>& kept);

}  // namespace velk
