// "a runner has 2.7 kJ of KE at 9 m/s": a stated speed is a body's, not the speed of light; "Take
// c = 3.0e8 m/s" states the speed of light, not a body's speed.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "ask/question_values.h"
#include "velk/pack.h"

namespace velk {

// The doubt when `value` sits in `slot` as a constant of nature it is not (unnamed and far from
// the constant's value), or states such a constant by its symbol where `slot` is another quantity,
// unless the question's `words` say the moving thing is light, whose speed that constant is.
std::optional<std::string> misplaced_constant(const Pack& pack, const SymbolSpec& slot, const StatedValue& value,
                                              std::span<const std::string> words);

// "2.7 kJ of KE at 9 m/s" of E = m c^2: a stated value a hundred times or more away from the
// value the model supplies (9 m/s as the speed of light) is no value of that symbol.
bool far_from_default(const SymbolDefault& fallback, const StatedValue& value);

}  // namespace velk
