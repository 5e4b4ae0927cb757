// The value of one input as the solvers receive it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "velk/json.h"

namespace velk {

// A text ('3 kg'), a whole number, a float, or any other JSON value kept as it came.
// input_value_from_json never leaves a JSON number or string in the Json alternative.
struct InputValue {
  std::variant<std::string, std::int64_t, double, Json> value;

  bool is_str() const { return value.index() == 0; }
  bool is_int() const { return value.index() == 1; }
  bool is_float() const { return value.index() == 2; }
  bool is_json() const { return value.index() == 3; }
  const std::string& str() const { return std::get<0>(value); }
  std::int64_t int_value() const { return std::get<1>(value); }
  double float_value() const { return std::get<2>(value); }
  const Json& json() const { return std::get<3>(value); }

  friend bool operator==(const InputValue&, const InputValue&) = default;
};

InputValue input_value_from_json(const Json& value);

// The value as Python's str() shows it: the text itself, 3, 3.0, None, True, [1, 'a'].
std::string input_str(const InputValue& value);
// The value as Python's repr() shows it: 'text', 3, 3.0, None, True, [1, 'a'].
std::string input_value_literal(const InputValue& value);

// One named input as the solvers take it; a request's inputs keep their order.
using NamedInput = std::pair<std::string, InputValue>;
using NamedInputs = std::vector<NamedInput>;

struct SiReading {
  double number;
  std::string unit;
};

// Reads a number and its unit text; the kind's SI unit when none is written. None when unreadable.
std::optional<SiReading> input_to_si(const InputValue& value, std::string_view si_unit);

// The same reading without a copy: the unit refers to the value's own text or to `si_unit`.
struct SiReadingView {
  double number;
  std::string_view unit;
};
std::optional<SiReadingView> input_to_si_view(const InputValue& value, std::string_view si_unit);

}  // namespace velk
