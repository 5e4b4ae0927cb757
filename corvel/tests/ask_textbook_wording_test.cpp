// Textbook wordings read by the question reader on the real model: owners before the asked
// quantity (and what provides it, and what it is relative to), units as people write them, speed
// from a distance and a time, two values of one kind told apart by their words, slowing down, the
// asked result of a procedure first, and constants left to common knowledge; and the questions
// that must stay refused.
#include <gtest/gtest.h>

#include <cmath>
#include <span>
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

void expect_answered(std::span<const Answered> cases) {
  for (const Answered& c : cases) {
    const Json reply = velk::ask(model(), c.question);
    ASSERT_EQ(text(reply["outcome"]), "SOLVED") << c.question << "\n" << text(reply["message"]);
    EXPECT_EQ(text(reply["capability"]), c.capability) << c.question;
    const auto [symbol, value] = first_result(reply);
    EXPECT_EQ(symbol, c.target) << c.question;
    EXPECT_NEAR(value, c.value, 1e-6 * std::fabs(c.value)) << c.question;
  }
}

TEST(AskTextbookWording, PlainTextbookQuestionsAreAnswered) {
  const Answered cases[] = {
      // owners
      {"A 12 V battery drives a current of 0.3 A through a lamp. What is the lamp's resistance?", "ohm", "R", 40},
      {"A sprinter runs 100 m in 10 s. What is the sprinter's speed?", "uniform_motion", "v", 10},
      {"A 50 kg diver stands on a platform 10 m above the water. What is her gravitational potential energy relative "
       "to the water?",
       "gravitational_pe", "U", 50 * 9.80665 * 10},
      {"A 0.5 kg ball on a string moves in a circle of radius 2 m at 4 m/s. What is the tension providing the "
       "centripetal force?",
       "centripetal_force", "F", 4},
      // units written with blanks, as words, or from a digit
      {"A torque of 2 N m is produced by a force applied at right angles 0.5 m from the pivot. What is the force?",
       "torque_lever", "F", 4},
      {"A rope pulls a sled 10 m along the ground with a force of 50 N at 30 degrees above the horizontal. How much work "
       "does the rope do?",
       "work", "W", 500 * std::cos(M_PI / 6)},
      {"A 2.2 uF capacitor is charged to 10 V. What is the charge on it?", "capacitance_definition", "Q", 2.2e-5},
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
      {"A 2 kg ball moving at 6 m/s collides head-on with a stationary 4 kg ball. The collision is elastic. What is the "
       "velocity of the 4 kg ball afterwards?",
       "elastic_collision_second_final", "v2f", 4},
      {"A rocket has an initial mass of 500 kg and a final mass of 200 kg. Its exhaust speed is 3000 m/s. What is its "
       "change in velocity?",
       "rocket_delta_v", "dv", 3000 * std::log(2.5)},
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
  expect_answered(cases);
}

// Each speed belongs to the mass written before it; the body at rest is struck, lettered bodies
// are A then B, else the order of mention; the asked body is named by its mass or its letter.
TEST(AskTextbookWording, TheBodiesOfACollisionAreToldApartByTheirWords) {
  const Answered cases[] = {
      {"A 3 kg cart moving at 4 m/s collides head-on and elastically with a stationary 1 kg cart. What is the velocity "
       "of the 1 kg cart after the collision?",
       "elastic_collision_second_final", "v2f", 6},
      {"A 3 kg cart moving at 4 m/s collides head-on and elastically with a stationary 1 kg cart. What is the velocity "
       "of the 3 kg cart after the collision?",
       "elastic_collision_first_final", "v1f", 2},
      {"Trolley A (2 kg) moving at 3 m/s collides elastically and head-on with trolley B (1 kg) moving at -1 m/s. Find "
       "trolley A's velocity afterwards.",
       "elastic_collision_first_final", "v1f", 1.0 / 3},
      {"Trolley A (2 kg) moving at 3 m/s collides elastically and head-on with trolley B (1 kg) moving at -1 m/s. Find "
       "trolley B's velocity afterwards.",
       "elastic_collision_second_final", "v2f", 13.0 / 3},
      {"In an elastic head-on collision a 1 kg ball moving at 5 m/s meets a 4 kg ball moving at -2 m/s. What is the "
       "velocity of the 1 kg ball after the collision?",
       "elastic_collision_first_final", "v1f", -6.2},
  };
  expect_answered(cases);
}

// "What net force gives ...", "Where is the image?", "How far is the object ...?", "How long must
// it be ...?", "its wavelength in the water", "What does it weigh ...?", "How much heat does it
// give to the cold reservoir?", "How much does the wire lengthen?", "How fast is the hoop spinning?".
TEST(AskTextbookWording, TheAskedQuantityInOtherWordsIsRead) {
  const Answered cases[] = {
      {"What net force gives a 20 kg trolley an acceleration of 0.5 m/s^2?", "newton_second", "F", 10},
      {"What current produces a field of 0.02 T inside a long solenoid of 1000 turns per metre?", "solenoid_field", "I",
       0.02 / (4e-7 * M_PI * 1000)},
      {"What power arrives at a 3 m^2 surface from light of intensity 500 W/m^2?", "intensity_power_area", "P", 1500},
      {"An object stands 20 cm from a converging lens of focal length 15 cm. Where is the image?", "thin_lens", "d_i", 0.6},
      {"A converging lens of focal length 10 cm forms a real image 30 cm from the lens. How far is the object from the "
       "lens?",
       "thin_lens", "d_o", 0.15},
      {"Light of wavelength 500 nm in vacuum passes into water of refractive index 1.33. What is its wavelength in the "
       "water?",
       "wavelength_in_medium", "lam_n", 500e-9 / 1.33},
      {"How long must a copper wire of resistivity 1.7e-8 ohm m and cross-section 1 mm^2 be to have a resistance of 2 "
       "ohm?",
       "resistivity", "L", 2 * 1e-6 / 1.7e-8},
      {"How long is one full swing of a 2 m pendulum?", "pendulum_period", "T", 2 * M_PI * std::sqrt(2 / 9.80665)},
      {"A 24 V battery is connected across two parallel plates 6 mm apart. What is the uniform electric field between "
       "them?",
       "uniform_field_potential", "Ef", 4000},
      {"What does a 20 kg dog weigh on Mars, where g = 3.71 m/s^2?", "weight", "W", 74.2},
      {"What does a 5 kg bag of flour weigh?", "weight", "W", 5 * 9.80665},
      {"A heat engine takes in 1000 J of heat from its hot reservoir and does 350 J of work. How much heat does it give "
       "to the cold reservoir?",
       "engine_energy_balance", "Qc", 650},
      {"An engine gives 650 J of heat to the cold reservoir and does 350 J of work. How much heat does it take from "
       "the hot reservoir?",
       "engine_energy_balance", "Qh", 1000},
      {"A copper wire 10 m long is heated by 20 K; its coefficient of linear expansion is 1.7e-5 /K. How much does the "
       "wire lengthen?",
       "linear_expansion", "dL", 0.0034},
      {"A steel rod 2 m long with expansion coefficient 12e-6 1/K is heated by 50 K. How much does the rod expand?",
       "linear_expansion", "dL", 0.0012},
      // how fast a body turns is its angular speed; how fast a point of it moves, a speed
      {"A bead rests 45 degrees from the bottom of a smooth hoop of radius 0.3 m that spins about its vertical diameter. "
       "How fast is the hoop spinning?",
       "bead_hoop_equilibrium", "w", std::sqrt(9.80665 / (0.3 * std::cos(M_PI / 4)))},
      {"A point on a wheel 0.4 m from the axle moves at 6 m/s. How fast does the wheel turn?", "tangential_speed", "omega",
       15},
      {"A disc of radius 0.25 m spins at 40 rad/s. How fast is a point on its edge moving?", "tangential_speed", "v", 10},
      // ... and a rate per unit of time alone in brackets after "how fast" is the angular speed
      {"How fast (rad/s) must a 2.0 m radius carousel rotate for a centripetal acceleration of 8 m/s^2 at its edge?",
       "centripetal_acceleration_omega", "omega", 2},
  };
  expect_answered(cases);
}

// A head label that a longer label of another kind begins: "coefficient" of performance,
// "moment" of the force.
TEST(AskTextbookWording, TheAskedLabelRunsIntoItsOfPhrase) {
  const Answered cases[] = {
      {"A refrigerator needs a work input of 500 J to remove 2000 J of heat. What is its coefficient of performance?",
       "cop_refrigerator", "cop", 4},
      {"A 30 N force acts at right angles on a spanner 0.25 m from the nut. What is the moment of the force about the "
       "nut?",
       "torque_lever", "tau", 7.5},
      {"A box with a normal force of 50 N has a coefficient of friction of 0.4. What is the friction?", "kinetic_friction",
       "f", 20},
  };
  expect_answered(cases);
}

// "250 J of work", "1000 J of heat": the noun of a measure names its value, where it tells the
// slots of the value's kind apart.
TEST(AskTextbookWording, MeasureNounsNameTheirValues) {
  const Answered cases[] = {
      {"A fridge takes 250 J of work to extract 1000 J of heat. What is its coefficient of performance?",
       "cop_refrigerator", "cop", 4},
      {"A freezer uses 200 J of work to remove 800 J of heat from its inside. What is its coefficient of performance?",
       "cop_refrigerator", "cop", 4},
      {"A heat pump gives 9000 J of heat to a room for every 3000 J of work. What is its coefficient of performance?",
       "cop_heat_pump", "cop", 3},
      {"An engine takes in 3000 J of heat and rejects 1800 J. How much work does it do?", "engine_energy_balance", "W",
       1200},
  };
  expect_answered(cases);
}

// Both results of a procedure asked at once, the first named leading; units and "from rest".
TEST(AskTextbookWording, SeveralResultsAskedTogetherAreAnswered) {
  const Answered cases[] = {
      {"Two resistors of 3 ohm and 6 ohm are connected first in series and then in parallel. Find the equivalent "
       "resistance in each case.",
       "two_resistors_series_parallel", "rs", 9},
      {"Find the total resistance of a 30 ohm resistor and a 60 ohm resistor in series, and their combined resistance "
       "in parallel.",
       "two_resistors_series_parallel", "rs", 90},
      {"What is the equivalent resistance of a 1.5 kohm resistor and a 3 kohm resistor connected in parallel?",
       "two_resistors_series_parallel", "rp", 1000},
      {"A truck moving at 10 m/s accelerates at 1 m/s^2 for 4 s. Find its final velocity and its displacement.",
       "uniform_acceleration_state", "v", 14},
      {"A skater starts from rest and accelerates uniformly at 2 m/s^2 for 5 seconds. Find the final velocity and the "
       "displacement.",
       "uniform_acceleration_state", "v", 10},
      {"A puck slides at 6 m/s and has a constant acceleration of -1 m/s^2. What are its velocity and its displacement "
       "after 2 s?",
       "uniform_acceleration_state", "v", 4},
  };
  expect_answered(cases);
}

// "How long does it take to go from 12 V to 4 V?", "to reach 3 V", "the current 4 ms later".
TEST(AskTextbookWording, ChargingAndDecayTimesAreRead) {
  const Answered cases[] = {
      {"How long does a 20 uF capacitor take to discharge from 12 V to 4 V through a 10 kohm resistor?", "rc_discharging",
       "t", 0.2 * std::log(3.0)},
      {"An uncharged 100 uF capacitor charges through a 10 kohm resistor from a 9 V supply. How long does it take to "
       "reach 3 V?",
       "rc_charging", "t", -std::log(2.0 / 3)},
      {"The current in an RL circuit is 3 A when the source is removed, and the time constant is 2 ms. What is the "
       "current 4 ms later?",
       "rl_current_decay", "I", 3 * std::exp(-2.0)},
      {"After the supply is removed, how long does it take the current in an RL circuit with a time constant of 0.5 s "
       "to fall from 6 A to 2 A?",
       "rl_current_decay", "t", 0.5 * std::log(3.0)},
  };
  expect_answered(cases);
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
      // collisions whose words do not tie each speed to its body
      "A 2 kg ball and a 3 kg ball collide head-on elastically. Their speeds are 4 m/s and 1 m/s. What is the 2 kg "
      "ball's velocity afterwards?",
      "A 2 kg ball collides head-on elastically with a 3 kg ball moving at 1 m/s. What is the velocity of the 2 kg ball "
      "afterwards?",
      "A 2 kg ball moving at 3 m/s collides elastically with a 2 kg ball at rest. What is the velocity of the 2 kg ball "
      "afterwards?",
      "A 2 kg cart and a 1 kg cart moving at 3 m/s and 2 m/s collide elastically. What is the velocity of the 2 kg cart "
      "afterwards?",
      "A 2 kg cart moving at 3 m/s collides with a stationary 1 kg cart and they stick together. What is the velocity "
      "of the 2 kg cart after the collision?",
      // signs given by words, a result of another kind
      "A ball moving at 4 m/s to the right has an acceleration of 2 m/s^2 to the left for 3 s. Find its final velocity "
      "and its displacement.",
      "What is the current through two resistors of 4 ohm and 6 ohm in series and in parallel?",
      // two values that one measure noun names alike, and a head label of the same kind narrowed
      "A fridge uses 250 J of work and 1000 J of work. What is its coefficient of performance?",
      "A heat pump uses 3 kJ of work to deliver 12 kJ of heat. What is its COP?",
      // words after the verb that name no one quantity of the asked kind
      "A heat engine takes in 1000 J of heat and does 350 J of work. How much heat does it lose to the river?",
      // a provider of another kind than the provided quantity, a reference level other than the one
      // the height is measured from
      "A 0.5 kg ball on a string moves in a circle of radius 2 m at 4 m/s. What is the speed providing the centripetal "
      "force?",
      "A 2 kg ball is 3 m above the table. What is its gravitational potential energy relative to the ceiling?",
      "A 3 kg lamp hangs 1.2 m above the table. What is its potential energy relative to the floor?",
      // the one that changes named by a quantity of its own
      "A copper wire 10 m long is heated by 20 K; its coefficient of linear expansion is 1.7e-5 /K. How much does the "
      "volume of the wire expand?",
      // a change written as "by", which no symbol takes
      "A capacitor's voltage falls by 4 V from 10 V in 2 s while it discharges through a 1 Mohm resistor. What is the "
      "capacitance?",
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
  expect_answered(cases);
}

}}  // namespace
}  // namespace corvel
