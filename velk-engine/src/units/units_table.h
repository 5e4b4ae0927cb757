// Word lookup shared by the unit parser and its table (not part of the public interface).
#pragma once

#include <optional>
#include <string_view>

#include "velk/units.h"

namespace velk {

// A word's unit: a table symbol, then a special word ("°", "°C", "deg", ...), then a prefix
// followed by a symbol that takes one ("kN", "µF"). False, and unit untouched, when it is neither.
bool unit_of_word(std::string_view word, Unit& unit);

}  // namespace velk
