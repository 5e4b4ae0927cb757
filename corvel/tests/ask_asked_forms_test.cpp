// The asked quantity in the forms people write it: as a symbol, behind "the magnitude of", by an
// equivalent's other names, until a stated moment; and the wording around slowing and stored energy.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "velk/ask.h"
#include "ask_test_support.h"
#include "corvel/lib.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using velk::Json;

const AnsweredCase kSolved[] = {
    // the asked quantity written as a symbol
    {"m = 2 kg, c = 900 J/(kg K), ΔT = 10 K. Q = ?", "heat", "Q", 18000.0},
    {"Find ω_d for m = 1 kg, k = 100 N/m, b = 4 N s/m.", "damped_angular_frequency", "wd", std::sqrt(96.0)},
    {"Calculate X_C for C = 10 uF and f = 50 Hz.", "capacitive_reactance", "X", 1.0 / (2 * std::numbers::pi * 50 * 10e-6)},
    {"A thin rod of length 2 m and mass 3 kg turns about its centre. I = ?", "inertia_rod_center", "Ir", 1.0},
    {"A 3 kg plate hangs from a pin, its centre of mass 0.25 m below it, and swings with a period of 1.4 s. what is I about the pin",
     "physical_pendulum_period", "Ir", 1.4 * 1.4 * 3 * 9.80665 * 0.25 / (4 * std::numbers::pi * std::numbers::pi)},
    // the other names of an equivalent resistance, and a follow-up question
    {"What is the effective resistance of a 60 ohm and a 30 ohm resistor in parallel?", "two_resistors_series_parallel", "rp", 20.0},
    {"R_1 = 60\\,\\Omega, R_2 = 30\\,\\Omega. Find the net resistance in parallel.", "two_resistors_series_parallel", "rp", 20.0},
    {"A 100 ohm and a 300 ohm resistor: what is their combined resistance in series? and in parallel?",
     "two_resistors_series_parallel", "rs", 400.0},
    // the size of the quantity named after it
    {"Find the magnitude of the torque exerted by a 20 N force on a 0.5 m spanner at 90° to it.", "torque_lever", "tau", 10.0},
    {"A 0.5 m wire carries 2 A at right angles to a 0.4 T field. How strong is the force on it?", "magnetic_force_wire", "F", 0.4},
    // slowing named by the rate, and a state of rest reached
    {"A van moving at 25 m/s brakes with a deceleration of 5 m/s^2. What is its speed after 3 s?", "velocity_time", "v", 10.0},
    {"A wheel spinning at 30 rad/s slows uniformly to rest in 6 s. What is its angular acceleration?", "angular_velocity_time", "alpha", -5.0},
    {"A drum turning at 50 rad/s slows with an angular deceleration of 5 rad/s^2. What is its angular velocity after 4 s?",
     "angular_velocity_time", "omega", 30.0},
    // the moment asked for after "until", and the value a change reaches
    {"A 20 uF capacitor charged to 10 V discharges through a 50 kohm resistor. How long until the voltage falls to 5 V?",
     "rc_discharging", "t", std::log(2.0)},
    {"A ball is thrown straight up at 19.6 m/s. How long until it reaches the top?", "time_to_top_vertical_throw", "t", 19.6 / 9.80665},
    // context that changes no physics, and energy stored named by the description
    {"On each lap a 200 kg kart rounds a bend of radius 10 m at 10 m/s. What centripetal force acts on it?", "centripetal_force", "F", 2000.0},
    {"A 100 uF capacitor is charged to 20 V. What is the energy stored?", "capacitor_energy", "Ecap", 0.02},
    // the clause's own verb after its subject, an aside in brackets, a count of seconds
    {"A force of 50 N does 400 J of work on a crate along its motion. How far did the crate move?", "work", "d", 8.0},
    {"A heater gives 84 kJ to 2 kg of water and warms it by 10 K. What specific heat capacity do these data give?", "heat", "c", 4200.0},
    {"What is the maximum (Carnot) efficiency of an engine working between 400 K and 300 K?", "carnot_efficiency", "eff", 0.25},
    {"A bus covers 600 m at a steady 12 m/s. How many seconds does it take?", "uniform_motion", "t", 50.0},
    {"The pressure 2 m down in a column of mercury (density 13600 kg/m^3) is?", "hydrostatic_pressure", "P", 13600 * 9.80665 * 2},
    // a clause ", which ..." holding a value is about the noun before it
    {"A box is pushed 12 m across a floor by a 30 N force on a pole, which makes 60° with the floor. Work done by the force?", "work",
     "W", 180.0},
    // the field of the sentence
    {"A 2 uC charge moves at 500 m/s at right angles to a magnetic field and feels 0.004 N. What is the field strength?",
     "magnetic_force_charge", "B", 4.0},
};

TEST(AskAskedForms, EachIsAnswered) {
  for (const AnsweredCase& c : kSolved) expect_answered(c, 1e-9);
}

// A symbol that names no one quantity of the stated values, or values that do not fill a relation.
TEST(AskAskedForms, SymbolsTheValuesDoNotSettleStayRefused) {
  for (const char* question : {"T = ? for m = 2 kg", "Find v for m = 3 kg.", "x = ? k = 200 N/m"}) {
    SCOPED_TRACE(question);
    EXPECT_NE(text(velk::ask(model(), question)["outcome"]), "SOLVED");
  }
}

}}  // namespace
}  // namespace corvel
