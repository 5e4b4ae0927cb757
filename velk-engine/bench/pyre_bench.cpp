// The pattern layer on the coercer's paths: every call compiles through the per-thread cache,
// so after the first iteration each compile is one lookup.
#include <benchmark/benchmark.h>

#include <string>

#include "coerce/coerce.h"
#include "pyre.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

constexpr const char* kSeparator = R"([;,]\s*)";
// Groups 1 and 2 are the node names, free of spaces and dashes; group 3 is an optional number
// after a space. "N0-N1 2.5" gives N0, N1 and 2.5.
constexpr const char* kDashEdge = R"(\s*([^\s\-–]+)\s*[-–]\s*([^\s\-–]+)(?:\s+([-+−]?[\d.]+(?:[eE][-+]?\d+)?))?\s*)";

// Neighbouring edges share a node, and the text ends with a separator: two edges give "N0-N1 2.5,
// N1-N2 2.5, ", so a split leaves an empty last piece.
std::string edge_list(int edges) {
  std::string text;
  for (int i = 0; i < edges; ++i) text += "N" + std::to_string(i) + "-N" + std::to_string(i + 1) + " 2.5, ";
  return text;
}

void BM_CompileCacheHit(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(compile_py_pattern(kDashEdge, 0));
}
BENCHMARK(BM_CompileCacheHit);

void BM_SplitEdgeList(benchmark::State& state) {
  const std::string text = edge_list(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto pattern = compile_py_pattern(kSeparator, 0);
    // The result is dereferenced without a test, so kSeparator must remain a valid pattern.
    benchmark::DoNotOptimize(py_re_split(**pattern, text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SplitEdgeList)->Arg(8)->Arg(1000);

void BM_FullmatchEdge(benchmark::State& state) {
  // Outer spaces, an en dash, a minus sign (U+2212) and an exponent together exercise the optional
  // parts of kDashEdge.
  const PyValue piece = PyValue::str(" P\u2013Q \u22124.5e1 ");
  for (auto _ : state) {
    auto pattern = compile_py_pattern(kDashEdge, 0);
    benchmark::DoNotOptimize(py_re_fullmatch(**pattern, piece));
  }
}
BENCHMARK(BM_FullmatchEdge);

void BM_CoerceEdgesText(benchmark::State& state) {
  InputSpec spec;
  spec.symbol = "g";
  spec.type = "edges";
  // The text is built once, so the loop times coercion alone, and the three sizes show how it
  // grows with the number of edges.
  const InputValue value{edge_list(static_cast<int>(state.range(0)))};
  for (auto _ : state) benchmark::DoNotOptimize(coerce_input(spec, value));
}
BENCHMARK(BM_CoerceEdgesText)->Arg(8)->Arg(1000)->Arg(8000);

}}  // namespace
}  // namespace velk
