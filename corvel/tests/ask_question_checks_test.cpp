// The reader's two whole-question checks on the real model: a value named as a quantity of
// another dimension is refused with a message that says so, and a question that asks for two
// results is never answered SOLVED by a relation that gives one. The wordings of the first two
// tests have no documented form, so they are read by the reader's own rules.
#include <gtest/gtest.h>

#include <string>

#include "velk/ask.h"
#include "ask_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

struct Case {
  const char* question;
  const char* outcome;  // "SOLVED", or "" for any refusal
  const char* message;  // a part of the reply's message, or ""
};

void expect_reads(const Case& c) {
  const velk::Json reply = velk::ask(model(), c.question);
  const std::string outcome = text(reply["outcome"]);
  const std::string message = text(reply["message"]);
  if (std::string(c.outcome) == "SOLVED") {
    EXPECT_EQ(outcome, "SOLVED") << c.question << "\n  " << message;
  } else {
    EXPECT_NE(outcome, "SOLVED") << c.question;
  }
  EXPECT_NE(message.find(c.message), std::string::npos) << c.question << "\n  " << message;
}

TEST(AskQuestionChecks, AValueNamedAsAnotherQuantityIsRefusedSayingSo) {
  const Case cases[] = {
      {"A ball of mass 4 m/s moves at a speed of 3 kg. What is its kinetic energy?", "",
       "the wording states a speed of 3 kg, but kg is not a unit of speed"},
      {"A cart with mass 2 m/s moves at 3 m/s. What is its momentum?", "",
       "the wording states a mass of 2 m/s, but m/s is not a unit of mass"},
      {"A box has mass = 5 N. What is its weight?", "", "the wording states a mass of 5 N, but N is not a unit of mass"},
      {"A crate of mass 20 N is pushed with a force of 10 kg. What is its acceleration?", "",
       "the wording states a force of 10 kg, but kg is not a unit of force"},
      // Words that place or measure a value do not name it.
      {"What is the mass of 0.5 m^3 of water of density 1000 kg/m^3?", "SOLVED", ""},
      {"Find the electric potential 0.2 m from a point charge of 4e-9 C.", "SOLVED", ""},
      {"A physical pendulum with a mass of 3 kg and a moment of inertia of 1.2 kg*m^2 about its pivot has its "
       "centre of mass 0.4 m from the pivot. What is its period?",
       "SOLVED", ""},
      {"Find the rms voltage of a sinusoidal signal with an amplitude of 15 V.", "SOLVED", ""},
      {"What is the kinetic energy of a ball with a mass of 2 kg and a speed of 3 m/s?", "SOLVED", ""},
  };
  for (const Case& c : cases) expect_reads(c);
}

TEST(AskQuestionChecks, AQuestionForTwoResultsIsNotAnsweredByARelationThatGivesOne) {
  const Case cases[] = {
      {"A 2 kg ball moves at 3 m/s. What are its kinetic energy and momentum?", "",
       "the question also asks for 'momentum', which this reading does not give"},
      // The procedure that gives both answers it.
      {"A cyclist moving at 3 m/s accelerates at 0.5 m/s^2 for 8 s. Find her final velocity and displacement.", "SOLVED",
       "Final velocity and displacement under constant acceleration."},
      {"A car accelerates from rest at 2 m/s^2. What is its velocity after 5 s and how far has it gone?", "SOLVED",
       "Final velocity and displacement under constant acceleration."},
      // A name followed by its value states it, and one asked quantity in other words is still one.
      {"What is the kinetic energy of a ball of mass 2 kg and speed 3 m/s?", "SOLVED", ""},
      {"How fast is a 2 kg ball moving if its kinetic energy is 9 J?", "SOLVED", ""},
  };
  for (const Case& c : cases) expect_reads(c);
}

// A documented wording of the procedure: its reading gives both results.
TEST(AskQuestionChecks, TheProcedureThatGivesBothResultsAnswersThem) {
  const velk::Json reply =
      velk::ask(model(), "A car moving at 7 m/s accelerates at 2 m/s^2 for 3 s. Find its final velocity and displacement.");
  EXPECT_EQ(text(reply["outcome"]), "SOLVED") << text(reply["message"]);
  EXPECT_EQ(text(reply["capability"]), "uniform_acceleration_state");
}

}}  // namespace
}  // namespace corvel
