// Unit texts as inputs and answers read them; each text with a counterpart in Pint is timed there
// too (pint_us, x_pint), in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "peer.h"
#include "velk/units.h"

namespace { namespace CORVEL_UNITY_ID {

enum class Peer { None, Pint };

void BM_ParseUnit(benchmark::State& state, std::string_view text, Peer peer) {
  const double seconds = velk_bench::timed_loop(state, [&] { benchmark::DoNotOptimize(velk::parse_unit(text)); });
  if (peer == Peer::Pint) velk_bench::compare_with_peer(state, seconds, "pint", {"pint-parse", std::string(text)});
}

BENCHMARK_CAPTURE(BM_ParseUnit, simple, std::string_view("kg"), Peer::Pint);
BENCHMARK_CAPTURE(BM_ParseUnit, prefixed, std::string_view("kN"), Peer::Pint);
BENCHMARK_CAPTURE(BM_ParseUnit, compound, std::string_view("kg*m^2/s^2"), Peer::Pint);
BENCHMARK_CAPTURE(BM_ParseUnit, unicode, std::string_view("kΩ·m²"), Peer::Pint);
// Refused here, while Pint knows both words: nothing to compare.
BENCHMARK_CAPTURE(BM_ParseUnit, unknown, std::string_view("furlong/fortnight"), Peer::None);

void BM_FormatQuantity(benchmark::State& state) {
  for (auto _ : state) {
    auto text = velk::format_quantity(1500.0, "N");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatQuantity);

}}  // namespace
