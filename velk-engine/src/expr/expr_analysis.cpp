// Size, sign and residual reasoning over expression trees.
//
// The plain value of a solved form can overflow (1e400), underflow or cancel to 0 while the
// tree still tells its size: a power's size is the exponent times the base's, a product's the
// sum of its factors', and a sum's that of one term dominating all others by 17 decades.
#include "expr/expr_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "expr/expr_math.h"

namespace velk {
namespace {

// Finds size, sign and reliability by recursion over the tree, falling back on eval_complex or
// eval_bounded where a node has no rule of its own. log_magnitude carries much of the rest:
// sum_sign uses it to pick the deciding term, and magnitude_reliable to weigh the error of an
// exponent. Tree comparison and the search for a function look at nodes alone and need no symbol
// values. residual_at works on its own copy of the values, and nothing is kept between calls.
constexpr double kLn10 = 2.302585092994046;
constexpr double kLog10Of2 = 0.30102999566398120;
// A term this many decades above every other decides the size of a sum.
constexpr double kDominance = 17;

// Exactly real, with a finite real part.
bool is_finite_real(Complex z) { return z.im == 0 && std::isfinite(z.re); }

std::optional<BoundedComplex> bounded_real(const Expr& e, SymbolSource values) {
  Result<BoundedComplex> r = eval_bounded(e, values);
  if (!r || r->im != 0 || !std::isfinite(r->re) || !std::isfinite(r->err)) return std::nullopt;
  return *r;
}

// The imaginary part must be exactly 0, so even a rounding leftover there gives none.
std::optional<double> real_exponent(const Expr& e, SymbolSource values) {
  Result<Complex> r = eval_complex(e, values);
  if (!r || !is_finite_real(*r)) return std::nullopt;
  return r->re;
}

// The pointer leads into the tree of `e` and lives no longer than it. An exp built without an
// argument gives null too, which keeps front() off an empty vector.
const Expr* exp_argument(const Expr& e) {
  auto* call = std::get_if<Expr::Call>(&e.node);
  if (!call || call->function != ExprFunction::Exp || call->args.empty()) return nullptr;
  return &call->args.front();
}

// The size of a sum from its terms' sizes: one term above all others by more than 17 decades.
std::optional<double> dominant_term_log(const Expr::Sum& sum, SymbolSource values) {
  if (sum.terms.empty()) return std::nullopt;
  double largest = -std::numeric_limits<double>::infinity();
  // Kept apart from `largest`, because minus infinity is itself a possible size: a finite exponent
  // times a finite logarithm can overflow to it.
  bool any = false;
  std::vector<double> logs;
  logs.reserve(sum.terms.size());
  for (const Expr& term : sum.terms) {
    std::optional<double> l = log_magnitude(term, values);
    // A term of unknown size might be the largest, so it ends the search. A term equal to 0 counts
    // as unknown, having no logarithm.
    if (!l) return std::nullopt;
    logs.push_back(*l);
    if (!std::isnan(*l) && (!any || *l > largest)) {
      largest = *l;
      any = true;
    }
  }
  if (!any) return std::nullopt;
  double second = -std::numeric_limits<double>::infinity();
  int at_largest = 0;
  for (double l : logs) {
    if (l == largest) {
      ++at_largest;
    } else if (l < largest && l > second) {
      second = l;
    }
  }
  // Terms tied at the top could cancel, so they give none. Sizes 400 and 380 give 400, sizes 400
  // and 390 give none. A lone term passes, as `second` is still minus infinity.
  if (at_largest == 1 && largest - second > kDominance) return largest;
  return std::nullopt;
}

std::optional<double> plain_sign(const Expr& e, SymbolSource values) {
  Result<Complex> r = eval_complex(e, values);
  // A plain 0 may be an underflow or a cancellation, so it says nothing about the sign.
  if (!r || !is_finite_real(*r) || r->re == 0) return std::nullopt;
  return r->re > 0 ? 1.0 : -1.0;
}

std::optional<double> sum_sign(const Expr& e, const Expr::Sum& sum, SymbolSource values) {
  if (std::optional<double> s = plain_sign(e, values)) return s;
  std::optional<double> size = log_magnitude(e, values);
  if (!size) return std::nullopt;
  for (const Expr& term : sum.terms) {
    std::optional<double> l = log_magnitude(term, values);
    // dominant_term_log hands back one term's logarithm unchanged, so exact equality finds that
    // term again. For -1·10^400 + 5 the sizes are about 400 and 0.7, and the first term gives -1.
    if (l && *l == *size) return expr_sign(term, values);
  }
  return std::nullopt;
}

std::optional<double> power_sign(const Expr::Power& power, SymbolSource values) {
  std::optional<double> base = expr_sign(power.base(), values);
  if (!base) return std::nullopt;
  if (*base > 0) return 1.0;
  // A negative base keeps a real sign only under a whole exponent.
  std::optional<double> x = real_exponent(power.exponent(), values);
  if (!x || *x != std::trunc(*x)) return std::nullopt;
  // fmod keeps the sign of its first operand, so the test is against 0: (-2)^3 leaves 1 and
  // (-2)^-3 leaves -1, both odd. (-2)^4 leaves 0 and gives +1.
  return std::fmod(*x, 2) == 0 ? 1.0 : -1.0;
}

// A leaf's bound is a single rounding of its value, at most half its size whenever the value is
// finite: the leaf's answer without a bounded evaluation. None for any other node.
std::optional<bool> leaf_reliable(const Expr& e, SymbolSource values) {
  if (auto* symbol = std::get_if<Expr::Symbol>(&e.node)) {
    const double* value = values.find(*symbol);
    // A missing symbol answers false, not none, so magnitude_reliable stops here.
    return value && std::isfinite(*value);
  }
  if (auto* number = std::get_if<Expr::Number>(&e.node)) return std::isfinite(number->x);
  // A zero denominator gives an infinity or NaN, hence false.
  if (auto* rational = std::get_if<Expr::Rational>(&e.node)) return std::isfinite(rational->p / rational->q);
  return std::nullopt;
}

// Has to accept the same exponents as cube_root_exponent in the plain evaluator, since
// bounded_value_is_plain rests on it. Both match the node as written: a Rational 2/6 or a Number
// near 1/3 is no cube root.
bool is_cube_root(const Expr::Power& power) {
  auto* r = std::get_if<Expr::Rational>(&power.exponent().node);
  return r && r->q == 3 && (r->p == 1 || r->p == -1);
}

// Numbers compare by their bits: 0 and -0 (and two NaNs) are not taken for the same number.
bool same_number(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Visits two nodes at once. Overload resolution prefers the exact pairs, so the template at the
// end takes just the pairs of different node kinds.
struct SameNode {
  bool operator()(const Expr::Number& a, const Expr::Number& b) const { return same_number(a.x, b.x); }
  bool operator()(const Expr::Rational& a, const Expr::Rational& b) const {
    return same_number(a.p, b.p) && same_number(a.q, b.q);
  }
  bool operator()(const Expr::Complex& a, const Expr::Complex& b) const {
    return same_number(a.re, b.re) && same_number(a.im, b.im);
  }
  bool operator()(const Expr::Symbol& a, const Expr::Symbol& b) const { return a.slot == b.slot && a.name == b.name; }
  bool operator()(const Expr::Sum& a, const Expr::Sum& b) const { return same_trees(a.terms, b.terms); }
  bool operator()(const Expr::Product& a, const Expr::Product& b) const { return same_trees(a.factors, b.factors); }
  bool operator()(const Expr::Power& a, const Expr::Power& b) const { return same_trees(a.operands, b.operands); }
  bool operator()(const Expr::Call& a, const Expr::Call& b) const {
    return a.function == b.function && same_trees(a.args, b.args);
  }
  template <class A, class B>
  bool operator()(const A&, const B&) const {
    return false;
  }
};

}  // namespace

bool bounded_value_is_plain(const Expr& e) {
  auto all_plain = [](const std::vector<Expr>& children) {
    for (const Expr& child : children) {
      if (!bounded_value_is_plain(child)) return false;
    }
    return true;
  };
  // The base's value is unknown here, so a cube root counts even where a negative base would send
  // both evaluators to the general power.
  if (auto* power = std::get_if<Expr::Power>(&e.node)) return !is_cube_root(*power) && all_plain(power->operands);
  if (auto* sum = std::get_if<Expr::Sum>(&e.node)) return all_plain(sum->terms);
  if (auto* product = std::get_if<Expr::Product>(&e.node)) return all_plain(product->factors);
  if (auto* call = std::get_if<Expr::Call>(&e.node)) return all_plain(call->args);
  return true;
}

bool same_tree(const Expr& a, const Expr& b) { return std::visit(SameNode{}, a.node, b.node); }

// Order matters: x + y and y + x are different trees. The size check also keeps b[i] in range.
bool same_trees(std::span<const Expr> a, std::span<const Expr> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same_tree(a[i], b[i])) return false;
  }
  return true;
}

