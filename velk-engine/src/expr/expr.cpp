// Tree builders: the one place that knows how each node form is laid out.
#include "velk/expr.h"

#include <utility>

namespace velk {

// Wraps operands into the node forms of an expression tree, moving strings and child vectors in,
// and later ties symbols to positions in a name list. New symbols start at kNoSlot.
// set_symbol_slots then walks the finished tree in place, reaching the operands of composite nodes
// through children_of.
Expr expr_number(double x) { return Expr{Expr::Number{x}}; }

Expr expr_rational(double p, double q) { return Expr{Expr::Rational{p, q}}; }

Expr expr_complex(double re, double im) { return Expr{Expr::Complex{re, im}}; }

Expr expr_symbol(std::string name) { return Expr{Expr::Symbol{std::move(name), Expr::kNoSlot}}; }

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

namespace {

// Null marks a leaf. A composite form without a branch here would keep its symbols unbound.
std::vector<Expr>* children_of(Expr& e) {
  if (auto* sum = std::get_if<Expr::Sum>(&e.node)) return &sum->terms;
  if (auto* product = std::get_if<Expr::Product>(&e.node)) return &product->factors;
  if (auto* power = std::get_if<Expr::Power>(&e.node)) return &power->operands;
  if (auto* call = std::get_if<Expr::Call>(&e.node)) return &call->args;
  return nullptr;
}

}  // namespace

void set_symbol_slots(Expr& e, std::span<const std::string_view> names) {
  if (auto* symbol = std::get_if<Expr::Symbol>(&e.node)) {
    std::size_t i = 0;
    while (i < names.size() && names[i] != symbol->name) ++i;
    // The first of two equal names wins, and an absent name resets the slot, so a tree can be
    // bound again to another list. With names x, y the symbol y gets slot 1.
    symbol->slot = i < names.size() ? static_cast<std::uint32_t>(i) : Expr::kNoSlot;
    return;
  }
  if (std::vector<Expr>* children = children_of(e)) {
    for (Expr& child : *children) set_symbol_slots(child, names);
  }
}

}  // namespace velk
