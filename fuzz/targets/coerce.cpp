// Input coercion: the first line picks the input's type and bounds, the rest is the value, read
// as JSON when it is JSON and as a typed text otherwise.
#include <array>
#include <string>

#include "coerce/coerce.h"
#include "fuzz_target.h"
#include "velk/input_value.h"
#include "velk/json.h"
#include "velk/pack.h"

namespace {

constexpr std::array<std::string_view, 8> kTypes = {"text",    "edges",   "vector", "matrix",
                                                    "choice", "integer", "boolean", "number"};

velk::InputSpec spec_of(std::string_view line) {
  velk::InputSpec spec;
  spec.symbol = "a";
  spec.kind = "length";
  const unsigned char pick = line.empty() ? 0 : static_cast<unsigned char>(line[0]);
  spec.type = std::string(kTypes[pick % kTypes.size()]);
  if (pick & 0x08) spec.min = velk::InputBound{"-1", -1.0};
  if (pick & 0x10) spec.max = velk::InputBound{"2.5", 2.5};
  if (pick & 0x20) spec.min_length = 2;
  if (pick & 0x40) spec.max_length = 3;
  spec.choices = {"left", "right", "Ünïcode", ""};
  return spec;
}

}  // namespace

CORVEL_FUZZ_TARGET(coerce) {
  const auto [line, rest] = corvel_fuzz::split_line(data);
  const velk::InputSpec spec = spec_of(line);
  const velk::Result<velk::Json> json = velk::parse_json(rest);
  const velk::InputValue value = json ? velk::input_value_from_json(*json) : velk::InputValue{std::string(rest)};
  (void)velk::coerce_input(spec, value);
  (void)velk::input_str(value);
  (void)velk::input_value_literal(value);
  (void)velk::input_to_si(value, "m");
  (void)velk::input_as_float("a", value);
  (void)velk::input_items(value);
  (void)velk::row_items(value);
}
