/*
 * Checks capabilities on several threads and gathers the outcomes per model. The plan is first
 * flattened into a job list; workers then take job indices from a shared counter and each writes
 * its result into the slot of the same index. Once all workers have ended, the slots are folded
 * into one record per model, in job order, so the lists do not depend on which thread finished
 * first.
 */
#include "selftest/worker.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/crash.h"

namespace telmor {
namespace {

const IndexModel* catalogue_entry(const SelftestPlan& plan, std::string_view model_id) {
  if (plan.catalogue == nullptr) return nullptr;
  for (const IndexModel& entry : *plan.catalogue) {
    if (entry.id == model_id) return &entry;
  }
  return nullptr;
}

void count_figures(const std::vector<ResultFigure>& figures, CapabilityCheck& check) {
  check.figures = figures.size();
  for (const ResultFigure& figure : figures) {
    if (!figure.image) check.figures_not_drawn.push_back(fmt::format("{}#{}", check.path, figure.slug));
  }
}

void count_check(const CapabilityCheck& check, ModelRecord& record) {
  ++record.caps;
  // Crashed and unanswered capabilities compete for the slowest time too; on a tie the earlier job
  // stays.
  if (check.elapsed_ms() > record.slowest_ms) {
    record.slowest_ms = check.elapsed_ms();
    record.slowest_path = check.path;
  }
  if (check.crashed) record.crashed.push_back(check.path);
  if (check.not_answered) record.not_answered.push_back(*check.not_answered);
  // Figures and explanations are counted for solved capabilities only.
  if (!check.solved) return;
  ++record.solved;
  if (check.explained) ++record.explained;
  if (check.figures > 0) ++record.caps_with_figures;
  record.figures += check.figures;
  record.figures_not_drawn.insert(record.figures_not_drawn.end(), check.figures_not_drawn.begin(),
                                  check.figures_not_drawn.end());
}

bool first_of_its_model(const SelftestShared& shared, std::size_t job) {
  // Comparing with the previous job is enough because capability_jobs puts all jobs of a model
  // next to each other.
  return job == 0 || shared.jobs[job - 1].model_number != shared.jobs[job].model_number;
}

}  // namespace

std::string capability_path(std::string_view model_id, std::string_view capability_id) {
  return fmt::format("{}/{}", model_id, capability_id);
}

std::vector<CapabilityJob> capability_jobs(const SelftestPlan& plan) {
  std::vector<CapabilityJob> jobs;
  for (std::size_t number = 0; number < plan.models.size(); ++number) {
    const IndexModel* entry = catalogue_entry(plan, plan.models[number].id);
    // A model missing from the catalogue gets no jobs, but model_records still gives it a record
    // with zero counts.
    if (entry == nullptr) continue;
    for (const IndexTopic& topic : entry->topics) {
      for (const IndexCap& cap : topic.caps) jobs.push_back({number, cap.id});
    }
  }
  return jobs;
}

// Ends in one of three ways: crashed, solved, or not answered with a reason. The calls into the
// plan run inside run_caught, so a fault in one capability marks that check as crashed and the
// worker goes on to the next job.
CapabilityCheck check_capability(const SelftestPlan& plan, const ModelLink& model, std::string_view capability_id) {
  CapabilityCheck check;
  check.path = capability_path(model.id, capability_id);
  check.start = SelftestClock::now();
  std::optional<CapabilityInfo> capability;
  Computation computation;
  std::vector<ResultFigure> figures;
  check.crashed = !run_caught([&] {
    capability = plan.capability(capability_id);
    if (!capability) return;
    computation = plan.compute(model, *capability);
    // On this thread, right after the computation: the figures start from its solve.
    if (computation.result.solved) figures = plan.figures(model, computation.request);
  });
  check.end = SelftestClock::now();
  // After a crash the local results may be half filled, so none of them is looked at.
  if (check.crashed) return check;
  if (!capability) {
    check.not_answered = fmt::format("{}: not in the model's data", check.path);
  } else if (computation.result.solved) {
    check.solved = true;
    check.explained = computation.result.explanation.has_value();
    count_figures(figures, check);
  } else {
    check.not_answered = fmt::format("{}: {} {}", check.path, computation.result.outcome, computation.result.message);
  }
  return check;
}

void selftest_worker(const SelftestPlan& plan, SelftestShared& shared, const SelftestOutput& output) {
  while (true) {
    // Each index goes to exactly one worker, so the slots need no lock. The counter runs past the
    // end once per worker: with 10 jobs and 4 workers, the values 10 to 13 are what stop them.
    const std::size_t job = shared.next_job.fetch_add(1);
    if (job >= shared.jobs.size()) return;
    const ModelLink& model = plan.models[shared.jobs[job].model_number];
    if (plan.verbose && first_of_its_model(shared, job)) output.err(fmt::format("start {}\n", model.id));
    shared.checks[job] = check_capability(plan, model, shared.jobs[job].capability_id);
  }
}

// Call this only after the workers have ended, since it reads the slots without a lock.
std::vector<ModelRecord> model_records(const SelftestPlan& plan, const SelftestShared& shared) {
  std::vector<ModelRecord> records(plan.models.size());
  std::vector<std::optional<SelftestClock::time_point>> first_start(records.size());
  std::vector<SelftestClock::time_point> last_end(records.size());
  for (std::size_t number = 0; number < records.size(); ++number) records[number].model_number = number;
  for (std::size_t job = 0; job < shared.jobs.size(); ++job) {
    const std::size_t number = shared.jobs[job].model_number;
    const CapabilityCheck& check = shared.checks[job];
    count_check(check, records[number]);
    // A model's time is the span from its earliest start to its latest end, not the sum of its
    // checks: runs from 0 to 100 ms and from 50 to 180 ms give 180, not 230.
    if (!first_start[number] || check.start < *first_start[number]) first_start[number] = check.start;
    last_end[number] = std::max(last_end[number], check.end);
  }
  for (std::size_t number = 0; number < records.size(); ++number) {
    // A model without jobs has no start to subtract, so its total is left untouched.
    if (!first_start[number]) continue;
    records[number].total_ms = std::chrono::duration<double, std::milli>(last_end[number] - *first_start[number]).count();
  }
  return records;
}

}  // namespace telmor
