// eval_complex: one recursive walk over the tree, no allocation on the way.
#include <algorithm>
#include <cmath>

#include "velk/expr.h"
#include "expr/expr_eval_core.h"
#include "expr/expr_math.h"

namespace velk {
namespace expr_core {
namespace {

using namespace expr_math;

// x^(1/3) and x^(-1/3) by cbrt for a non-negative real base: exact for perfect cubes, where
// the general power would give 1.9999999999999998 for 8^(1/3).
const Expr::Rational* cube_root_exponent(const Expr& exponent) {
  auto* r = std::get_if<Expr::Rational>(&exponent.node);
  return r && r->q == 3 && (r->p == 1 || r->p == -1) ? r : nullptr;
}

Complex power_of(const Expr::Power& power, Complex base, Complex exponent) {
  const Expr::Rational* cube = cube_root_exponent(power.exponent());
  // cbrt(-8) would be the real root -2, so a negative base is left to complex_pow.
  if (cube && base.im == 0 && base.re >= 0) {
    double root = std::cbrt(base.re);
    // For base 8 the root is 2, giving 2 or 0.5. Base 0 under -1/3 divides by zero and gives an
    // infinity.
    return {cube->p > 0 ? root : 1 / root, 0};
  }
  return complex_pow(base, exponent);
}

Complex eval_power(const Expr::Power& power, EvalState& state) {
  Complex base = eval_node(power.base(), state);
  // The value returned on failure is a placeholder, so the state must be tested after each
  // operand, before the result is used.
  if (state.failed()) return {};
  Complex exponent = eval_node(power.exponent(), state);
  if (state.failed()) return {};
  return power_of(power, base, exponent);
}

// log(a^x) = x·log(a) for a real positive base, finite where a^x alone overflows.
Complex eval_log(const Expr& argument, EvalState& state) {
  // Only a power directly under the log is recognised; its operands are then evaluated apart, so
  // a^x itself need not be formed.
  auto* power = std::get_if<Expr::Power>(&argument.node);
  if (!power) {
    Complex z = eval_node(argument, state);
    return state.failed() ? Complex{} : complex_log(z);
  }
  Complex base = eval_node(power->base(), state);
  if (state.failed()) return {};
  Complex exponent = eval_node(power->exponent(), state);
  if (state.failed()) return {};
  // log(10^400) becomes 400·2.302585, about 921.03.
  if (base.im == 0 && base.re > 0 && exponent.im == 0) return {exponent.re * std::log(base.re), 0};
  // Through power_of, so that a cube root under a log keeps the value eval_power would give it.
  return complex_log(power_of(*power, base, exponent));
}

Complex eval_lambert_w(Complex z, bool lower, EvalState& state) {
  // A small imaginary part is taken for rounding and dropped: up to 1e-12 while |re| is at most 1,
  // and in proportion above that, so 1e-10 at re = 100.
  if (std::fabs(z.im) > 1e-12 * std::max(std::fabs(z.re), 1.0)) return state.fail(Fault::ComplexLambertW);
  double w = 0;
  Fault fault = lambert_w_value(z.re, lower, w);
  if (fault != Fault::None) return state.fail(fault);
  return {w, 0};
}

Complex eval_call(const Expr::Call& call, EvalState& state) {
  // The reader never makes a call without an argument; a hand-built one has no value.
  if (call.args.empty()) return {NAN, 0};
  const Expr& argument = call.args.front();
  // Must come before the argument is evaluated: eval_log needs the argument's tree, and a power in
  // it could already have overflowed as a value.
  if (call.function == ExprFunction::Log) return eval_log(argument, state);
  Complex z = eval_node(argument, state);
  if (state.failed()) return {};
  switch (call.function) {
    case ExprFunction::Sin:
      return complex_sin(z);
    case ExprFunction::Cos:
      return complex_cos(z);
    case ExprFunction::Tan:
      return complex_div(complex_sin(z), complex_cos(z));
    case ExprFunction::Asin:
      return complex_asin(z);
    case ExprFunction::Acos:
      return complex_acos(z);
    case ExprFunction::Atan:
      if (z.im != 0) return state.fail(Fault::ComplexAtan);
      return {std::atan(z.re), 0};
    case ExprFunction::Exp:
      return complex_exp(z);
    case ExprFunction::Expm1: {
      // expm1 keeps small arguments: at 1e-20 it gives 1e-20, where exp rounds to 1 and the
      // subtraction leaves 0.
      if (z.im == 0) return {std::expm1(z.re), 0};
      Complex e = complex_exp(z);
      return {e.re - 1, e.im};
    }
    case ExprFunction::Log:
      return complex_log(z);
    case ExprFunction::Log1p:
      // log1p is real only above -1. At -3 the other path takes the complex log of -2.
      if (z.re > -1 && z.im == 0) return {std::log1p(z.re), 0};
      return complex_log({1 + z.re, z.im});
    case ExprFunction::Abs:
      return {size_of(z), 0};
    // The hyperbolic functions are real functions of the real part.
    case ExprFunction::Sinh:
      return {std::sinh(z.re), 0};
    case ExprFunction::Cosh:
      return {std::cosh(z.re), 0};
    case ExprFunction::Tanh:
      return {std::tanh(z.re), 0};
    case ExprFunction::LambertW:
      return eval_lambert_w(z, false, state);
    case ExprFunction::LambertWLower:
      return eval_lambert_w(z, true, state);
  }
  return {};
}

// One state is shared by reference through the whole walk, so a fault deep in the tree stops every
// level above it.
struct NodeEvaluator {
  EvalState& state;

