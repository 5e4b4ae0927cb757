// The answer record's builders and its JSON form.
#include "velk/answer.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "velk/pack.h"

namespace velk {

AnswerRecord answer_new(std::string_view outcome, std::string message) {
  AnswerRecord answer;
  answer.outcome.assign(outcome);
  answer.message = std::move(message);
  return answer;
}

// input_value_literal is defined with the coercer's text readers (coerce_readers.cpp).

namespace {

std::string spaced_name(std::string_view kind) {
  std::string name(kind);
  for (char& c : name) {
    if (c == '_') c = ' ';
  }
  return name;
}

}  // namespace

AnswerRecord invalid_input_answer(const InputValue& value, const QuantityKind& kind, std::string_view name) {
  return answer_new("INVALID_INPUT",
                    fmt::format("cannot read {}={}: give a number and a unit of {} (e.g. '3 {}').", name,
                                input_value_literal(value), spaced_name(kind.name), kind.unit));
}

AnswerRecord input_error_answer(const Procedure& procedure, const std::vector<SiValue>& si, std::string_view reason) {
  AnswerRecord answer = answer_new("INVALID_INPUT", fmt::format("{}: {}.", procedure.name, reason));
  answer.si = si;
  answer.solved_for = procedure.primary;
  return answer;
}

AnswerRecord internal_error_answer() {
  return answer_new("INTERNAL_ERROR",
                    "Internal error: this is a defect in the engine, not a property of your question. Please report "
                    "it with the question.");
}

std::string unit_of_kind(const Pack& pack, std::string_view kind) {
  if (kind == "number") return {};
  const QuantityKind* found = pack.kind(kind);
  return found ? found->unit : std::string();
}

namespace {

Json assumptions_json(const AnswerRecord& answer) {
  return Json(JsonArray(answer.assumptions.begin(), answer.assumptions.end()));
}

}  // namespace

void serialize_assumptions(const AnswerRecord& answer, Json& object) {
  if (!answer.assumptions.empty()) object.set("assumptions", assumptions_json(answer));
}

// The pairs and triples are built in place: a braced list would copy each of its values.
// Json(double) writes a non-finite number as null, which is what the form wants for both
// "value" and the numbers of "si". Every member is new, so each is appended without a search.
Json answer_json(const AnswerRecord& answer) {
  Json out = Json::object(12);
  out.add("outcome", answer.outcome);
  out.add("message", answer.message);
  out.add("value", answer.value ? Json(*answer.value) : Json());
  out.add("unit", answer.unit ? Json(*answer.unit) : Json());
  if (answer.solved_for) out.add("solved_for", *answer.solved_for);
  if (!answer.si.empty()) {
    JsonArray pairs;
    pairs.reserve(answer.si.size());
    for (const SiValue& entry : answer.si) {
      JsonArray pair;
      pair.reserve(2);
      pair.emplace_back(entry.symbol);
      pair.emplace_back(entry.value);
      pairs.emplace_back(std::move(pair));
    }
    out.add("si", Json(std::move(pairs)));
  }
  if (!answer.values.empty()) {
    JsonArray triples;
    triples.reserve(answer.values.size());
    for (const NamedValue& v : answer.values) {
      JsonArray triple;
      triple.reserve(3);
      triple.emplace_back(v.name);
      triple.push_back(v.value);
      triple.emplace_back(v.unit);
      triples.emplace_back(std::move(triple));
    }
    out.add("values", Json(std::move(triples)));
  }
  if (answer.target) out.add("target", *answer.target);
  if (!answer.phrase.empty()) out.add("phrase", answer.phrase);
  if (!answer.assumptions.empty()) out.add("assumptions", assumptions_json(answer));
  if (!answer.name.empty()) out.add("name", answer.name);
  if (!answer.equation.empty()) out.add("equation", answer.equation);
  return out;
}

}  // namespace velk
