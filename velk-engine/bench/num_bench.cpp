/*
 * Times float_repr and format_sig on 4096 generated doubles, taken in a cycle so that no single
 * easy or hard value decides the result.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "velk/num.h"

namespace { namespace CORVEL_UNITY_ID {

// Magnitudes from 1e-30 to 1e30 with full random significands, plus the round values of axis ticks.
std::vector<double> spread() {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> exponent(-30, 30);
  std::vector<double> values;
  for (int i = 0; i < 4096; ++i) {
    const double x = std::pow(10.0, exponent(rng));
    // Of every four values one is a tick from 0 to 49 (i = 4 gives 1, i = 196 gives 49), two are
    // negative and one is positive.
    values.push_back(i % 4 == 0 ? static_cast<double>(i % 200) * 0.25 : (i % 2 ? -x : x));
  }
  return values;
}

void BM_FloatRepr(benchmark::State& state) {
  const std::vector<double> values = spread();
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index and works because spread() returns 4096 values, a power of two.
    benchmark::DoNotOptimize(velk::float_repr(values[i++ & 4095]));
  }
}
BENCHMARK(BM_FloatRepr);

void BM_FormatSig(benchmark::State& state) {
  const std::vector<double> values = spread();
  const unsigned digits = static_cast<unsigned>(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(velk::format_sig(values[i++ & 4095], digits));
  }
}
BENCHMARK(BM_FormatSig)->Arg(3)->Arg(4)->Arg(6)->Arg(17)->Arg(800);

}}  // namespace
