// Questions read whatever the way they are written around the physics: an instruction after the
// question on how to give the answer ("Give your answer to 3 s.f.", "(give sign)") asks nothing and
// states no value, and one that asks the sign is read as that request; in values typed one after
// another without commas, the symbol before the closing "= ?" asks; a value printed again rounded
// ("2500 rpm, which is 41.67 Hz") is counted once; "effective" before the asked name of a relation
// with one quantity of its kind asks that quantity; a potential energy "relative to the beach" (or
// the valley, the bottom of the stairs) is measured from that level, and one relative to a level
// above, or to another level than the height's, stays unread; a unit word raised to a negative
// power is a factor of the unit before it ("72 km h^-1", "7.9 g cm^-3").
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ask_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

constexpr double kG = 9.80665;

TEST(AskQuestionForms, AClosingInstructionOnTheAnswerAsksNothing) {
  const RepliedCase cases[] = {
      {"A 3 kg cart accelerates at 2 m/s^2. What net force acts on it? Give your answer to 2 significant figures.", "SOLVED",
       "newton_second", "F", 6.0, nullptr},
      {"A car covers 150 m in 6 s at a steady speed. Find its speed. Express your answer in m/s.", "SOLVED", "uniform_motion", "v",
       25.0, nullptr},
      {"A 2 kg book sits 1.5 m above the floor. What is its gravitational potential energy? Answer to 3 s.f.", "SOLVED",
       "gravitational_pe", "U", 2 * kG * 1.5, nullptr},
      {"A 4 ohm resistor carries 3 A. What power does it dissipate? (answer in W, 2 d.p.)", "SOLVED", "ohm_power_current", "P", 36.0,
       nullptr},
      {"A wave has frequency 50 Hz and wavelength 4 m. What is its speed? Give the answer in metres per second to 2 decimal places.",
       "SOLVED", "wave_speed", "v", 200.0, nullptr},
      // 1/d_i = 1/15 - 1/10: the image is virtual, 30 cm on the object's side.
      {"A converging lens of focal length 15 cm has an object 10 cm in front of it. Where is the image? (give sign)", "SOLVED",
       "thin_lens", "d_i", -0.30, nullptr},
      {"A converging lens has f = 12 cm and the object is 8 cm from it. Image distance? State the sign of your answer.", "SOLVED",
       "thin_lens", "d_i", -0.24, nullptr},
      // The sign asked may say what it is taken against.
      {"A 2 kg block of iron (c = 450 J/(kg K)) cools from 80 °C to 30 °C. How much heat does it give out? (give a negative value "
       "for heat lost)",
       "SOLVED", "heat", "Q", -2 * 450 * 50.0, nullptr},
      // After a comma an instruction opens with its verb; a closing word of courtesy asks nothing.
      {"kinetic energy of a 3 kg ball at 4 m/s, answer in J", "SOLVED", "kinetic_energy", "K", 24.0, nullptr},
      {"A 6 ohm resistor carries 2 A. Find the voltage across it pls", "SOLVED", "ohm", "V", 12.0, nullptr},
      {"A wave has frequency 5 Hz and wavelength 2 m. What is its speed, please?", "SOLVED", "wave_speed", "v", 10.0, nullptr},
      // The 3 of "3 sf" is no speed.
      {"A 2 kg ball is thrown. What is its kinetic energy? Give your answer to 3 sf.", "NEEDS_INPUT", "kinetic_energy", "K", 0.0,
       nullptr},
      // A sign named for a loss asks the signed answer; one that turns the sign round is not read.
      {"A 3 kg iron block cools from 80 °C to 30 °C (c = 450 J/(kg K)). How much heat does it give out? (give a negative value for "
       "heat released)",
       "SOLVED", "heat", "Q", -3 * 450.0 * 50, nullptr},
      {"A 3 kg iron block cools from 80 °C to 30 °C (c = 450 J/(kg K)). How much heat does it give out? Give a positive value for "
       "heat released.",
       "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
      // An instruction that asks the size, not the sign, is not left out.
      {"A converging lens has f = 12 cm and the object is 8 cm from it. Image distance? (give the magnitude only, no sign)",
       "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

// An exam's closing forms: a mark count "(3)" or "[2]", a blank to fill "is ____ J", answer options
// "(A) 4 s (B) 8 s (C) 16 s" after the question. None is data.
// A request worded as a wish, asked of the reader or made a claim to show, asks as "find" does.
TEST(AskQuestionForms, ARequestWordedAsAWishAsksAsFindDoes) {
  const RepliedCase cases[] = {
      {"A 5 kg trolley speeds up at 2 m/s^2. I need the net force on it.", "SOLVED", "newton_second", "F", 10.0, nullptr},
      {"A 4 ohm heater carries 5 A. Could you please calculate the power it dissipates?", "SOLVED", "ohm_power_current", "P", 100.0,
       nullptr},
      {"A 2 kg ball moves at 3 m/s. We want to know its kinetic energy.", "SOLVED", "kinetic_energy", "K", 9.0, nullptr},
      // after a dash that parts it from the data, and a question asked within the request
      {"R1 = 220 ohm, R2 = 330 ohm -- could you calculate the series and the parallel resistance please", "SOLVED",
       "two_resistors_series_parallel", "rs", 550.0, nullptr},
      {"can you find how fast light travels in a glass block of refractive index 1.5", "SOLVED", "index_of_refraction", "v",
       299792458.0 / 1.5, nullptr},
      // The value a claim to show gives is the answer to find, no datum.
      {"A kettle draws 8.7 A from a 230 V supply. Show that its power is about 2000 W. (State the value you get.)", "SOLVED",
       "electric_power", "P", 8.7 * 230, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

// A question of the opening phrase alone, whose closing clause of a doing holds a value: the phrase asks.
TEST(AskQuestionForms, AClosingClauseOfADoingIsData) {
  const RepliedCase cases[] = {
      {"momentum of a cyclist, m = 80 kg, riding at 6 m/s?", "SOLVED", "momentum", "p", 480.0, nullptr},
      {"kinetic energy of a flywheel, I = 2 kg m^2, turning at 10 rad/s?", "SOLVED", "rotational_kinetic_energy", "KR", 100.0, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

// "How heavy is it (its weight)?": the bracket names which quantity the adjective asks.
TEST(AskQuestionForms, ABracketRestatingTheAskedQuantityNamesIt) {
  const RepliedCase cases[] = {
      {"A crate of 50 kg sits on the floor. How heavy is the crate (its weight)?", "SOLVED", "weight", "W", 50 * kG, nullptr},
      {"A net force of 30 N gives a trolley an acceleration of 6 m/s^2. How heavy is the trolley (its mass)?", "SOLVED",
       "newton_second", "m", 5.0, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

// "How many ... per second": a count of cycles each second is a frequency; per minute it is not
// read.
TEST(AskQuestionForms, ACountOfCyclesEachSecondIsAFrequency) {
  const RepliedCase cases[] = {
      {"A fan blade goes round once every 0.25 s. How many rotations per second is that?", "SOLVED", "period_frequency", "f", 4.0,
       nullptr},
      {"Water waves move at 1.2 m/s with crests 0.4 m apart. How many crests reach the pier each second?", "SOLVED", "wave_speed", "f",
       3.0, nullptr},
      {"A fan blade goes round once every 0.25 s. How many rotations does it make per minute?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0,
       nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

TEST(AskQuestionForms, AMarkCountABlankOrAnswerOptionsAreNoData) {
  const RepliedCase cases[] = {
      {"A 0.5 kg ball is dropped and hits the floor at 6 m/s. Calculate its kinetic energy just before impact. (2)", "SOLVED",
       "kinetic_energy", "K", 9.0, nullptr},
      {"A 12 V battery drives 3 A through a lamp. Calculate the power of the lamp. [2]", "SOLVED", "electric_power", "P", 36.0,
       nullptr},
      {"A spring of constant 400 N/m is stretched 5 cm. The energy stored is ____ J.", "SOLVED", "spring_energy", "U", 0.5, nullptr},
      {"A wave of frequency 25 Hz travels at 100 m/s. Its wavelength is ......... m", "SOLVED", "wave_speed", "lam", 4.0, nullptr},
      {"A 6 ohm resistor carries 2 A. The voltage across it is closest to: (A) 3 V (B) 8 V (C) 12 V (D) 24 V", "SOLVED", "ohm", "V",
       12.0, nullptr},
      {"A 3 kg mass accelerates at 4 m/s^2. What net force acts on it? a. 7 N b. 12 N c. 0.75 N d. 1.3 N", "SOLVED", "newton_second",
       "F", 12.0, nullptr},
      // Two values after labels are parts or data, not a choice of answers.
      {"A 3 kg mass accelerates at 4 m/s^2. What net force acts on it? (A) 7 N (B) 12 N", "OUT_OF_SCOPE", nullptr, nullptr, 0.0,
       nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

TEST(AskQuestionForms, TheSymbolBeforeAClosingEqualsAsksAfterValuesWithoutCommas) {
  const RepliedCase cases[] = {
      {"m = 0.8 kg a = 12 m/s^2 F = ?", "SOLVED", "newton_second", "F", 9.6, nullptr},
      {"k=50 N/m m=0.5kg T=?", "SOLVED", "spring_oscillation_period", "T", 2 * std::numbers::pi * std::sqrt(0.5 / 50), nullptr},
      {"R=10 ohm I=2 A V=?", "SOLVED", "ohm", "V", 20.0, nullptr},
      {"f=50Hz lambda=2m v=?", "SOLVED", "wave_speed", "v", 100.0, nullptr},
      {"P = 60 W t = 30 s E = ?", "SOLVED", "power_energy", "E", 1800.0, nullptr},
      {"v = 3 m s^-1 m = 2 kg K = ?", "SOLVED", "kinetic_energy", "K", 9.0, nullptr},
      // "work out = ?" names the work output; "Work out the ..." asks.
      {"engine efficiency 25 %, heat in 800 J, work out = ?", "SOLVED", "engine_efficiency", "W", 200.0, nullptr},
      {"A turbine is 40 % efficient and takes in 3 MJ per cycle. Work out the work it does per cycle.", "SOLVED",
       "engine_efficiency", "W", 1.2e6, nullptr},
      // A closing bracket after a bare asked symbol is an aside on the answer, but never a sign
      // convention, which could turn the relation's sign, unless it is one that the reading reads.
      {"m = 3 kg, F = 12 N. find a (in m/s^2)", "SOLVED", "newton_second", "a", 4.0, nullptr},
      {"R = 4 ohm, I = 3 A. Calculate V (in volts).", "SOLVED", "ohm", "V", 12.0, nullptr},
      {"Atwood machine, massive pulley: m1 = 2.0 kg, m2 = 3.0 kg, I = 0.02 kg m^2, R = 0.05 m. find a (sign: positive when m2 "
       "goes down)",
       "SOLVED", "atwood_massive_pulley", "a", 9.80665 / (5.0 + 8.0), nullptr},
      {"m = 3 kg, F = 12 N. find a (sign: positive when it goes left)", "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
      // A unit before "=" is the value's own: the clause asks.
      {"Capacitive reactance of a 220 nF capacitor driven at 1 kHz = ?", "SOLVED", "capacitive_reactance", "X",
       1 / (2 * std::numbers::pi * 1000 * 220e-9), nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

TEST(AskQuestionForms, AValuePrintedAgainRoundedIsCountedOnce) {
  const RepliedCase cases[] = {
      {"A drill spins at 2500 rpm, which is a frequency of 41.67 Hz. What is the period of one turn?", "SOLVED", "period_frequency",
       "T", 60.0 / 2500, "The stated 41.67 Hz restates another stated value, rounded: it is counted once."},
      {"A rotor at 1,000 rpm has frequency 16.67 Hz. Find the period.", "SOLVED", "period_frequency", "T", 0.06, "counted once"},
      // 1.52 kg is no rounding of 1.5 kg: two masses for one slot stay unread.
      {"A 1.5 kg trolley, weighed again at 1.52 kg, accelerates at 2 m/s^2. What net force acts on it?", "OUT_OF_SCOPE", nullptr,
       nullptr, 0.0, nullptr},
      {"A fan turns at 600 rpm, a frequency of 10.5 Hz. What is its period?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

TEST(AskQuestionForms, EffectiveBeforeTheAskedNameOfTheOneQuantityOfItsKind) {
  const double four_pi_squared = 4 * std::numbers::pi * std::numbers::pi;
  const RepliedCase cases[] = {
      {"A 900 kg trailer bounces with a period of 0.6 s on its springs. Find the effective spring constant.", "SOLVED",
       "spring_oscillation_period", "k", four_pi_squared * 900 / 0.36, nullptr},
      {"A 2 kg mass on a spring oscillates with period 0.5 s. Effective spring constant?", "SOLVED", "spring_oscillation_period", "k",
       four_pi_squared * 2 / 0.25, nullptr},
      // Of a relation with a peak and an rms voltage, the effective voltage is the rms one.
      {"An AC supply of peak 170 V. What is its effective voltage?", "SOLVED", "rms_voltage", "Vrms", 170 / std::sqrt(2.0), nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

TEST(AskQuestionForms, APotentialEnergyRelativeToALevelBelow) {
  const RepliedCase cases[] = {
      {"A 3 kg pot on a shelf has 60 J of potential energy relative to the bottom of the stairs. How high is it?", "SOLVED",
       "gravitational_pe", "h", 60 / (3 * kG), nullptr},
      {"A 70 kg climber is 200 m up a crag. What is his potential energy relative to the valley?", "SOLVED", "gravitational_pe", "U",
       70 * kG * 200, nullptr},
      {"A gull of 1.2 kg glides 15 m over the sea. Find its gravitational potential energy relative to the sea.", "SOLVED",
       "gravitational_pe", "U", 1.2 * kG * 15, nullptr},
      {"A 2 kg lamp hangs 1.5 m below the ceiling. What is its potential energy relative to the ceiling?", "OUT_OF_SCOPE", nullptr,
       nullptr, 0.0, nullptr},
      {"A 5 kg box is 3 m above the table. What is its potential energy relative to the beach?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
       nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

// "How long should I make ...", "how long does the string have to be": a size, where "How long does
// it take" stays a time.
TEST(AskQuestionForms, HowLongToMakeSomethingAsksItsLength) {
  const double four_pi_squared = 4 * std::numbers::pi * std::numbers::pi;
  const RepliedCase cases[] = {
      {"How long do I need to make a pendulum for a period of 1.5 s?", "SOLVED", "pendulum_period", "Lp",
       kG * 1.5 * 1.5 / four_pi_squared, nullptr},
      {"How long does the string of a simple pendulum have to be for a period of 3 s?", "SOLVED", "pendulum_period", "Lp",
       kG * 9 / four_pi_squared, nullptr},
      {"how long should we make the pendulum so it swings with a period of 2.4 s", "SOLVED", "pendulum_period", "Lp",
       kG * 2.4 * 2.4 / four_pi_squared, nullptr},
      {"How long does it take a 2 m pendulum to swing once?", "SOLVED", "pendulum_period", "T",
       2 * std::numbers::pi * std::sqrt(2 / kG), nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

// "ΔV", "ΔT": a symbol written with Δ is the relation's symbol of that letter where it is a
// difference or a change already.
TEST(AskQuestionForms, ADeltaBeforeASymbolOfADifference) {
  const RepliedCase cases[] = {
      {"uniform field 800 N/C, two plates 2.5 cm apart. ΔV?", "SOLVED", "uniform_field_potential", "V", 20.0, nullptr},
      {"E = 2000 V/m, d = 5 mm, find ΔV", "SOLVED", "uniform_field_potential", "V", 10.0, nullptr},
      {"m = 2 kg, c = 385 J/(kg K), Q = 7700 J. Find ΔT.", "SOLVED", "heat", "dT", 10.0, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

// "(no air resistance)", "without air drag" say what the model assumes anyway, as "ignore air
// resistance" does; another "no" still doubts.
TEST(AskQuestionForms, NoAirResistanceIsWhatTheModelAssumes) {
  const RepliedCase cases[] = {
      {"A cricket jumps 30 cm straight up. What launch speed does it need? (no air resistance)", "SOLVED",
       "max_height_vertical_throw", "v0", std::sqrt(2 * kG * 0.3), "'no air resistance' is what the model assumes anyway."},
      {"A ball is thrown straight up at 12 m/s without air drag. How high does it go?", "SOLVED", "max_height_vertical_throw", "h",
       144 / (2 * kG), "'without air drag' is what the model assumes anyway."},
      {"A ball is thrown straight up at 12 m/s. There is no friction. How high does it go?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
       "the word 'no' changes the meaning"},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

TEST(AskQuestionForms, AUnitWordRaisedToANegativePowerJoinsTheUnitBeforeIt) {
  const RepliedCase cases[] = {
      {"A bus of mass 9000 kg drives at 54 km h^-1. What is its kinetic energy?", "SOLVED", "kinetic_energy", "K",
       0.5 * 9000 * 15 * 15, nullptr},
      {"A 4 kg cart rolls at 36 km h⁻¹. Find its momentum.", "SOLVED", "momentum", "p", 40.0, nullptr},
      {"A 2 cm^3 bead has a density of 7.9 g cm^-3. What is its mass?", "SOLVED", "density", "m", 0.0158, nullptr},
      {"A block of volume 0.002 m^3 has density 2.7 g cm⁻³. What is its mass?", "SOLVED", "density", "m", 5.4, nullptr},
      {"A disc turns at 45 rev min^-1. What is its period?", "SOLVED", "period_frequency", "T", 60.0 / 45, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

}}  // namespace
}  // namespace corvel
