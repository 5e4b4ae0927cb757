#include "velk/engine.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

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

void solve_case(benchmark::State& state, const char* key, const NamedInputs& inputs) {
  const Pack& pack = basic_pack();
  if (solve(pack, key, inputs, std::nullopt).outcome != "SOLVED") state.SkipWithError("not solved");
  for (auto _ : state) benchmark::DoNotOptimize(solve(pack, key, inputs, std::nullopt));
}

// A 3-symbol relation: the figure code makes up to 400 of these per answer.
void BM_SolveUniformMotion(benchmark::State& state) {
  solve_case(state, "uniform_motion", {{"v", InputValue{std::string("3 m/s")}}, {"t", InputValue{std::string("2 s")}}});
}
BENCHMARK(BM_SolveUniformMotion);

// The same with float inputs, as re-solves pass their overrides.
void BM_SolveUniformMotionFloats(benchmark::State& state) {
  solve_case(state, "uniform_motion", {{"v", InputValue{3.0}}, {"t", InputValue{2.0}}});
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
