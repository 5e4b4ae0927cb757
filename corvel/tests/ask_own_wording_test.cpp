// Wordings that a capability reads as its own on the real model: an asked quantity named through
// the asked phrase's of-phrase ("the change in length"), a negation the relation assumes ("rolls
// without slipping"), order words that keep two values apart, a "when" clause with a value of its
// own, a default that is not the asked symbol, an assumption's word in the asked phrase
// ("average"), a reference level ("relative to the floor"), water's melting or boiling point, a
// refine phrase of the relation's own family ("each of area" of a capacitor's plates), a lens's
// sign told in words, on a stated size or written on its focal length; and the questions that must
// stay refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "velk/ask.h"
#include "ask_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using velk::Json;

TEST(AskOwnWording, WordingsTheCapabilityAssumesAreRead) {
  const AnsweredCase cases[] = {
      // the of-phrase of the asked phrase
      {"A copper rod 3 m long is heated by 40 K. Its coefficient of linear expansion is 1.7e-5 /K. What is its change in "
       "length?",
       "linear_expansion", "dL", 1.7e-5 * 3 * 40},
      {"A glass pane of area 2 m^2 is heated by 50 K. The coefficient of linear expansion of glass is 9e-6 /K. What is "
       "the increase in its area?",
       "area_expansion", "dA", 2 * 9e-6 * 2 * 50},
      {"What is the component of the weight along the slope for a 10 kg box on an incline of 30 degrees?",
       "weight_component_along_incline", "F", 10 * 9.80665 * 0.5},
      {"A rocket with an exhaust speed of 2000 m/s burns fuel until its mass drops from 9000 kg to 3000 kg. What is its "
       "change in velocity?",
       "rocket_delta_v", "dv", 2000 * std::log(3.0)},
      {"A reversible engine with a hot reservoir at 500 K has an efficiency of 0.4. What is the temperature of its cold "
       "reservoir?",
       "carnot_efficiency", "Tc", 300},
      // negations the relation assumes
      {"A solid ball of mass 1 kg and radius 0.1 m, with a moment of inertia of 0.004 kg m^2, rolls without slipping "
       "down a 30 degree incline. What is its acceleration?",
       "rolling_incline_acceleration", "a", 9.80665 * 0.5 / 1.4},
      {"A bead slides without friction on a hoop of radius 0.5 m spinning about its vertical diameter at 10 rad/s. At "
       "what angle from the bottom of the hoop does the bead rest?",
       "bead_hoop_equilibrium", "theta", std::acos(9.80665 / (100 * 0.5))},
      {"At what depth in water of density 1000 kg/m^3 does the pressure due to the water alone, not counting the air "
       "above, reach 2e5 Pa?",
       "hydrostatic_pressure", "h", 2e5 / (1000 * 9.80665)},
      // the melting or boiling point of water, which a change of phase assumes
      {"How much heat is needed to melt 2 kg of ice at 0 degrees Celsius? The latent heat of fusion of ice is 334 kJ/kg.",
       "latent_heat_fusion", "Q", 668000},
      {"How much energy is needed to boil away 2 kg of water already at 100 degrees Celsius? Take the latent heat of "
       "vaporization as 2.26e6 J/kg.",
       "latent_heat_vaporization", "Q", 4.52e6},
      // a clause of its own
      {"A sliding crate experiences 30 N of kinetic friction when the normal force is 150 N. What is the coefficient "
       "of kinetic friction?",
       "kinetic_friction", "mu", 0.2},
      // order words, a default, an assumption's word, a reference level, a description
      {"A cart's momentum changes from 10 kg m/s to 4 kg m/s in 0.5 s. What is the average net force on it?",
       "average_force_from_momentum_change", "F", -12},
      {"A block slides down a frictionless ramp inclined at 30 degrees to the horizontal. What is its acceleration?",
       "acceleration_frictionless_incline", "a", 9.80665 * 0.5},
      {"A flow rate of 0.01 m^3/s passes through a pipe of cross-sectional area 0.002 m^2. What is the average flow "
       "speed?",
       "flow_rate_area_speed", "v", 5},
      {"A 3 kg box has 58.8399 J of gravitational potential energy relative to the floor. How high above the floor is "
       "it?",
       "gravitational_pe", "h", 2},
      {"A spring of constant 100 N/m is compressed by 10 cm and launches a 0.25 kg block across a frictionless "
       "surface. What is the block's launch speed?",
       "spring_launch_speed", "v", 2},
      // a refine phrase the relation's own family reads: each plate's area
      {"Two metal plates, each of area 0.02 m^2, are 1 mm apart in vacuum. What is the capacitance?",
       "parallel_plate_capacitor", "C", 8.8541878128e-12 * 0.02 / 1e-3},
      {"A capacitor is made of two parallel plates each with an area of 0.01 m^2 and has a capacitance of 88.541878128 "
       "pF. What is the distance between the plates?",
       "parallel_plate_capacitor", "d", 1e-3},
      // a sign the wording tells, written on the value as well
      {"A concave lens of focal length -20 cm forms an image of an object placed 20 cm away. What is the image "
       "distance?",
       "thin_lens", "d_i", -0.1},
      // a sign the wording gives a stated size
      {"An object stands 30 cm from a diverging lens of focal length 10 cm. Find the image distance.", "thin_lens", "d_i",
       -0.075},
      {"A diverging lens with focal length 12 cm forms an image at -4 cm. How far is the object?", "thin_lens", "d_o", 0.06},
  };
  for (const AnsweredCase& c : cases) expect_answered(c, 1e-6);
}

// A negation the relation does not assume, an owner in the of-phrase, a relative speed, a body
// sent up a slope, a trap of two-stage heating, "each of area" outside the capacitor's family, a
// virtual image that the stated values put behind a lens: never an answer.
TEST(AskOwnWording, WordingsTheCapabilityDoesNotAssumeStayRefused) {
  const char* const cases[] = {
      "A solid ball of mass 1 kg and radius 0.1 m, with a moment of inertia of 0.004 kg m^2, does not roll down a 30 "
      "degree incline. What is its acceleration?",
      "A 2 kg block slides with friction on a hoop of radius 0.2 m spinning at 10 rad/s. At what angle from the bottom "
      "of the hoop does it rest?",
      "A boat moves at 5 m/s relative to the water for 20 s. How far does it go relative to the bank?",
      "A block is pushed up a frictionless 30 degree ramp. What is its acceleration as it slides up?",
      "What is the change in kinetic energy of a 2 kg ball that speeds up to 3 m/s?",
      "A 2 kg ball has 20 J of gravitational potential energy relative to the ceiling. How high is it?",
      "How much heat is needed to melt 2 kg of ice at -10 degrees Celsius? The latent heat of fusion of ice is 334 kJ/kg.",
      "A force of 500 N is shared by two pistons each of area 0.01 m^2. What is the pressure?",
      "A converging lens of focal length 10 cm forms a virtual image of an object 30 cm away. Find the image distance.",
      "Two copper wires, each of area 1 mm^2 and 2 m long, have a resistivity of 1.7e-8 ohm m. What is the resistance?",
  };
  for (const char* question : cases) {
    const Json reply = velk::ask(model(), question);
    EXPECT_NE(text(reply["outcome"]), "SOLVED") << question << " as " << text(reply["capability"]);
  }
}

}}  // namespace
}  // namespace corvel
