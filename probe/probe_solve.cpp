// Probe call of the solver:
//   {"call":"solve","key":K,"inputs":{name: value, ...},"target":T|null,"pack":DOCUMENT?}
// -> the answer record's JSON form. Inputs keep their order; values go through input_value_from_json.
#include <optional>
#include <string>

#include "velk/answer.h"
#include "velk/engine.h"
#include "velk/input_value.h"
#include "probe.h"
#include "probe_pack.h"

namespace velk::probe {
namespace {

Result<Json> solve_call(const Json& request) {
  VELK_TRY(pack, probe_pack(request));
  const Json& key = request["key"];
  if (!key.is_string()) return fail("\"key\" must be a text");
  const Json& inputs = request["inputs"];
  if (!inputs.is_object() && !inputs.is_null()) return fail("\"inputs\" must be an object");
  NamedInputs named;
  if (inputs.is_object()) {
    for (const JsonMember& member : inputs.as_object()) named.emplace_back(member.key, input_value_from_json(member.value));
  }
  const Json& target = request["target"];
  if (!target.is_string() && !target.is_null()) return fail("\"target\" must be a text or null");
  std::optional<std::string> target_text;
  if (target.is_string()) target_text = target.as_string();
  return answer_json(solve(*pack, key.as_string(), named, target_text));
}

const ProbeCall solve_probe("solve", solve_call);

}  // namespace
}  // namespace velk::probe
