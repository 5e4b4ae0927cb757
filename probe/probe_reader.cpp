// Probe calls for the question reader's tokens and the capability search.
#include <cstdint>
#include <optional>
#include <string>

#include "velk/search.h"
#include "ask/tokens.h"
#include "probe.h"
#include "probe_pack.h"

namespace velk::probe {
namespace {

// "kind" is the enumerator's number, so reordering the enumerators changes the replies.
Json token_json(const QuestionToken& token) {
  Json out = Json::object();
  out.set("lower", token.lower);
  out.set("text", token.text);
  out.set("value", number_json(token.value));
  out.set("after_space", token.after_space);
  out.set("kind", Json(static_cast<int>(token.kind)));
  return out;
}

Result<Json> tokens_call(const Json& request) {
  const Json& question = request["question"];
  if (!question.is_string()) return fail("\"question\" must be a text");
  JsonArray tokens;
  for (const QuestionToken& token : tokenize_question(question.as_string())) tokens.push_back(token_json(token));
  return Json(std::move(tokens));
}

// The query and the limit are checked before the pack is fetched, so a malformed request does not
// cost a load.
Result<Json> search_call(const Json& request) {
  const Json& query = request["query"];
  if (!query.is_string()) return fail("\"query\" must be a text");
  const Json& limit = request["limit"];
  const std::optional<std::int64_t> n = limit.is_number() ? limit.as_int64() : std::nullopt;
  // 0 is allowed. A negative limit must stop here, as the cast to std::size_t would turn -1 into
  // the largest size.
  if (!n || *n < 0) return fail("\"limit\" must be a whole number from 0");
  VELK_TRY(pack, probe_pack(request));
  // The search returns JSON text; parsing it puts the result into the reply as JSON, not as a
  // quoted string, and turns unreadable output into a failure.
  return parse_json(search_capabilities(*pack, query.as_string(), static_cast<std::size_t>(*n)));
}

const ProbeCall tokens_probe("tokens", tokens_call);
const ProbeCall search_probe("search", search_call);

}  // namespace
}  // namespace velk::probe
