// A rise to a stated height that the words give as the aim of a launch: a vertical throw.
#pragma once

#include "ask/formula_reader.h"

namespace velk {

// "A fountain jet must reach 5.0 m high. What launch speed is needed?": a body that rises to a
// stated height and is asked its speed is thrown straight up, and stops at the top. Not where an
// angle, a slope, a fall or another situation of motion is stated.
void read_vertical_rise(FormulaQuestion& q);

}  // namespace velk
