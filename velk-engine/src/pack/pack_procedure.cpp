// One procedure of the pack: typed inputs with their bounds, outputs, conditions and the
// check equations.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "velk/num.h"
#include "velk/pack.h"
#include "pack/pack_read.h"

namespace velk {

// Builds a Procedure from one JSON object. read_procedure first fills the four structured lists,
// passing each element through its own reader by way of read_each, then the plain texts and flags.
// Inputs cannot fail: members of the wrong type turn into defaults or absent limits. Outputs,
// conditions and equations hold expressions, and the first one that cannot be read fails the
// procedure, and with it the pack load.
std::optional<InputBound> pack_bound(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  // Integers are tried first so that the text stays exact: 9007199254740993 keeps all its digits
  // as text, although the double beside it rounds to 9007199254740992.
  if (std::optional<std::int64_t> n = value.as_int64()) {
    return InputBound{std::to_string(*n), static_cast<double>(*n)};
  }
  const double x = value.as_double();
  if (!std::isfinite(x)) return std::nullopt;
  return InputBound{float_repr(x), x};
}

std::optional<std::uint64_t> pack_count(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  // Works on the number's written form, not its value, so that 5 and 5.0 can be told apart.
  std::string_view text = value.number_text();
  // from_chars accepts no leading plus sign, so "+12" is cut to "12" first.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::uint64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Only digits are left here, so the failure to catch is overflow: 18446744073709551615 passes,
  // and 18446744073709551616 gives no count.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

namespace {

InputSpec read_input(const Json& value) {
  InputSpec input;
  input.symbol = pack_string(value, "symbol");
  input.kind = pack_string(value, "kind");
  input.meaning = pack_string(value, "meaning");
  // An input is required unless the document says otherwise.
  input.required = value["required"].bool_or(true);
  input.type = pack_string(value, "type");
  input.choices = pack_string_list(value, "choices");
  input.min = pack_bound(value["min"]);
  input.max = pack_bound(value["max"]);
  input.min_length = pack_count(value["min_length"]);
  input.max_length = pack_count(value["max_length"]);
  return input;
}

Result<OutputSpec> read_output(const Json& value) {
  OutputSpec output;
  // An output may lack an expression: a missing or null member leaves output.expr unset by this
  // step, while any other value has to read as an expression.
  if (const Json& expr = value["expr"]; !expr.is_null()) {
    VELK_TRY_ASSIGN(output.expr, expr_from_json(expr));
  }
  output.symbol = pack_string(value, "symbol");
  output.kind = pack_string(value, "kind");
  output.meaning = pack_string(value, "meaning");
  return output;
}

Result<ProcedureCondition> read_condition(const Json& value) {
  VELK_TRY(diff, expr_from_json(value["diff"]));
  return ProcedureCondition{pack_string(value, "text"), std::move(diff), pack_string(value, "op")};
}

Result<ProcedureEquation> read_equation(const Json& value) {
  // The left side is read first, so its fault is the one reported when both sides are bad.
  VELK_TRY(lhs, expr_from_json(value["lhs"]));
  VELK_TRY(rhs, expr_from_json(value["rhs"]));
  return ProcedureEquation{std::move(lhs), std::move(rhs)};
}

// The elements of an array member read in order; a member that is no array gives no elements.
template <class T, class Reader>
Result<std::vector<T>> read_each(const Json& procedure, std::string_view member, Reader reader) {
  std::vector<T> items;
  const Json& list = procedure[member];
  if (!list.is_array()) return items;
  items.reserve(list.size());
  for (const Json& element : list.as_array()) {
    // The first element that fails ends the list, and the items read so far are dropped.
    VELK_TRY(item, reader(element));
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

Result<Procedure> read_procedure(const Json& value) {
  Procedure procedure;
  // read_input returns a plain InputSpec, but read_each unpacks a Result from its reader, so this
  // wrapper supplies one that always succeeds.
  const auto read_input_result = [](const Json& v) { return Result<InputSpec>(read_input(v)); };
  // The order of these four reads decides which fault is reported when several lists are bad:
  // outputs come before conditions, and conditions before equations.
  VELK_TRY_ASSIGN(procedure.inputs, read_each<InputSpec>(value, "inputs", read_input_result));
  VELK_TRY_ASSIGN(procedure.outputs, read_each<OutputSpec>(value, "outputs", read_output));
  VELK_TRY_ASSIGN(procedure.conditions, read_each<ProcedureCondition>(value, "conditions", read_condition));
  VELK_TRY_ASSIGN(procedure.equations, read_each<ProcedureEquation>(value, "equations", read_equation));

  procedure.key = pack_string(value, "key");
  procedure.name = pack_string(value, "name");
  procedure.method = pack_string(value, "method");
  procedure.primary = pack_string(value, "primary");
  procedure.assumptions = pack_string_list(value, "assumptions");
  procedure.structured_example = pack_string(value, "structured_example");
  procedure.native = value["native"].bool_or(false);
  procedure.topic = pack_string(value, "topic");
  procedure.keywords = pack_string_list(value, "keywords");
  procedure.templates = pack_string_list(value, "templates");
  procedure.questions = pack_string_list(value, "questions");
  return procedure;
}

}  // namespace velk
