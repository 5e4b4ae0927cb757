// eval_bounded: the complex value with a first-order bound on its accumulated rounding error,
// built bottom-up. Every leaf carries one rounding (|x|·ε); every operation adds its own
// rounding and propagates its operands' bounds through its derivative.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <variant>
#include <vector>

#include "velk/expr.h"
#include "expr/expr_eval_core.h"
#include "expr/expr_math.h"

namespace velk {
namespace expr_core {
namespace {

using namespace expr_math;

// Functions are assumed correct to two units in the last place.
constexpr double kCallRounding = 0x1p-51;
// Keeps the derivative finite where it has a pole (asin at ±1, log1p at -1, W at -1/e).
constexpr double kTiny = DBL_MIN;
constexpr double kTwoE = 5.43656365691809;
// Products up to this many factors keep their operands on the stack.
constexpr std::size_t kInlineFactors = 16;

// Plain doubles, so that an array of them is not zeroed before use.
struct Operand {
  double re;
  double im;
  double err;
  double size;
  Complex z() const { return {re, im}; }
};

BoundedComplex bounded_node(const Expr& e, EvalState& state);

BoundedComplex leaf(Complex z) { return {z.re, z.im, size_of(z) * kEpsilon}; }

// |d f / d a| near the argument a (w is the value's real part, for W).
double derivative_factor(ExprFunction function, Complex a, Complex v) {
  switch (function) {
    case ExprFunction::Sin:
    case ExprFunction::Cos:
    case ExprFunction::Abs:
    case ExprFunction::Tanh:
      return 1;
    case ExprFunction::Tan: {
      double s = size_of(v);
      return s * s + 1;
    }
    case ExprFunction::Asin:
    case ExprFunction::Acos:
      return 1 / std::max(std::sqrt(std::fabs(1 - a.re * a.re)), kTiny);
    case ExprFunction::Atan:
      return 1 / (a.re * a.re + 1);
    case ExprFunction::Exp:
      return size_of(v);
    case ExprFunction::Expm1:
      // std::max keeps its first operand when exp is NaN.
      return std::max(size_of(v) + 1, std::exp(a.re));
    case ExprFunction::Log:
      return 1 / size_of(a);
    case ExprFunction::Log1p:
      return 1 / std::max(std::fabs(a.re + 1), kTiny);
    case ExprFunction::Sinh:
    case ExprFunction::Cosh:
      return std::cosh(a.re);
    case ExprFunction::LambertW:
    case ExprFunction::LambertWLower: {
      double w = v.re;
      return 1 / std::max(std::fabs((w + 1) * std::exp(w)), kTiny);
    }
  }
  return NAN;
}

// Near a square-root singularity the linear bound overstates the error; the error of the
// value is then at most about sqrt(c·ea).
double singularity_cap(ExprFunction function, double ea) {
  switch (function) {
    case ExprFunction::Asin:
    case ExprFunction::Acos:
      return std::sqrt(2 * ea);
    case ExprFunction::LambertW:
    case ExprFunction::LambertWLower:
      return std::sqrt(kTwoE * ea);
    default:
      return NAN;
  }
}

BoundedComplex bounded_call(const Expr& e, const Expr::Call& call, EvalState& state) {
  if (call.args.empty()) return {NAN, 0, NAN};
  BoundedComplex arg = bounded_node(call.args.front(), state);
  if (state.failed()) return {};
  // The value itself comes from the plain evaluator, with its special cases.
  Complex v = eval_node(e, state);
  if (state.failed()) return {};
  Complex a{arg.re, arg.im};
  double g = arg.err * derivative_factor(call.function, a, v);
  double cap = singularity_cap(call.function, arg.err);
  if (!std::isnan(cap)) g = std::min(g, cap);
  return {v.re, v.im, g + size_of(v) * kCallRounding};
}

BoundedComplex bounded_power(const Expr::Power& power, EvalState& state) {
  BoundedComplex base = bounded_node(power.base(), state);
  if (state.failed()) return {};
  BoundedComplex exponent = bounded_node(power.exponent(), state);
  if (state.failed()) return {};
  Complex b{base.re, base.im};
  Complex x{exponent.re, exponent.im};
  Complex v = complex_pow(b, x);
  double sb = size_of(b);
  double sv = size_of(v);
  // A negative power of a base that may be 0 has no finite bound.
  if (x.re < 0 && base.err >= sb) return {v.re, v.im, HUGE_VAL};
  double err = kEpsilon * sv;
  if (sb > 0) {
    err += sv * (exponent.err * std::fabs(std::log(sb)) + base.err * size_of(x) / sb);
  } else if (sb == 0 && base.err > 0) {
    err += std::pow(base.err, std::max(x.re, 0.0));
  }
  return {v.re, v.im, err};
}

BoundedComplex bounded_sum(const Expr::Sum& sum, EvalState& state) {
  Complex total{0, 0};
  double errors = 0;
  double sizes = 0;
  for (const Expr& term : sum.terms) {
    BoundedComplex t = bounded_node(term, state);
    if (state.failed()) return {};
    total.re += t.re;
    total.im += t.im;
    errors += t.err;
    sizes += size_of({t.re, t.im});
  }
  return {total.re, total.im, errors + kEpsilon * sizes};
}

// Relative bounds add up over the factors; a factor of size 0 (or NaN) has no relative bound,
// so it contributes its absolute bound times the sizes of the other factors.
BoundedComplex product_of(const Operand* factors, std::size_t n) {
  Complex total{1, 0};
  for (std::size_t i = 0; i < n; ++i) total = complex_mul(total, factors[i].z());
  double rel = kEpsilon;
  double abs = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (factors[i].size > 0) {
      rel += factors[i].err / factors[i].size;
      continue;
    }
    double others = 1;
    for (std::size_t j = 0; j < n; ++j) {
      if (j != i) others *= factors[j].size;
    }
    abs += factors[i].err * others;
  }
  return {total.re, total.im, abs + rel * size_of(total)};
}

// What a factor reads as a symbol or a number: not such a leaf, a missing symbol (the state
// holds the fault), or its value.
enum class LeafRead { NotALeaf, Missing, Value };

LeafRead read_leaf(const Expr& e, EvalState& state, double& x) {
  if (const auto* symbol = std::get_if<Expr::Symbol>(&e.node)) {
    return symbol_value(*symbol, state, x) ? LeafRead::Value : LeafRead::Missing;
  }
  if (const auto* number = std::get_if<Expr::Number>(&e.node)) {
    x = number->x;
    return LeafRead::Value;
  }
  return LeafRead::NotALeaf;
}

// A symbol or number factor, read in place as its leaf would be; false for any other node.
bool leaf_operand(const Expr& e, EvalState& state, Operand& out) {
  double x = 0;
  const LeafRead read = read_leaf(e, state, x);
  if (read == LeafRead::NotALeaf) return false;
  if (read == LeafRead::Value) {
    const double size = std::fabs(x);
    out = {x, 0, size * kEpsilon, size};
  }
  return true;
}

// A leaf's bound over its size, size·ε / size: ε itself wherever size·ε is a normal number (ε is
// a power of two), so the division is left to the tiny and the infinite sizes.
double leaf_relative_bound(double size) {
  return size >= 0x1p-970 && size <= DBL_MAX ? kEpsilon : size * kEpsilon / size;
}

// The common product of real symbols and numbers, none of size 0 or NaN, in one pass: the same
// operations in the same order as product_of. `read` reads a factor as read_leaf does. None for
// any other product; a missing symbol gives the failed value.
template <class Read>
std::optional<BoundedComplex> leaves_product(const Expr::Product& product, Read read) {
  double total = 1;
  double rel = kEpsilon;
  for (const Expr& factor : product.factors) {
    double x = 0;
    const LeafRead leaf_read = read(factor, x);
    if (leaf_read == LeafRead::NotALeaf) return std::nullopt;
    if (leaf_read == LeafRead::Missing) return BoundedComplex{};
    // As leaf_operand reads it.
    const double size = std::fabs(x);
    if (!(size > 0)) return std::nullopt;
    total *= x;
    rel += leaf_relative_bound(size);
  }
  return BoundedComplex{total, 0, rel * std::fabs(total)};
}

std::optional<BoundedComplex> leaf_product(const Expr::Product& product, EvalState& state) {
  return leaves_product(product, [&state](const Expr& e, double& x) { return read_leaf(e, state, x); });
}

BoundedComplex bounded_product(const Expr::Product& product, EvalState& state) {
  if (std::optional<BoundedComplex> leaves = leaf_product(product, state)) return *leaves;
  std::size_t n = product.factors.size();
  Operand inline_factors[kInlineFactors];
  std::vector<Operand> many;
  Operand* factors = inline_factors;
  if (n > kInlineFactors) {
    many.resize(n);
    factors = many.data();
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (leaf_operand(product.factors[i], state, factors[i])) {
      if (state.failed()) return {};
      continue;
    }
    BoundedComplex f = bounded_node(product.factors[i], state);
    if (state.failed()) return {};
    factors[i] = {f.re, f.im, f.err, size_of({f.re, f.im})};
  }
  return product_of(factors, n);
}

struct BoundedEvaluator {
  const Expr& e;
  EvalState& state;

