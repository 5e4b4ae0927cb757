// Reasoning about an expression's value without trusting its plain evaluation: whether its
// size is reliably known, the decimal logarithm of that size without overflow, its sign, and
// the residual of a relation at a trial value. None of these fail: what cannot be found is
// false or none.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "velk/expr.h"

namespace velk {

// The size of the value is known reliably (its decimal exponent to within half a unit).
bool magnitude_reliable(const Expr& e, SymbolSource values);
// eval_bounded gives finite parts and a bound of at most half the value's size.
bool evaluation_reliable(const Expr& e, SymbolSource values);
// log10 of the size of the value, found through the tree where the plain value overflows.
std::optional<double> log_magnitude(const Expr& e, SymbolSource values);
// log10 of the size of the plain value, when it is finite and not 0.
std::optional<double> direct_log_magnitude(const Expr& e, SymbolSource values);
// +1 or -1.
std::optional<double> expr_sign(const Expr& e, SymbolSource values);
// The tree holds a call of the function (log1p unless told).
bool expr_contains(const Expr& e, ExprFunction function = ExprFunction::Log1p);

// eval_bounded gives exactly eval_complex's value, and fails where it fails: true of every tree
// without a cube root (the plain evaluator takes those by cbrt, the bounded one by pow).
bool bounded_value_is_plain(const Expr& e);
// The same nodes with the same numbers, symbols and slots, so the same value for any values.
bool same_tree(const Expr& a, const Expr& b);
bool same_trees(std::span<const Expr> a, std::span<const Expr> b);

struct Residual {
  double residual;  // the sum of the terms
  double bound;     // the sum of their error bounds
};

// The residual terms evaluated with the target symbol set to `trial`; none when a term fails,
// is not finite or is not real.
std::optional<Residual> residual_at(std::span<const Expr> terms, const SymbolValues& values,
                                    std::string_view target, double trial);

}  // namespace velk
