// Formula trees: the small JSON layout trees of the model description, and their check.
//
// A node is a non-empty JSON array whose first element is its tag; the rest are its arguments:
//   ["g", [node, ...]]                       a row
//   ["i"|"k"|"n"|"o"|"p"|"r"|"t", text]      italic, bold, number, operator, punctuation,
//                                            upright and prose text
//   ["s", em]                                a space of em times the size
//   ["f", num, den (, 0 for no rule)]        a fraction
//   ["q", radicand (, index)]                a root
//   ["^", base, sup] ["_", base, sub] ["^_", base, sub, sup]
//   ["L", text, lower|null, upper|null]      a big operator with limits
//   ["a", accent, base]                      an accent
//   ["d", left, right, content]              content between delimiters
//   ["m", rows, left, right (, alignment)]   a matrix
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "velk/json.h"

namespace telmor {

using Formula = velk::Json;

// Nothing for a well-formed tree, else one line naming the first fault, depth first.
std::optional<std::string> check_formula(const Formula& node);

// The node's tag, or empty for a value that is not a node.
std::string_view formula_tag(const Formula& node);

}  // namespace telmor
