// The command line: options matched as whole arguments, exactly and case-sensitively, and the
// readers of their values. A value that does not read is dropped without a message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"
#include "record/recording.h"

namespace telmor {

using Arguments = std::vector<std::string>;

// A switch is on when any argument equals it, wherever it stands (also as another option's value).
bool has_switch(const Arguments& arguments, std::string_view name);

// The argument after the option's first occurrence, taken unchanged even when it begins with
// "--"; none when that occurrence is the last argument. Later occurrences are never looked at.
std::optional<std::string> flag_value(const Arguments& arguments, std::string_view name);

RecordSettings parse_record_options(const Arguments& arguments, std::string file);

// "WxH": split at the first "x" or "X", each side trimmed and read as a decimal number.
std::optional<SizeValue> parse_size(std::string_view text);
// The whole text, untrimmed, as a decimal number; the range test is the caller's.
std::optional<float> parse_scale(std::string_view text);
// An optional "+", then decimal digits only; overflow gives none.
std::optional<std::uint64_t> parse_unsigned(std::string_view text);
// A decimal floating-point number: optional sign, digits with an optional fraction and
// exponent, or inf, infinity and nan in any letter case. Nothing else, no white space.
std::optional<float> parse_decimal_float(std::string_view text);

// "TELMOR Corvel 1.5.0 (model corvel)" and a line end.
std::string version_text();
// The six usage lines, each with its line end.
std::string usage_text();

}  // namespace telmor
