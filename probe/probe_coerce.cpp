// Probe calls of the coercer and its readers:
//   {"call":"coerce","spec":{...},"value":V}     the coerced value, or {"error": message}
//   {"call":"py_float","text":T}                 a number, or null
//   {"call":"re_split","pattern":P,"text":T}     the pieces (strings and nulls)
//   {"call":"re_fullmatch","pattern":P,"text":T} null, or {"match": text, "groups": [...]}
// The re calls take optional "flags" (Python's re flag bits).
#include <cstdint>

#include "coerce/coerce.h"
#include "pack/pack_read.h"
#include "probe.h"
#include "pyre.h"

namespace velk::probe {
namespace {

// Nothing is rejected here: each member goes through a reader with a fallback, and "choices" that
// is not an array leaves the list empty.
InputSpec spec_of(const Json& json) {
  InputSpec spec;
  spec.symbol = json["symbol"].string_or();
  spec.type = json["type"].string_or();
  if (json["choices"].is_array()) {
    // Each element adds one entry, text or not, so the list is as long as the array.
    for (const Json& choice : json["choices"].as_array()) spec.choices.push_back(choice.string_or());
  }
  spec.min = pack_bound(json["min"]);
  spec.max = pack_bound(json["max"]);
  spec.min_length = pack_count(json["min_length"]);
  spec.max_length = pack_count(json["max_length"]);
  return spec;
}

// number_json keeps NaN and the infinities apart from ordinary numbers: {1.5, infinity} becomes
// [1.5, "inf"].
Json numbers_json(const std::vector<double>& xs) {
  Json out = Json::array();
  for (double x : xs) out.push_back(number_json(x));
  return out;
}

// Tests the kinds one after another. Edges have no test of their own: the last loop takes what no
// earlier branch claimed, so a new kind needs its branch above that loop.
Result<Json> coerced_json(const CoercedInput& result) {
  if (!result.ok()) return fail(result.message().value_or(""));
  if (result.is_number()) return number_json(result.number_value());
  if (result.is_integer()) return Json(static_cast<long long>(result.integer_value()));
  if (result.is_text()) return Json(result.text_value());
  if (result.is_boolean()) return Json(result.boolean_value());
  if (result.is_vector()) return numbers_json(result.vector_value());
  Json out = Json::array();
  if (result.is_matrix()) {
    for (const std::vector<double>& row : result.matrix_value()) out.push_back(numbers_json(row));
    return out;
  }
  for (const CoercedEdge& edge : result.edges_value()) {
    Json row = Json::array();
    row.push_back(edge.u);
    row.push_back(edge.v);
    // The row's length tells whether a weight was given: [u, v] without one, [u, v, 2.5] with a
    // weight of 2.5.
    if (edge.weight) row.push_back(number_json(*edge.weight));
    out.push_back(std::move(row));
  }
  return out;
}

Result<std::string> text_arg(const Json& request, const char* name) {
  const Json& value = request[name];
  if (!value.is_string()) return fail(std::string("\"") + name + "\" must be a text");
  return value.as_string();
}

// Absent "flags" count as 0. A compile error is passed on as its message alone.
Result<std::shared_ptr<const PyPattern>> pattern_arg(const Json& request) {
  VELK_TRY(pattern, text_arg(request, "pattern"));
  const std::optional<std::uint64_t> flags = request.find("flags") ? pack_count(request["flags"]) : std::optional<std::uint64_t>(0);
  // The range test must come before the narrowing cast: 4294967296 would turn into 0 and compile
  // as if no flags were given.
  if (!flags || *flags > UINT32_MAX) return fail("\"flags\" must be a whole number");
  auto compiled = compile_py_pattern(pattern, static_cast<std::uint32_t>(*flags));
  if (!compiled) return fail(compiled.error().message);
  return *compiled;
}

// A group that took no part in a match becomes null, while an empty piece stays "". Splitting
// "abc" by "(x)|b" gives ["a", null, "c"].
Json piece_json(const PyValue& piece) { return piece.is_str() ? Json(piece.as_str()) : Json(); }

// The spec and the value are handed over without a type check; a refusal by coerce_input becomes
// the error reply in coerced_json.
const ProbeCall coerce_call("coerce", [](const Json& request) -> Result<Json> {
  return coerced_json(coerce_input(spec_of(request["spec"]), input_value_from_json(request["value"])));
});

const ProbeCall py_float_call("py_float", [](const Json& request) -> Result<Json> {
  VELK_TRY(text, text_arg(request, "text"));
  const std::optional<double> x = parse_py_float(text);
  // Text that is not a float is a valid answer, null; the error reply is for a "text" member that
  // is not a text.
  return x ? number_json(*x) : Json();
});

const ProbeCall re_split_call("re_split", [](const Json& request) -> Result<Json> {
  VELK_TRY(pattern, pattern_arg(request));
  VELK_TRY(text, text_arg(request, "text"));
  auto pieces = py_re_split(*pattern, text);
  if (!pieces) return fail(pieces.error().message);
  Json out = Json::array();
  for (const PyValue& piece : pieces->items()) out.push_back(piece_json(piece));
  return out;
});

const ProbeCall re_fullmatch_call("re_fullmatch", [](const Json& request) -> Result<Json> {
  VELK_TRY(pattern, pattern_arg(request));
  VELK_TRY(text, text_arg(request, "text"));
  auto match = py_re_fullmatch(*pattern, PyValue::str(text));
  if (!match) return fail(match.error().message);
  // No match gives null, whereas a failure inside the matcher has already returned as an error.
  if (match->is_none()) return Json();
  Json groups = Json::array();
  // Held in a named value so that the tuple lives through the whole loop; a temporary inside the
  // range expression could be gone before the first pass.
  const PyValue tuple = py_re_groups(match->as_match());
  for (const PyValue& group : tuple.items()) groups.push_back(piece_json(group));
  Json out = Json::object();
  // A full match covers the whole text, so the argument itself is the matched text.
  out.set("match", text);
  out.set("groups", std::move(groups));
  return out;
});

}  // namespace
}  // namespace velk::probe
