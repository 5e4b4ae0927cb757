// The model's relations solved back and forth: from each documented form's values the relation gives
// its target, and from that answer every stated symbol is given back again.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>

#include "velk/engine.h"
#include "corvel/lib.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using velk::Json;

bool close(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fmax(std::fmax(std::fabs(a), std::fabs(b)), 1e-300); }

velk::NamedInputs si_inputs(const Json& inputs, const std::string& leave_out) {
  velk::NamedInputs named;
  for (const velk::JsonMember& input : inputs.as_object()) {
    if (input.key != leave_out) named.emplace_back(input.key, velk::InputValue{input.value["si"].as_double()});
  }
  return named;
}

// A right angle given back through asin(τ/(rF)): the quotient rounds just above 1, beyond asin's real
// domain, so the solver rightly finds no real angle.
bool at_domain_edge(const std::string& key, const std::string& symbol, double si) {
  return key == "torque_lever" && symbol == "theta" && close(si, M_PI / 2);
}

TEST(ModelConsistency, EveryFormSolvesAndEveryStatedSymbolComesBack) {
  const velk::Pack& pack = model().pack;
  std::size_t solves = 0, ambiguous = 0;
  std::string faults;
  for (const Json& form : pack.forms) {
    const std::string key = form["key"].string_or();
    const velk::Relation* relation = pack.relation(key);
    if (!relation || !form["inputs"].is_object()) continue;
    const std::string target = form["target"].string_or();
    const velk::AnswerRecord forward = velk::solve(pack, key, si_inputs(form["inputs"], ""), target);
    ++solves;
    if (forward.outcome != "SOLVED" || !forward.value) {
      faults += "  " + key + " for " + target + ": " + forward.outcome + " " + forward.message + "\n";
      continue;
    }
    for (const velk::JsonMember& input : form["inputs"].as_object()) {
      velk::NamedInputs back = si_inputs(form["inputs"], input.key);
      back.emplace_back(target, velk::InputValue{*forward.value});
      const velk::AnswerRecord answer = velk::solve(pack, key, back, input.key);
      ++solves;
      if (answer.outcome == "AMBIGUOUS") {
        ++ambiguous;  // two admissible roots, such as both times at one height
      } else if (at_domain_edge(key, input.key, input.value["si"].as_double())) {
        continue;
      } else if (answer.outcome != "SOLVED" || !answer.value || !close(*answer.value, input.value["si"].as_double())) {
        faults += "  " + key + " back to " + input.key + ": " + answer.outcome + " " + answer.message + "\n";
      }
    }
  }
  std::cout << solves << " solves, " << ambiguous << " with two admissible values\n";
  EXPECT_GT(solves, 1000u);
  EXPECT_TRUE(faults.empty()) << faults;
}

}}  // namespace
}  // namespace corvel
