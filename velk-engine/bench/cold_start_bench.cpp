// A fresh process answering one question: velk-probe started with one ask line on its standard
// input, its reply read to the end, the process waited for. Each iteration loads the compiled-in
// pack and builds what the question needs of the reader index. An empty input measures the
// start and exit of the process alone. On a loaded machine the instruction count is the steadier
// figure: valgrind --tool=callgrind bin/velk-probe < one-ask-line.jsonl (about 81 million for
// the reader question, 57 million for the documented one, 2.8 million for an empty input).
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <optional>
#include <string>
#include <string_view>

#include "child_run.h"

namespace { namespace CORVEL_UNITY_ID {

// Runs the probe with `input` on its standard input; false when it could not run or failed.
bool run_probe(std::string_view input, std::string& reply) {
  std::optional<velk_bench::ChildOutput> run = velk_bench::run_child({VELK_PROBE_PATH}, input, false);
  if (!run) return false;
  reply = std::move(run->text);
  return WIFEXITED(run->status) && WEXITSTATUS(run->status) == 0;
}

void BM_ColdStartAsk(benchmark::State& state, const char* line) {
  std::string reply;
  for (auto _ : state) {
    if (!run_probe(line, reply)) {
      state.SkipWithError("velk-probe did not run");
      return;
    }
    benchmark::DoNotOptimize(reply);
  }
}

// Read by the reader: no documented question has its wording.
BENCHMARK_CAPTURE(BM_ColdStartAsk, reader_question,
                  R"({"call":"ask","question":"What is the kinetic energy of a 2 kg mass moving at 3 m/s?"})"
                  "\n")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Matched against the documented questions of the model.
BENCHMARK_CAPTURE(BM_ColdStartAsk, documented_question,
                  R"({"call":"ask","question":"A car moves at 20 m/s for 10 s. How far does it go?"})"
                  "\n")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ColdStartAsk, no_question, "")->Unit(benchmark::kMillisecond)->UseRealTime();

}}  // namespace
