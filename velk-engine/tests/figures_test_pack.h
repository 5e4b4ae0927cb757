// A small pack of native procedures for the figures tests: the hook counts every solve on the
// thread and records the inputs it saw, so tests can count and follow re-solves.
//
//   scale    x, y numbers -> area = x * y and verdict "big"/"small" (area above 10)
//   narrow   x number     -> y = x squared, only for 0.7 < x < 1.3
//   pole     x number     -> y = 1 / (x - 0.6), through a pole at 0.6
//   steps    n integer >= 1 -> square = n * n
//   moves    p, q numbers -> a = p (never moves with q), b = p + q
//   switch   x number, mode boolean -> out = 2x when mode, else x
//   pick     option, a choice of 13 -> out = its length
//   roots    b, c numbers -> the roots z1, z2 of z^2 + bz + c (objects of re, im), radius sqrt|c|
//   parity   bits, a text of truth values "a=1, b=0" -> odd (boolean), ones (number)
//   formula  f, g texts -> holds, the truth of f written with 0/1 or true/false, names read as
//            true (boolean); witness, the object {"a": true, "b": 0}
//   cross    mother, father genotype texts -> dominant = capitals of mother + 10 x capitals of father
//   word     w text -> score = the sum of its letters' places in the alphabet
//   pair     u, v texts -> score = 10 x letters of u + letters of v
//   route    g edges, from text -> order (the nodes met along the edges), best_node (the last)
//   push     p vector of two -> twice (2p), turned (p turned a quarter turn)
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <optional>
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
  std::vector<std::string> texts;    // the first text input at each solve of a text procedure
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

// Truth formulas of 0/1/true/false and names (true) joined by and, or, not, &, |, ! and parentheses.
class TruthFormula {
 public:
  explicit TruthFormula(std::string_view text) {
    std::string word;
    const auto flush = [&] {
      if (!word.empty()) words_.push_back(word);
      word.clear();
    };
    for (const char c : text) {
      if (c == ' ') {
        flush();
      } else if (c == '(' || c == ')' || c == '&' || c == '|' || c == '!') {
        flush();
        words_.emplace_back(1, c);
      } else {
        word += c;
      }
    }
    flush();
  }

  std::optional<bool> value() {
    const std::optional<bool> v = any();
    return at_ == words_.size() ? v : std::nullopt;
  }

 private:
  bool next_is(std::initializer_list<const char*> words) {
    if (at_ >= words_.size()) return false;
    for (const char* w : words) {
      if (words_[at_] == w) {
        ++at_;
        return true;
      }
    }
    return false;
  }
  std::optional<bool> any() {
    std::optional<bool> v = all();
    while (v && next_is({"or", "|"})) {
      const std::optional<bool> w = all();
      v = w ? std::optional(*v || *w) : std::nullopt;
    }
    return v;
  }
  std::optional<bool> all() {
    std::optional<bool> v = single();
    while (v && next_is({"and", "&"})) {
      const std::optional<bool> w = single();
      v = w ? std::optional(*v && *w) : std::nullopt;
    }
    return v;
  }
  std::optional<bool> single() {
    if (next_is({"not", "!"})) {
      const std::optional<bool> v = single();
      return v ? std::optional(!*v) : std::nullopt;
    }
    if (next_is({"("})) {
      const std::optional<bool> v = any();
      return v && next_is({")"}) ? v : std::nullopt;
    }
    if (next_is({"1", "true"})) return true;
    if (next_is({"0", "false"})) return false;
    if (at_ < words_.size() && std::isalpha(static_cast<unsigned char>(words_[at_].front()))) {
      ++at_;  // a variable reads as true
      return true;
    }
    return std::nullopt;
  }

  std::vector<std::string> words_;
  std::size_t at_ = 0;
};

inline Json complex_json(double re, double im) {
  Json z = Json::object();
  z.set("re", Json(re));
  z.set("im", Json(im));
  return z;
}

inline std::string text_of(const TypedInputs& typed, const std::string& name) {
  const CoercedInput& value = typed.at(name);
  return value.is_text() ? value.text_value() : std::string();
}

