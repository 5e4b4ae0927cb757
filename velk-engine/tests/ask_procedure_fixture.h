// A small pack of procedures with typed inputs (numbers, integers, lists, choices, texts) for the
// tests of the procedure reader, and helpers to read a question against one of them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ask/index.h"
#include "ask/readings.h"
#include "ask/tokens.h"
#include "velk/pack.h"
#include "velk/units.h"

namespace velk::procedure_fixture {

using Names = std::vector<std::string>;
// Inputs as `placed` gives them: (symbol, Python-style value text).
using Placed = std::vector<std::pair<std::string, std::string>>;

inline constexpr const char* kResistors = "two_resistors_series_parallel";

// The unit is parsed before the string is moved into the result. A unit that does not parse
// records a test failure and leaves an empty dimension, so the pack can still be built.
inline QuantityKind kind(std::string name, std::string unit) {
  Result<Unit> parsed = parse_unit(unit);
  if (!parsed) ADD_FAILURE() << unit;
  return QuantityKind{std::move(name), std::move(unit), parsed ? parsed->dimension : Dimension{}, false};
}

// The defaults describe a required number, so other inputs have to spell out the later arguments.
// The kind is the name of an entry in the pack's kinds; the text input "note" leaves it empty.
inline InputSpec input(std::string symbol, std::string kind, std::string meaning, bool required = true,
                       std::string type = "number", std::vector<std::string> choices = {}) {
  InputSpec spec;
  spec.symbol = std::move(symbol);
  spec.kind = std::move(kind);
  spec.meaning = std::move(meaning);
  spec.required = required;
  spec.type = std::move(type);
  spec.choices = std::move(choices);
  return spec;
}

inline OutputSpec output(std::string symbol, std::string meaning) {
  OutputSpec spec;
  spec.symbol = std::move(symbol);
  spec.meaning = std::move(meaning);
  return spec;
}

// The first output listed becomes the primary one, so the order of outputs matters: for the
// resistors it is rs, and the asked-output tests count on that.
inline Procedure procedure(std::string key, std::string name, std::string topic, std::vector<std::string> keywords,
                           std::vector<InputSpec> inputs, std::vector<OutputSpec> outputs) {
  Procedure p;
  p.key = std::move(key);
  p.name = std::move(name);
  p.topic = std::move(topic);
  p.keywords = std::move(keywords);
  p.inputs = std::move(inputs);
  p.outputs = std::move(outputs);
  // Reads p.outputs, because the parameter has already been moved from. The check for empty comes
  // first since front() on an empty vector is undefined.
  p.primary = p.outputs.empty() ? std::string() : p.outputs.front().symbol;
  return p;
}

// Both inputs are of the kind resistance, so a unit alone cannot tell r1 from r2; symbols or
// nearby words have to. The meanings of the two outputs differ in a single word, "series" or
// "parallel".
inline Procedure resistors() {
  return procedure(kResistors, "Two resistors in series and in parallel", "circuits",
                   {"series and parallel resistance", "equivalent resistance of two resistors", "resistors in series",
                    "resistors in parallel", "combined resistance"},
                   {input("r1", "resistance", "first resistance"), input("r2", "resistance", "second resistance")},
                   {output("rs", "series equivalent resistance"), output("rp", "parallel equivalent resistance")});
}

// The pack; `sibling` adds a second procedure with the resistors' kinds of inputs.
inline Pack make_pack(bool sibling) {
  Pack pack;
  pack.model = sibling ? "typed-sibling" : "typed";
  // Each kind is taken by value because the elements of the braced list are const and could not be
  // moved from.
  for (QuantityKind k : {kind("resistance", "ohm"), kind("mass", "kg"), kind("speed", "m/s"), kind("time", "s"),
                         kind("dimensionless", "1")}) {
    // The key gets its own copy of the name, since k is moved into the map in the same call, name
    // included.
    std::string name = k.name;
    pack.kinds.emplace(std::move(name), std::move(k));
  }
  pack.procedures.push_back(resistors());
  // Just the data list is required. The optional inputs bring in the other value types, and one
  // choice, "fast", is also contained in another, "very fast".
  pack.procedures.push_back(procedure(
      "data_summary", "Summary of a data set", "statistics", {"mean of data", "weighted mean"},
      {input("data", "dimensionless", "data values", true, "vector"),
       input("weights", "dimensionless", "weights", false, "vector"),
       input("method", "dimensionless", "summary method", false, "choice", {"fast", "very fast", "careful", "running sums"}),
       input("bins", "dimensionless", "bin count", false, "integer"), input("note", "", "note", false, "text")},
      {output("mean", "mean value"), output("spread", "standard deviation")}));
  // The word "growth" is in the name, the keyword and the meaning of the optional rate, so a
  // question about growth can touch an input that it gives no value for.
  pack.procedures.push_back(procedure("growth", "Compound growth", "finance", {"compound growth"},
                                      {input("x", "dimensionless", "the value"),
                                       input("rate", "dimensionless", "growth rate in percent", false)},
                                      {output("final", "final amount")}));
  pack.procedures.push_back(procedure("matrix_product", "Matrix product", "algebra", {"matrix times vector"},
                                      {input("m", "dimensionless", "matrix entries", true, "matrix"),
                                       input("v", "dimensionless", "vector entries", false, "vector")},
                                      {output("y", "product vector")}));
  // The keyword "KE of a body" makes "ke" a word known to the pack but foreign to the resistors,
  // which a row of the asked-output test depends on.
  pack.procedures.push_back(procedure("moving_body", "Kinetic energy of a moving body", "mechanics", {"KE of a body"},
                                      {input("M", "mass", "mass of the body"), input("speed", "speed", "speed")},
                                      {output("ke", "kinetic energy")}));
  // This one shares the symbols and kinds of both resistor inputs and even the meaning "parallel
  // equivalent resistance". Neither the inputs nor that output can separate the two, so the
  // question has to say a word that does.
  if (sibling) {
    pack.procedures.push_back(procedure("resistor_divider", "Two resistors as a voltage divider", "circuits",
                                        {"voltage divider"},
                                        {input("r1", "resistance", "first resistance"),
                                         input("r2", "resistance", "second resistance")},
                                        {output("ratio", "divider ratio"),
                                         output("rpar", "parallel equivalent resistance")}));
  }
  return pack;
}

// Kept for the process: the reader index cache keys on the pack's address.
inline const Pack& pack(bool sibling = false) {
  // Both packs are built on the first call, whichever is asked for, and stay at separate
  // addresses.
  static const Pack plain = make_pack(false);
  static const Pack with_sibling = make_pack(true);
  return sibling ? with_sibling : plain;
}

// The question is read whole, without being cut to its core first. An unknown key records a
// failure and returns an empty reading, so a mistyped key shows up as such and not as a crash.
inline Reading read(std::string_view key, std::string_view question, bool sibling = false) {
  const Pack& p = pack(sibling);
  const Procedure* procedure = p.procedure(key);
  if (procedure == nullptr) {
    ADD_FAILURE() << "no procedure " << key;
    return {};
  }
  const std::vector<QuestionToken> tokens = tokenize_question(question);
  return read_procedure(p, *reader_index(p), *procedure, tokens);
}

// The reading's inputs as (symbol, Python-style value text) pairs: 'r1': '6 ohm' -> ("r1", "6 ohm").
inline Placed placed(const Reading& reading) {
  // The literal of a text value includes its single quotes, so an expected pair is written {"r1",
  // "'6 ohm'"}. The order is that of the reading.
  Placed out;
  for (const NamedInput& input : reading.inputs) out.emplace_back(input.first, input_value_literal(input.second));
  return out;
}

}  // namespace velk::procedure_fixture
