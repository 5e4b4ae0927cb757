// What reading a long phrase costs: a phrase of many commands against an open page, at 2,000
// and at 20,000 words, so that the two times show how the cost grows with the length.
#include <benchmark/benchmark.h>

#include <string>

#include "app/app.h"
#include "app/operations.h"
#include "automation/state_report.h"
#include "front/compute.h"
#include "intent/interpret.h"

namespace {

// Fourteen words a round ("10%" is two): three commands, each read against the screen the one before leaves.
constexpr const char* kRound = "set h to 7 and double it then increase m by 10% and ";
constexpr long kRoundWords = 14;

std::string phrase_of(long words) {
  std::string phrase;
  for (long n = 0; n + kRoundWords <= words; n += kRoundWords) phrase += kRound;
  return phrase + "compute";
}

void LongPhrase(benchmark::State& state) {
  telmor::App app(telmor::make_worker_channel());
  telmor::WindowContext context;
  telmor::open_capability(app, context, telmor::kModelId, "gravitational_pe", false);
  telmor::CapabilityPage& page = *telmor::capability_page(app);
  page.result = telmor::compute_capability(page.model, page.info).result;
  const velk::Json report = telmor::state_report(app, {1320.0f, 860.0f, 1.0f});
  const std::string phrase = phrase_of(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(telmor::interpret_phrase(phrase, report));
  state.counters["words"] = static_cast<double>(state.range(0));
}
BENCHMARK(LongPhrase)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
