/*
 * Goes through this model's description twice, once asking each example question and once
 * measuring each formula and condition tree. Both steps return zero counts when the catalogue does
 * not list the model.
 */
#include "selftest/steps.h"

#include <fmt/format.h>

#include <algorithm>
#include <variant>

namespace telmor {
namespace {

bool lists_this_model(const SelftestPlan& plan) {
  if (plan.catalogue == nullptr || plan.description == nullptr) return false;
  return std::any_of(plan.catalogue->begin(), plan.catalogue->end(),
                     [](const IndexModel& entry) { return entry.id == kModelId; });
}

bool names(const SearchHit& hit, std::string_view capability_id) {
  return hit.model == kModelId && hit.key == capability_id;
}

}  // namespace

AskCounts ask_counts(const SelftestPlan& plan) {
  AskCounts counts;
  if (!lists_this_model(plan)) return counts;
  for (const auto& [id, cap] : plan.description->caps) {
    if (cap.question.empty()) continue;
    ++counts.example_questions;
    const QuestionResult result = plan.ask(cap.question);
    const auto* reading = std::get_if<QuestionReading>(&result);
    // A question that gets no reading still counts as asked, so it lowers both shares.
    if (reading == nullptr) continue;
    const bool own = names(reading->hit, id);
    if (own) ++counts.read_as_own;
    const bool alternative = std::any_of(reading->alternatives.begin(), reading->alternatives.end(),
                                         [&id = id](const SearchHit& hit) { return names(hit, id); });
    // One question adds at most one here, whether its capability is the main reading, an
    // alternative or both.
    if (own || alternative) ++counts.own_in_top6;
  }
  return counts;
}

MathCounts math_counts(const SelftestPlan& plan, const MeasureFormula& measure) {
  MathCounts counts;
  if (!lists_this_model(plan)) return counts;
  for (const auto& [id, cap] : plan.description->caps) {
    // A formula with only an equation text is counted but never measured, so it ends up among
    // those shown as text.
    if (!cap.eq.empty() || cap.math) ++counts.formulas;
    if (cap.math) {
      if (std::optional<std::string> fault = measure(*cap.math, kFormulaSize)) {
        counts.failures.push_back(fmt::format("{}/{}: {}", kModelId, id, *fault));
      } else {
        ++counts.typeset;
      }
    }
    // This counts the condition texts, while the loop below measures only those with a tree; the
    // two numbers may differ without any failure.
    counts.conditions += cap.conditions.size();
    for (const std::optional<Formula>& tree : cap.cond_math) {
      if (!tree) continue;
      if (std::optional<std::string> fault = measure(*tree, kConditionSize)) {
        counts.failures.push_back(fmt::format("{}/{} (condition): {}", kModelId, id, *fault));
      } else {
        ++counts.conditions_typeset;
      }
    }
  }
  return counts;
}

}  // namespace telmor
