// Word lookup shared by the unit parser and its table (not part of the public interface).
#pragma once

#include <array>
#include <string_view>

#include "velk/units.h"

namespace velk {

using Exponents = std::array<int, kDimensionSlots>;

// A word's unit: a table symbol, then a special word ("°", "°C", "deg", ...), then a prefix
// followed by a symbol that takes one ("kN", "µF"). Its exponents (the table's own), with its
// scale and offset written to the caller's; null, and nothing written, when it is neither.
// The two numbers go straight into the caller's fields: a record returned through memory and
// then copied whole was read back in wider loads than it was written in.
const Exponents* unit_of_word(std::string_view word, double& scale, double& offset);

}  // namespace velk
