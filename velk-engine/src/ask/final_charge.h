// The charge or energy a capacitor ends with once a source has charged it fully.
#pragma once

#include "ask/formula_reader.h"

namespace velk {

// "A 47 uF capacitor is charged through a 10 kΩ resistor from a 12 V battery. What is the final
// charge?", "Find the maximum charge stored": a capacitor charged from a source ends fully
// charged, at the source's voltage, so "final", "maximum" or "eventual" ask the charge or energy
// it then stores. Not where it discharges or a time is stated: it is then partly charged.
void read_final_charge(FormulaQuestion& q);

}  // namespace velk
