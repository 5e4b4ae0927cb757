// Forces, energies and orbits as problems word them: the holder named before a tension ("the cable
// tension"), the surface named after a quantity along an incline ("along the board"), work in
// joules, never a torque, a closing clause of a condition (", same direction as motion?"), a stated
// value far from the constant a relation supplies, which is no value of that constant, a distance
// "from the centre" on an orbit, a latitude's hemisphere letter ("30° N"), a longer label through
// "of" ("the period of precession"), and numbers printed in blank-set groups of three digits.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ask_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

constexpr double kG = 9.80665;
double degrees(double d) { return d * std::numbers::pi / 180.0; }

const RepliedCase kCases[] = {
    // The holder before the tension.
    {"A 40 kg bucket hangs at rest from a rope. What is the rope tension?", "SOLVED", "tension_hanging_at_rest", "T", 40 * kG, nullptr},
    {"A lamp of mass 3 kg hangs motionless on a chain. Find the chain tension.", "SOLVED", "tension_hanging_at_rest", "T", 3 * kG,
     nullptr},
    // The surface after a quantity along the incline.
    {"A 6 kg crate sits on a plank tilted at 25 degrees. What is the weight component along the plank?", "SOLVED",
     "weight_component_along_incline", "F", 6 * kG * std::sin(degrees(25)), nullptr},
    {"A cart rolls on a frictionless track tilted at 4 degrees. What is its acceleration along it?", "SOLVED",
     "acceleration_frictionless_incline", "a", kG * std::sin(degrees(4)), nullptr},
    {"A puck slides down a smooth slope of 15°. What is its acceleration down it?", "SOLVED", "acceleration_frictionless_incline", "a",
     kG * std::sin(degrees(15)), nullptr},
    // "without friction" is the frictionless situation, not one with friction.
    {"A block slides with no friction down a ramp inclined at 20°. What is its acceleration?", "SOLVED",
     "acceleration_frictionless_incline", "a", kG * std::sin(degrees(20)), nullptr},
    {"A puck slides without friction down an incline with an acceleration of 2.5 m/s². What is the angle of the incline?", "SOLVED",
     "acceleration_frictionless_incline", "theta", std::asin(2.5 / kG), nullptr},
    // A normal force is no quantity along the surface.
    {"A 3 kg box rests on a plank tilted at 25 degrees. What is the normal force along the plank?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     nullptr},
    // A speed of 9 m/s is no speed of light: the kinetic energy alone reads it.
    {"a sprinter has 3.6 kJ of KE at 10 m/s, mass of the sprinter?", "SOLVED", "kinetic_energy", "m", 2 * 3600.0 / 100.0, nullptr},
    {"A body has 1.8e17 J of rest energy. What is its mass?", "SOLVED", "rest_energy", "m", 1.8e17 / (299792458.0 * 299792458.0),
     nullptr},
    // A value in joules is work, never a torque; a closing condition clause asks nothing.
    {"A 40 N pull does 300 J of work dragging a box 10 m. At what angle to the floor is the rope?", "SOLVED", "work", "theta",
     std::acos(300.0 / 400.0), nullptr},
    {"work done by a 150 N force over 4 m, same direction as the motion?", "SOLVED", "work", "W", 600.0, nullptr},
    {"kinetic energy of a 1500 kg car at 20 m/s, in kJ?", "SOLVED", "kinetic_energy", "K", 0.5 * 1500 * 400, nullptr},
    // How far out on an orbit, from the centre.
    {"A probe on an elliptical path round Mars (M = 6.4e23 kg) has a semi-major axis of 9000 km. What is its speed when it is 5000 km "
     "from the center of Mars?",
     "SOLVED", "vis_viva", "v", std::sqrt(6.6743e-11 * 6.4e23 * (2 / 5.0e6 - 1 / 9.0e6)), nullptr},
    {"A comet orbits the Sun (M = 2e30 kg) with a semi-major axis of 3e12 m. How fast does it move when 1e11 m from the centre?", "SOLVED",
     "vis_viva", "v", std::sqrt(6.6743e-11 * 2e30 * (2 / 1e11 - 1 / 3e12)), nullptr},
    // A hemisphere after a latitude is no unit; the period of precession is the precession period.
    {"A Foucault pendulum swings at latitude 45° N. What is its precession period?", "SOLVED", "foucault_precession_period", "T",
     2 * std::numbers::pi / (7.2921159e-5 * std::sin(degrees(45))), nullptr},
    {"Foucault pendulum at latitude 60 deg S, precession period?", "SOLVED", "foucault_precession_period", "T",
     2 * std::numbers::pi / (7.2921159e-5 * std::sin(degrees(60))), nullptr},
    {"A Foucault pendulum hangs at latitude 52°N. Find the period of precession.", "SOLVED", "foucault_precession_period", "T",
     2 * std::numbers::pi / (7.2921159e-5 * std::sin(degrees(52))), nullptr},
    // Digit groups set apart by blanks.
    {"A lorry's momentum grows from 15 000 kg m/s to 45 000 kg m/s in 5.0 s. Determine the average net force.", "SOLVED",
     "average_force_from_momentum_change", "F", 6000.0, nullptr},
    {"A 1 250 kg car moves at 12 m/s. What is its kinetic energy?", "SOLVED", "kinetic_energy", "K", 0.5 * 1250 * 144, nullptr},
};

TEST(AskForcesWording, EachIsReadAsWritten) {
  for (const RepliedCase& c : kCases) expect_replied(c);
}

}}  // namespace
}  // namespace corvel
