// Alternating quantities written as their waveform: "V(t) = 15 sin(100πt) V".
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// "i(t) = 750 mA sin(100πt)", "v = 170 sin 377t volts", "V(t) = (12 V) cos(2π·50t)": a voltage or
// current written as amplitude times a sine or cosine is read as its peak value, "peak 750 mA".
// The unit is the one written beside the amplitude, or else after the waveform, or else the one
// the symbol names (v and e a voltage, i a current). The phase's argument is left out.
std::vector<QuestionToken> with_waveform_peaks(std::vector<QuestionToken> tokens);

}  // namespace velk
