// What a control run pays per step: the state report of the home view and of an open page with
// its answer, and the settle test that each waiting frame makes.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "app/operations.h"
#include "automation/state_report.h"
#include "front/compute.h"

namespace { namespace CORVEL_UNITY_ID {

telmor::ScreenGeometry default_screen() { return {1320.0f, 860.0f, 1.0f}; }

void StateReportHome(benchmark::State& state) {
  telmor::App app(telmor::make_worker_channel());
  for (auto _ : state) benchmark::DoNotOptimize(telmor::state_report(app, default_screen()));
}
BENCHMARK(StateReportHome);

void StateReportOpenPage(benchmark::State& state) {
  telmor::App app(telmor::make_worker_channel());
  telmor::WindowContext context;
  telmor::open_capability(app, context, telmor::kModelId, "kinetic_energy", false);
  telmor::CapabilityPage& page = *telmor::capability_page(app);
  page.result = telmor::compute_capability(page.model, page.info).result;
  app.search_text = "energy";
  for (auto _ : state) benchmark::DoNotOptimize(telmor::state_report(app, default_screen()));
}
BENCHMARK(StateReportOpenPage);

void SettleTest(benchmark::State& state) {
  telmor::App app(telmor::make_worker_channel());
  for (auto _ : state) benchmark::DoNotOptimize(telmor::app_is_busy(app));
}
BENCHMARK(SettleTest);

}}  // namespace
