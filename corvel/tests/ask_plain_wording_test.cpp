// Questions as people write them: the asked quantity by its question word or without one, the
// phrases around it, situations that imply values, and readings that agree on one value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "velk/ask.h"
#include "ask_test_support.h"
#include "corvel/lib.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using velk::Json;

struct PlainCase {
  const char* question;
  const char* outcome;
  const char* capability;  // null: not checked
  const char* target;      // null: not checked
  double value;            // SOLVED: the answer's value
  const char* message;     // a part of the message; null: not checked
};

const PlainCase kCases[] = {
    // The asked quantity named by a question word, or standing before "is what" or "= ?".
    {"The peak current in an AC circuit is 10 A. What is its rms value?", "SOLVED", "rms_current", "Irms", 10.0 / std::sqrt(2.0), nullptr},
    {"What is the total resistance when a 100 ohm and a 300 ohm resistor are connected in series?", "SOLVED",
     "two_resistors_series_parallel", "rs", 400.0, nullptr},
    {"A 0.25 kg puck sliding on an air table has 18 J of kinetic energy. Its speed is what?", "SOLVED", "kinetic_energy", "v", 12.0, nullptr},
    {"the current flowing through a 4.7 kohm resistor with 12 V across it = ?", "SOLVED", "ohm", "I", 12.0 / 4700.0, nullptr},
    {"A car headlight filament has a resistance of 1.2 ohm and carries 10 A. Find the voltage developed across it.", "SOLVED", "ohm", "V",
     12.0, nullptr},
    {"A 2.5 m long playground swing behaves like a simple pendulum. What's its period?", "SOLVED", "pendulum_period", "T",
     2.0 * M_PI * std::sqrt(2.5 / 9.80665), nullptr},
    // Situations that imply values.
    {"A stone is dropped from a bridge and hits the water 3 s later. How high is the bridge?", "SOLVED", "displacement_time", "x",
     0.5 * 9.80665 * 9.0, nullptr},
    {"A car moving at 20 m/s brakes to a stop in 4 s. What is its acceleration?", "SOLVED", "velocity_time", "a", -5.0, nullptr},
    {"A ball is thrown straight up at 20 m/s. How high does it go?", "SOLVED", "max_height_vertical_throw", "h", 400.0 / (2 * 9.80665),
     nullptr},
    {"A dropped ball starts at 5 m/s and falls from rest for 2 s. How far does it fall?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     "contradicts a stated value"},
    // A stated constant in place of the default; a relation whose inputs are the stated values.
    {"How long does it take a ball released from rest to fall 45 m? Take g = 10 m/s^2.", "SOLVED", "displacement_time", "t", 3.0, nullptr},
    {"A car travels at a constant 25 m/s for 12 s. How far does it go?", "SOLVED", "uniform_motion", "d", 300.0, nullptr},
    {"A net force of 600 N acts on a 200 kg trolley. What is its acceleration?", "SOLVED", "newton_second", "a", 3.0, nullptr},
    {"A 5 uF capacitor holds 20 uC of charge. What is the potential difference between the plates?", "SOLVED", "capacitance_definition",
     "V", 4.0, nullptr},
    // Two readings that give one value: answered, naming the relation used.
    {"A bag of flour weighs 24.5 N. Find its mass (g = 9.8 N/kg).", "SOLVED", "weight", "m", 2.5, "gives the same value"},
    // No reading from nothing.
    {"What is the gravitational force between two 5 kg masses 2 m apart?", "NEEDS_INPUT", nullptr, nullptr, 0.0, "gravitational"},
};

TEST(AskPlainWording, EachIsReadAsWritten) {
  for (const PlainCase& c : kCases) {
    SCOPED_TRACE(c.question);
    const Json reply = velk::ask(model(), c.question);
    const std::string message = text(reply["message"]);
    EXPECT_EQ(text(reply["outcome"]), c.outcome) << message;
    if (c.capability) {
      EXPECT_EQ(text(reply["capability"]), c.capability);
    }
    if (c.target) {
      EXPECT_EQ(text(reply["target"]), c.target);
    }
    if (std::string_view(c.outcome) == "SOLVED") {
      const double got = reply["answer"]["value"].number_or_none().value_or(NAN);
      EXPECT_NEAR(got, c.value, 1e-9 * std::fabs(c.value));
    }
    if (c.message) {
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
}

}}  // namespace
}  // namespace corvel
