// "A 470 µF capacitor (rated 25 V, 10 mm diameter can) is charged to 12 V": a bracket that states
// a part's rating gives data about the part, not about the state the question asks of.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/tokens.h"

namespace velk {

// The tokens without the brackets that state a rating, with each bracket's text added to `asides`
// as the unused value it names; none when the question has no such bracket.
std::optional<std::vector<QuestionToken>> without_rating_asides(std::span<const QuestionToken> tokens,
                                                                std::vector<std::string>& asides);

}  // namespace velk
