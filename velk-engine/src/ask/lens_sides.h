// The side of a lens a stated distance is said to be on.
#pragma once

#include <span>
#include <string_view>

#include "ask/question_values.h"
#include "velk/pack.h"

namespace velk {

inline constexpr std::string_view kInFrontOfLensDoubt = "the wording 'in front of the lens' is not read by this reader";

// "when the slide is 5.0 cm in front of the lens": the one value said to be in front of the lens,
// with no image or screen in its words, is where the object stands. Whether the reading placed it
// as the object distance.
bool object_in_front_read(std::span<const SymbolSpec* const> slots, std::span<const StatedValue* const> stated,
                          std::span<const StatedValue> values, std::span<const std::string> words);

}  // namespace velk
