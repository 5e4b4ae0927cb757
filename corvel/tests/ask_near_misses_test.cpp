// Questions near what the model holds but outside it, which the reader refuses rather than
// answer as the nearest relation would: an answer asked in a unit that does not measure the
// asked quantity, a quantity asked per something, two bodies that orbit each other, a body near the
// speed of light, a sign convention that the reading does not read, bodies counted in words, a
// mirror's radius. Beside each,
// the plain question that is read.
#include <gtest/gtest.h>

#include "ask_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

TEST(AskNearMisses, AnAnswerAskedInAUnitOfAnotherQuantityIsRefused) {
  const RepliedCase cases[] = {
      {"A 4 kg trolley rolls at 5 m/s. What is its kinetic energy in newtons?", "NEEDS_INPUT", "kinetic_energy", nullptr, 0.0,
       "the asked unit 'N'"},
      {"A 4 kg trolley rolls at 5 m/s. What is its kinetic energy in kJ?", "SOLVED", "kinetic_energy", "K", 50.0, nullptr},
      {"A current of 3 A flows for 20 s. How much charge passes, in volts?", "NEEDS_INPUT", nullptr, nullptr, 0.0, "the asked unit 'V'"},
      {"A cart speeds up from rest to 12 m/s in 4 s. What is its acceleration in m/s?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
       "the asked unit 'm/s'"},
      {"A 0.5 kg mass hangs on a spring of k = 20 N/m. What is its period in hertz?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
       "the asked unit 'Hz'"},
      {"A cyclist rides 3 km in 10 minutes. What is her speed? (in km/h)", "SOLVED", "uniform_motion", "v", 5.0, nullptr},
      // The unit of a closing instruction, or after a blank, is the one asked.
      {"A 4 kg trolley rolls at 5 m/s. What is its kinetic energy? Give your answer in newtons.", "NEEDS_INPUT", "kinetic_energy",
       nullptr, 0.0, "the asked unit 'N'"},
      {"A 4 kg trolley rolls at 5 m/s. Its kinetic energy is ____ N.", "NEEDS_INPUT", "kinetic_energy", nullptr, 0.0,
       "the asked unit 'N'"},
      {"A 4 kg trolley rolls at 5 m/s, kinetic energy (N) = ?", "NEEDS_INPUT", "kinetic_energy", nullptr, 0.0, "the asked unit 'N'"},
      {"A 4 kg trolley rolls at 5 m/s, kinetic energy (J) = ?", "SOLVED", "kinetic_energy", "K", 50.0, nullptr},
      {"A 4 kg trolley rolls at 5 m/s. What is its kinetic energy? Give your answer in kJ to 2 s.f.", "SOLVED", "kinetic_energy", "K",
       50.0, nullptr},
      // A speed asked in a unit of turning is the rate of turning.
      {"How fast (rad/s) must a 2.5 m radius wheel spin for a centripetal acceleration of 10 m/s^2 at its rim?", "SOLVED",
       "centripetal_acceleration_omega", "omega", 2.0, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

TEST(AskNearMisses, AQuantityAskedPerSomethingIsRefused) {
  const RepliedCase cases[] = {
      {"A 4 kg trolley rolls at 5 m/s. What is its kinetic energy per kilogram?", "NEEDS_INPUT", "kinetic_energy", nullptr, 0.0,
       "'per kilogram'"},
      {"A 4 kg trolley rolls at 5 m/s. What is its momentum per unit mass?", "NEEDS_INPUT", "momentum", nullptr, 0.0, "'per unit mass'"},
      {"A hose fills a 0.2 m^3 tank in 40 s. What is the flow rate per minute?", "NEEDS_INPUT", nullptr, nullptr, 0.0, "'per minute'"},
      {"A truck's engine gives 80 kW at 20 m/s. What is the driving force per wheel?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
       "'per wheel'"},
      // Per cycle, and per a thing the relation names, is the quantity itself.
      {"A spring of k = 50 N/m carries a 0.5 kg mass. How many seconds per oscillation?", "SOLVED", "spring_oscillation_period", "T",
       0.6283185307179586, nullptr},
      {"Light of wavelength 500 nm: what is the energy per photon?", "SOLVED", "photon_energy_wavelength", "E", 3.972891714297857e-19,
       nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

TEST(AskNearMisses, BodiesThatOrbitOrMeetEachOtherAreRefused) {
  const RepliedCase cases[] = {
      {"Two lorries 500 m apart drive towards each other at 20 m/s each. How long until they meet?", "NEEDS_INPUT", nullptr, nullptr,
       0.0, nullptr},
      {"Two stars of 3e30 kg each orbit each other 2e11 m apart. What is their orbital period?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
       nullptr},
      {"A double star has components of 1e30 kg and 1e30 kg that are 5e10 m apart. What is the period?", "NEEDS_INPUT", nullptr, nullptr,
       0.0, nullptr},
      {"Two identical planets circle their common center of mass 1e9 m apart, each of 5e24 kg. How long is one orbit?", "NEEDS_INPUT",
       nullptr, nullptr, 0.0, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

TEST(AskNearMisses, ABodyNearTheSpeedOfLightIsNotReadByNewtonsMechanics) {
  const RepliedCase cases[] = {
      {"A proton of mass 1.67e-27 kg travels at 2.0e8 m/s. What is its kinetic energy?", "OUT_OF_SCOPE", "kinetic_energy", nullptr, 0.0,
       "speed of light"},
      {"An electron (9.11e-31 kg) has a momentum of 2.5e-22 kg m/s. How fast is it moving?", "OUT_OF_SCOPE", "momentum", nullptr, 0.0,
       "speed of light"},
      {"A proton moves at 1.5e8 m/s at right angles to a 0.2 T field. What is the radius of its path?", "OUT_OF_SCOPE", nullptr, nullptr,
       0.0, "speed of light"},
      // The force on a moving charge holds at any speed; an electron at 3e6 m/s is slow.
      {"A proton moves at 1.5e8 m/s at right angles to a 0.2 T field. What force acts on it?", "SOLVED", "magnetic_force_charge", "F",
       1.602176634e-19 * 1.5e8 * 0.2, nullptr},
      {"An electron of mass 9.11e-31 kg moves at 3e6 m/s. What is its kinetic energy?", "SOLVED", "kinetic_energy", "K",
       0.5 * 9.11e-31 * 9e12, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

// a = (m1 - m2) g / (m1 + m2 + I/R^2): positive where the first mass goes down.
constexpr double kAtwood = 9.80665 / (4.0 + 6.0 + 1.0);

TEST(AskNearMisses, TheSignOfMassesOverAPulleyIsTheOneTheQuestionStates) {
  const RepliedCase cases[] = {
      {"Masses m1 = 4 kg and m2 = 6 kg hang over a pulley of radius 0.1 m and moment of inertia 0.01 kg m^2. What is their "
       "acceleration (positive when m2 goes down)?",
       "SOLVED", "atwood_massive_pulley", "a", 2 * kAtwood, nullptr},
      {"Masses m1 = 4 kg and m2 = 6 kg hang over a pulley of radius 0.1 m and moment of inertia 0.01 kg m^2. What is their "
       "acceleration, taking positive as m1 going up?",
       "SOLVED", "atwood_massive_pulley", "a", 2 * kAtwood, nullptr},
      {"Masses of 6 kg and 4 kg hang over a pulley of radius 0.1 m and moment of inertia 0.01 kg m^2. Find their acceleration "
       "(positive if the 4 kg mass descends).",
       "SOLVED", "atwood_massive_pulley", "a", -2 * kAtwood, nullptr},
      {"Masses m1 = 4 kg and m2 = 6 kg hang over a pulley of radius 0.1 m and moment of inertia 0.01 kg m^2. What is their "
       "acceleration (sign: + if the heavier one falls)?",
       "SOLVED", "atwood_massive_pulley", "a", 2 * kAtwood, nullptr},
      // A body asked about, or a convention, whose way is unread.
      {"Masses m1 = 4 kg and m2 = 6 kg hang over a pulley of radius 0.1 m and moment of inertia 0.01 kg m^2. What is the "
       "acceleration of m2?",
       "NEEDS_INPUT", "atwood_massive_pulley", nullptr, 0.0, "'m2'"},
      {"Masses m1 = 4 kg and m2 = 6 kg hang over a pulley of radius 0.1 m and moment of inertia 0.01 kg m^2. How fast does the "
       "heavier mass accelerate downward?",
       "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
      {"Masses m1 = 4 kg and m2 = 6 kg hang over a pulley of radius 0.1 m and moment of inertia 0.01 kg m^2. What is their "
       "acceleration (up positive)?",
       "NEEDS_INPUT", "atwood_massive_pulley", nullptr, 0.0, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

TEST(AskNearMisses, ADirectionTakenAsPositiveIsReadOrRefused) {
  const RepliedCase cases[] = {
      {"A van moving at 25 m/s brakes at 5 m/s^2. Taking its direction of motion as negative, what is its velocity after 2 s?",
       "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
      {"A 3 kg box is pushed with a net force of 12 N. Taking left as positive, what is its acceleration?", "NEEDS_INPUT", nullptr,
       nullptr, 0.0, nullptr},
      // A fall with down taken as positive is the model's own reading.
      {"A stone is dropped from rest (positive downward). What is its velocity after 3 s?", "SOLVED", "velocity_time", "v",
       3 * 9.80665, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

TEST(AskNearMisses, BodiesCountedInWordsAreNotAddedUpOrSharedOut) {
  const RepliedCase cases[] = {
      {"Four identical springs hold up a 60 kg platform. What force does each spring carry?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
       "'Four identical springs' counts bodies"},
      {"Three 4 kg balls roll at 2 m/s each. What is their total momentum?", "NEEDS_INPUT", "momentum", nullptr, 0.0,
       "'Three 4 kg balls' counts bodies"},
      {"Two 3 kg carts each roll at 2 m/s. What is the momentum of each?", "SOLVED", "momentum", "p", 6.0, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

TEST(AskNearMisses, AMirrorsRadiusIsNotItsFocalLength) {
  const RepliedCase cases[] = {
      {"An object stands 20 cm in front of a concave mirror of radius 30 cm. Where is the image?", "NEEDS_INPUT", "thin_lens", nullptr,
       0.0, "radius of curvature"},
      {"An object stands 20 cm in front of a concave mirror of focal length 15 cm. Where is the image?", "SOLVED", "thin_lens", "d_i",
       0.6, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

}}  // namespace
}  // namespace corvel
