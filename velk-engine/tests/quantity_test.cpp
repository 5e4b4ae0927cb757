#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "velk/units.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

struct QuantityCase {
  double value;
  std::string_view unit;
  std::string_view expected;
};

TEST(QuantityFormat, WritesFourDigitsAndAPrefix) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const QuantityCase cases[] = {
      {1500, "N", "1.5 kN"},
      {-1500, "N", "-1.5 kN"},
      {0.0022, "F", "2.2 mF"},
      {2.2e-6, "F", "2.2 µF"},
      {470, "Ω", "470 Ω"},
      {3e-3, "T", "3 mT"},
      {1e-3, "s", "1 ms"},
      {3600, "s", "3.6 ks"},
      {2.5e9, "Hz", "2.5 GHz"},
      {12.5, "var", "12.5 var"},
      // Values that round up to 1000 take the next prefix, except past T.
      {999.97, "N", "1 kN"},
      {999.94, "N", "999.9 N"},
      {9.9996e-7, "F", "1 µF"},
      {9.9999e14, "W", "1000 TW"},
      {2.5e15, "W", "2500 TW"},
      // Below p there is no prefix.
      {1e-12, "F", "1 pF"},
      {9.99996e-13, "F", "1e-12 F"},
      {1e-15, "m", "1e-15 m"},
      {5e-324, "N", "4.941e-324 N"},
      {1.7976931348623157e308, "N", "1.798e+296 TN"},
      // The spellings of the ohm are written as Ω.
      {4.7e4, "ohm", "47 kΩ"},
      {4.7e4, "Ohm", "47 kΩ"},
      {4.7e4, "ohms", "47 kΩ"},
      {0, "ohm", "0 Ω"},
      {-0.0, "N", "-0 N"},
      // Other units are written as given, never prefixed.
      {1500, "kg", "1500 kg"},
      {12345, "kg", "1.234e+04 kg"},
      {9.81, "m/s^2", "9.81 m/s^2"},
      {2e-6, "C", "2e-06 C"},
      {1500, "N*m", "1500 N*m"},
      // Bare numbers and values that are not finite.
      {0.5, "", "0.5"},
      {0.5, "1", "0.5"},
      {1500, "", "1500"},
      {kNan, "N", "?"},
      {kInf, "", "?"},
      {-kInf, "kg", "?"},
  };
  for (const QuantityCase& c : cases) {
    EXPECT_EQ(format_quantity(c.value, c.unit), c.expected) << c.value << " " << c.unit;
  }
}

}}  // namespace
}  // namespace velk