bool evaluation_reliable(const Expr& e, SymbolSource values) {
  Result<BoundedComplex> r = eval_bounded(e, values);
  if (!r || !std::isfinite(r->re) || !std::isfinite(r->im) || !std::isfinite(r->err)) return false;
  // A value of 0 passes only with a bound of 0. 1 + (-1) comes out as 0 with a bound above 0, so
  // it is not reliable.
  return r->err <= size_of({r->re, r->im}) / 2;
}

std::optional<double> direct_log_magnitude(const Expr& e, SymbolSource values) {
  Result<Complex> r = eval_complex(e, values);
  if (!r || !std::isfinite(r->re) || !std::isfinite(r->im)) return std::nullopt;
  double size = size_of(*r);
  if (!(size > 0)) return std::nullopt;
  // Through frexp, so that subnormal sizes keep their full exponent.
  int exponent = 0;
  double mantissa = std::frexp(size, &exponent);
  // For size 8 frexp gives 0.5 and exponent 4, so the result is 4·0.30103 - 0.30103 = 0.90309.
  return exponent * kLog10Of2 + std::log10(mantissa);
}

std::optional<double> log_magnitude(const Expr& e, SymbolSource values) {
  if (auto* sum = std::get_if<Expr::Sum>(&e.node)) {
    // The plain value comes first because it includes partial cancellation and terms of similar
    // size, which the dominance rule cannot settle.
    if (std::optional<double> direct = direct_log_magnitude(e, values)) return direct;
    return dominant_term_log(*sum, values);
  }
  if (auto* product = std::get_if<Expr::Product>(&e.node)) {
    double total = 0;
    for (const Expr& factor : product->factors) {
      std::optional<double> l = log_magnitude(factor, values);
      if (!l) return std::nullopt;
      // Adding logarithms avoids overflow on the way: 10^400·10^-390 gives 400 - 390 = 10. An
      // empty product stays at 0, the logarithm of its value 1.
      total += *l;
    }
    return total;
  }
  if (auto* power = std::get_if<Expr::Power>(&e.node)) {
    std::optional<double> x = real_exponent(power->exponent(), values);
    if (!x) return std::nullopt;
    std::optional<double> base = log_magnitude(power->base(), values);
    if (!base) return std::nullopt;
    // For 10^400 this is 400·1 = 400, though the plain power overflows.
    return *x * *base;
  }
  if (const Expr* argument = exp_argument(e)) {
    std::optional<double> a = real_exponent(*argument, values);
    if (!a) return std::nullopt;
    // The argument is a natural logarithm, so exp(1000) gives 1000 / 2.302585, about 434.29.
    return *a / kLn10;
  }
  return direct_log_magnitude(e, values);
}

