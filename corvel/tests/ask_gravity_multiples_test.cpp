// Accelerations written as multiples of g ("pulls 6 g", "7 g's", "an acceleration of 2.5 g"):
// read as that multiple of the stated g or of the model's, while grams stay grams.
#include <gtest/gtest.h>

#include <cmath>

#include "velk/ask.h"
#include "ask_test_support.h"
#include "corvel/lib.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

constexpr double kG = 9.80665;

const RepliedCase kMultipleCases[] = {
    // The model's g, after a verb of feeling or pulling, "accelerates at", "an acceleration of".
    {"A pilot in a tight turn of radius 500 m pulls 6 g. What is her speed?", "SOLVED", "centripetal_acceleration", "v",
     std::sqrt(6.0 * kG * 500.0), nullptr},
    {"A jet fighter pulls 7 g's in a loop of radius 900 m. What is its speed?", "SOLVED", "centripetal_acceleration", "v",
     std::sqrt(7.0 * kG * 900.0), nullptr},
    {"A centrifuge arm of radius 10 m gives an acceleration of 2.5 g. How fast does the cabin move?", "SOLVED",
     "centripetal_acceleration", "v", std::sqrt(2.5 * kG * 10.0), nullptr},
    {"A rocket accelerates at 3 g for 10 s from rest. What is its final speed?", "SOLVED", "velocity_time", "v", 3.0 * kG * 10.0,
     nullptr},
    {"a = 3g on a 2 kg mass, force?", "SOLVED", "newton_second", "F", 2.0 * 3.0 * kG, nullptr},
    // A stated g is the one multiplied, and no second acceleration besides the multiple.
    {"An astronaut experiences 4g on a 6 m centrifuge arm, taking g = 9.8 m/s^2. find the speed", "SOLVED",
     "centripetal_acceleration", "v", std::sqrt(4.0 * 9.8 * 6.0), nullptr},
    {"A roller coaster rider feels 3 g's at the bottom of a loop of radius 12 m (g = 10 m/s^2). speed?", "SOLVED",
     "centripetal_acceleration", "v", std::sqrt(30.0 * 12.0), nullptr},
    // Grams: a body's mass, or an amount "of" something.
    {"30 g of steam at 100 °C condenses, Lv = 2.26e6 J/kg. heat released?", "SOLVED", "latent_heat_vaporization", nullptr,
     0.03 * 2.26e6, nullptr},
    {"A 20 g bullet accelerates at 5000 m/s^2. force on it?", "SOLVED", "newton_second", "F", 100.0, nullptr},
    {"A 500 g block is pushed with 2 N. acceleration?", "SOLVED", "newton_second", "a", 4.0, nullptr},
};

TEST(AskGravityMultiples, MultiplesOfGAreAccelerations) {
  for (const RepliedCase& c : kMultipleCases) expect_replied(c);
}

}  // namespace CORVEL_UNITY_ID
}  // namespace
}  // namespace corvel
