// Decimal number texts read into doubles, correctly rounded; beyond the double range a value
// overflows to an infinity or underflows to a zero, as Python's float() does.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace velk {

struct DecimalPrefix {
  double value;
  std::size_t length;  // bytes of the text that the number took
};

// The number at the front of a text: an optional sign, digits with an optional "." and more
// digits (".5" and "5." included), then an exponent only when "e", an optional sign and at
// least one digit follow ('3e' reads 3 and leaves "e"). None when the text starts otherwise.
std::optional<DecimalPrefix> read_decimal_prefix(std::string_view text);

// The whole text as one such number; none when anything is left over.
std::optional<double> parse_decimal(std::string_view text);

}  // namespace velk
