/*
 * Times load_pack on two JSON documents of the source tree. Each is read into memory ahead of the
 * loop, so file access stays out of the figure.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "velk/pack.h"

namespace { namespace CORVEL_UNITY_ID {

std::string read_document(const char* path) {
  std::ifstream in(std::string(CORVEL_SOURCE_DIR) + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void load(benchmark::State& state, const char* path) {
  const std::string text = read_document(path);
  // A file that cannot be opened also reads as empty text, so this one test covers both cases.
  if (text.empty()) {
    state.SkipWithError("no document");
    return;
  }
  for (auto _ : state) {
    velk::Result<velk::Pack> pack = velk::load_pack(text);
    if (!pack) {
      state.SkipWithError(pack.error().c_str());
      // The text is the same in each iteration, so the first error ends the loop.
      break;
    }
    benchmark::DoNotOptimize(pack);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_LoadFixturePack(benchmark::State& state) { load(state, "/velk-engine/tests/data/packs/basic.json"); }
BENCHMARK(BM_LoadFixturePack)->Unit(benchmark::kMicrosecond);

// The document that the domain library compiles in, read from the source tree.
void BM_LoadModelPack(benchmark::State& state) { load(state, "/corvel/src/model_pack.json"); }
BENCHMARK(BM_LoadModelPack)->Unit(benchmark::kMillisecond);

}}  // namespace
