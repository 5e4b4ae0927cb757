/*
 * Answers a solve request given as JSON text with an answer in JSON text. The request is parsed,
 * its inputs become named values, and solve runs on the model's pack. A solved answer is also kept
 * for the current thread, next to a key made from the request, until a later request on that
 * thread replaces or clears it.
 */
#include "velk/solve_request.h"

#include "velk/engine.h"
#include "velk/input_value.h"
#include "velk/model.h"

namespace velk {
namespace {

NamedInputs request_inputs(const Json& inputs) {
  NamedInputs named;
  if (inputs.is_object()) {
    for (const JsonMember& member : inputs.as_object()) {
      named.emplace_back(member.key, input_value_from_json(member.value));
    }
  } else if (inputs.is_array()) {
    for (const Json& pair : inputs.as_array()) {
      // A pair whose first element is not a string is kept under an empty name, not dropped.
      std::string name = pair.is_array() && pair[0].is_string() ? pair[0].as_string() : std::string();
      named.emplace_back(std::move(name), input_value_from_json(pair[1]));
    }
  }
  return named;
}

}  // namespace

std::optional<ReferenceSolve>& reference_solve_cache() {
  thread_local std::optional<ReferenceSolve> cache;
  return cache;
}

// Only these three members count, so requests that differ elsewhere share a key.
std::string figure_request_key(const Json& request) {
  Json key = Json::object();
  key.set("key", request["key"]);
  key.set("inputs", request["inputs"]);
  key.set("target", request["target"]);
  return write_json(key);
}

std::string solve_request_text(const Model& model, std::string_view request_text) {
  const Result<Json> request = parse_json(request_text);
  if (!request) {
    Json refusal = Json::object();
    refusal.set("outcome", "UNRECOGNIZED_FORMAT");
    refusal.set("message", "not a JSON request: " + request.error());
    return write_json(refusal);
  }
  const NamedInputs inputs = request_inputs((*request)["inputs"]);
  const std::string key = (*request)["key"].string_or();
  std::optional<std::string> target;
  // A target of another type is treated as no target.
  if ((*request)["target"].is_string()) target = (*request)["target"].as_string();

  // The solver keeps no step count yet, so a reference solve records none.
  AnswerRecord answer = solve(model.pack, key, inputs, target);
  std::optional<ReferenceSolve>& cache = reference_solve_cache();
  if (answer.outcome == "SOLVED") {
    cache = ReferenceSolve{figure_request_key(*request), answer, 0};
  } else {
    // An unsolved answer clears the cache, whereas text that fails to parse returns earlier and
    // leaves the previous entry in place.
    cache.reset();
  }
  return write_json(answer_json(answer));
}

}  // namespace velk
