// Textbook wordings read by the question reader on the real model: owners before the asked
// quantity, units as people write them, speed from a distance and a time, two values of one kind
// told apart by their words, slowing down, the asked result of a procedure first, and constants
// left to common knowledge; and the questions that must stay refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "velk/ask.h"
#include "ask_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using velk::Json;

struct Answered {
  const char* question;
  const char* capability;
  const char* target;  // the asked symbol: a relation's target, or the first of a procedure's values
  double value;        // in SI units
};

// The asked symbol and its value: a relation's target, or a procedure's first output.
std::pair<std::string, double> first_result(const Json& reply) {
  const Json& answer = reply["answer"];
  const Json& values = answer["values"];
  if (values.is_array() && values.size() > 0) {
    const Json& first = values.as_array().front();
    return {text(first.as_array()[0]), first.as_array()[1].number_or_none().value_or(NAN)};
  }
  return {text(reply["target"]), answer["value"].number_or_none().value_or(NAN)};
}

TEST(AskTextbookWording, PlainTextbookQuestionsAreAnswered) {
  const Answered cases[] = {
      // owners
      {"A 12 V battery drives a current of 0.3 A through a lamp. What is the lamp's resistance?", "ohm", "R", 40},
      {"A sprinter runs 100 m in 10 s. What is the sprinter's speed?", "uniform_motion", "v", 10},
      // units written with blanks, as words, or from a digit
      {"A flywheel has a moment of inertia of 0.5 kg m^2 and spins at 10 rad/s. What is its rotational kinetic energy?",
       "rotational_kinetic_energy", "KR", 25},
      {"A wire has resistivity 1.7e-8 ohm m, length 10 m and cross-sectional area 1e-6 m^2. What is its resistance?",
       "resistivity", "R", 0.17},
      {"How much heat is needed to raise 2 kg of water by 10 K? The specific heat capacity is 4186 J/(kg K).", "heat", "Q",
       83720},
      {"How much heat is needed to raise 2 kg of water by 10 K? The specific heat capacity is 4186 J/(kg\u00b7K).", "heat",
       "Q", 83720},
      {"A car moves at 20 m/s for 5 minutes. How far does it travel?", "uniform_motion", "d", 6000},
      {"A car moves at 20 m/s for 2 hours. How far does it travel?", "uniform_motion", "d", 144000},
      {"A solenoid has 1500 turns per metre and carries 2 A. What is the magnetic field inside it?", "solenoid_field", "B",
       4e-7 * M_PI * 1500 * 2},
      {"A steel rod 2 m long with expansion coefficient 12e-6 1/K is heated by 50 K. How much does it expand?",
       "linear_expansion", "dL", 0.0012},
      {"A 2 kg block of copper is heated from 20 degrees Celsius to 80 degrees Celsius. How much heat is needed? The "
       "specific heat capacity is 385 J/(kg K).",
       "heat", "Q", 46200},
      {"A 2.2 kohm resistor carries 3 mA. What is the voltage across it?", "ohm", "V", 6.6},
      {"A 2.2 \u00b5F capacitor is charged to 10 V. What is the charge on it?", "capacitance_definition", "Q", 2.2e-5},
      // speed from a distance and a time
      {"An object moves 100 m in 20 s. What is its speed?", "uniform_motion", "v", 5},
      {"A runner covers 400 m in 50 s. What is the average speed?", "uniform_motion", "v", 8},
      {"What is the speed of a car that travels 100 m in 20 s?", "uniform_motion", "v", 5},
      {"How fast is a car moving if it travels 300 m in 20 s?", "uniform_motion", "v", 15},
      {"How long does it take a car moving at 15 m/s to travel 300 m?", "uniform_motion", "t", 20},
      // two values of one kind
      {"A car speeds up from 10 m/s to 25 m/s in 5 s. What is its acceleration?", "velocity_time", "a", 3},
      {"A heat engine works between 500 K and 300 K. What is its maximum efficiency?", "carnot_efficiency", "eff", 0.4},
      {"A heat engine works between 300 K and 500 K. What is its maximum efficiency?", "carnot_efficiency", "eff", 0.4},
      {"Resistors of 100 ohm and 220 ohm are connected in series. What is the equivalent resistance?",
       "two_resistors_series_parallel", "rs", 320},
      // slowing down
      {"A car moving at 20 m/s decelerates at 0.5 m/s^2 for 10 s. What is its final speed?", "velocity_time", "v", 15},
      {"A car moving at 20 m/s brakes at 3 m/s^2 for 4 s. What is its final speed?", "velocity_time", "v", 8},
      {"A bike moving at 10 m/s slows down at 2 m/s^2 for 3 s. What is its final velocity?", "velocity_time", "v", 4},
      // the asked result of a procedure first
      {"Two resistors of 6 ohm and 3 ohm are connected in parallel. What is the equivalent resistance?",
       "two_resistors_series_parallel", "rp", 2},
      {"Resistors of 100 ohm and 220 ohm are connected in parallel. What is the equivalent resistance?",
       "two_resistors_series_parallel", "rp", 68.75},
      // constants left to common knowledge, and the asked quantity in other words
      {"What is the wavelength of light of frequency 5e14 Hz?", "wave_speed", "lam", 299792458.0 / 5e14},
      {"Find the number of moles of an ideal gas at 100000 Pa occupying 0.024 m^3 at 300 K.", "ideal_gas_moles", "n",
       100000 * 0.024 / (8.314462618 * 300)},
      {"How far does a car travel in 10 s at 15 m/s?", "uniform_motion", "d", 150},
  };
  for (const Answered& c : cases) {
    const Json reply = velk::ask(model(), c.question);
    ASSERT_EQ(text(reply["outcome"]), "SOLVED") << c.question << "\n" << text(reply["message"]);
    EXPECT_EQ(text(reply["capability"]), c.capability) << c.question;
    const auto [symbol, value] = first_result(reply);
    EXPECT_EQ(symbol, c.target) << c.question;
    EXPECT_NEAR(value, c.value, 1e-6 * std::fabs(c.value)) << c.question;
  }
}