  BoundedComplex operator()(const Expr::Number& n) const { return leaf({n.x, 0}); }
  BoundedComplex operator()(const Expr::Rational& r) const { return leaf({r.p / r.q, 0}); }
  BoundedComplex operator()(const Expr::Complex& c) const { return leaf({c.re, c.im}); }
  BoundedComplex operator()(const Expr::Symbol& s) const {
    double v = 0;
    return symbol_value(s, state, v) ? leaf({v, 0}) : BoundedComplex{};
  }
  BoundedComplex operator()(const Expr::Sum& sum) const { return bounded_sum(sum, state); }
  BoundedComplex operator()(const Expr::Product& product) const { return bounded_product(product, state); }
  BoundedComplex operator()(const Expr::Power& power) const { return bounded_power(power, state); }
  BoundedComplex operator()(const Expr::Call& call) const { return bounded_call(e, call, state); }
};

BoundedComplex bounded_node(const Expr& e, EvalState& state) {
  return std::visit(BoundedEvaluator{e, state}, e.node);
}

}  // namespace
}  // namespace expr_core

Result<BoundedComplex> eval_bounded(const Expr& e, const SymbolValues& values) {
  return eval_bounded(e, SymbolSource(values));
}

std::optional<BoundedComplex> bounded_leaves(const Expr& e, const SlotValues& values) {
  using expr_core::LeafRead;
  // A missing symbol is left to eval_bounded, which words the failure.
  const auto read = [&values](const Expr& leaf, double& x) {
    if (const auto* symbol = std::get_if<Expr::Symbol>(&leaf.node)) {
      const double* value = values.find(*symbol);
      if (!value) return LeafRead::NotALeaf;
      x = *value;
      return LeafRead::Value;
    }
    if (const auto* number = std::get_if<Expr::Number>(&leaf.node)) {
      x = number->x;
      return LeafRead::Value;
    }
    return LeafRead::NotALeaf;
  };
  double x = 0;
  if (read(e, x) == LeafRead::Value) return expr_core::leaf({x, 0});
  const auto* product = std::get_if<Expr::Product>(&e.node);
  return product ? expr_core::leaves_product(*product, read) : std::nullopt;
}

Result<BoundedComplex> eval_bounded(const Expr& e, SymbolSource values) {
  // A lone symbol, as residual terms often are, is read without the evaluator; a missing one
  // takes the general path, which words the failure.
  if (const auto* symbol = std::get_if<Expr::Symbol>(&e.node)) {
    if (const double* value = values.find(*symbol)) return expr_core::leaf({*value, 0});
  }
  expr_core::EvalState state{values};
  BoundedComplex result = expr_core::bounded_node(e, state);
  if (state.failed()) return fail(expr_core::fault_message(state));
  return result;
}

}  // namespace velk
