// Alternating values stated from trough to crest: "20 V peak-to-peak", "a peak to peak current of 4 A".
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// A voltage or current named peak-to-peak ("p-p", "pk-pk", "Vpp") is twice the peak: its number is
// halved and the phrase becomes "peak".
std::vector<QuestionToken> with_peaks_from_peak_to_peak(std::vector<QuestionToken> tokens);

}  // namespace velk
