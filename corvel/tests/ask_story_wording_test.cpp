// Questions told as stories or in translated English: numbers of the story that are no data
// (prices, years, clock times, ages, counts of people and things, exercise numbers), sizes of
// things in the setting, the material of a charged body, a closing "What is it?" after what
// someone wants to know, the start said "in the beginning", a limit stated by a superlative
// before its value, an amplitude of a voltage, and turns counted "on each metre".
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ask_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

constexpr double kMu0 = 4e-7 * std::numbers::pi;

const RepliedCase kCases[] = {
    // Numbers of the story.
    {"Lena buys a 60 W desk lamp for 25 euros and runs it on 230 V. What current does it draw?", "SOLVED", "electric_power", "I",
     60.0 / 230.0, nullptr},
    {"A toaster that cost $40 draws 4.0 A from a 230 V socket. What power does it use?", "SOLVED", "electric_power", "P", 920.0, nullptr},
    {"The footbridge, built in 1964, sways with a period of 4.0 s. What is its frequency?", "SOLVED", "period_frequency", "f", 0.25,
     nullptr},
    {"At 7 a.m. a cyclist sets off from rest and accelerates at 0.5 m/s² for 20 s. What is her final speed?", "SOLVED", "velocity_time",
     "v", 10.0, nullptr},
    {"The lighthouse lamp, 80 years old, emits light of wavelength 600 nm. What is the frequency of the light?", "SOLVED", "wave_speed",
     "f", 299792458.0 / 600e-9, nullptr},
    {"A bus carrying 45 passengers moves at 15 m/s and has a mass of 12000 kg. What is its kinetic energy?", "SOLVED", "kinetic_energy",
     "K", 0.5 * 12000 * 225, nullptr},
    {"A crowd of 5000 watches a 0.45 kg ball kicked at 20 m/s. What is the ball's momentum?", "SOLVED", "momentum", "p", 9.0, nullptr},
    {"On 5 May at 10:30 a cyclist sets off from rest and accelerates at 0.5 m/s² for 20 s. What is her final speed?", "SOLVED",
     "velocity_time", "v", 10.0, nullptr},
    {"On March 3rd the 60 W lamp in room 204 runs on 230 V. What current does it draw?", "SOLVED", "electric_power", "I", 60.0 / 230.0,
     nullptr},
    // A count that multiplies a quantity stays, and is not read.
    {"A lift carries 8 people of 70 kg each up 30 m. How much work does it do?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    {"21.3 (b) Find the energy stored in a spring of constant 200 N/m stretched by 0.10 m.", "SOLVED", "spring_energy", "U", 1.0, nullptr},
    // A size of the setting is set aside; a pendulum's own length is not.
    {"A straight cable carries 10 A past a 2 m long bench. What is the magnetic field 5.0 cm from the cable?", "SOLVED",
     "long_wire_field", "B", kMu0 * 10 / (2 * std::numbers::pi * 0.05), "2 m is not used"},
    {"A pendulum 2 m long swings on a 3 m wide stage. What is its period?", "SOLVED", "pendulum_period", "T",
     2 * std::numbers::pi * std::sqrt(2 / 9.80665), "3 m is not used"},
    // A temperature of the scene is set aside where nothing is taken per kelvin.
    {"A swimmer floats 4 m down in a pool of water of density 1000 kg/m³, where the water temperature is 26 °C. What is the pressure "
     "due to the water on her?", "SOLVED", "hydrostatic_pressure", "P", 1000 * 9.80665 * 4, "26 °C is not used"},
    // The material of a charged body is no medium round it.
    {"A glass bead carries a charge of 2 nC. What is the electric field 10 cm from it?", "SOLVED", "point_charge_field", "Ef",
     8.9875517923e9 * 2e-9 / 0.01, nullptr},
    // A closing question that points back at what someone wants to know.
    {"A 3 kg ball rolls at 4 m/s. Her brother wants to know the kinetic energy of the ball. How much is it?", "SOLVED", "kinetic_energy",
     "K", 24.0, nullptr},
    {"A 3 kg ball rolls at 4 m/s. What is it?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    // Translated forms of the asked quantity.
    {"A capacitor of 10 µF discharges through a 1 kΩ resistor; after 5 ms its voltage is 3.0 V. Which voltage was in the beginning?",
     "SOLVED", "rc_discharging", "V0", 3.0 * std::exp(0.5), nullptr},
    {"A thread can hold maximal tension 49 N. Which biggest mass can hang on it at rest?", "SOLVED", "tension_hanging_at_rest", "m",
     49 / 9.80665, nullptr},
    {"The effective voltage of a supply is 120 V. Find the amplitude of the voltage.", "SOLVED", "rms_voltage", "V0", 120 * std::sqrt(2.0),
     nullptr},
    {"A long solenoid has 1000 turns on each metre and carries 3 A. What is the field inside?", "SOLVED", "solenoid_field", "B",
     kMu0 * 1000 * 3, nullptr},
};

TEST(AskStoryWording, EachIsReadAsWritten) {
  for (const RepliedCase& c : kCases) expect_replied(c);
}

}}  // namespace
}  // namespace corvel
