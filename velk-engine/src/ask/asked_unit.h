// "What is its kinetic energy in kJ?", "How fast (rad/s) must it turn?", "the wavelength (in nm)?":
// the unit the asking clause wants its answer in.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "ask/tokens.h"
#include "velk/units.h"

namespace velk {

struct AskedUnit {
  std::string text;     // as written, joined: "kJ", "rad/s"
  Dimension dimension;
  std::size_t start = 0;  // the tokens of the unit, "in" and brackets left out
  std::size_t end = 0;    // one past its last token
};

// The unit after "in" that closes the asking clause, or in brackets in it or right after its
// "?"; none where no such unit is written.
std::optional<AskedUnit> asked_unit(std::span<const QuestionToken> tokens);

// Whether a unit of that dimension measures a quantity of the other: angles count as pure
// numbers ("rad/s" of a frequency).
bool unit_measures(const Dimension& unit, const Dimension& quantity);

// An angle per time: "rad/s", "rpm".
bool turning_rate(const Dimension& unit);

}  // namespace velk