bool magnitude_reliable(const Expr& e, SymbolSource values) {
  if (std::optional<bool> leaf = leaf_reliable(e, values)) return *leaf;
  if (auto* sum = std::get_if<Expr::Sum>(&e.node)) {
    if (evaluation_reliable(e, values)) return true;
    // Without a trusted evaluation the sum needs both a size from log_magnitude and terms whose
    // own sizes are reliable.
    if (!log_magnitude(e, values)) return false;
    for (const Expr& term : sum->terms) {
      if (!magnitude_reliable(term, values)) return false;
    }
    return true;
  }
  if (auto* product = std::get_if<Expr::Product>(&e.node)) {
    for (const Expr& factor : product->factors) {
      if (!magnitude_reliable(factor, values)) return false;
    }
    return true;
  }
  // The decimal exponent must be known to half a unit, or to nine digits when it is large.
  if (auto* power = std::get_if<Expr::Power>(&e.node)) {
    std::optional<BoundedComplex> x = bounded_real(power->exponent(), values);
    if (!x || !magnitude_reliable(power->base(), values)) return false;
    double l = log_magnitude(power->base(), values).value_or(0);
    // The decimal exponent is x·l, so an error in x shifts it by err·|l|. The half unit rules up
    // to |x·l| = 5e8; at 1e12 the allowance is 1e-9·1e12 = 1000.
    return std::max(1e-9 * std::fabs(x->re * l), 0.5) >= x->err * std::fabs(l);
  }
  if (const Expr* argument = exp_argument(e)) {
    std::optional<BoundedComplex> a = bounded_real(*argument, values);
    if (!a) return false;
    // The same tolerance as for powers, with argument and bound both divided by ln 10 to count in
    // decades.
    return std::max(1e-9 * std::fabs(a->re / kLn10), 0.5) >= a->err / kLn10;
  }
  return evaluation_reliable(e, values);
}

