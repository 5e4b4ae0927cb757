// Explanation templates: sentences with placeholders ("{val:d}") filled from a reply's inputs
// and outputs. A template that cannot be filled completely gives no text at all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "velk/json.h"

namespace velk {

enum class PlaceholderKind { In, Out, Val, Unit };

struct Placeholder {
  PlaceholderKind kind;
  std::string_view symbol;
  std::size_t length;  // bytes from the kind to the closing "}" inclusive
};

// Reads "kind:symbol}" from the text that follows a "{"; none when it is no placeholder.
std::optional<Placeholder> parse_placeholder(std::string_view text);

// The template with every placeholder filled from reply["inputs"] and reply["outputs"], or
// none when any placeholder cannot be filled.
std::optional<std::string> render_explanation(std::string_view template_text, const Json& reply);

// One value as an explanation writes it: 12, 0.3, yes, [1, 2.5], 1 - 2i; none for a null or
// anything holding one.
std::optional<std::string> explain_value(const Json& value);

}  // namespace velk
