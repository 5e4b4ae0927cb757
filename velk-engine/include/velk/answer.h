// The one result of solve, for relations and procedures alike, and the builders of refusals.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velk/input_value.h"
#include "velk/json.h"

namespace velk {

struct Pack;
struct Procedure;
struct QuantityKind;

// A named result of a procedure.
struct NamedValue {
  std::string name;
  Json value;
  std::string unit;
};

// A known quantity of an answer: the SI unit text of its kind, its SI value and how it was given.
struct KnownQuantity {
  std::string symbol;
  std::string unit;
  double si = 0.0;  // the SI value
  std::string given;
};

struct SiValue {
  std::string symbol;
  double value = 0.0;
};

// Fields in the order of the JSON form.
struct AnswerRecord {
  std::string outcome;
  std::string message;
  std::optional<double> value;  // only for "SOLVED"
  std::optional<std::string> unit;
  std::optional<std::string> solved_for;
  std::vector<SiValue> si;
  std::vector<NamedValue> values;
  std::optional<std::string> target;
  std::string phrase;
  std::vector<std::string> assumptions;
  std::string name;
  std::string equation;
  std::vector<KnownQuantity> known_quantities;  // not part of the JSON form
};

AnswerRecord answer_new(std::string_view outcome, std::string message);
AnswerRecord invalid_input_answer(const InputValue& value, const QuantityKind& kind, std::string_view name);
AnswerRecord input_error_answer(const Procedure& procedure, const std::vector<SiValue>& si, std::string_view reason);
AnswerRecord internal_error_answer();

// Empty for the kind "number"; else the kind's SI unit text, empty when the pack has no such kind.
std::string unit_of_kind(const Pack& pack, std::string_view kind);

// The JSON form, members in field order.
Json answer_json(const AnswerRecord& answer);
// Writes "assumptions" into an object being built.
void serialize_assumptions(const AnswerRecord& answer, Json& object);

}  // namespace velk
