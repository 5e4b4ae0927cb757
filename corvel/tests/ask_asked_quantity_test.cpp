// The asked quantity however a question names it (its size, its unit, a rate by its verb, one
// cycle's time, the frequency of the peak response, dotted abbreviations) and values as problems
// state them (the sides of a rectangle or a square, a range that ends "until", a long name before
// "is"), with the readings those mechanisms must not make.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "velk/ask.h"
#include "ask_test_support.h"
#include "corvel/lib.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using velk::Json;

constexpr double kG = 9.80665;
constexpr double kEpsilon0 = 8.8541878128e-12;

using AskedCase = RepliedCase;

const AskedCase kCases[] = {
    // "The size of", "the magnitude of": the quantity's size, which has no sign.
    {"A 1200 kg van is acted on by a net force of 3000 N. What is the size of its acceleration?", "SOLVED", "newton_second", "a", 2.5,
     nullptr},
    {"A trolley's momentum changes from 12 kg*m/s to 4 kg*m/s in 4 s. What is the size of the force on it?", "SOLVED",
     "average_force_from_momentum_change", "F", 2.0, "The size asked is that of F = -2.0 N."},
    {"A 1500 kg car is brought to rest by a retarding force of 6000 N. What is the size of its deceleration?", "SOLVED",
     "newton_second", "a", 4.0, nullptr},
    // Dotted abbreviations are the words of their letters.
    {"A 15 ohm resistor carries 0.4 A. What is the p.d. across it?", "SOLVED", "ohm", "V", 6.0, nullptr},
    {"A 0.25 m wire moves at 8 m/s through a 0.5 T field. Find the e.m.f. induced across its ends.", "SOLVED", "motional_emf", "emf",
     1.0, nullptr},
    // A rate asked by "how quickly": a speed, or what the clause's verb says.
    {"A sound wave of 680 Hz has a wavelength of 0.5 m. How quickly does it travel?", "SOLVED", "wave_speed", "v", 340.0, nullptr},
    {"A net force of 24 N acts on an 8 kg sledge. How quickly does it accelerate?", "SOLVED", "newton_second", "a", 3.0, nullptr},
    {"A wheel with moment of inertia 0.5 kg m^2 stores 100 J of rotational kinetic energy. How rapidly is it turning?", "SOLVED",
     "rotational_kinetic_energy", "omega", 20.0, nullptr},
    // The quantity asked by the name of its unit, or by the quantity that unit measures.
    {"A 4 kg box moves at 5 m/s. How many joules of kinetic energy does it have?", "SOLVED", "kinetic_energy", "K", 50.0, nullptr},
    {"A heat engine takes in 900 J of heat and rejects 650 J to the cold reservoir. How many joules of work does it do?", "SOLVED",
     "engine_energy_balance", "W", 250.0, nullptr},
    {"A 100 W heater runs for 30 s. How many joules does it supply?", "SOLVED", "power_energy", "E", 3000.0, nullptr},
    {"How many newtons does a 2 kg bag of sugar weigh?", "SOLVED", "weight", "W", 2 * kG, nullptr},
    // A time asked of one cycle is the period; of several cycles, no relation gives it.
    {"A 1.0 m pendulum swings to and fro. What is the time per oscillation?", "SOLVED", "pendulum_period", "T",
     2 * M_PI * std::sqrt(1.0 / kG), nullptr},
    {"A 0.2 kg mass bounces on a spring with k = 80 N/m. How many seconds per cycle?", "SOLVED", "spring_oscillation_period", "T",
     2 * M_PI * std::sqrt(0.2 / 80.0), nullptr},
    {"A 0.2 kg mass bounces on a spring with k = 80 N/m. How long do 10 oscillations take?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0,
     nullptr},
    // The frequency at which the response peaks is the resonant one.
    {"A 0.5 kg mass on a 50 N/m spring has a damping constant of 1 kg/s. At what angular frequency is its amplitude largest?", "SOLVED",
     "amplitude_resonance_frequency", "wr", std::sqrt(50 / 0.5 - 1.0 / (2 * 0.25)), nullptr},
    {"A circuit has L = 20 mH and C = 5 uF. At what frequency is the current a maximum?", "SOLVED", "lc_resonance", "f",
     1 / (2 * M_PI * std::sqrt(20e-3 * 5e-6)), nullptr},
    // The component of gravity, or of one's weight, along a slope.
    {"A 30 kg sledge rests on a hill inclined at 20°. Find the component of gravity pulling it down the hill.", "SOLVED",
     "weight_component_along_incline", "F", 30 * kG * std::sin(20 * M_PI / 180), nullptr},
    {"A 70 kg skier is on a 15° slope. What is the component of his weight acting down the slope?", "SOLVED",
     "weight_component_along_incline", "F", 70 * kG * std::sin(15 * M_PI / 180), nullptr},
    // A rectangle's sides or a square's side give the area a relation takes.
    {"A capacitor's plates measure 4 cm × 5 cm and are 0.2 mm apart in air. What is its capacitance?", "SOLVED",
     "parallel_plate_capacitor", "C", kEpsilon0 * 0.04 * 0.05 / 0.2e-3, "a 4 cm by 5 cm rectangle"},
    {"A 900 N safe stands on a base 0.6 m by 0.5 m. What pressure does it exert on the floor?", "SOLVED", "pressure_force", "P",
     900 / 0.3, nullptr},
    {"A canal 4 m wide and 1.5 m deep carries water at 0.5 m/s. What is the volume flow rate?", "SOLVED", "flow_rate_area_speed", "Q",
     3.0, nullptr},
    {"Two square plates 5 cm on a side are held 1 mm apart in air. Find the capacitance.", "SOLVED", "parallel_plate_capacitor", "C",
     kEpsilon0 * 0.0025 / 1e-3, "a square of side 5 cm"},
    // A range that ends "until" or "to" a few words before its value; a long name before "is".
    {"How much heat warms 2 kg of water (c = 4200 J/kg°C) from 10 °C until it reaches 50 °C?", "SOLVED", "heat", "Q",
     2 * 4200 * 40.0, nullptr},
    {"A cart speeds up from 3 m/s until it moves at 9 m/s, accelerating at 1.5 m/s^2. How long does it take?", "SOLVED",
     "velocity_time", "t", 4.0, nullptr},
    {"The cold reservoir of a Carnot engine is at 300 K and the hot one of the same engine is at 500 K. Efficiency?", "SOLVED",
     "carnot_efficiency", "eff", 0.4, nullptr},
    // A state "at" a value and the one it is brought "to" are a change; water's boiling or freezing
    // ends such a range at its temperature, where the question states one other.
    {"A 3 kg block at 15 °C is heated to 65 °C. Its specific heat capacity is 500 J/kg K. How much heat does it absorb?", "SOLVED",
     "heat", "Q", 3 * 500 * 50.0, nullptr},
    {"A bus at 5 m/s speeds up to 15 m/s in 4 s. What is its acceleration?", "SOLVED", "velocity_time", "a", 2.5, nullptr},
    {"How much heat brings 3 kg of water at 40 °C to the boil? Take c = 4200 J/(kg K).", "SOLVED", "heat", "Q", 3 * 4200 * 60.0,
     nullptr},
    {"A pan heats 0.8 kg of water from 25 °C to boiling point. c = 4200 J/kg°C. How much energy does the water take in?", "SOLVED",
     "heat", "Q", 0.8 * 4200 * 75.0, nullptr},
    {"How much heat does it take to raise 3 kg of water to its boiling point?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     "to its boiling point"},
    // A value stated twice, in two units, is one value.
    {"A 1.5 kg (1500 g) melon falls at 4 m/s. What is its kinetic energy?", "SOLVED", "kinetic_energy", "K", 12.0, nullptr},
    // A pair that "between" opens; a verb with its preposition after "what" and the quantity; the
    // weight "how much" a body weighs; where the distance "from" a place is asked of.
    {"What is the Carnot efficiency of an engine working between reservoirs at 400 K and 300 K?", "SOLVED", "carnot_efficiency", "eff",
     0.25, nullptr},
    {"What frequency corresponds to a photon energy of 6.63e-19 J? Take h = 6.63e-34 J s.", "SOLVED", "photon_energy", "f", 1e15,
     nullptr},
    {"A 60 kg climber stands on Mars, where g = 3.7 N/kg. How much does he weigh there?", "SOLVED", "weight", "W", 222.0, nullptr},
    {"An object stands 20 cm in front of a converging lens of focal length 15 cm. How far from the lens is the image formed?",
     "SOLVED", "thin_lens", "d_i", 0.6, nullptr},
    {"In an Atwood machine m1 = 3 kg and m2 = 1 kg hang over a pulley of radius 10 cm and moment of inertia 0.02 kg m^2. How fast do "
     "the masses accelerate?",
     "SOLVED", "atwood_massive_pulley", "a", 2 * kG / 6.0, nullptr},
    // A Greek letter written by its name in Latin letters, alone or before a subscript.
    {"A 0.4 kg mass on a 40 N/m spring has a damping constant of 0.8 kg/s. omega_d = ?", "SOLVED", "damped_angular_frequency", "wd",
     std::sqrt(100.0 - 1.0), nullptr},
    {"A wave on a rope has f = 20 Hz and v = 8 m/s. Find lambda.", "SOLVED", "wave_speed", "lam", 0.4, nullptr},
    // What these readings must not make: a change is no state, a fuel mass no final mass.
    {"The current in an RL circuit drops by 1 A from 4 A in 5 ms. What is the time constant?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0,
     nullptr},
    {"A rocket's initial mass is 2000 kg and its fuel mass is 800 kg. The exhaust speed is 3000 m/s. What is its change in velocity?",
     "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    {"A lens of focal length 10 cm forms an image of an object 30 cm away. What is the size of the image?", "OUT_OF_SCOPE", nullptr,
     nullptr, 0.0, nullptr},
};

TEST(AskAskedQuantity, EachIsReadAsWritten) {
  for (const AskedCase& c : kCases) expect_replied(c);
}

}}  // namespace
}  // namespace corvel
