/*
 * Fills the self-test's plan with this program's own model data and calls, so that the run itself
 * depends only on the plan. The catalogue and description are kept as pointers, so the objects
 * behind them must outlive the plan.
 */
#include <cstdlib>

#include "selftest/selftest.h"
#include "selftest/steps.h"
#include "selftest/threads.h"

namespace telmor {

SelftestPlan program_selftest_plan() {
  SelftestPlan plan;
  plan.models = {this_model_link()};
  plan.catalogue = &model_index();
  plan.description = &model_description();
  plan.capability = capability_by_name;
  plan.compute = compute_capability;
  plan.figures = [](const ModelLink& model, std::string_view request) {
    return result_figures(model.model, request, false, 1.0f);
  };
  plan.ask = [](std::string_view question) { return answer_question(question); };
  plan.typeset = headless_typeset_pass;
  plan.prepare_typeset = bake_headless_fonts;
  plan.processors = reported_processors();
  plan.verbose = std::getenv("TELMOR_SELFTEST_VERBOSE") != nullptr;
  return plan;
}

}  // namespace telmor
