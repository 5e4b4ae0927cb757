// Measured values written with their uncertainty: "12.0 ± 0.3 m/s", "2.0 +/- 0.1 m",
// "(6.4 ± 0.1) × 10^-14 N", "100 Ω ± 5%", "0.25 kg (± 0.01)", "0.50 kg (uncertainty 0.01 kg)".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/tokens.h"

namespace velk {

// The tokens with each uncertainty left out, so that the central value stands with its unit: the
// "±" and its number go, with that number's own unit or "%"; a bracketed value times a power of
// ten becomes one number ("(6.4 ± 0.1) × 10^-14" is 6.4e-14); after a word that names an
// uncertainty ("uncertainty", "error", "tolerance") its number goes and the words stay.
std::vector<QuestionToken> without_uncertainties(std::vector<QuestionToken> tokens);

// The note that names the uncertainties a question writes ("± 0.3") as not used; none if it writes none.
std::optional<std::string> uncertainty_note(std::string_view question);

}  // namespace velk