  Complex operator()(const Expr::Number& n) const { return {n.x, 0}; }
  Complex operator()(const Expr::Rational& r) const { return {r.p / r.q, 0}; }
  Complex operator()(const Expr::Complex& c) const { return {c.re, c.im}; }
  Complex operator()(const Expr::Symbol& s) const {
    double v = 0;
    return symbol_value(s, state, v) ? Complex{v, 0} : Complex{};
  }
  Complex operator()(const Expr::Sum& sum) const {
    // An empty sum is 0, and an empty product below is 1.
    Complex total{0, 0};
    for (const Expr& term : sum.terms) {
      Complex z = eval_node(term, state);
      if (state.failed()) return {};
      total.re += z.re;
      total.im += z.im;
    }
    return total;
  }
  Complex operator()(const Expr::Product& product) const {
    Complex total{1, 0};
    for (const Expr& factor : product.factors) {
      Complex z = eval_node(factor, state);
      if (state.failed()) return {};
      total = complex_mul(total, z);
    }
    return total;
  }
  Complex operator()(const Expr::Power& power) const { return eval_power(power, state); }
  Complex operator()(const Expr::Call& call) const { return eval_call(call, state); }
};

}  // namespace

// Outside the unnamed namespace because bounded_call also takes its values from here.
Complex eval_node(const Expr& e, EvalState& state) { return std::visit(NodeEvaluator{state}, e.node); }

std::string fault_message(const EvalState& state) {
  switch (state.fault) {
    case Fault::None:
      return {};
    case Fault::MissingSymbol:
      // `missing` is dereferenced for this fault alone, so whoever sets MissingSymbol must set the
      // pointer too.
      return "no value for " + *state.missing;
    case Fault::ComplexAtan:
      return "complex atan";
    case Fault::ComplexLambertW:
      return "LambertW of a complex number";
    default:
      // The remaining faults are those lambert_w_value reports.
      return lambert_fault_message(state.fault);
  }
}

}  // namespace expr_core

Result<Complex> eval_complex(const Expr& e, const SymbolValues& values) { return eval_complex(e, SymbolSource(values)); }

Result<Complex> eval_complex(const Expr& e, SymbolSource values) {
  // A fresh state for each call keeps one evaluation's fault out of the next.
  expr_core::EvalState state{values};
  Complex z = expr_core::eval_node(e, state);
  // On failure `z` is a mere placeholder, so the fault is tested before it can pass for a result.
  if (state.failed()) return fail(expr_core::fault_message(state));
  return z;
}

}  // namespace velk
