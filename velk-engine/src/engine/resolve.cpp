/*
 * Re-solves a capability with changed inputs and reads single numbers out of answers. Each solve
 * works on its own copy of the inputs, takes one unit from the budget in SolvedCapability, and
 * hands back the answer only when its outcome is SOLVED. The used count lives in that object, so
 * single solves and the sweep in solve_for_value draw on the same allowance. An empty result does
 * not tell a spent budget from a request that was not solved.
 */
#include "velk/resolve.h"

#include <cmath>

#include "velk/engine.h"

namespace velk {
namespace {

// Charges one solve to the budget; false when it is spent (or there is no model to solve).
bool charge(SolvedCapability& solved) {
  // With a budget of 3 and used at 2, the solve goes ahead and used becomes 3; the next call is
  // refused and leaves the count alone. Callers dereference the model only after this test.
  if (!solved.model || solved.used >= solved.budget) return false;
  ++solved.used;
  return true;
}

std::optional<AnswerRecord> if_solved(AnswerRecord answer) {
  if (answer.outcome != "SOLVED") return std::nullopt;
  return answer;
}

std::optional<double> finite(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  return x;
}

}  // namespace

// Values are held by value, texts and JSON included, so a copy is already deep.
NamedInputs build_inputs(const NamedInputs& inputs) { return inputs; }
InputValue input_from_json(const InputValue& value) { return value; }

std::optional<AnswerRecord> solve_if_solved(SolvedCapability& solved, std::string_view key, const NamedInputs& inputs) {
  NamedInputs copy = build_inputs(inputs);
  // The unit is taken before the solve, so an attempt that ends unsolved costs as much as a solved
  // one.
  if (!charge(solved)) return std::nullopt;
  return if_solved(solve(solved.model->pack, key, copy, std::nullopt));
}

std::optional<AnswerRecord> solve_with_overrides(SolvedCapability& solved, std::span<const InputOverride> overrides) {
  // All overrides are tested first, so a NaN or infinite value costs no budget.
  for (const InputOverride& o : overrides) {
    if (!std::isfinite(o.value)) return std::nullopt;
  }
  NamedInputs inputs = build_inputs(solved.inputs);
  for (const InputOverride& o : overrides) {
    // Replaces the first input of that name, or appends a new one. If a name occurs twice in the
    // overrides, the later value wins.
    auto it = inputs.begin();
    while (it != inputs.end() && it->first != o.name) ++it;
    if (it != inputs.end()) {
      it->second = InputValue{o.value};
    } else {
      inputs.emplace_back(o.name, InputValue{o.value});
    }
  }
  if (!charge(solved)) return std::nullopt;
  return if_solved(solve(solved.model->pack, solved.key, inputs, solved.target));
}

std::optional<AnswerRecord> solve_with_overrides(SolvedCapability& solved,
                                                 std::initializer_list<InputOverride> overrides) {
  return solve_with_overrides(solved, std::span<const InputOverride>(overrides.begin(), overrides.size()));
}

std::vector<SamplePair> solve_for_value(SolvedCapability& solved, std::string_view varied,
                                        std::span<const double> samples, std::string_view wanted,
                                        std::span<const InputOverride> fixed) {
  std::vector<InputOverride> overrides(fixed.begin(), fixed.end());
  // The varied symbol goes last, so it also wins over an entry of the same name in fixed; the loop
  // then rewrites just this slot.
  overrides.push_back({std::string(varied), 0});
  std::vector<SamplePair> pairs;
  pairs.reserve(samples.size());
  for (double x : samples) {
    overrides.back().value = x;
    std::optional<AnswerRecord> answer = solve_with_overrides(solved, overrides);
    // Samples without an answer are skipped, so the pairs can be fewer than the samples; x is
    // stored beside y for that reason.
    if (!answer) continue;
    if (std::optional<double> y = answer_result_value(*answer, wanted)) pairs.push_back({x, *y});
  }
  return pairs;
}

std::optional<double> answer_value(const AnswerRecord& answer, std::string_view name) {
  for (const SiValue& entry : answer.si) {
    if (entry.symbol != name) continue;
    if (std::isfinite(entry.value)) return entry.value;
    // A non-finite entry ends the search, and the answer's own result is tried instead.
    break;
  }
  return answer_result_value(answer, name);
}

std::optional<double> answer_result_value(const AnswerRecord& answer, std::string_view name) {
  // A non-empty list is the sole source: a name missing from it gives none, even if it is the
  // target.
  if (!answer.values.empty()) {
    for (const NamedValue& v : answer.values) {
      if (v.name != name) continue;
      if (!v.value.is_number()) return std::nullopt;
      return finite(v.value.as_double());
    }
    return std::nullopt;
  }
  if ((answer.solved_for && *answer.solved_for == name) || (answer.target && *answer.target == name)) {
    if (answer.value) return finite(*answer.value);
  }
  return std::nullopt;
}

bool answer_has_value(const std::vector<SiValue>& si, std::string_view name) {
  for (const SiValue& entry : si) {
    if (entry.symbol == name) return std::isfinite(entry.value);
  }
  return false;
}

}  // namespace velk
