// The question reader on the real model's procedures: worded questions, the procedures' own
// example questions and templates, and how a procedure reading competes with formula readings.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "velk/ask.h"
#include "ask_test_support.h"
#include "velk/json.h"
#include "corvel/lib.h"
#include "velk/pack.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using velk::Json;
using Names = std::vector<std::string>;

Names members(const Json& object) {
  Names out;
  if (object.is_object()) {
    for (const velk::JsonMember& m : object.as_object()) out.push_back(m.key);
  }
  return out;
}

std::string needs_message(std::string_view name, std::string_view notes) {
  return "This looks like " + std::string(name) + ", but the question could not be read completely (" +
         std::string(notes) + "). Check the inputs and solve it from the form.";
}

constexpr const char* kResistors = "two_resistors_series_parallel";
constexpr const char* kResistorsName = "Two resistors in series and in parallel";

TEST(AskProcedure, ParallelEquivalentOfTwoStatedResistances) {
  // Two resistances that the words around them score alike are the first and the second in the
  // order of mention; the asked output leads the answer.
  const Json reply = velk::ask(model(), "What is the parallel equivalent of 6 ohm and 3 ohm?");
  EXPECT_EQ(members(reply), (Names{"capability", "name", "kind", "inputs", "target", "request", "reading", "outcome",
                                   "message", "answer"}));
  EXPECT_EQ(text(reply["capability"]), kResistors);
  EXPECT_EQ(text(reply["kind"]), "procedure");
  EXPECT_EQ(text(reply["target"]), "rp");
  EXPECT_TRUE(reply["request"]["target"].is_null());
  EXPECT_EQ(text(reply["reading"]), "reader");
  EXPECT_EQ(text(reply["outcome"]), "SOLVED");
  EXPECT_EQ(velk::write_json(reply["inputs"]), R"({"r1":"6 ohm","r2":"3 ohm"})");
  EXPECT_EQ(velk::write_json(reply["answer"]["values"]), R"([["rp",2.0,"ohm"],["rs",9.0,"ohm"]])");
  EXPECT_EQ(reply["answer"]["value"].as_double(), 2.0);
}

