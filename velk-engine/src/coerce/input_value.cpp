/*
 * Splits an input into a number and a unit text, and writes inputs back as text for messages. A
 * whole number or a float takes the caller's unit, text may bring its own, and JSON input gives no
 * reading. No conversion happens here: the number stays as given, for the caller to scale.
 * input_to_si copies the unit of input_to_si_view into an owned string, so its result does not
 * depend on the input staying alive.
 */
#include "velk/input_value.h"

#include <cmath>
#include <limits>
#include <string>

#include "velk/decimal.h"
#include "velk/num.h"
#include "velk/text.h"

namespace velk {
namespace {

// The unit returned refers to text or to si_unit, so both must outlive it. " 3 ft" gives 3 and
// "ft", while "3" gives 3 and si_unit.
std::optional<SiReadingView> read_text(std::string_view text, std::string_view si_unit) {
  const std::string_view rest = trim_unicode_start(text);
  const std::optional<DecimalPrefix> number = read_decimal_prefix(rest);
  if (!number || std::isnan(number->value)) return std::nullopt;
  const std::string_view unit = trim_unicode(rest.substr(number->length));
  return SiReadingView{number->value, unit.empty() ? si_unit : unit};
}

double json_number_value(const Json& value) {
  const double x = value.as_double();
  // Infinity becomes NaN too, so one NaN test covers both.
  return std::isfinite(x) ? x : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

InputValue input_value_from_json(const Json& value) {
  switch (value.kind()) {
    case JsonKind::Number:
      if (const std::optional<std::int64_t> whole = value.as_int64()) return InputValue{*whole};
      return InputValue{json_number_value(value)};
    case JsonKind::String: return InputValue{value.as_string()};
    default: return InputValue{value};
  }
}

std::optional<SiReading> input_to_si(const InputValue& value, std::string_view si_unit) {
  std::optional<SiReadingView> reading = input_to_si_view(value, si_unit);
  if (!reading) return std::nullopt;
  return SiReading{reading->number, std::string(reading->unit)};
}

std::optional<SiReadingView> input_to_si_view(const InputValue& value, std::string_view si_unit) {
  if (value.is_int()) return SiReadingView{static_cast<double>(value.int_value()), si_unit};
  if (value.is_float()) return SiReadingView{value.float_value(), si_unit};
  if (value.is_str()) return read_text(value.str(), si_unit);
  return std::nullopt;
}

std::string input_str(const InputValue& value) {
  // The cases follow the order of the variant's alternatives, so reordering those changes what is
  // printed.
  switch (value.value.index()) {
    case 0: return value.str();
    case 1: return std::to_string(value.int_value());
    case 2: return float_repr(value.float_value());
    default: return py_repr_value(value.json());
  }
}

std::string input_value_literal(const InputValue& value) {
  return value.is_str() ? py_repr_str(value.str()) : input_str(value);
}

}  // namespace velk
