// coerce_input: one dispatch table over the declared types, one function per type.
#include "coerce/coerce.h"

#include <cmath>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "velk/json.h"
#include "velk/num.h"
#include "pyre.h"
#include "velk/text.h"

namespace velk {
namespace {

using Items = std::vector<InputValue>;
using Rows = std::vector<Items>;

// Inside the coercer an empty message stands for the failure without one: real messages
// always start with the symbol.
CoercedInput failed(const Failure& failure) {
  if (failure.message.empty()) return CoercedInput::failure();
  return CoercedInput::failure(failure.message);
}

// Both limits are inclusive and an unset one is not checked. What n counts is up to the caller:
// code points for text, numbers for a vector, edges for an edge list.
std::optional<std::string> entry_count_error(const InputSpec& spec, std::size_t n) {
  if (spec.min_length && n < *spec.min_length) {
    return fmt::format("{}: needs at least {} entries, got {}", spec.symbol, *spec.min_length, n);
  }
  if (spec.max_length && n > *spec.max_length) {
    return fmt::format("{}: allows at most {} entries, got {}", spec.symbol, *spec.max_length, n);
  }
  return std::nullopt;
}

// Trimming and lowering make " Yes " compare equal to "yes". Going through input_str lets a value
// that is not text take part as well, so the integer 1 is compared as "1".
std::string clean_lower(const InputValue& value) { return lower_unicode(trim_unicode(input_str(value))); }

CoercedInput coerce_text(const InputSpec& spec, const InputValue& value) {
  if (!value.is_str()) {
    return CoercedInput::failure(fmt::format("{}: expected text, got {}", spec.symbol, input_value_literal(value)));
  }
  // The length is counted in code points, not bytes, so "é" is one entry. The text itself is
  // passed on untrimmed.
  if (auto error = entry_count_error(spec, code_point_count(value.str()))) return CoercedInput::failure(error);
  return CoercedInput::text(value.str());
}

CoercedInput coerce_boolean(const InputSpec& spec, const InputValue& value) {
  // A JSON boolean is taken as it is; every other value is judged by its cleaned text, so the
  // integer 1 and "YES" both give true.
  if (value.is_json() && value.json().is_bool()) return CoercedInput::boolean(value.json().as_bool());
  const std::string word = clean_lower(value);
  if (word == "1" || word == "true" || word == "yes") return CoercedInput::boolean(true);
  if (word == "0" || word == "false" || word == "no") return CoercedInput::boolean(false);
  return CoercedInput::failure(
      fmt::format("{}: expected true or false, got {}", spec.symbol, input_value_literal(value)));
}

CoercedInput coerce_choice(const InputSpec& spec, const InputValue& value) {
  const std::string wanted = clean_lower(value);
  // The result is the choice as the spec spells it, not as the user wrote it. Where two choices
  // differ only in case, the first one wins.
  for (const std::string& choice : spec.choices) {
    if (lower_unicode(choice) == wanted) return CoercedInput::text(choice);
  }
  return CoercedInput::failure(fmt::format("{}: one of {}; got {}", spec.symbol, fmt::join(spec.choices, ", "),
                                           input_value_literal(value)));
}

// Tries the exact readings first and goes through a double only for what is left, such as 3.0 or
// "1e3".
Result<std::int64_t> read_integer(const InputSpec& spec, const InputValue& value) {
  // Booleans are turned away here so that the message asks for a whole number; input_as_float
  // would refuse them too, but with its more general wording.
  if (value.is_json() && value.json().is_bool()) {
    return fail(fmt::format("{}: expected a whole number, got {}", spec.symbol, value.json().as_bool() ? "True" : "False"));
  }
  if (value.is_int()) return value.int_value();
  // This must come before the float reading: "9007199254740993" is kept exactly here, while a
  // double would round it to 9007199254740992.
  if (value.is_str() && looks_like_integer(value.str())) return read_exact_integer(spec.symbol, value.str(), value);
  VELK_TRY(x, input_as_float(spec.symbol, value));
  // Beyond 2^53 a float no longer tells which whole number was meant.
  constexpr double kExactLimit = 9007199254740992.0;
  // "1e3" passes as 1000, 2.5 fails, and 2^53 itself is still accepted. x is finite here because
  // input_as_float refuses infinities and NaN, so the cast below is well defined.
  if (std::trunc(x) != x || std::fabs(x) > kExactLimit) {
    return fail(fmt::format("{}: expected a whole number written exactly, got {}", spec.symbol, input_value_literal(value)));
  }
  return static_cast<std::int64_t>(x);
}

CoercedInput coerce_integer(const InputSpec& spec, const InputValue& value) {
  Result<std::int64_t> n = read_integer(spec, value);
  if (!n) return failed(n.failure());
  // The double serves only the comparison with the limits and the messages; the value returned is
  // the integer as read.
  const double i = static_cast<double>(*n);
  if (spec.min && spec.min->value > i) {
    return CoercedInput::failure(fmt::format("{}: must be at least {}, got {}", spec.symbol, spec.min->text, format_sig(i, 6)));
  }
  if (spec.max && i > spec.max->value) {
    return CoercedInput::failure(fmt::format("{}: must be at most {}, got {}", spec.symbol, spec.max->text, format_sig(i, 6)));
  }
  return CoercedInput::integer(*n);
}

// Wrapping the pieces as Strs lets floats_of read typed-in text and JSON elements by the same
// rules.
Items str_items(const std::vector<std::string>& pieces) {
  Items items;
  items.reserve(pieces.size());
  for (const std::string& piece : pieces) items.push_back(InputValue{piece});
  return items;
}

// Gives one number per item, in order, and stops at the first item that cannot be read, handing on
// its failure. No items give an empty vector, not a failure.
Result<std::vector<double>> floats_of(std::string_view symbol, const Items& items) {
  std::vector<double> out;
  out.reserve(items.size());
  for (const InputValue& item : items) {
    VELK_TRY(x, input_as_float(symbol, item));
    out.push_back(x);
  }
  return out;
}

CoercedInput coerce_vector(const InputSpec& spec, const InputValue& value) {
  std::optional<Items> items = value.is_str() ? str_items(split_list_text(value.str())) : input_items(value);
  // A value that is neither text nor a list, such as a plain number, fails without a message,
  // which leaves the wording to the caller.
  if (!items) return CoercedInput::failure();
  Result<std::vector<double>> numbers = floats_of(spec.symbol, *items);
  if (!numbers) return failed(numbers.failure());
  // Empty text arrives here as zero numbers, so only a min_length in the spec turns it away.
  if (auto error = entry_count_error(spec, numbers->size())) return CoercedInput::failure(error);
  return CoercedInput::vector(std::move(*numbers));
}

// Cuts the value into rows without comparing their lengths; coerce_matrix does that once the
// numbers are read. Nothing is returned when the value, or one element of it, is not iterable.
std::optional<Rows> matrix_rows(const InputValue& value) {
  Rows rows;
  if (value.is_str()) {
    for (const std::string& row : split_matrix_text(value.str())) rows.push_back(str_items(split_list_text(row)));
    return rows;
  }
  std::optional<Items> elements = input_items(value);
  if (!elements) return std::nullopt;
  for (const InputValue& element : *elements) {
    // A string element is taken apart into characters, so ["12", "34"] gives the rows 1, 2 and 3,
    // 4.
    std::optional<Items> row = row_items(element);
    if (!row) return std::nullopt;
    rows.push_back(std::move(*row));
  }
  return rows;
}

CoercedInput coerce_matrix(const InputSpec& spec, const InputValue& value) {
  std::optional<Rows> rows = matrix_rows(value);
  if (!rows) return CoercedInput::failure();
  CoercedMatrix matrix;
  for (const Items& row : *rows) {
    Result<std::vector<double>> numbers = floats_of(spec.symbol, row);
    if (!numbers) return failed(numbers.failure());
    matrix.push_back(std::move(*numbers));
  }
  // With no rows the loop below does not run, so front() is not called on an empty matrix. As the
  // first row must hold something and the others must match its length, an accepted matrix has no
  // empty row: [[1, 2], [3]] fails on 2 against 1.
  bool rectangular = !matrix.empty() && !matrix.front().empty();
  for (const std::vector<double>& row : matrix) rectangular = rectangular && row.size() == matrix.front().size();
  if (!rectangular) {
    return CoercedInput::failure(fmt::format("{}: expected a rectangular matrix (rows of equal length)", spec.symbol));
  }
  return CoercedInput::matrix(std::move(matrix));
}

// The edge patterns accept a hyphen or an en dash between names and U+2212 before a weight.
constexpr std::string_view kEdgeSeparator = R"([;,]\s*)";
// Names here hold neither blanks nor dashes, and a weight needs a blank before it: "P-Q 4" gives
// P, Q and 4. The weight pattern is loose and also lets "1.2.3" through, which input_as_float
// refuses later.
constexpr std::string_view kDashEdge =
    R"(\s*([^\s\-–]+)\s*[-–]\s*([^\s\-–]+)(?:\s+([-+−]?[\d.]+(?:[eE][-+]?\d+)?))?\s*)";
// Names here may hold dashes: "x-ray y-ray 2" does not fit the pattern above but reads here as
// x-ray, y-ray and 2.
constexpr std::string_view kBlankEdge = R"(\s*(\S+)\s+(\S+)(?:\s+([-+−]?[\d.]+(?:[eE][-+]?\d+)?))?\s*)";

// Rows of Strs read from "P-Q 4, Q-R 2" or "P Q; Q R". A failure without a message (empty)
// stands for any error of the pattern layer.
Result<Rows> edge_rows_from_text(const InputSpec& spec, std::string_view text) {
  const Failure no_message;
  auto separator = compile_py_pattern(kEdgeSeparator, 0);
  auto dash = compile_py_pattern(kDashEdge, 0);
  auto blank = compile_py_pattern(kBlankEdge, 0);
  if (!separator || !dash || !blank) return no_message;
  auto list = py_re_split(**separator, trim_unicode(text));
  if (!list) return no_message;
  auto pieces = py_iterate(*list);
  if (!pieces) return no_message;

  Rows rows;
  for (const PyValue& piece : *pieces) {
    if (!piece.is_str()) return no_message;
    const std::string_view trimmed = trim_unicode(piece.as_str());
    // A separator at the end, as in "P Q;", leaves an empty piece, which is no edge.
    if (trimmed.empty()) continue;
    // The dash form has to be tried first: the blank form would also accept "A-B 4", but as an
    // edge from "A-B" to "4".
    auto match = py_re_fullmatch(**dash, piece);
    if (match && match->is_none()) match = py_re_fullmatch(**blank, piece);
    if (!match) return no_message;
    if (match->is_none()) {
      return fail(fmt::format("{}: cannot read the edge {}; write 'A-B 4' or 'A B 4'", spec.symbol, py_repr_str(trimmed)));
    }
    Items row;
    const PyValue groups = py_re_groups(match->as_match());
    for (const PyValue& group : groups.items()) {
      // The weight group is None when no weight was written, so the row gets two items without a
      // weight and three with one.
      if (group.is_str()) row.push_back(InputValue{group.as_str()});
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Rows may have any length here; coerce_edges checks it. A string element is split into
// characters, so "PQ" in a JSON list is the edge from P to Q.
Result<Rows> edge_rows(const InputSpec& spec, const InputValue& value) {
  if (value.is_str()) return edge_rows_from_text(spec, value.str());
  std::optional<Items> elements = input_items(value);
  if (!elements) return Failure{};
  Rows rows;
  for (const InputValue& element : *elements) {
    std::optional<Items> row = row_items(element);
    if (!row) return Failure{};
    rows.push_back(std::move(*row));
  }
  return rows;
}

CoercedInput coerce_edges(const InputSpec& spec, const InputValue& value) {
  Result<Rows> rows = edge_rows(spec, value);
  if (!rows) return failed(rows.failure());
  std::vector<CoercedEdge> edges;
  edges.reserve(rows->size());
  for (const Items& row : *rows) {
    if (row.size() != 2 && row.size() != 3) {
      return CoercedInput::failure(
          fmt::format("{}: each edge is (u, v) or (u, v, weight); got {}", spec.symbol, input_list_repr(row)));
    }
    // Names go through input_str, so nodes may be given as numbers. The weight starts out unset,
    // which the count further down relies on.
    CoercedEdge edge{std::string(trim_unicode(input_str(row[0]))), std::string(trim_unicode(input_str(row[1]))), {}};
    if (edge.u.empty() || edge.v.empty()) {
      return CoercedInput::failure(
          fmt::format("{}: an edge needs two node names; got {}", spec.symbol, input_list_repr(row)));
    }
    if (row.size() == 3) {
      Result<double> weight = input_as_float(spec.symbol, row[2]);
      if (!weight) return failed(weight.failure());
      edge.weight = *weight;
    }
    edges.push_back(std::move(edge));
  }
  std::size_t weighted = 0;
  // Each weight that is present adds 1: "P-Q 4, Q-R" counts 1 of 2 edges and is refused. An empty
  // list gives 0 of 0 and passes on to the entry count.
  for (const CoercedEdge& edge : edges) weighted += edge.weight.has_value();
  if (weighted != 0 && weighted != edges.size()) {
    return CoercedInput::failure(fmt::format("{}: give a weight for every edge or for none", spec.symbol));
  }
  if (auto error = entry_count_error(spec, edges.size())) return CoercedInput::failure(error);
  return CoercedInput::edges(std::move(edges));
}

// Pairs a type name with its coercer. The coercers share one signature so that coerce_input can
// call whichever it finds.
struct TypeRule {
  std::string_view type;
  CoercedInput (*coerce)(const InputSpec&, const InputValue&);
};

// A new type needs an entry here, or coerce_input reports it as unknown.
constexpr TypeRule kTypeRules[] = {
    {"text", coerce_text},       {"edges", coerce_edges},     {"vector", coerce_vector},   {"matrix", coerce_matrix},
    {"choice", coerce_choice},   {"integer", coerce_integer}, {"boolean", coerce_boolean},
};

}  // namespace

CoercedInput coerce_input(const InputSpec& spec, const InputValue& value) {
  // A JSON number or string is not a valid InputValue; read it as input_value_from_json would.
  if (value.is_json() && (value.json().is_number() || value.json().is_string())) {
    // The second call works on the converted value. This ends only as long as
    // input_value_from_json does not hand back a JSON number or string.
    return coerce_input(spec, input_value_from_json(value.json()));
  }
  for (const TypeRule& rule : kTypeRules) {
    if (rule.type == spec.type) return rule.coerce(spec, value);
  }
  return CoercedInput::failure(fmt::format("{}: unknown input type {}", spec.symbol, py_repr_str(spec.type)));
}

}  // namespace velk
