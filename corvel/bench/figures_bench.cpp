// The domain figures of every worked example: the hook's re-solves and SVG writing together,
// one benchmark per capability, on a request as the figure chooser hands it over.
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/worked_examples.h"
#include "corvel/lib.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

void BM_DomainFigures(benchmark::State& state, const std::string& key) {
  const velk::SolvedCapability solved = example_request(key);
  if (solved.answer.outcome != "SOLVED") {
    state.SkipWithError("the worked example does not solve");
    return;
  }
  std::size_t figures = 0;
  std::size_t solves = 0;
  for (auto _ : state) {
    velk::SolvedCapability request = solved;
    const std::vector<velk::Figure> drawn = draw_figures(request);
    figures = drawn.size();
    solves = request.used;
    benchmark::DoNotOptimize(drawn.data());
  }
  state.counters["figures"] = static_cast<double>(figures);
  state.counters["re-solves"] = static_cast<double>(solves);
}

// Registered at start-up: the worked examples are read from the model description.
const bool registered = [] {
  for (const std::string& key : example_keys()) {
    benchmark::RegisterBenchmark(("BM_DomainFigures/" + key).c_str(), BM_DomainFigures, key)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}}  // namespace
}  // namespace corvel
