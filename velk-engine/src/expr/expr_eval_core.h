// The evaluators' inner walk (internal to the expr module).
//
// The walk allocates nothing: a failure is recorded in the state as a code (and the missing
// symbol's name), and the message text is built only once, at the public entry point.
#pragma once

#include <cstdint>
#include <string>

#include "velk/expr.h"

namespace velk::expr_core {

enum class Fault : std::uint8_t {
  None,
  MissingSymbol,
  ComplexAtan,
  ComplexLambertW,
  LambertNaN,
  LambertBelowBranchPoint,
  LambertLowerBranchDomain,
  LambertNoConvergence,
};

struct EvalState {
  SymbolSource values;
  Fault fault = Fault::None;
  const std::string* missing = nullptr;

  bool failed() const { return fault != Fault::None; }
  // Records the first failure only; the returned value is never used.
  Complex fail(Fault f) {
    if (fault == Fault::None) fault = f;
    return {};
  }
};

std::string fault_message(const EvalState& state);
const char* lambert_fault_message(Fault fault);

// Complex value of a node; meaningless once state.failed().
Complex eval_node(const Expr& e, EvalState& state);

// W(x) into w, or the fault.
Fault lambert_w_value(double x, bool lower, double& w);

// Symbol lookup shared by both evaluators.
inline bool symbol_value(const Expr::Symbol& s, EvalState& state, double& out) {
  const double* found = state.values.find(s);
  if (!found) {
    if (!state.failed()) {
      state.fault = Fault::MissingSymbol;
      state.missing = &s.name;
    }
    return false;
  }
  out = *found;
  return true;
}

}  // namespace velk::expr_core
