// Re-solving a solved capability for figures: curves over one input, maps over two, the
// values of a diagram. Every solve is charged to the SolvedCapability's budget; only "SOLVED"
// answers and finite numbers come back, anything else is an empty result.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "velk/answer.h"
#include "velk/input_value.h"
#include "velk/model.h"

namespace velk {

// Sets the input of that name to a float, taken in the SI unit of the symbol's kind.
struct InputOverride {
  std::string name;
  double value = 0;
};

// One point of a sweep: the value given to the varied input, the value read from the answer.
struct SamplePair {
  double x;
  double y;
};

NamedInputs build_inputs(const NamedInputs& inputs);
InputValue input_from_json(const InputValue& value);

// Solves `key` with exactly these inputs and no target.
std::optional<AnswerRecord> solve_if_solved(SolvedCapability& solved, std::string_view key, const NamedInputs& inputs);

// Solves the record's capability for its target, with its inputs changed by the overrides
// (one to three); an override of an input that is not given adds it.
std::optional<AnswerRecord> solve_with_overrides(SolvedCapability& solved, std::span<const InputOverride> overrides);
std::optional<AnswerRecord> solve_with_overrides(SolvedCapability& solved,
                                                 std::initializer_list<InputOverride> overrides);

// A sweep of one input: the pairs (x, wanted value) of the samples that solved, in order.
std::vector<SamplePair> solve_for_value(SolvedCapability& solved, std::string_view varied,
                                        std::span<const double> samples, std::string_view wanted,
                                        std::span<const InputOverride> fixed = {});

// The named SI value of the answer's si list when finite, else answer_result_value.
std::optional<double> answer_value(const AnswerRecord& answer, std::string_view name);
// The named result: from the procedure's values when it has any, else the answer's value
// under its solved_for or target name.
std::optional<double> answer_result_value(const AnswerRecord& answer, std::string_view name);
// The first entry of that name holds a finite number.
bool answer_has_value(const std::vector<SiValue>& si, std::string_view name);

}  // namespace velk
