// Probe calls of the unit parser and the quantity display.
#include <string>

#include "probe.h"
#include "velk/units.h"

namespace velk::probe {
namespace {

// A denominator of 1 is left out: 2/1 gives "2", -1/2 gives "-1/2". Texts keep fractions exact,
// which a JSON number could not do for 1/3.
std::string exponent_text(Rational r) {
  return r.den == 1 ? std::to_string(r.num) : std::to_string(r.num) + "/" + std::to_string(r.den);
}

Result<std::string> text_arg(const Json& request, const char* name) {
  const Json& value = request[name];
  if (!value.is_string()) return fail(std::string("\"") + name + "\" must be a text");
  return value.as_string();
}

// "dim" has one entry per exponent in the order of the dimension's array, zeros included, so an
// entry's position identifies its base dimension.
Result<Json> probe_parse_unit(const Json& request) {
  VELK_TRY(text, text_arg(request, "text"));
  VELK_TRY(unit, parse_unit(text));
  Json dim = Json::array();
  for (const Rational& r : unit.dimension.exponents) dim.push_back(exponent_text(r));
  Json reply = Json::object();
  reply.set("scale", number_json(unit.scale));
  reply.set("offset", number_json(unit.offset));
  reply.set("dim", std::move(dim));
  return reply;
}

// The unit text is not parsed here, so this call reports no unit error of its own.
Result<Json> probe_format_quantity(const Json& request) {
  VELK_TRY(value, number_arg(request, "value"));
  VELK_TRY(unit, text_arg(request, "unit"));
  return Json(format_quantity(value, unit));
}

const ProbeCall parse_unit_call("parse_unit", probe_parse_unit);
const ProbeCall format_quantity_call("format_quantity", probe_format_quantity);

}  // namespace
}  // namespace velk::probe
