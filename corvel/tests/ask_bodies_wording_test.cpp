// Bodies, fluids and forces as problems word them: "the total pressure" asked after a plain
// "pressure" (the pressure with the air's on the surface), the air "of the atmosphere", and the
// length of a ramp or a chute, which no force or rate along the incline depends on, and a value its
// words do not name as the constant the model supplies, which is the body's own, a mass whose weight
// is a stated force, the floor's push up, which is the normal force, "lifts" as a verb, and a body's
// speed asked where E = m c^2 would give the speed of light, "by how much is it compressed", and a
// friction coefficient beside one moment's state, a rocket's masses, and a force's size against a
// falling momentum, and the level or field that "relative to" names.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ask_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

constexpr double kG = 9.80665;
double degrees(double d) { return d * std::numbers::pi / 180.0; }

const RepliedCase kCases[] = {
    // The total pressure at a depth holds the air's pressure on the surface.
    {"A diver is 18 m deep in a lake. The pressure at the surface is 100 kPa. What is the total pressure on the diver?", "SOLVED",
     "absolute_pressure_depth", "P", 100000 + 1000 * kG * 18, nullptr},
    {"Total pressure on a submarine 250 m down in seawater of density 1025 kg/m^3, with 101 kPa at the surface?", "SOLVED",
     "absolute_pressure_depth", "P", 101000 + 1025 * kG * 250, nullptr},
    {"A swimmer is 4 m under the water of a pool whose surface is at 102 kPa. Find the total pressure she feels.", "SOLVED",
     "absolute_pressure_depth", "P", 102000 + 1000 * kG * 4, nullptr},
    {"The total pressure on a diver is 250 kPa at a depth of 15 m in fresh water. What is the air pressure?", "SOLVED",
     "absolute_pressure_depth", "P0", 250000 - 1000 * kG * 15, nullptr},
    {"A tank of oil of density 900 kg/m^3 is open to the atmosphere at 101 kPa. At what depth is the absolute pressure 130 kPa?",
     "SOLVED", "absolute_pressure_depth", "h", 29000 / (900 * kG), nullptr},
    // Without the air's pressure the total is not known.
    {"A diver is 12 m below the surface of a lake. What is the total pressure on him?", "NEEDS_INPUT", "absolute_pressure_depth", nullptr,
     0.0, "P0"},
    // A ramp's length changes no force or rate along it: it is named as not used.
    {"A toboggan slides down an icy 40 m long slope inclined at 20 degrees. What is its acceleration?", "SOLVED",
     "acceleration_frictionless_incline", "a", kG * std::sin(degrees(20)), "The stated 40 m is not used"},
    {"A parcel slides 3.5 m down a frictionless chute tilted at 35°. What is its acceleration?", "SOLVED",
     "acceleration_frictionless_incline", "a", kG * std::sin(degrees(35)), nullptr},
    {"A 25 kg box rests on a 4 m ramp at 30 degrees. What is the weight component along the ramp?", "SOLVED",
     "weight_component_along_incline", "F", 25 * kG * std::sin(degrees(30)), nullptr},
    {"A 5 kg block is on a 2 m long frictionless ramp at 25 degrees. What is the normal force on it?", "SOLVED", "normal_force_incline",
     "N", 5 * kG * std::cos(degrees(25)), nullptr},
    // A starting speed beside the length tells a motion along the ramp: no incline relation alone.
    {"A block slides 6 m down a frictionless 30° incline starting at 2 m/s. What is its acceleration?", "NEEDS_INPUT", nullptr, nullptr,
     0.0, nullptr},
    {"A block slides 6 m down a frictionless 30° incline. How long does it take?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    // An acceleration its words do not name as gravity is the body's; g stays the model's.
    {"A parcel slides down a frictionless ramp with an acceleration of 2.0 m/s^2. What is the angle of the ramp?", "SOLVED",
     "acceleration_frictionless_incline", "theta", std::asin(2.0 / kG), nullptr},
    {"A glider on a frictionless tilted track accelerates at 0.50 m/s^2. Find the angle of the track.", "SOLVED",
     "acceleration_frictionless_incline", "theta", std::asin(0.5 / kG), nullptr},
    {"A frictionless ramp is tilted at 20 degrees on a planet where gravity is 3.7 m/s^2. What is the acceleration of a box sliding down "
     "it?",
     "SOLVED", "acceleration_frictionless_incline", "a", 3.7 * std::sin(degrees(20)), "in place of the model's"},
    {"A box slides down a frictionless 20 degree ramp with an acceleration of 1.3 m/s^2. What is the gravitational acceleration on this "
     "planet?",
     "SOLVED", "acceleration_frictionless_incline", "g", 1.3 / std::sin(degrees(20)), nullptr},
    {"Light travels at 2.0e8 m/s in a glass block. What is its refractive index?", "SOLVED", "index_of_refraction", "n",
     299792458.0 / 2.0e8, nullptr},
    // A mass whose weight is the stated force adds nothing: the force is used and the mass named.
    {"A 50 kg crate sits on the floor; the normal force is 490 N and the coefficient of kinetic friction is 0.4. How large is the "
     "friction force when it slides?",
     "SOLVED", "kinetic_friction", "f", 0.4 * 490, "The stated 50 kg is not used"},
    {"A 20 kg box on a rough floor has a normal force of 196 N; the friction force is 49 N. What is the coefficient of kinetic friction?",
     "SOLVED", "kinetic_friction", "mu", 49.0 / 196.0, nullptr},
    {"A 70 kg man stands on one foot of area 0.02 m^2, pressing on the floor with 686 N. What pressure does he exert?", "SOLVED",
     "pressure_force", "P", 686 / 0.02, nullptr},
    // A force that is not the mass's weight leaves the mass a clue: the friction is not read from it.
    {"A 40 kg crate is pulled with 300 N across a floor, μk = 0.35. Find the friction force.", "OUT_OF_SCOPE", nullptr, nullptr, 0.0,
     nullptr},
    // The floor's push up on a body is the normal force.
    {"A sliding crate feels a friction force of 60 N while the ground pushes up on it with 300 N. What is the coefficient of kinetic "
     "friction?",
     "SOLVED", "kinetic_friction", "mu", 0.2, nullptr},
    {"The floor pushes up on a sliding box with 500 N and the coefficient of kinetic friction is 0.3. What is the friction force?",
     "SOLVED", "kinetic_friction", "f", 150.0, nullptr},
    // "lifts" is the verb: the body's weight is still m g.
    {"A worker lifts a 20 kg sack onto a truck. What is the weight of the sack?", "SOLVED", "weight", "W", 20 * kG, nullptr},
    {"A porter lifts a 7.5 kg suitcase onto a rack. What is its weight? (take g = 9.8 m/s^2)", "SOLVED", "weight", "W", 7.5 * 9.8,
     nullptr},
    // A force that lifts the body is not its weight: its acceleration is no g.
    {"A worker lifts a 20 kg sack with an upward force of 250 N. What is the acceleration of the sack?", "NEEDS_INPUT", nullptr, nullptr,
     0.0, nullptr},
    // A body's speed is asked, not the speed of light that E = m c^2 would give from the same values.
    {"a bullet of 8 g has KE 3.2 kJ. speed?", "SOLVED", "kinetic_energy", "v", std::sqrt(2 * 3200 / 0.008), nullptr},
    {"A 0.5 kg ball has 400 J of kinetic energy. How fast is it moving?", "SOLVED", "kinetic_energy", "v", 40.0, nullptr},
    {"A 3 kg mass has 2.7e17 J of rest energy. What is the speed of light?", "SOLVED", "rest_energy", "c", std::sqrt(2.7e17 / 3),
     nullptr},
    // "By how much is it stretched?" asks the extension; a noun after "much" asks that noun.
    {"A spring of spring constant 200 N/m stores 4 J. By how much is it compressed?", "SOLVED", "spring_energy", "x", 0.2, nullptr},
    {"A 450 N/m spring in a toy holds 2.25 J of energy. How much has it been stretched?", "SOLVED", "spring_energy", "x", 0.1, nullptr},
    {"A catapult spring of constant 80 N/m launches a 20 g pebble at 6 m/s. By how much was the spring compressed?", "SOLVED",
     "spring_launch_speed", "x", 6 * std::sqrt(0.02 / 80), nullptr},
    {"A spring of constant 200 N/m is compressed by 0.1 m. How much energy does it store?", "SOLVED", "spring_energy", "U", 1.0,
     nullptr},
    // A friction coefficient does not change one moment's state; it keeps a motion's questions refused.
    {"A curling stone of 19 kg glides at 2 m/s over ice with a friction coefficient of 0.02. What is its momentum?", "SOLVED",
     "momentum", "p", 38.0, "The stated 0.02 is not used"},
    {"A 2 kg block slides at 3 m/s on a floor where the coefficient of friction is 0.2. What is its kinetic energy?", "SOLVED",
     "kinetic_energy", "K", 9.0, nullptr},
    {"A puck moves at 30 m/s on ice with friction coefficient 0.05 for 4 s. How far does it go?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0,
     nullptr},
    // A rocket's spent fuel that is the difference of its masses counts once; with the final mass
    // named, a mass no words name is the one before the burn.
    {"A rocket with an initial mass of 5000 kg burns 2000 kg of fuel and ends with a final mass of 3000 kg. The exhaust speed is 2.5 "
     "km/s. What is its delta-v?",
     "SOLVED", "rocket_delta_v", "dv", 2500 * std::log(5000.0 / 3000.0), "The stated 2000 kg follows from"},
    {"A 900 kg probe with an exhaust speed of 3 km/s burns fuel down to a dry mass of 600 kg. What delta-v does it get?", "SOLVED",
     "rocket_delta_v", "dv", 3000 * std::log(900.0 / 600.0), nullptr},
    {"A 1200 kg lander gains 2.0 km/s and has a final mass of 1160 kg. What is the exhaust speed?", "SOLVED", "rocket_delta_v", "ve",
     2000 / std::log(1200.0 / 1160.0), nullptr},
    // Fuel that disagrees with the masses, and a payload, are no masses of the rocket.
    {"A rocket with an initial mass of 5000 kg burns 1500 kg of fuel and ends with a final mass of 3000 kg. The exhaust speed is 2.5 "
     "km/s. What is its delta-v?",
     "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    {"A rocket has a final mass of 400 kg and an exhaust speed of 2 km/s, and carries 500 kg of fuel. What is its delta-v?",
     "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    // A force stated by its size acts against a falling momentum; a signed one is read as written.
    {"A truck's momentum falls from 24000 kg m/s to 6000 kg m/s under an average braking force of 4000 N. How long does this take?",
     "SOLVED", "average_force_from_momentum_change", "t", 4.5, "is read as -4000 N"},
    {"A truck's momentum falls from 24000 kg m/s to 6000 kg m/s under an average force of -4000 N. How long does this take?", "SOLVED",
     "average_force_from_momentum_change", "t", 4.5, nullptr},
    {"A cart's momentum rises from 10 kg m/s to 30 kg m/s under an average force of 5 N. How long does it take?", "SOLVED",
     "average_force_from_momentum_change", "t", 4.0, nullptr},
    // "relative to" the level a height is measured from, or the field a sign is measured along.
    {"A 12 kg boulder at the top of a cliff has 5.0 kJ of gravitational potential energy relative to the beach. How high is the cliff?",
     "SOLVED", "gravitational_pe", "h", 5000 / (12 * kG), nullptr},
    {"A proton (charge 1.6e-19 C) sits in a field of 2000 N/C. What force acts on it, relative to the field?", "SOLVED",
     "electric_force_in_field", "F", 1.6e-19 * 2000, nullptr},
    {"A 2 kg bird sits 12 m up in a tree. What is its gravitational potential energy relative to the river?", "NEEDS_INPUT",
     "gravitational_pe", nullptr, 0.0, "relative to"},
    // A place of two words is named by either.
    {"A 5 kg pack hangs 40 m above the ski lodge. What is its gravitational potential energy relative to the lodge?", "SOLVED",
     "gravitational_pe", "U", 5 * kG * 40, nullptr},
    {"A 5 kg pack hangs 40 m above the ski lodge. What is its gravitational potential energy relative to the car park?", "NEEDS_INPUT",
     "gravitational_pe", nullptr, 0.0, "relative to"},
};

TEST(AskBodiesWording, EachIsReadAsWritten) {
  for (const RepliedCase& c : kCases) expect_replied(c);
}

}}  // namespace
}  // namespace corvel
