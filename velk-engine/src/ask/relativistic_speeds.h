// "A proton moves at 2.5e8 m/s. What is its kinetic energy?": the mechanics of a body's mass and
// speed that the relations hold is Newton's, which fails as the speed nears that of light.
#pragma once

#include <optional>
#include <string>

#include "velk/answer.h"
#include "velk/pack.h"

namespace velk {

// Speeds from this on (a fifth of light's) are relativistic.
inline constexpr double kRelativisticSpeed = 5.99584916e7;

// Why a relation of a mass and a speed does not hold for the answer: a stated or solved speed
// of a fifth of light's or more of the body whose mass it takes; none otherwise. The speeds of
// gravity (an orbit's, an escape) and of light itself are no body's in that sense.
std::optional<std::string> relativistic_speed(const Relation& relation, const AnswerRecord& answer);

}  // namespace velk
