// The states of a capacitor that a question implies: fully charged by its source, or discharging
// through a resistor with no source.
#pragma once

#include "ask/formula_reader.h"

namespace velk {

// "A 47 uF capacitor is charged through a 10 kΩ resistor from a 12 V battery. What is the final
// charge?", "Find the maximum charge stored": a capacitor charged from a source ends fully
// charged, at the source's voltage, so "final", "maximum" or "eventual" ask the charge or energy
// it then stores. Not where it discharges or a time is stated: it is then partly charged.
void read_final_charge(FormulaQuestion& q);

// "A 100 uF capacitor at 10 V is connected across a 20 kΩ resistor": a capacitor that holds a
// stated voltage, joined to a resistance with no source in the circuit, discharges.
void read_implied_discharge(FormulaQuestion& q);

}  // namespace velk
