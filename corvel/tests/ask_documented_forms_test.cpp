// Every documented question of the model and every rephrasing of it is read back by ask as its own
// capability and target, with its own values, and solved.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "velk/ask.h"
#include "corvel/lib.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using velk::Json;

bool close(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fmax(std::fmax(std::fabs(a), std::fabs(b)), 1e-300); }

// The answer's SI value of a symbol, NaN when the answer has none.
double si_of(const Json& reply, const std::string& symbol) {
  for (const Json& entry : reply["answer"]["si"].as_array()) {
    if (entry[0].string_or() == symbol) return entry[1].number_or_none().value_or(NAN);
  }
  return NAN;
}

// Why the reply does not read the question as the form says; empty when it does.
std::string miss(const Json& form, const Json& inputs, const Json& reply) {
  const std::string key = form["key"].string_or();
  if (reply["capability"].string_or() != key) return "read as '" + reply["capability"].string_or() + "'";
  if (reply["outcome"].string_or() != "SOLVED") return reply["outcome"].string_or() + ": " + reply["message"].string_or();
  if (reply["reading"].string_or() != "form") return "read on the reader road";
  if (form.find("target") && reply["target"].string_or() != form["target"].string_or()) {
    return "target '" + reply["target"].string_or() + "'";
  }
  if (!inputs.is_object()) return {};
  for (const velk::JsonMember& input : inputs.as_object()) {
    const std::optional<double> si = input.value["si"].number_or_none();
    if (si && !close(si_of(reply, input.key), *si)) return "value of " + input.key;
  }
  return {};
}

TEST(AskDocumentedForms, EveryFormAndRephrasingReadsBack) {
  const velk::Model& m = model();
  std::size_t questions = 0;
  std::string misses;
  for (const Json& form : m.pack.forms) {
    if (!form.find("key")) continue;  // a documented question the model answers only with an outcome
    auto read = [&](const std::string& question, const Json& inputs) {
      ++questions;
      const std::string why = miss(form, inputs, velk::ask(m, question));
      if (!why.empty()) misses += "  " + question + "\n    " + why + "\n";
    };
    read(form["q"].string_or(), form["inputs"]);
    if (form["checks"].is_array()) {
      for (const Json& check : form["checks"].as_array()) read(check["q"].string_or(), check["inputs"]);
    }
  }
  EXPECT_GT(questions, 1000u);
  EXPECT_TRUE(misses.empty()) << misses;
}

}}  // namespace
}  // namespace corvel
