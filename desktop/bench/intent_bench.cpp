// What reading a long phrase costs, at 2,000 and at 20,000 words, so that the two times show how
// the cost grows with the length: many commands against an open page, one long run of number
// words, and a long run of courtesy words before one command.
#include <benchmark/benchmark.h>

#include <string>

#include "app/app.h"
#include "app/operations.h"
#include "automation/state_report.h"
#include "front/compute.h"
#include "intent/interpret.h"

namespace { namespace CORVEL_UNITY_ID {

// Fourteen words a round ("10%" is two): three commands, each read against the screen that the
// one before leaves.
constexpr const char* kRound = "set h to 7 and double it then increase m by 10% and ";
constexpr long kRoundWords = 14;

std::string repeated(const char* piece, long times) {
  std::string text;
  for (long n = 0; n < times; ++n) text += piece;
  return text;
}

void LongPhrase(benchmark::State& state) {
  telmor::App app(telmor::make_worker_channel());
  telmor::WindowContext context;
  telmor::open_capability(app, context, telmor::kModelId, "gravitational_pe", false);
  telmor::CapabilityPage& page = *telmor::capability_page(app);
  page.result = telmor::compute_capability(page.model, page.info).result;
  const velk::Json report = telmor::state_report(app, {1320.0f, 860.0f, 1.0f});
  const std::string phrase = repeated(kRound, state.range(0) / kRoundWords) + "compute";
  for (auto _ : state) benchmark::DoNotOptimize(telmor::interpret_phrase(phrase, report));
}
BENCHMARK(LongPhrase)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Every position of the phrase is offered to the number reader.
void NumberWordsPhrase(benchmark::State& state) {
  const std::string phrase = "set h to" + repeated(" one", state.range(0));
  const velk::Json report = velk::Json::object();
  for (auto _ : state) benchmark::DoNotOptimize(telmor::interpret_phrase(phrase, report));
}
BENCHMARK(NumberWordsPhrase)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Courtesy is stripped one word a pass.
void PolitePhrase(benchmark::State& state) {
  const std::string phrase = repeated("please ", state.range(0)) + "compute";
  const velk::Json report = velk::Json::object();
  for (auto _ : state) benchmark::DoNotOptimize(telmor::interpret_phrase(phrase, report));
}
BENCHMARK(PolitePhrase)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}}  // namespace
