// The self-test's workers. The capabilities of every model, topic by topic as the catalogue
// lists them, form one queue; each worker claims the next one from a shared counter and checks
// it on its own thread (the lookup, the computation and then its figures, which start from that
// thread's last solve). One model's capabilities are thus spread over all workers, and the
// checks are added up into one record per model afterwards, in catalogue order.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "selftest/selftest.h"

namespace telmor {

using SelftestClock = std::chrono::steady_clock;

// What a run found for one model. Lists are in capability order.
struct ModelRecord {
  std::size_t model_number = 0;  // the model's place in the plan
  std::vector<std::string> not_answered;
  std::vector<std::string> crashed;  // capability paths
  std::vector<std::string> figures_not_drawn;
  double slowest_ms = 0;
  std::string slowest_path;
  std::size_t caps = 0;
  std::size_t solved = 0;
  std::size_t figures = 0;
  std::size_t caps_with_figures = 0;
  std::size_t explained = 0;
  double total_ms = 0;  // from the model's first check starting to its last one ending
};

// One capability as the queue holds it.
struct CapabilityJob {
  std::size_t model_number = 0;
  std::string capability_id;
};

// One capability's check.
struct CapabilityCheck {
  std::string path;  // "corvel/kinetic_energy"
  bool crashed = false;
  std::optional<std::string> not_answered;  // the failure line's text
  bool solved = false;
  bool explained = false;
  std::size_t figures = 0;
  std::vector<std::string> figures_not_drawn;  // "{path}#{slug}"
  SelftestClock::time_point start;
  SelftestClock::time_point end;
  double elapsed_ms() const { return std::chrono::duration<double, std::milli>(end - start).count(); }
};

// Shared by the workers of one run. Each check's slot is written by the one worker that
// claimed it, and read only after every worker has ended.
struct SelftestShared {
  std::vector<CapabilityJob> jobs;
  std::vector<CapabilityCheck> checks;  // one slot per job
  std::atomic<std::size_t> next_job{0};
};

std::string capability_path(std::string_view model_id, std::string_view capability_id);

// Every model's capabilities from its catalogue entry, topic by topic; one listed under two
// topics is checked twice.
std::vector<CapabilityJob> capability_jobs(const SelftestPlan& plan);

// The lookup, computation and figures of one capability under a guard: a fault in any of them
// is a crashed check.
CapabilityCheck check_capability(const SelftestPlan& plan, const ModelLink& model, std::string_view capability_id);

// The body of each worker thread: checks until the queue is empty. Verbose, the claim of a
// model's first capability writes "start {model id}" on standard error.
void selftest_worker(const SelftestPlan& plan, SelftestShared& shared, const SelftestOutput& output);

// The checks of each model added up, in model order.
std::vector<ModelRecord> model_records(const SelftestPlan& plan, const SelftestShared& shared);

}  // namespace telmor
