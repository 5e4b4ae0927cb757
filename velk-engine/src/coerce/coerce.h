// Input coercion: one raw procedure input to its declared type, by Python's conversion rules
// (str(), repr(), float(), list(), re.split, re.fullmatch).
//
//   coerce_input       InputSpec + InputValue -> CoercedInput (a typed value or a failure)
//   readers            the number and list text readers it is built from
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "velk/input_value.h"
#include "velk/pack.h"
#include "velk/result.h"

namespace velk {

struct CoercedEdge {
  std::string u;  // trimmed, never empty
  std::string v;
  std::optional<double> weight;
};

// Without a message the value has no usable shape for the type (or the pattern layer failed);
// the caller then words its own message.
struct CoerceFailure {
  std::optional<std::string> message;
};

using CoercedMatrix = std::vector<std::vector<double>>;

struct CoercedInput {
  // Number, Integer, Text, Boolean, Vector, Matrix (rows of one length), Edges, Failure.
  using Value = std::variant<double, std::int64_t, std::string, bool, std::vector<double>, CoercedMatrix,
                             std::vector<CoercedEdge>, CoerceFailure>;
  Value value;

  static CoercedInput number(double x) { return {Value(std::in_place_index<0>, x)}; }
  static CoercedInput integer(std::int64_t n) { return {Value(std::in_place_index<1>, n)}; }
  static CoercedInput text(std::string t) { return {Value(std::in_place_index<2>, std::move(t))}; }
  static CoercedInput boolean(bool b) { return {Value(std::in_place_index<3>, b)}; }
  static CoercedInput vector(std::vector<double> items) { return {Value(std::in_place_index<4>, std::move(items))}; }
  static CoercedInput matrix(CoercedMatrix rows) { return {Value(std::in_place_index<5>, std::move(rows))}; }
  static CoercedInput edges(std::vector<CoercedEdge> list) { return {Value(std::in_place_index<6>, std::move(list))}; }
  static CoercedInput failure(std::optional<std::string> message = std::nullopt) {
    return {Value(std::in_place_index<7>, CoerceFailure{std::move(message)})};
  }

  bool ok() const { return value.index() != 7; }
  bool is_number() const { return value.index() == 0; }
  bool is_integer() const { return value.index() == 1; }
  bool is_text() const { return value.index() == 2; }
  bool is_boolean() const { return value.index() == 3; }
  bool is_vector() const { return value.index() == 4; }
  bool is_matrix() const { return value.index() == 5; }
  bool is_edges() const { return value.index() == 6; }
  double number_value() const { return std::get<0>(value); }
  std::int64_t integer_value() const { return std::get<1>(value); }
  const std::string& text_value() const { return std::get<2>(value); }
  bool boolean_value() const { return std::get<3>(value); }
  const std::vector<double>& vector_value() const { return std::get<4>(value); }
  const CoercedMatrix& matrix_value() const { return std::get<5>(value); }
  const std::vector<CoercedEdge>& edges_value() const { return std::get<6>(value); }
  // The failure's message; nothing for a failure without one (or for a value).
  const std::optional<std::string>& message() const {
    static const std::optional<std::string> none;
    return ok() ? none : std::get<7>(value).message;
  }
};

// Types: "text", "edges", "vector", "matrix", "choice", "integer", "boolean" (exact case).
// Every message starts with the symbol and ": " and has no full stop.
CoercedInput coerce_input(const InputSpec& spec, const InputValue& value);

// ---- readers ---------------------------------------------------------------------------------

// "[{}]" around the items' literals joined by ", ".
std::string input_list_repr(const std::vector<InputValue>& items);

// Python's float() syntax: blanks, one sign, inf/infinity/nan, "_" between digits.
std::optional<double> parse_py_float(std::string_view text);
// A finite float or the message: Str accepts "," and U+2212 as in "−1,234.5".
Result<double> input_as_float(std::string_view symbol, const InputValue& value);

// An optional sign (+, -, U+2212), an ASCII digit, then digits, "," and "_".
bool looks_like_integer(std::string_view text);
// The integer of a text that looks_like_integer; outside 64 bits the "written exactly" message.
Result<std::int64_t> read_exact_integer(std::string_view symbol, std::string_view text, const InputValue& original);

// The pieces of "[1, 2; 3  4]": cut at blanks, "," and ";", empty pieces left out.
std::vector<std::string> split_list_text(std::string_view text);
// The row texts of "[[1,2],[3,4]]" or "1 2; 3 4" (rows not trimmed, blank rows left out).
std::vector<std::string> split_matrix_text(std::string_view text);

// list(value): a JSON array's elements (as input_value_from_json makes them), a JSON object's
// keys as Strs; nothing (not a list) for every other value.
std::optional<std::vector<InputValue>> input_items(const InputValue& value);
// tuple(element): a Str's characters as one-character Strs, else input_items; nothing when
// the element is not iterable.
std::optional<std::vector<InputValue>> row_items(const InputValue& value);

}  // namespace velk
