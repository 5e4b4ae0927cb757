/*
 * Runs one capability through the engine and turns the answer into display values.
 * compute_capability has build_solve_request make two forms of the inputs: texts such as "3 kg"
 * for the engine, and typed value and unit pairs for the explanation templates. The engine's reply
 * text goes to read_compute_answer, which first brings it into rows and then formats each row and
 * fills the templates from the same rows. The functions keep no state between calls.
 */
#include "front/compute.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "velk/decimal.h"
#include "velk/explain.h"
#include "corvel/lib.h"
#include "velk/solve_request.h"
#include "velk/text.h"

namespace telmor {
namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Only `a` is lowered, so `b` must already be in lower case.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) { return velk::lower_ascii(a) == b; }

// "-007" gives -7 and "+5" gives 5; none unless the text is a sign and digits.
std::optional<velk::Json> whole_number(std::string_view value) {
  const bool negative = !value.empty() && value.front() == '-';
  std::string_view digits = value;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (!is_ascii_digit(c)) return std::nullopt;
  }
  // Leading zeros go because JSON does not allow them in a number; a text of zeros alone becomes
  // "0". The digits stay text throughout, so a long integer is not rounded through a double here.
  const std::size_t first = digits.find_first_not_of('0');
  std::string text = first == std::string_view::npos ? "0" : std::string(digits.substr(first));
  return velk::Json::number_from_text(negative ? "-" + text : text);
}

std::optional<velk::Json> float_number(std::string_view value) {
  std::string_view body = value;
  if (!body.empty() && (body.front() == '-' || body.front() == '+')) body.remove_prefix(1);
  // The first character must be a digit or a point, which turns away words such as "inf" and
  // "nan"; the loop below then turns away forms such as "0x10".
  if (body.empty() || !(is_ascii_digit(body.front()) || body.front() == '.')) return std::nullopt;
  for (char c : body) {
    if (!is_ascii_digit(c) && c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') return std::nullopt;
  }
  const std::optional<double> x = velk::parse_decimal(value);
  if (!x || !std::isfinite(*x)) return std::nullopt;
  return velk::Json(*x);
}

// The meaning of a result's symbol: its input field's, else the description's output's.
std::string meaning_of(std::string_view name, const CapabilityInfo& capability, const CapData* cap) {
  // Input fields come first, so a symbol that is both input and output takes the field's meaning.
  // Without `cap`, only the fields are searched.
  for (const InputField& field : capability.inputs) {
    if (field.symbol == name) return field.meaning;
  }
  if (cap != nullptr) {
    for (const Output& output : cap->outputs) {
      if (output.symbol == name) return output.meaning;
    }
  }
  return {};
}

// One result as the engine gave it, before formatting, so that result_value and render_templates
// both work from the raw value and unit.
struct Row {
  std::string name;
  velk::Json value;
  std::string unit;
};

// The asked output's row moves to the front; the others keep their order.
void lead_with_asked_output(std::vector<Row>& rows, const CapabilityInfo& capability) {
  if (!capability.asked_output) return;
  const auto asked = std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.name == *capability.asked_output; });
  // Rotating instead of swapping keeps the order of the rest: with c asked, a, b, c becomes c, a,
  // b. A name that no row has changes nothing.
  if (asked != rows.end()) std::rotate(rows.begin(), asked, asked + 1);
}

// Reads two shapes of answer: a "values" array of name, value and unit triples, or a single
// "value". An empty array falls through to the single value, and an answer with neither gives no
// rows.
std::vector<Row> answer_rows(const velk::Json& answer, const CapabilityInfo& capability) {
  std::vector<Row> rows;
  const velk::Json& values = answer["values"];
  if (values.is_array() && values.size() > 0) {
    for (const velk::Json& element : values.as_array()) {
      rows.push_back(Row{element[0].string_or(), element[1], element[2].string_or()});
    }
    lead_with_asked_output(rows, capability);
  } else if (!answer["value"].is_null()) {
    // The name comes from the answer's target, else from the capability's target, else it stays
    // "value".
    std::string name = "value";
    if (answer["target"].is_string()) {
      name = answer["target"].as_string();
    } else if (capability.target) {
      name = *capability.target;
    }
    rows.push_back(Row{std::move(name), answer["value"], answer["unit"].string_or()});
  }
  return rows;
}

ResultValue result_value(const Row& row, const CapabilityInfo& capability, const CapData* cap) {
  ResultValue value;
  value.name = row.name;
  value.meaning = meaning_of(row.name, capability, cap);
  if (row.value.is_null()) {
    value.text = "none";
  } else if (row.value.is_bool()) {
    value.text = row.value.as_bool() ? "true" : "false";
  } else {
    // `text` is the form for reading, with JSON as the fallback when explain_value gives nothing;
    // `exact` below keeps the number's own text.
    value.text = velk::explain_value(row.value).value_or(velk::write_json(row.value));
  }
  if (row.value.is_number()) {
    value.exact = row.value.number_text();
  } else if (row.value.is_string()) {
    value.exact = row.value.as_string();
  } else {
    value.exact = velk::write_json(row.value);
  }
  // The unit "1" marks a pure number and is blanked for display only; the row keeps it, so the
  // templates still receive "1".
  value.unit = row.unit == "1" ? std::string() : row.unit;
  return value;
}

