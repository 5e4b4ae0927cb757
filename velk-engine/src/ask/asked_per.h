// "the kinetic energy per kilogram", "the flow rate per minute", "the force per wheel": a quantity
// asked per something, which is not the quantity a relation gives.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "ask/asked_unit.h"
#include "ask/tokens.h"

namespace velk {

struct AskedPer {
  std::string phrase;  // "per kilogram", "per unit mass"
  std::string noun;    // normalised: "kilogram", "mass"
};

// "per kilogram" where the asking clause writes "per" before a word, outside the asked unit and
// the units of the values it states; none otherwise, and none where the words before the asking
// clause name the noun too ("each cycle ... How much work per cycle?": asked in the terms stated).
std::optional<AskedPer> asked_per(std::span<const QuestionToken> tokens, const std::optional<AskedUnit>& unit);

}  // namespace velk
