// Readers of the model pack document's pieces, shared by the loader's files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velk/expr.h"
#include "velk/json.h"
#include "velk/pack.h"
#include "velk/result.h"

namespace velk {

// The member when it is a text; empty otherwise (also when `value` is no object).
std::string pack_string(const Json& value, std::string_view member);
// The text elements of an array member, in order; other elements are skipped.
std::vector<std::string> pack_string_list(const Json& value, std::string_view member);
// An array of expressions; anything else (a missing member reads as null) is "expected a list".
Result<std::vector<Expr>> pack_expr_list(const Json& value);

// A float text as the pack writes default values: trimmed, then decimal, "inf" or "nan".
Result<double> pack_float_text(std::string_view text);

// An input's bound keeps the text that messages show: an integer as written, any other finite
// number as Python writes its float; none for anything else.
std::optional<InputBound> pack_bound(const Json& value);
// A count, as an input's length: plain digits (after at most one "+") that fit 64 bits; "5.0",
// "-3" and "1e3" are no count.
std::optional<std::uint64_t> pack_count(const Json& value);

Result<Relation> read_relation(const Json& value);
Result<Procedure> read_procedure(const Json& value);

}  // namespace velk
