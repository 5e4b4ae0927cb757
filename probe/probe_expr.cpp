// Probe calls of the expression evaluators, LambertW and the expression analysis.
//   {"call":"eval","expr":E,"values":{"x":1}}          -> {"re","im"}
//   {"call":"eval_bounded","expr":E,"values":{...}}    -> {"re","im","err"}
//   {"call":"lambert_w","x":X,"lower":false}           -> {"w"}
//   {"call":"analyse","expr":E,"values":{...}}         -> the analysis predicates (null for none)
#include <optional>
#include <string>

#include "velk/expr.h"
#include "expr/expr_analysis.h"
#include "probe.h"

namespace velk::probe {
namespace {

// find tells a missing member from an explicit null: the first fails here, the second is left to
// expr_from_json.
Result<Expr> expr_arg(const Json& request) {
  const Json* e = request.find("expr");
  if (!e) return fail("\"expr\" is missing");
  return expr_from_json(*e);
}

// Symbol values: numbers, or the texts "nan", "inf", "-inf".
Result<SymbolValues> values_arg(const Json& request) {
  SymbolValues values;
  const Json& given = request["values"];
  // An absent or null "values" means no symbols, which suits an expression made of constants.
  if (given.is_null()) return values;
  if (!given.is_object()) return fail("\"values\" must be an object");
  for (const JsonMember& member : given.as_object()) {
    // The lookup by key goes through number_arg, so "inf" works as a value and a failure names the
    // symbol: {"x":"abc"} gives "x" must be a number. One bad value fails the whole request.
    VELK_TRY(x, number_arg(given, member.key.c_str()));
    values.insert_or_assign(member.key, x);
  }
  return values;
}

// null says that there is no value; "nan" says that there is one and it is NaN.
Json optional_json(std::optional<double> x) { return x ? number_json(*x) : Json(); }

Json complex_json(double re, double im) {
  Json reply = Json::object();
  reply.set("re", number_json(re));
  reply.set("im", number_json(im));
  return reply;
}

// VELK_TRY returns the first failure, so a bad expression is reported before bad values, and both
// before an evaluation error.
Result<Json> probe_eval(const Json& request) {
  VELK_TRY(e, expr_arg(request));
  VELK_TRY(values, values_arg(request));
  VELK_TRY(z, eval_complex(e, values));
  return complex_json(z.re, z.im);
}

Result<Json> probe_eval_bounded(const Json& request) {
  VELK_TRY(e, expr_arg(request));
  VELK_TRY(values, values_arg(request));
  VELK_TRY(z, eval_bounded(e, values));
  Json reply = complex_json(z.re, z.im);
  reply.set("err", number_json(z.err));
  return reply;
}

// "lower" counts as false when it is absent or not a boolean.
Result<Json> probe_lambert_w(const Json& request) {
  VELK_TRY(x, number_arg(request, "x"));
  VELK_TRY(w, lambert_w(x, request["lower"].bool_or(false)));
  Json reply = Json::object();
  reply.set("w", number_json(w));
  return reply;
}

// Once the arguments are read, this call cannot fail: an analysis without a result puts null in
// its own member and leaves the others intact.
Result<Json> probe_analyse(const Json& request) {
  VELK_TRY(e, expr_arg(request));
  VELK_TRY(values, values_arg(request));
  Json reply = Json::object();
  reply.set("magnitude_reliable", magnitude_reliable(e, values));
  reply.set("evaluation_reliable", evaluation_reliable(e, values));
  reply.set("log_magnitude", optional_json(log_magnitude(e, values)));
  reply.set("direct_log_magnitude", optional_json(direct_log_magnitude(e, values)));
  reply.set("sign", optional_json(expr_sign(e, values)));
  // Takes the expression alone, so the given values do not affect this member.
  reply.set("contains_log1p", expr_contains(e));
  return reply;
}

// Nothing uses these objects by name; constructing them registers the calls, so removing one makes
// its call unknown.
const ProbeCall eval_call("eval", probe_eval);
const ProbeCall eval_bounded_call("eval_bounded", probe_eval_bounded);
const ProbeCall lambert_w_call("lambert_w", probe_lambert_w);
const ProbeCall analyse_call("analyse", probe_analyse);

}  // namespace
}  // namespace velk::probe
