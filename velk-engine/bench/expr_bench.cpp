/*
 * Times numeric work on expression trees: the complex and the bounded evaluator on two hand-built
 * formulas, the reliability check on the larger one, and lambert_w on a single number. Each tree
 * is built ahead of its timed loop, and the tree benchmarks share one table of symbol values.
 */
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "velk/expr.h"
#include "expr/expr_analysis.h"

namespace { namespace CORVEL_UNITY_ID {

using namespace velk;

// Each argument is forwarded, so a temporary can be moved into the vector; the elements of an
// initializer list would be copied. The comma fold keeps the written order.
template <class... T>
std::vector<Expr> list(T&&... items) {
  std::vector<Expr> v;
  (v.push_back(std::forward<T>(items)), ...);
  return v;
}

// 0.5·m·v^2
Expr kinetic_energy() {
  return expr_product(list(expr_number(0.5), expr_symbol("m"), expr_power(expr_symbol("v"), expr_number(2))));
}

// m·g·h + (1/2)·k·sin(theta)^2 - x·v^(-1)
Expr sum_with_call() {
  return expr_sum(list(
      expr_product(list(expr_symbol("m"), expr_symbol("g"), expr_symbol("h"))),
      expr_product(list(expr_rational(1, 2), expr_symbol("k"),
                        expr_power(expr_call(ExprFunction::Sin, expr_symbol("theta")), expr_number(2)))),
      expr_product(list(expr_number(-1), expr_symbol("x"), expr_power(expr_symbol("v"), expr_number(-1))))));
}

// Filled on the first call and shared afterwards. It has to cover both formulas: kinetic_energy
// reads m and v (0.5 * 2.5 * 3.25^2 = 13.203125), sum_with_call all seven symbols.
const SymbolValues& values() {
  static const SymbolValues v{{"m", 2.5}, {"v", 3.25}, {"g", 9.80665}, {"h", 12},
                              {"k", 40},  {"theta", 0.4}, {"x", 0.75}};
  return v;
}

void BM_EvalComplex(benchmark::State& state, Expr (*make)()) {
  Expr e = make();
  for (auto _ : state) {
    auto z = eval_complex(e, values());
    benchmark::DoNotOptimize(z);
  }
}
BENCHMARK_CAPTURE(BM_EvalComplex, kinetic_energy, kinetic_energy);
BENCHMARK_CAPTURE(BM_EvalComplex, sum_with_call, sum_with_call);

void BM_EvalBounded(benchmark::State& state, Expr (*make)()) {
  Expr e = make();
  for (auto _ : state) {
    auto z = eval_bounded(e, values());
    benchmark::DoNotOptimize(z);
  }
}
BENCHMARK_CAPTURE(BM_EvalBounded, kinetic_energy, kinetic_energy);
BENCHMARK_CAPTURE(BM_EvalBounded, sum_with_call, sum_with_call);

void BM_LambertW(benchmark::State& state) {
  double x = 0.25;
  for (auto _ : state) {
    auto w = lambert_w(x, false);
    benchmark::DoNotOptimize(w);
  }
}
BENCHMARK(BM_LambertW);

void BM_MagnitudeReliable(benchmark::State& state) {
  Expr e = sum_with_call();
  for (auto _ : state) {
    bool reliable = magnitude_reliable(e, values());
    benchmark::DoNotOptimize(reliable);
  }
}
BENCHMARK(BM_MagnitudeReliable);

}}  // namespace
