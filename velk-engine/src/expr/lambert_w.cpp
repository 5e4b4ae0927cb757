// The real branches of the Lambert W function: a start value (the branch-point series near
// -1/e, asymptotic logarithms far from it), then Halley's iteration.
#include <algorithm>
#include <cmath>

#include "velk/expr.h"
#include "expr/expr_eval_core.h"

namespace velk {
namespace expr_core {
namespace {

// e in two parts, so that 1 + e·x keeps its digits where it cancels near x = -1/e.
constexpr double kEHigh = 2.718281828459045;
constexpr double kELow = 1.4456468917292502e-16;
// Rounding below the branch point that still counts as the branch point itself.
constexpr double kBranchPointSlack = 0x1p-49;
constexpr double kStepTolerance = 0x1p-50;
constexpr int kMaxSteps = 64;

double branch_point_series(double p) {
  double p2 = p * p;
  return -1.0 + p - p2 / 3.0 + (11.0 / 72.0) * (p2 * p) - (43.0 / 540.0) * (p2 * p2);
}

double start_value(double x, double p, bool lower) {
  if (std::fabs(p) < 0.5) return branch_point_series(p);
  if (lower) {
    double l1 = std::log(-x);
    double l2 = std::log(-l1);
    return l1 - l2 + l2 / l1;
  }
  if (x < 3) return std::log(1 + x);
  double l1 = std::log(x);
  double l2 = std::log(l1);
  return l1 - l2 + l2 / l1;
}

}  // namespace

Fault lambert_w_value(double x, bool lower, double& w) {
  if (std::isnan(x)) return Fault::LambertNaN;
  double b = (1.0 + kEHigh * x) + kELow * x;
  if (b < 0) {
    if (b >= -kBranchPointSlack) {
      w = -1;
      return Fault::None;
    }
    return Fault::LambertBelowBranchPoint;
  }
  if (lower && x >= 0) return Fault::LambertLowerBranchDomain;
  if (x == 0) {
    w = 0;
    return Fault::None;
  }
  if (std::isinf(x)) {
    w = HUGE_VAL;
    return Fault::None;
  }
  double p = std::sqrt(2 * b);
  if (lower) p = -p;
  if (std::fabs(p) < 0.001) {
    w = branch_point_series(p);
    return Fault::None;
  }
  w = start_value(x, p, lower);
  for (int i = 0; i < kMaxSteps; ++i) {
    double ew = std::exp(w);
    double f = w * ew - x;
    double denom = ew * (w + 1) - (w + 2) * f / (2 * (w + 1));
    if (denom == 0 || !std::isfinite(denom)) break;
    double step = f / denom;
    w -= step;
    if (std::fabs(step) <= (std::fabs(w) + 1) * kStepTolerance) return Fault::None;
  }
  if (std::isfinite(w) && std::fabs(w * std::exp(w) - x) <= 1e-13 * std::max(std::fabs(x), 1e-300)) {
    return Fault::None;
  }
  return Fault::LambertNoConvergence;
}

const char* lambert_fault_message(Fault fault) {
  switch (fault) {
    case Fault::LambertNaN:
      return "LambertW of NaN";
    case Fault::LambertBelowBranchPoint:
      return "LambertW below -1/e has no real value";
    case Fault::LambertLowerBranchDomain:
      return "the lower branch of LambertW is real only for -1/e <= x < 0";
    default:
      return "LambertW did not converge";
  }
}

}  // namespace expr_core

Result<double> lambert_w(double x, bool lower) {
  double w = 0;
  expr_core::Fault fault = expr_core::lambert_w_value(x, lower, w);
  if (fault != expr_core::Fault::None) return fail(expr_core::lambert_fault_message(fault));
  return w;
}

}  // namespace velk