inline double capitals(std::string_view text) {
  return static_cast<double>(std::count_if(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
}

inline NativeResult text_pack_hook(std::string_view key, const TypedInputs& typed) {
  for (const char* first : {"bits", "f", "mother", "w", "u"}) {
    if (typed.count(first)) solve_log().texts.push_back(text_of(typed, first));
  }
  if (key == "parity") {
    const std::string bits = text_of(typed, "bits");
    const auto entries = read_bool_assignments(bits);
    if (!entries) return NativeFailure{"bits: no truth values"};
    double ones = 0;
    for (const BoolAssignment& entry : *entries) {
      const std::string word = bits.substr(entry.start, entry.end - entry.start);
      if (word == "1" || word == "t" || word == "T" || word == "true" || word == "True" || word == "TRUE") ++ones;
    }
    return NativeOutputs{{{"odd", Json(static_cast<long long>(ones) % 2 == 1)}, {"ones", Json(ones)}}, 0.0};
  }
  if (key == "formula") {
    const std::optional<bool> holds = TruthFormula(text_of(typed, "f")).value();
    if (!holds) return NativeFailure{"f: not a truth value"};
    return NativeOutputs{{{"holds", Json(*holds)}, {"witness", *parse_json(R"({"a": true, "b": 0})")}}, 0.0};
  }
  if (key == "cross") {
    return NativeOutputs{{{"dominant", Json(capitals(text_of(typed, "mother")) + 10 * capitals(text_of(typed, "father")))}}, 0.0};
  }
  if (key == "word") {
    double score = 0;
    for (const char c : text_of(typed, "w")) score += (c >= 'a' && c <= 'z') ? c - 'a' + 1 : 0;
    return NativeOutputs{{{"score", Json(score)}}, 0.0};
  }
  if (key == "pair") {
    const double u = static_cast<double>(text_of(typed, "u").size());
    const double v = static_cast<double>(text_of(typed, "v").size());
    return NativeOutputs{{{"score", Json(10 * u + v)}}, 0.0};
  }
  if (key == "route") {
    Json order = Json::array();
    std::vector<std::string> seen;
    for (const CoercedEdge& edge : typed.at("g").edges_value()) {
      for (const std::string& node : {edge.u, edge.v}) {
        if (std::find(seen.begin(), seen.end(), node) == seen.end()) seen.push_back(node);
      }
    }
    for (const std::string& node : seen) order.push_back(Json(node));
    return NativeOutputs{{{"order", order}, {"best_node", Json(seen.back())}}, 0.0};
  }
  if (key == "push") {
    const std::vector<double>& p = typed.at("p").vector_value();
    if (p.size() != 2) return NativeFailure{"p: two numbers"};
    Json twice = Json::array();
    twice.push_back(Json(2 * p[0]));
    twice.push_back(Json(2 * p[1]));
    Json turned = Json::array();
    turned.push_back(Json(-p[1]));
    turned.push_back(Json(p[0]));
    return NativeOutputs{{{"twice", twice}, {"turned", turned}}, 0.0};
  }
  return NativeFailure{};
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
  if (key == "pole") {
    const double x = typed_number(typed.at("x"));
    log.first_inputs.push_back(x);
    return NativeOutputs{{{"y", Json(1 / (x - 0.6))}}, 0.0};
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
  if (key == "roots") {
    const double b = typed_number(typed.at("b"));
    const double c = typed_number(typed.at("c"));
    log.first_inputs.push_back(b);
    const double d = b * b - 4 * c;
    const double h = std::sqrt(std::fabs(d)) / 2;
    const Json z1 = d < 0 ? complex_json(-b / 2, h) : complex_json(-b / 2 + h, 0);
    const Json z2 = d < 0 ? complex_json(-b / 2, -h) : complex_json(-b / 2 - h, 0);
    return NativeOutputs{{{"z1", z1}, {"z2", z2}, {"radius", Json(std::sqrt(std::fabs(c)))}}, 0.0};
  }
  if (key == "moves") {
    const double p = typed_number(typed.at("p"));
    const double q = typed_number(typed.at("q"));
    log.first_inputs.push_back(p);
    return NativeOutputs{{{"a", Json(p)}, {"b", Json(p + q)}}, 0.0};
  }
  return text_pack_hook(key, typed);
}

inline const Pack& test_pack() {
  static const Pack pack = [] {
    Pack made;
    made.model = "figures-test";
    made.procedures.push_back(native_procedure("scale", {pack_input("x", "the width"), pack_input("y", "the height")},
                                               {pack_output("area", "the area"), pack_output("verdict", "the verdict")}));
    made.procedures.push_back(native_procedure("narrow", {pack_input("x", "the position")}, {pack_output("y", "the square")}));
    made.procedures.push_back(native_procedure("pole", {pack_input("x", "the distance")}, {pack_output("y", "the image")}));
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
    made.procedures.push_back(native_procedure("roots", {pack_input("b", "the linear coefficient"), pack_input("c", "the constant")},
                                               {pack_output("z1", "the first root"), pack_output("z2", "the second root"),
                                                pack_output("radius", "the radius of the roots")}));
    made.procedures.push_back(native_procedure("parity", {pack_input("bits", "the truth values", "text")},
                                               {pack_output("odd", "Odd parity"), pack_output("ones", "the count of ones")}));
    made.procedures.push_back(native_procedure("formula", {pack_input("f", "the formula", "text"), pack_input("g", "the other", "text")},
                                               {pack_output("holds", "Whether it holds"), pack_output("witness", "an assignment")}));
    made.procedures.push_back(native_procedure("cross", {pack_input("mother", "the mother", "text"), pack_input("father", "the father", "text")},
                                               {pack_output("dominant", "the dominant count")}));
    made.procedures.push_back(native_procedure("word", {pack_input("w", "the word", "text")}, {pack_output("score", "the letter score")}));
    made.procedures.push_back(native_procedure("pair", {pack_input("u", "the first word", "text"), pack_input("v", "the second word", "text")},
                                               {pack_output("score", "the pair score")}));
    made.procedures.push_back(native_procedure("route", {pack_input("g", "the network", "edges"), pack_input("from", "the start", "text")},
                                               {pack_output("order", "the nodes in order"), pack_output("best_node", "the last node")}));
    made.procedures.push_back(native_procedure("push", {pack_input("p", "the push", "vector")},
                                               {pack_output("twice", "twice the push"), pack_output("turned", "the turned push")}));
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
