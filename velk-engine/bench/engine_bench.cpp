#include "velk/engine.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "peer.h"
#include "velk/resolve.h"

namespace { namespace CORVEL_UNITY_ID {

using namespace velk;

const Pack& basic_pack() {
  static const Pack pack = [] {
    std::ifstream in(std::string(CORVEL_SOURCE_DIR) + "/velk-engine/tests/data/packs/basic.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Result<Pack> loaded = load_pack(text.str());
    return loaded ? std::move(loaded).value() : Pack{};
  }();
  return pack;
}

// The processor time of one solve.
double solve_case(benchmark::State& state, const char* key, const NamedInputs& inputs) {
  const Pack& pack = basic_pack();
  if (solve(pack, key, inputs, std::nullopt).outcome != "SOLVED") state.SkipWithError("not solved");
  return velk_bench::timed_loop(state, [&] { benchmark::DoNotOptimize(solve(pack, key, inputs, std::nullopt)); });
}

// A 3-symbol relation: the figure code makes up to 400 of these per answer. Beside it the
// same d = v t in SymPy (solve, then the values) and in Pint (the product of the two quantities,
// converted to metres: the dimensions checked).
void BM_SolveUniformMotion(benchmark::State& state) {
  const double seconds = solve_case(
      state, "uniform_motion", {{"v", InputValue{std::string("3 m/s")}}, {"t", InputValue{std::string("2 s")}}});
  velk_bench::compare_with_peer(state, seconds, "sympy", {"sympy-solve", "3", "2"});
  velk_bench::compare_with_peer(state, seconds, "pint", {"pint-solve", "3 m/s", "2 s"});
}
BENCHMARK(BM_SolveUniformMotion);

// The same with float inputs, as re-solves pass their overrides; Pint is given the numbers and
// the units apart.
void BM_SolveUniformMotionFloats(benchmark::State& state) {
  const double seconds = solve_case(state, "uniform_motion", {{"v", InputValue{3.0}}, {"t", InputValue{2.0}}});
  velk_bench::compare_with_peer(state, seconds, "sympy", {"sympy-solve", "3", "2"});
  velk_bench::compare_with_peer(state, seconds, "pint", {"pint-solve", "3", "2"});
}
BENCHMARK(BM_SolveUniformMotionFloats);

void BM_SolveResistors(benchmark::State& state) {
  solve_case(state, "two_resistors_series_parallel",
             {{"r1", InputValue{std::string("6 ohm")}}, {"r2", InputValue{std::string("3 ohm")}}});
}
BENCHMARK(BM_SolveResistors);

// One sweep of 100 samples of t, as a curve figure draws it.
void BM_SweepUniformMotion(benchmark::State& state) {
  static const Model model{basic_pack(), {}};
  double samples[100];
  for (int i = 0; i < 100; ++i) samples[i] = 0.1 * (i + 1);
  for (auto _ : state) {
    SolvedCapability solved;
    solved.model = &model;
    solved.key = "uniform_motion";
    solved.inputs = {{"v", InputValue{std::string("3 m/s")}}, {"t", InputValue{std::string("2 s")}}};
    benchmark::DoNotOptimize(solve_for_value(solved, "t", samples, "d"));
  }
}
BENCHMARK(BM_SweepUniformMotion);

}}  // namespace
