#include <benchmark/benchmark.h>

#include <string_view>

#include "velk/units.h"

namespace { namespace CORVEL_UNITY_ID {

void BM_ParseUnit(benchmark::State& state, std::string_view text) {
  for (auto _ : state) {
    auto unit = velk::parse_unit(text);
    benchmark::DoNotOptimize(unit);
  }
}

BENCHMARK_CAPTURE(BM_ParseUnit, simple, std::string_view("kg"));
BENCHMARK_CAPTURE(BM_ParseUnit, prefixed, std::string_view("kN"));
BENCHMARK_CAPTURE(BM_ParseUnit, compound, std::string_view("kg*m^2/s^2"));
BENCHMARK_CAPTURE(BM_ParseUnit, unicode, std::string_view("kΩ·m²"));
BENCHMARK_CAPTURE(BM_ParseUnit, unknown, std::string_view("furlong/fortnight"));

void BM_FormatQuantity(benchmark::State& state) {
  for (auto _ : state) {
    auto text = velk::format_quantity(1500.0, "N");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatQuantity);

}}  // namespace
