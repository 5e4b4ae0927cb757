// Probe calls for number texts and input values.
#include <cstdint>
#include <optional>
#include <string>

#include "velk/input_value.h"
#include "velk/num.h"
#include "probe.h"

namespace velk::probe {
namespace {

// The limit also stands as text in the error message of format_sig_call; change both together.
constexpr unsigned kMaxDigits = 65536;

Result<Json> float_repr_call(const Json& request) {
  VELK_TRY(x, number_arg(request, "x"));
  return Json(float_repr(x));
}

Result<Json> format_sig_call(const Json& request) {
  VELK_TRY(x, number_arg(request, "x"));
  const Json& digits = request["digits"];
  const std::optional<std::int64_t> n = digits.is_number() ? digits.as_int64() : std::nullopt;
  // Checked before the cast to unsigned, where -1 would become a huge digit count. 1 and 65536
  // themselves are accepted.
  if (!n || *n < 1 || *n > kMaxDigits) return fail("\"digits\" must be a whole number from 1 to 65536");
  return Json(format_sig(x, static_cast<unsigned>(*n)));
}

// A missing unit is allowed and goes on as the fallback of string_or; a unit of another type is an
// error.
Result<Json> input_to_si_call(const Json& request) {
  const Json& unit = request["unit"];
  if (!unit.is_null() && !unit.is_string()) return fail("\"unit\" must be a text");
  const std::optional<SiReading> reading = input_to_si(input_value_from_json(request["text"]), unit.string_or());
  // Input that gives no reading is answered with null, not with an error.
  if (!reading) return Json();
  return Json(JsonArray{number_json(reading->number), Json(reading->unit)});
}

// "kind" names the form that the value took, so an integer and a float of equal value stay
// distinguishable in the reply. "Json" covers whatever the three tests leave over.
Json input_value_json(const InputValue& value) {
  Json out = Json::object();
  if (value.is_int()) {
    out.set("kind", "Int");
    out.set("value", Json(static_cast<long long>(value.int_value())));
  } else if (value.is_float()) {
    out.set("kind", "Float");
    out.set("value", number_json(value.float_value()));
  } else if (value.is_str()) {
    out.set("kind", "Str");
    out.set("value", value.str());
  } else {
    out.set("kind", "Json");
    out.set("value", value.json());
  }
  return out;
}

Result<Json> input_value_call(const Json& request) {
  const Json* json = request.find("json");
  // Only a missing member fails; an explicit null is itself a value to convert.
  if (!json) return fail("missing \"json\"");
  return input_value_json(input_value_from_json(*json));
}

const ProbeCall float_repr_probe("float_repr", float_repr_call);
const ProbeCall format_sig_probe("format_sig", format_sig_call);
const ProbeCall input_to_si_probe("input_to_si", input_to_si_call);
const ProbeCall input_value_probe("input_value", input_value_call);

}  // namespace
}  // namespace velk::probe
