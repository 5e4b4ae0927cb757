/*
 * Times render_explanation on templates made to stress its scan for placeholders and on one
 * ordinary sentence. The stress cases repeat a short unit up to a requested length and hand that
 * length to the complexity fit, so a run shows the growth as well as the time. The sentence case
 * has its values in a small parsed reply.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "velk/explain.h"
#include "velk/json.h"

namespace { namespace CORVEL_UNITY_ID {

// Templates that are almost all opening braces or unfinished placeholders: the time should
// grow with the length, not with its square.
void BM_RenderBraces(benchmark::State& state, const char* unit) {
  // Whole units are appended, so the text can end a little past the requested length: the 6-byte
  // "{val:d" at 1024 stops at 1026 bytes.
  std::string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += unit;
  const velk::Json reply = velk::Json::object();
  for (auto _ : state) {
    auto rendered = velk::render_explanation(text, reply);
    benchmark::DoNotOptimize(rendered);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK_CAPTURE(BM_RenderBraces, open, "{")->RangeMultiplier(8)->Range(1 << 10, 1 << 19)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_RenderBraces, unfinished, "{val:d")->RangeMultiplier(8)->Range(1 << 10, 1 << 19)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_RenderBraces, colons, "{in{:")->RangeMultiplier(8)->Range(1 << 10, 1 << 19)->Complexity(benchmark::oN);

void BM_RenderSentence(benchmark::State& state) {
  const velk::Json reply = velk::parse_json(R"({"outputs": {"d": {"value": 12.5, "unit": "m"}},
                                               "inputs": {"t": {"value": 3, "unit": "s"}}})").value();
  for (auto _ : state) {
    auto rendered = velk::render_explanation("In {val:t} the body travels {out:d}.", reply);
    benchmark::DoNotOptimize(rendered);
  }
}
BENCHMARK(BM_RenderSentence);

}}  // namespace
