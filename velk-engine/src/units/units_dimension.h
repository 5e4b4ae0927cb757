// In-place dimension arithmetic for the unit parser (not part of the public interface).
#pragma once

#include <cstdint>

#include "velk/units.h"

namespace velk {

// into + other, into - other and into times p/q, with the results of dimension_add,
// dimension_sub and dimension_pow but no copies. False where those give none; into is then
// left in no particular state.
bool dimension_add_into(Dimension& into, const Dimension& other);
bool dimension_sub_into(Dimension& into, const Dimension& other);
bool dimension_pow_into(Dimension& into, std::int64_t p, std::int64_t q);

}  // namespace velk