std::optional<double> expr_sign(const Expr& e, SymbolSource values) {
  if (auto* sum = std::get_if<Expr::Sum>(&e.node)) return sum_sign(e, *sum, values);
  if (auto* product = std::get_if<Expr::Product>(&e.node)) {
    double sign = 1;
    for (const Expr& factor : product->factors) {
      std::optional<double> s = expr_sign(factor, values);
      // A factor without a known sign, 0 included, leaves the product without one.
      if (!s) return std::nullopt;
      sign *= *s;
    }
    return sign;
  }
  if (auto* power = std::get_if<Expr::Power>(&e.node)) return power_sign(*power, values);
  if (exp_argument(e)) return 1.0;
  return plain_sign(e, values);
}

bool expr_contains(const Expr& e, ExprFunction function) {
  auto any_of = [function](const std::vector<Expr>& children) {
    for (const Expr& child : children) {
      if (expr_contains(child, function)) return true;
    }
    return false;
  };
  if (auto* call = std::get_if<Expr::Call>(&e.node)) {
    return call->function == function || any_of(call->args);
  }
  if (auto* sum = std::get_if<Expr::Sum>(&e.node)) return any_of(sum->terms);
  if (auto* product = std::get_if<Expr::Product>(&e.node)) return any_of(product->factors);
  if (auto* power = std::get_if<Expr::Power>(&e.node)) return any_of(power->operands);
  return false;
}

std::optional<Residual> residual_at(std::span<const Expr> terms, const SymbolValues& values,
                                    std::string_view target, double trial) {
  SymbolValues at_trial = values;
  // Replaces a value already held for the target or adds a new one; the caller's map stays as it
  // was.
  at_trial.insert_or_assign(std::string(target), trial);
  Residual total{0, 0};
  for (const Expr& term : terms) {
    Result<BoundedComplex> r = eval_bounded(term, at_trial);
    if (!r || !std::isfinite(r->re) || r->im != 0) return std::nullopt;
    total.residual += r->re;
    // Bounds add because errors may all point the same way. For terms x and -1·y with y = 3 and
    // trial 3, the residual is 0 and the bound 3ε + 9ε = 12ε. The bound is not tested above, so it
    // can come back infinite.
    total.bound += r->err;
  }
  return total;
}

}  // namespace velk
