/*
 * Runs the self-test from start to verdict and hands each part of the report to the output as soon
 * as it is ready. The workers check the capabilities first, and their records give the table and
 * totals; the question and formula steps follow on the calling thread. The verdict needs both the
 * totals and the formula counts, so it comes last.
 */
#include <fmt/format.h>

#include <chrono>
#include <optional>

#include "selftest/report.h"
#include "selftest/selftest.h"
#include "selftest/steps.h"
#include "selftest/threads.h"
#include "selftest/worker.h"
#include "front/data.h"
#include "platform/crash.h"

namespace telmor {
namespace {

// Restores the hook it replaced, also when the run ends in a fault.
class HookSwap {
 public:
  explicit HookSwap(PanicHook hook) : previous_(set_panic_hook(std::move(hook))) {}
  ~HookSwap() { set_panic_hook(std::move(previous_)); }
  HookSwap(const HookSwap&) = delete;
  HookSwap& operator=(const HookSwap&) = delete;

 private:
  PanicHook previous_;
};

// The records in model order.
std::vector<ModelRecord> run_workers(const SelftestPlan& plan, const SelftestOutput& output, unsigned threads) {
  SelftestShared shared;
  shared.jobs = capability_jobs(plan);
  // Sized before any thread starts, so that workers can write their own slots without the vector
  // moving.
  shared.checks.resize(shared.jobs.size());
  {
    // Faults of single capabilities are counted, not shown, unless asked for.
    std::optional<HookSwap> silence;
    // The hook stays replaced until the block ends, which is after run_on_threads has waited for
    // the workers.
    if (!plan.verbose) silence.emplace(silent_panic_hook);
    run_on_threads(threads, [&] { selftest_worker(plan, shared, output); }, plan.prepare_typeset);
  }
  return model_records(plan, shared);
}

}  // namespace

int run_selftest(const SelftestPlan& plan, const SelftestOutput& output) {
  const auto start = std::chrono::steady_clock::now();
  const std::string title = plan.catalogue != nullptr ? window_title(*plan.catalogue) : window_title();
  output.out(fmt::format("{} {} self-test: {} models\n", title, kProgramVersion, plan.models.size()));

  const unsigned threads = selftest_thread_count(plan.processors);
  const std::vector<ModelRecord> records = run_workers(plan, output, threads);
  output.out(model_table(records, plan.models));
  const RunTotals totals = add_up(records, plan.models.size());
  output.out(failure_lists(totals));

  output.out(ask_line(ask_counts(plan)));

  MathCounts math;
  // The measuring function is usable only inside the pass, so the counts are taken there and
  // carried out.
  plan.typeset([&](const MeasureFormula& measure) { math = math_counts(plan, measure); });
  output.out(math_lines(math));

  const bool pass = passes(totals, math);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  output.out(summary_line(totals, seconds, threads, pass));
  return pass ? 0 : 1;
}

}  // namespace telmor
