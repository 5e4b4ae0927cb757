// Tree builders: the one place that knows how each node form is laid out.
#include "velk/expr.h"

#include <utility>

namespace velk {

Expr expr_number(double x) { return Expr{Expr::Number{x}}; }

Expr expr_rational(double p, double q) { return Expr{Expr::Rational{p, q}}; }

Expr expr_complex(double re, double im) { return Expr{Expr::Complex{re, im}}; }

Expr expr_symbol(std::string name) { return Expr{Expr::Symbol{std::move(name)}}; }

Expr expr_sum(std::vector<Expr> terms) { return Expr{Expr::Sum{std::move(terms)}}; }

Expr expr_product(std::vector<Expr> factors) { return Expr{Expr::Product{std::move(factors)}}; }

Expr expr_power(Expr base, Expr exponent) {
  std::vector<Expr> operands;
  operands.reserve(2);
  operands.push_back(std::move(base));
  operands.push_back(std::move(exponent));
  return Expr{Expr::Power{std::move(operands)}};
}

Expr expr_call(ExprFunction function, Expr argument) {
  std::vector<Expr> args;
  args.push_back(std::move(argument));
  return Expr{Expr::Call{function, std::move(args)}};
}

}  // namespace velk
