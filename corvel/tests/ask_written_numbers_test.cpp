// Numbers as they are typed in a hurry, spoken into a note or scanned from a page are read as the
// values they are: a blank inside a decimal ("4 .5 A"), a decimal comma ("0,8 kg"), a power of ten
// without its caret ("3.0 x 10-6 C"), an exponent set apart from its unit ("9 m s -1"), and values
// written in words before their units ("two hundred and fifty hertz", "half a minute", "minus
// five degrees Celsius"). A number word that counts things stays a count.
#include <gtest/gtest.h>

#include "ask_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

constexpr double kG = 9.80665;

TEST(AskWrittenNumbers, ScannedAndHurriedFormsAreRead) {
  const RepliedCase cases[] = {
      {"A hairdryer draws 4 .5 A from a 230 V supply. What power does it use?", "SOLVED", "electric_power", "P", 1035.0, nullptr},
      {"A 0,8 kg trolley is pushed with a net force of 2 N. What is its acceleration?", "SOLVED", "newton_second", "a", 2.5,
       nullptr},
      {"A point charge of 3.0 x 10-6 C sits in a field of 400 N/C. What force acts on it?", "SOLVED", "electric_force_in_field", "F",
       1.2e-3, nullptr},
      {"A sprinter of mass 60 kg runs at 9 m s -1. What is her kinetic energy?", "SOLVED", "kinetic_energy", "K", 2430.0, nullptr},
      {"A bullet of mass 3.0x10-2 kg flies at 400 m/s. What is its kinetic energy?", "SOLVED", "kinetic_energy", "K", 2400.0,
       nullptr},
      {"An object stands 3,0 m from a converging lens of focal length 0,5 m. Where is the image?", "SOLVED", "thin_lens", "d_i",
       0.6, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

TEST(AskWrittenNumbers, ValuesWrittenInWordsAreRead) {
  const RepliedCase cases[] = {
      {"A speaker cone vibrates at two hundred and fifty hertz. What is its period?", "SOLVED", "period_frequency", "T", 0.004,
       nullptr},
      {"A train covers three hundred metres in twenty seconds at steady speed. How fast is it going?", "SOLVED", "uniform_motion",
       "v", 15.0, nullptr},
      {"A drill bit spins at three thousand revolutions per minute. What is its angular speed in rad/s?", "SOLVED",
       "angular_frequency", "omega", 100 * 3.14159265358979323846, nullptr},
      {"A torch carries 0.2 A for half a minute. How much charge flows?", "SOLVED", "charge_current", "Q", 6.0, nullptr},
      {"A stone falls from rest for two and a half seconds. How far does it fall?", "SOLVED", nullptr, nullptr,
       0.5 * kG * 2.5 * 2.5, nullptr},
      {"An electron moves at two million metres per second. What is its kinetic energy? (m = 9.11e-31 kg)", "SOLVED",
       "kinetic_energy", "K", 0.5 * 9.11e-31 * 4e12, nullptr},
      {"How much heat warms 2 kg of water from minus five degrees Celsius to 10 °C? (c = 4200 J/kg K)", "SOLVED", "heat", "Q",
       126000.0, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

TEST(AskWrittenNumbers, NumberWordsThatCountStayCounts) {
  const RepliedCase cases[] = {
      {"A table of weight 200 N stands on its four feet, of total area 0.004 m². What pressure does it put on the floor?",
       "NEEDS_INPUT", nullptr, nullptr, 0.0, "four feet"},
      {"A 12 V battery drives a current through two 6 ohm resistors in series. What is the current?", "SOLVED", nullptr, nullptr,
       1.0, nullptr},
  };
  for (const RepliedCase& c : cases) expect_replied(c);
}

}}  // namespace
}  // namespace corvel
