/*
 * Answers a typed question in one pass: the text is trimmed, handed to the ask service, and the
 * reply goes to read_reply when it names a capability as a string, otherwise to not_read. Both
 * take the reply's alternatives through alternative_hits. The first path then runs an engine
 * search to score the capability, while the second falls back on the desktop search if no
 * alternatives remain. The ask and both searches go through the QuestionServices passed in, but
 * the hits themselves are looked up directly under kModelId.
 */
#include "front/ask_front.h"

#include <cfloat>
#include <cmath>

#include "velk/ask.h"
#include "front/captions.h"
#include "corvel/lib.h"
#include "velk/text.h"

namespace telmor {
namespace {

constexpr std::string_view kEmptyQuestion = "Type a question, e.g. one of the worked examples.";
constexpr std::string_view kNotRead =
    "No model reads this question. Try other words, use a worked example's wording, or search on the left.";

// The range is tested first because converting a double beyond float's range is undefined in C++.
// So 1e39 becomes infinity, and NaN becomes 0, which keeps scores comparable.
float to_single(double x) {
  if (std::isnan(x)) return 0.0f;
  if (x > FLT_MAX) return INFINITY;
  if (x < -FLT_MAX) return -INFINITY;
  return static_cast<float>(x);
}

// The score that the engine's search gives the capability among its first hits; 0 when absent.
float reading_score(const QuestionServices& services, std::string_view question, std::string_view key) {
  // Text that does not parse, or parses to something other than an array, scores 0 and leaves the
  // reading itself intact.
  const velk::Result<velk::Json> hits = velk::parse_json(services.engine_search(question, kQuestionScoreSearchLimit));
  if (!hits || !hits->is_array()) return 0.0f;
  for (const velk::Json& hit : hits->as_array()) {
    const velk::Json& hit_key = hit["key"];
    if (!hit_key.is_string() || hit_key.as_string() != key) continue;
    const velk::Json& score = hit["score"];
    // The first hit with the key decides, even when its score is not a number.
    return score.is_number() ? to_single(score.as_double()) : 0.0f;
  }
  return 0.0f;
}

// One source is taken whole and the two are never merged: an object in the request wins even when
// it is empty, and the reply's own inputs count only without it.
std::vector<InputText> placed_inputs(const velk::Json& request, const velk::Json& reply) {
  const velk::Json* inputs = nullptr;
  if (request["inputs"].is_object()) {
    inputs = &request["inputs"];
  } else if (reply["inputs"].is_object()) {
    inputs = &reply["inputs"];
  } else {
    return {};
  }
  std::vector<InputText> texts;
  for (const velk::JsonMember& member : inputs->as_object()) {
    ValueText shown = value_display_text(member.value);
    texts.push_back(InputText{member.key, std::move(shown.value), std::move(shown.unit)});
  }
  return texts;
}

// The reply's alternatives as unscored hits; with `read`, that capability and repeats are left out.
std::vector<SearchHit> alternative_hits(const velk::Json& reply, const std::string* read) {
  std::vector<SearchHit> hits;
  const velk::Json& alternatives = reply["alternatives"];
  if (!alternatives.is_array()) return hits;
  for (const velk::Json& alternative : alternatives.as_array()) {
    const velk::Json& key = alternative["capability"];
    if (!key.is_string()) continue;
    SearchHit hit = lookup_hit(kModelId, key.as_string(), alternative["name"].string_or(), "", 0.0f);
    if (read != nullptr) {
      if (hit.model == kModelId && hit.key == *read) continue;
      bool repeated = false;
      for (const SearchHit& kept : hits) repeated = repeated || (kept.model == hit.model && kept.key == hit.key);
      if (repeated) continue;
    }
    hits.push_back(std::move(hit));
  }
  // The cut comes after the filtering, so skipped entries use up no place: eight alternatives, of
  // which one is the capability read and one a repeat, still give six hits.
  if (hits.size() > kQuestionHitLimit) hits.resize(kQuestionHitLimit);
  return hits;
}

// Requires reply["capability"] to be a string, which answer_question checks before calling. `key`
// refers into `reply`.
QuestionReading read_reply(const QuestionServices& services, std::string_view question, const velk::Json& reply) {
  const std::string& key = reply["capability"].as_string();
  const velk::Json& request = reply["request"];
  QuestionReading reading;
  reading.inputs = placed_inputs(request, reply);
  if (request["target"].is_string()) reading.target = request["target"].as_string();
  // A procedure's target names one of its outputs, not an unknown to solve for, so it is kept
  // apart from the request's target.
  if (reply["kind"].string_or() == "procedure" && reply["target"].is_string()) {
    reading.asked_output = reply["target"].as_string();
  }
  reading.alternatives = alternative_hits(reply, &key);
  reading.outcome = reply["outcome"].string_or();
  const velk::Json* answer = reply.find("answer");
  reading.answered = reading.outcome != "AMBIGUOUS" && answer != nullptr && !answer->is_null();
  reading.hit = lookup_hit(kModelId, key, reply["name"].string_or(), "", reading_score(services, question, key));
  reading.message = reply["message"].string_or();
  if (reply["needs"].is_array()) {
    for (const velk::Json& need : reply["needs"].as_array()) {
      if (need.is_string()) reading.needs.push_back(need.as_string());
    }
  }
  return reading;
}

QuestionNotRead not_read(const QuestionServices& services, std::string_view question, const velk::Json& reply) {
  QuestionNotRead result;
  result.hits = alternative_hits(reply, nullptr);
  // Only an ambiguous reply's message is passed on; with other outcomes the general sentence below
  // takes its place.
  if (reply["outcome"].is_string() && reply["outcome"].as_string() == "AMBIGUOUS" && reply["message"].is_string()) {
    result.message = reply["message"].as_string();
  }
  if (result.hits.empty()) result.hits = services.search(question, kQuestionHitLimit);
  // Repeated here because a replaced search service need not keep to the limit it is given.
  if (result.hits.size() > kQuestionHitLimit) result.hits.resize(kQuestionHitLimit);
  if (result.message.empty()) result.message = std::string(kNotRead);
  return result;
}

}  // namespace

const QuestionServices& engine_question_services() {
  // Built once on the first call and never deleted, so the reference stays valid even while other
  // static objects are destroyed at exit.
  static const QuestionServices* const services = new QuestionServices{
      [](std::string_view question) { return velk::ask(corvel::model(), question); },
      engine_search,
      [](std::string_view query, std::size_t limit) { return search(query, limit); },
  };
  return *services;
}

bool is_closest_match(const QuestionReading& reading) {
  const std::string_view outcome = reading.outcome;
  return !reading.answered && (outcome.empty() || outcome == "NEEDS_INPUT" || outcome == "AMBIGUOUS");
}

QuestionResult answer_question(std::string_view raw_question, const QuestionServices& services) {
  const std::string_view question = velk::trim_unicode(raw_question);
  // A blank question returns here before any service is called, and without hits.
  if (question.empty()) return QuestionNotRead{std::string(kEmptyQuestion), {}};
  const velk::Json reply = services.ask(question);
  if (reply["capability"].is_string()) return read_reply(services, question, reply);
  return not_read(services, question, reply);
}

QuestionResult answer_question(std::string_view question) {
  return answer_question(question, engine_question_services());
}

}  // namespace telmor