// Builds an object with "inputs" and "outputs", each mapping a symbol to its value and unit, and
// renders against it. The standard text is tried first; the short one serves when the standard is
// absent, empty or fails to render. If both fail, there is no explanation.
std::optional<std::string> render_templates(const Explain& explain, const velk::Json& typed_inputs,
                                            const std::vector<Row>& rows) {
  velk::Json outputs = velk::Json::object();
  for (const Row& row : rows) {
    velk::Json entry = velk::Json::object();
    entry.set("value", row.value);
    entry.set("unit", row.unit);
    outputs.set(row.name, std::move(entry));
  }
  velk::Json reply = velk::Json::object();
  reply.set("inputs", typed_inputs);
  reply.set("outputs", std::move(outputs));
  for (const std::optional<std::string>* text : {&explain.standard, &explain.short_text}) {
    if (!*text || (*text)->empty()) continue;
    if (std::optional<std::string> rendered = velk::render_explanation(**text, reply)) return rendered;
  }
  return std::nullopt;
}

}  // namespace

ModelLink this_model_link() { return ModelLink{kModelId, &corvel::model, model_description_document()}; }

// The order matters: true and false count only for a boolean field, so "TRUE" becomes true there
// but stays a string elsewhere. Whole numbers are tried before decimals so that "12" does not pass
// through a double. What fits nothing is kept as a string.
velk::Json typed_input_value(std::string_view value, std::string_view type) {
  if (type == "boolean") {
    if (equals_ignoring_ascii_case(value, "true")) return velk::Json(true);
    if (equals_ignoring_ascii_case(value, "false")) return velk::Json(false);
  }
  if (std::optional<velk::Json> number = whole_number(value)) return *number;
  if (std::optional<velk::Json> number = float_number(value)) return *number;
  return velk::Json(value);
}

SolveRequest build_solve_request(const CapabilityInfo& capability) {
  velk::Json inputs = velk::Json::object();
  velk::Json typed = velk::Json::object();
  for (const InputField& field : capability.inputs) {
    // The target is the unknown, so its field is left out even if it holds a value.
    if (capability.target && field.symbol == *capability.target) continue;
    const std::string_view value = velk::trim_unicode(field.value);
    // A blank field is omitted altogether, not sent as an empty text.
    if (value.empty()) continue;
    // A dimensionless quantity is sent as its number alone, whatever unit the field shows.
    std::string_view unit;
    if (has_unit(field)) unit = velk::trim_unicode(field.unit);
    // With value "3" and unit "kg" the engine gets "3 kg", while the typed entry below holds the
    // number 3 and "kg" separately.
    inputs.set(field.symbol, unit.empty() ? std::string(value) : std::string(value) + " " + std::string(unit));
    velk::Json entry = velk::Json::object();
    entry.set("value", typed_input_value(value, field.type));
    entry.set("unit", std::string(unit));
    typed.set(field.symbol, std::move(entry));
  }
  velk::Json request = velk::Json::object();
  request.set("key", capability.id);
  request.set("inputs", std::move(inputs));
  request.set("target", capability.target ? velk::Json(*capability.target) : velk::Json());
  return SolveRequest{std::move(request), std::move(typed)};
}

ComputeResult read_compute_answer(std::string_view answer_text, const CapabilityInfo& capability,
                                  const ModelLink& link, const velk::Json& typed_inputs) {
  const velk::Result<velk::Json> parsed = velk::parse_json(answer_text);
  // A reply that cannot be parsed becomes null, has no outcome, and so ends as "INTERNAL_ERROR"
  // instead of a failure.
  const velk::Json answer = parsed ? *parsed : velk::Json();
  ComputeResult result;
  result.outcome = answer["outcome"].is_string() ? answer["outcome"].as_string() : "INTERNAL_ERROR";
  result.solved = result.outcome == "SOLVED";
  result.message = answer["message"].string_or();

  // The compiled-in description covers only this program's model; for another link `cap` stays
  // null and meanings come from the input fields alone.
  const CapData* cap = link.id == kModelId ? capability_data(link.id, capability.id) : nullptr;
  // An unsolved result carries just its outcome and message; values, title, assumptions and
  // explanation are left unset.
  if (!result.solved) return result;

  const std::vector<Row> rows = answer_rows(answer, capability);
  for (const Row& row : rows) result.values.push_back(result_value(row, capability, cap));

  result.title = answer["name"].string_or();
  const velk::Json& equation = answer["equation"];
  // The equation is appended only if it adds something: the name "Ohm's law" with "V = I R" gives
  // "Ohm's law: V = I R", while an equation equal to the name is not repeated.
  if (equation.is_string() && !equation.as_string().empty() && equation.as_string() != result.title) {
    result.title += ": " + equation.as_string();
  }
  if (answer["assumptions"].is_array()) {
    for (const velk::Json& assumption : answer["assumptions"].as_array()) {
      if (assumption.is_string()) result.assumptions.push_back(assumption.as_string());
    }
  }
  if (link.id == kModelId) {
    const ModelDescription& description = model_description();
    const auto explain = description.explain.find(capability.id);
    if (explain != description.explain.end()) result.explanation = render_templates(explain->second, typed_inputs, rows);
  }
  return result;
}

Computation compute_capability(const ModelLink& link, const CapabilityInfo& capability) {
  const velk::Model& model = link.model();
  SolveRequest built = build_solve_request(capability);
  std::string request = velk::write_json(built.request);

  // The model is fetched and the request written before the clock starts, so the time covers the
  // solve call alone. A steady clock is unaffected by changes to the system time.
  const auto start = std::chrono::steady_clock::now();
  const std::string answer = velk::solve_request_text(model, request);
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;

  ComputeResult result = read_compute_answer(answer, capability, link, built.typed_inputs);
  result.elapsed_ms = elapsed.count();
  // The request is returned as the exact text that was solved.
  return Computation{std::move(result), std::move(request)};
}

}  // namespace telmor
