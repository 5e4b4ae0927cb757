// A small pack of native procedures for the figures tests: the hook counts every solve on the
// thread and records the inputs it saw, so tests can count and follow re-solves.
//
//   scale    x, y numbers -> area = x * y and verdict "big"/"small" (area above 10)
//   narrow   x number     -> y = x squared, only for 0.7 < x < 1.3
//   steps    n integer >= 1 -> square = n * n
//   moves    p, q numbers -> a = p (never moves with q), b = p + q
//   switch   x number, mode boolean -> out = 2x when mode, else x
//   pick     option, a choice of 13 -> out = its length
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "coerce/coerce.h"
#include "velk/engine.h"
#include "velk/figures.h"
#include "velk/model.h"
#include "velk/pack.h"

namespace velk::testing {

struct SolveLog {
  std::size_t count = 0;
  std::vector<double> first_inputs;  // the first input's number at each solve
};

inline SolveLog& solve_log() {
  thread_local SolveLog log;
  return log;
}

inline InputSpec pack_input(std::string symbol, std::string meaning, std::string type = "number") {
  InputSpec spec;
  spec.symbol = std::move(symbol);
  spec.kind = "number";
  spec.meaning = std::move(meaning);
  spec.type = std::move(type);
  return spec;
}

inline OutputSpec pack_output(std::string symbol, std::string meaning) {
  OutputSpec spec;
  spec.symbol = std::move(symbol);
  spec.kind = "number";
  spec.meaning = std::move(meaning);
  return spec;
}

inline Procedure native_procedure(std::string key, std::vector<InputSpec> inputs, std::vector<OutputSpec> outputs) {
  Procedure p;
  p.key = std::move(key);
  p.name = p.key;
  p.native = true;
  p.inputs = std::move(inputs);
  p.outputs = std::move(outputs);
  p.primary = p.outputs.front().symbol;
  return p;
}

inline double typed_number(const CoercedInput& value) {
  if (value.is_number()) return value.number_value();
  if (value.is_integer()) return static_cast<double>(value.integer_value());
  return NAN;
}

inline NativeResult test_pack_hook(std::string_view key, const TypedInputs& typed) {
  SolveLog& log = solve_log();
  ++log.count;
  if (key == "scale") {
    const double x = typed_number(typed.at("x"));
    const double y = typed_number(typed.at("y"));
    log.first_inputs.push_back(x);
    const double area = x * y;
    return NativeOutputs{{{"area", Json(area)}, {"verdict", Json(std::string(area > 10 ? "big" : "small"))}}, 0.0};
  }
  if (key == "narrow") {
    const double x = typed_number(typed.at("x"));
    log.first_inputs.push_back(x);
    if (!(x > 0.7 && x < 1.3)) return NativeFailure{"x is out of the narrow band"};
    return NativeOutputs{{{"y", Json(x * x)}}, 0.0};
  }
  if (key == "steps") {
    const double n = typed_number(typed.at("n"));
    log.first_inputs.push_back(n);
    return NativeOutputs{{{"square", Json(n * n)}}, 0.0};
  }
  if (key == "switch") {
    const double x = typed_number(typed.at("x"));
    log.first_inputs.push_back(x);
    const CoercedInput& mode = typed.at("mode");
    return NativeOutputs{{{"out", Json(mode.is_boolean() && mode.boolean_value() ? 2 * x : x)}}, 0.0};
  }
  if (key == "pick") {
    const CoercedInput& option = typed.at("option");
    const std::string text = option.is_text() ? option.text_value() : std::string();
    return NativeOutputs{{{"out", Json(text == "same" ? 1.0 : static_cast<double>(text.size()))}}, 0.0};
  }
  if (key == "moves") {
    const double p = typed_number(typed.at("p"));
    const double q = typed_number(typed.at("q"));
    log.first_inputs.push_back(p);
    return NativeOutputs{{{"a", Json(p)}, {"b", Json(p + q)}}, 0.0};
  }
  return NativeFailure{};
}

inline const Pack& test_pack() {
  static const Pack pack = [] {
    Pack made;
    made.model = "figures-test";
    made.procedures.push_back(native_procedure("scale", {pack_input("x", "the width"), pack_input("y", "the height")},
                                               {pack_output("area", "the area"), pack_output("verdict", "the verdict")}));
    made.procedures.push_back(native_procedure("narrow", {pack_input("x", "the position")}, {pack_output("y", "the square")}));
    InputSpec n = pack_input("n", "the count", "integer");
    n.min = InputBound{"1", 1.0};
    made.procedures.push_back(native_procedure("steps", {n}, {pack_output("square", "the square of the count")}));
    made.procedures.push_back(native_procedure("moves", {pack_input("p", "the first"), pack_input("q", "the second")},
                                               {pack_output("a", "the copy"), pack_output("b", "the sum")}));
    made.procedures.push_back(native_procedure(
        "switch", {pack_input("x", "the base"), pack_input("mode", "Doubling", "boolean")}, {pack_output("out", "the result")}));
    InputSpec option = pack_input("option", "the option", "choice");
    for (int i = 1; i <= 13; ++i) option.choices.push_back(std::string(static_cast<std::size_t>(i), 'o'));
    made.procedures.push_back(native_procedure("pick", {option}, {pack_output("out", "the length")}));
    made.native_hook = test_pack_hook;
    return made;
  }();
  return pack;
}

inline const Model& test_model() {
  static const Model model{test_pack(), {}};
  return model;
}

inline NamedInputs texts(std::vector<std::pair<std::string, std::string>> pairs) {
  NamedInputs inputs;
  for (auto& [name, text] : pairs) inputs.emplace_back(name, InputValue{text});
  return inputs;
}

// The context the chooser would build for a test-pack procedure, its first output the target.
inline FigureContext context_for(std::string_view key, const NamedInputs& inputs) {
  FigureContext context;
  const AnswerRecord answer = solve(test_model().pack, key, inputs, std::optional<std::string>());
  EXPECT_EQ(answer.outcome, "SOLVED") << answer.message;
  context.named_values = answer_symbol_values(test_model(), key, answer);
  const Procedure* procedure = test_model().pack.procedure(key);
  context.primary_name = procedure->primary;
  context.targets = {{procedure->primary, std::nullopt}};
  context.given_inputs = inputs;
  for (const InputSpec& input : procedure->inputs) {
    FigureInputSpec spec{input.symbol, input.meaning, input.type, {}, {}, "", input.choices};
    if (input.type == "boolean") spec.choices = {"true", "false"};
    if (input.min) spec.lower = input.min->value;
    context.declared_inputs.push_back(spec);
  }
  return context;
}

// The budget keeps a pointer to its target: a static one outlives every budget.
inline const std::optional<std::string> kNoFigureTarget;

inline FigureBudget budget_of(std::string_view key, std::uint64_t cap) {
  FigureBudget budget = make_figure_budget(test_model(), key, kNoFigureTarget, cap, std::nullopt, false);
  budget.reference_steps = kReferenceStepFloor;
  return budget;
}

}  // namespace velk::testing
