// "taking the direction of motion as negative", "up is positive", "(positive downward)": a sign
// convention of a direction that the question states.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace velk {

struct DirectionConvention {
  std::string phrase;       // as written: "up as positive"
  bool vertical = false;    // of up or down
  bool down_positive = false;  // down taken as positive, or up as negative
};

// The first convention that sets a direction's sign: a direction word, then "as" or "is" (or
// "taken as") and "positive" or "negative", or "positive" or "negative" right before a direction
// word. None where the question states none.
std::optional<DirectionConvention> direction_convention(std::span<const std::string> words);

}  // namespace velk
