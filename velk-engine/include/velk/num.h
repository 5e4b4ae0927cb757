// Numbers and literals written the way Python writes them.
#pragma once

#include <string>
#include <string_view>

namespace velk {

class Json;

// Python's repr of a float: shortest round trip, plain for exponents -4..15, else scientific.
std::string float_repr(double x);
// Python's "%.{n}g" (n from 1 to 65,536).
std::string format_sig(double x, unsigned n);
// The same text appended to `out`.
void append_sig(std::string& out, double x, unsigned n);
// n characters "0".
std::string zero_digits(unsigned n);
// A Python string literal, quotes included.
std::string py_repr_str(std::string_view text);
// The Python literal of a JSON value (None, True, [1, 'a'], {'k': 2.5}, ...).
std::string py_repr_value(const Json& value);

}  // namespace velk