// A value given as another quantity, values the words do not tell apart, a unit of the wrong kind,
// a unit-shaped ordinary word, or an acceleration that the words do not place: never an answer.
TEST(AskTextbookWording, QuestionsTheWordsDoNotSettleStayRefused) {
  const char* const cases[] = {
      "A ball of mass 4 m/s is thrown. What is its kinetic energy?",
      "A block slides down a ramp at 30 deg to the vertical. What is its acceleration?",
      "A car travels at 20 m/s and 30 m/s. What is its kinetic energy?",
      "A car moves 100 m in 20 s with an acceleration of 2 m/s^2. What is its final speed?",
      "A car accelerates and moves 100 m in 20 s. What is its speed?",
      "A car has speeds of 10 m/s and 25 m/s in 5 s. What is its acceleration?",
      "A torque of 2 N acts on a wheel. What is its angular acceleration?",
      "A car decelerates at 2 m/s^2 and then at 3 m/s^2 for 4 s from 20 m/s. What is its final speed?",
      "A proton moves at 1e6 m/s parallel to a uniform 0.2 T magnetic field. What is the radius of its circular path?",
  };
  for (const char* question : cases) {
    const Json reply = velk::ask(model(), question);
    EXPECT_NE(text(reply["outcome"]), "SOLVED") << question << " as " << text(reply["capability"]);
  }
}

// Words that are also units ("a", "in", "at", "s", "m", "h", "g", "min") stay words where they are
// ordinary words: each question still reads its values as written.
TEST(AskTextbookWording, OrdinaryWordsAfterValuesStayWords) {
  const Answered cases[] = {
      {"A car moves 3 m in 2 s. What is its speed?", "uniform_motion", "v", 1.5},
      {"A 4 kg box moves at 3 m/s. What is its kinetic energy?", "kinetic_energy", "K", 18},
      {"A 2 kg ball moves at 3 m/s a second time. What is its momentum?", "momentum", "p", 6},
      {"A car travels at 20 m/s for 10 min. How far does it go?", "uniform_motion", "d", 12000},
      {"A 5 kg mass is lifted 2 m. What is its gravitational potential energy?", "gravitational_pe", "U", 5 * 9.80665 * 2},
  };
  for (const Answered& c : cases) {
    const Json reply = velk::ask(model(), c.question);
    ASSERT_EQ(text(reply["outcome"]), "SOLVED") << c.question << "\n" << text(reply["message"]);
    EXPECT_EQ(text(reply["capability"]), c.capability) << c.question;
    const auto [symbol, value] = first_result(reply);
    EXPECT_EQ(symbol, c.target) << c.question;
    EXPECT_NEAR(value, c.value, 1e-6 * std::fabs(c.value)) << c.question;
  }
}

}}  // namespace
}  // namespace corvel
