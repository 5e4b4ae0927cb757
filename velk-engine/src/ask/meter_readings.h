// What an AC meter reads: its rms value.
#pragma once

#include "ask/formula_reader.h"

namespace velk {

// "The mains peaks at 340 V. What would a voltmeter read?", "What reading does an ammeter give?",
// "what would a multimeter (rms) read?": a meter asked of a question that states the peak (or
// amplitude) of a voltage or a current reads that quantity's rms value.
void read_meter_reading(FormulaQuestion& q);

}  // namespace velk