TEST(AskProcedure, AssignedValuesAreSolved) {
  const struct {
    const char* question;
    const char* target;
  } cases[] = {
      {"r1 = 6 ohm, r2 = 3 ohm. What is the parallel equivalent?", "rp"},
      {"r2 = 3 ohm and r1 = 6 ohm. What is the series equivalent resistance?", "rs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    const Json reply = velk::ask(model(), c.question);
    EXPECT_EQ(text(reply["outcome"]), "SOLVED") << text(reply["message"]);
    EXPECT_EQ(text(reply["capability"]), kResistors);
    EXPECT_EQ(text(reply["reading"]), "reader");
    EXPECT_EQ(text(reply["target"]), c.target);
    EXPECT_EQ(members(reply["inputs"]), (Names{"r1", "r2"}));  // declaration order
    EXPECT_EQ(text(reply["message"]), std::string(kResistorsName) + ".");
    // The asked output first.
    const std::string values = velk::write_json(reply["answer"]["values"]);
    EXPECT_EQ(values, std::string(c.target) == "rp" ? R"([["rp",2.0,"ohm"],["rs",9.0,"ohm"]])"
                                                     : R"([["rs",9.0,"ohm"],["rp",2.0,"ohm"]])");
  }
}

TEST(AskProcedure, DoubtsOfProcedureReadings) {
  const struct {
    const char* question;
    Names needs;
    const char* notes;
  } cases[] = {
      {"r1 = 6 kg. What is the series equivalent?", {"r1", "r2"},
       "it needs: r1, r2; 1 stated value(s) could not be placed; r1 needs a unit of its kind"},
      {"r1 = 6 ohm, r1 = 7 ohm. What is the series equivalent?", {"r2"}, "it needs: r2; r1 is given twice"},
      // The input symbols are not words that name a result.
      {"What is the parallel equivalent of r1 = 6 ohm and r2 = 3 ohm?", {},
       "the question asks about a result of 'r1', which this capability does not name"},
      {"r1 = 6 ohm, r2 = 3 ohm. What is the parallel equivalent without wires?", {},
       "the question does not name a result this capability gives; the question asks about 'without', which this "
       "capability does not mention; the asked 'without' is not a word of this capability; the word 'without' changes "
       "the meaning in a way this reader does not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    const Json reply = velk::ask(model(), c.question);
    EXPECT_EQ(text(reply["capability"]), kResistors);
    EXPECT_EQ(text(reply["outcome"]), "NEEDS_INPUT");
    EXPECT_EQ(texts(reply["needs"]), c.needs);
    EXPECT_EQ(text(reply["message"]), needs_message(kResistorsName, c.notes));
  }
}

// A complete formula reading drops the procedure readings: a worded question about a uniformly
// accelerated body is answered by the relation for the quantity it asks for.
TEST(AskProcedure, CompleteFormulaReadingsComeFirst) {
  const struct {
    const char* question;
    const char* capability;
    const char* target;
    double value;
  } cases[] = {
      {"A car starts at 4 m/s and accelerates at 2 m/s^2 for 5 s. What is its final velocity?", "velocity_time", "v",
       14.0},
      {"u = 4 m/s, a = 2 m/s^2, t = 5 s. What is the displacement?", "displacement_time", "x", 45.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    const Json reply = velk::ask(model(), c.question);
    EXPECT_EQ(text(reply["outcome"]), "SOLVED") << text(reply["message"]);
    EXPECT_EQ(text(reply["capability"]), c.capability);
    EXPECT_EQ(text(reply["target"]), c.target);
    EXPECT_EQ(text(reply["reading"]), "reader");
    EXPECT_EQ(reply["answer"]["value"].as_double(), c.value);
  }
}

struct ExampleCase {
  std::string question;
  const char* capability;
  const char* outcome;
  const char* target;   // "null" when none
  const char* reading;  // "form" or "reader"
  const char* notes;    // the parenthesis of a NEEDS_INPUT message; null otherwise
};

void expect_reply(const velk::Pack& p, const ExampleCase& c) {
  SCOPED_TRACE(c.question);
  const Json reply = velk::ask(p, c.question);
  EXPECT_EQ(text(reply["capability"]), c.capability);
  EXPECT_EQ(text(reply["outcome"]), c.outcome) << text(reply["message"]);
  EXPECT_EQ(text(reply["target"]), c.target);
  EXPECT_EQ(text(reply["reading"]), c.reading);
  if (c.notes) {
    EXPECT_EQ(text(reply["message"]), needs_message(text(reply["name"]), c.notes));
  }
}

// The procedures' templates, filled with the values of their structured examples.
std::vector<std::string> filled_templates(const velk::Procedure& procedure) {
  std::map<std::string, std::string> example;
  const std::regex assignment(R"((\w+)='([^']*)')");
  for (std::sregex_iterator it(procedure.structured_example.begin(), procedure.structured_example.end(), assignment), end;
       it != end; ++it) {
    example[(*it)[1]] = (*it)[2];
  }
  std::vector<std::string> out;
  for (std::string t : procedure.templates) {
    for (const auto& [symbol, value] : example) {
      const std::string slot = "{" + symbol + "}";
      for (std::size_t at = t.find(slot); at != std::string::npos; at = t.find(slot)) t.replace(at, slot.size(), value);
    }
    out.push_back(std::move(t));
  }
  return out;
}

TEST(AskProcedure, ExampleQuestionsAndTemplates) {
  const velk::Procedure* resistors = pack().procedure(kResistors);
  const velk::Procedure* motion = pack().procedure("uniform_acceleration_state");
  ASSERT_NE(resistors, nullptr);
  ASSERT_NE(motion, nullptr);
  ASSERT_EQ(resistors->questions.size(), 2u);
  ASSERT_EQ(motion->questions.size(), 2u);
  const std::vector<std::string> resistor_templates = filled_templates(*resistors);
  const std::vector<std::string> motion_templates = filled_templates(*motion);
  ASSERT_EQ(resistor_templates.size(), 3u);
  ASSERT_EQ(motion_templates.size(), 2u);

  // With the documented forms: the documented example questions are solved as forms, the rest
  // is read.
  const std::vector<ExampleCase> asked = {
      {resistors->questions[0], kResistors, "SOLVED", "rs", "form", nullptr},
      {resistors->questions[1], kResistors, "SOLVED", "rp", "form", nullptr},
      {motion->questions[0], "uniform_acceleration_state", "SOLVED", "v", "form", nullptr},
      {motion->questions[1], "uniform_acceleration_state", "SOLVED", "null", "form", nullptr},
      // Two resistances stated in words are the first and the second in the order of mention; the
      // result named by the situation ("in parallel") is the asked one.
      {resistor_templates[0], kResistors, "SOLVED", "rs", "form", nullptr},
      {resistor_templates[1], kResistors, "SOLVED", "rp", "reader", nullptr},
      // "total resistance" names the equivalent one.
      {resistor_templates[2], kResistors, "SOLVED", "rs", "reader", nullptr},
      // A value with a unit that only one input takes is placed there.
      {motion_templates[0], "uniform_acceleration_state", "SOLVED", "v", "reader", nullptr},
      {motion_templates[1], "uniform_acceleration_state", "SOLVED", "v", "reader", nullptr},
  };
  for (const ExampleCase& c : asked) expect_reply(pack(), c);

  // Without them the reader decides alone.
  const std::vector<ExampleCase> read = {
      {resistors->questions[0], kResistors, "SOLVED", "rs", "reader", nullptr},
      {motion->questions[0], "uniform_acceleration_state", "SOLVED", "v", "reader", nullptr},
  };
  for (const ExampleCase& c : read) expect_reply(formless_pack(), c);
}

}}  // namespace
}  // namespace corvel
