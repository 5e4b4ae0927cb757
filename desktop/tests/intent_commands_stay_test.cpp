// Phrases that begin as commands stay commands: a slip of one letter is read (and said), a value
// in degrees on a temperature is in degrees Celsius, a symbol may be typed without its
// underscore, comparatives and "twice as big" change an input, and what is not read is named
// while the page stays as it is.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "intent/help.h"
#include "intent/slips.h"
#include "intent_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using intent_test::check;

std::string not_understood(const std::string& what) {
  return "Not understood: " + what + ". Nothing was changed. " + std::string(help_text());
}

TEST(IntentCommandsStay, ASlipIsOneLetterChangedAddedLeftOutSwappedOrDoubled) {
  struct Case {
    std::string_view typed, word;
    std::optional<int> cost;
  };
  const Case cases[] = {
      {"teh", "the", 1},           {"enlage", "enlarge", 1}, {"enlareg", "enlarge", 1}, {"sett", "set", 1},
      {"chnage", "change", 1},     {"masss", "mass", 1},     {"dubble", "double", 2},   {"halv", "halve", 1},
      {"zoon", "zoom", 1},         {"set", "set", std::nullopt},
      // Three letters only by a swap; two never.
      {"sit", "set", std::nullopt}, {"too", "to", std::nullopt}, {"ot", "to", std::nullopt},
      // Two edits, a length far off, or not letters.
      {"dbule", "double", std::nullopt}, {"masss", "as", std::nullopt}, {"r1", "r2", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(slip_cost(c.typed, c.word), c.cost) << c.typed << " for " << c.word;
  const std::string_view verbs[] = {"set", "let", "get", "make", "take"};
  EXPECT_EQ(slip_in("sett", verbs), std::optional<std::string_view>("set")) << "the cheapest slip wins";
  EXPECT_EQ(slip_in("mqke", verbs), std::optional<std::string_view>("make"));
  EXPECT_EQ(slip_in("xake", verbs), std::nullopt) << "make and take fit alike";
}

TEST(IntentCommandsStay, ASlipOfOneLetterIsReadWhereOneWordFitsAndSaidSo) {
  check({
      {"kinetic_energy", "set teh mass to 4 kg", "[set m 4 kg] Read \"teh\" as \"the\"."},
      {"kinetic_energy", "set the masss to 4 kg", "[set m 4 kg] Read \"masss\" as \"mass\"."},
      {"kinetic_energy", "sett the mass to 4 kg", "[set m 4 kg] Read \"sett\" as \"set\"."},
      {"thin_lens", "enlage the second figure", "[enlarge 2] Read \"enlage\" as \"enlarge\"."},
      {"thin_lens", "enlareg figure 3", "[enlarge 3] Read \"enlareg\" as \"enlarge\"."},
      {"ohm", "dubble the voltage", "[set V 24 V] Read \"dubble\" as \"double\"."},
      {"kinetic_energy", "halv the mass", "[set m 1.5 kg] Read \"halv\" as \"halve\"."},
      {"kinetic_energy", "Set teh mass to 4kg.", "[set m 4 kg] Read \"teh\" as \"the\"."},
      {"kinetic_energy", "mkae the mass 4 kg", "[set m 4 kg] Read \"mkae\" as \"make\"."},
      {"kinetic_energy", "set the mass to 4 kg adn compute", "[set m 4 kg, compute] Read \"adn\" as \"and\"."},
      // A word of the language that misses another is not read as it.
      {"kinetic_energy", "set the mass too 4 kg", not_understood("\"too\" in \"set the mass too 4 kg\"")},
      // A short word is read only through two swapped letters: "mas" could be "mass" or "max".
      {"kinetic_energy", "set the mas to 4 kg", not_understood("\"mas\" in \"set the mas to 4 kg\"")},
  });
}

TEST(IntentCommandsStay, APhraseThatBeginsAsACommandIsNeverAskedAsAQuestion) {
  check({
      {"kinetic_energy", "set m to 2 kg, v to 8 m/s and compute", "[set m 2 kg, set v 8 m/s, compute]"},
      {"kinetic_energy", "set v to 8 m/s and m to 2 kg", "[set v 8 m/s, set m 2 kg]"},
      {"kinetic_energy", "set m=2kg, v=8m/s and compute", "[set m 2 kg, set v 8 m/s, compute]"},
      {"kinetic_energy", "set the mass to 2 kg, the speed to 8 m/s and compute", "[set m 2 kg, set v 8 m/s, compute]"},
      {"kinetic_energy", "set the size to 4 kg", not_understood("\"size\" in \"set the size to 4 kg\"")},
      {"kinetic_energy", "set teh size to 4 kg", not_understood("\"size\" in \"set teh size to 4 kg\"")},
      {"kinetic_energy", "make the mass 4 kg and sing",
       not_understood("\"sing\" in \"make the mass 4 kg and sing\"")},
      {"kinetic_energy", "increase the mass by 2 kg quickly",
       not_understood("\"quickly\" in \"increase the mass by 2 kg quickly\"")},
      // Words that a problem is told in still ask it.
      {"kinetic_energy", "A 3 kg ball moves at 4 m/s. What is its kinetic energy?",
       "[ask A 3 kg ball moves at 4 m/s. What is its kinetic energy?]"},
      {"kinetic_energy", "set a 2 kg ball moving at 3 m/s; find its kinetic energy",
       "[ask set a 2 kg ball moving at 3 m/s; find its kinetic energy]"},
      {"kinetic_energy", "double the mass of a 2 kg ball moving at 3 m/s; what is its kinetic energy?",
       "[ask double the mass of a 2 kg ball moving at 3 m/s; what is its kinetic energy?]"},
      // Off a capability page there is no input to set, and no question either.
      {"home", "set the mass to 3 kg", not_understood("\"set the mass to 3 kg\"")},
  });
}

TEST(IntentCommandsStay, ASymbolTypedWithoutItsUnderscoreNamesTheInput) {
  check({
      {"thin_lens", "set do to 40 cm", "[set d_o 40 cm]"},
      {"thin_lens", "do = 25", "[set d_o 25 cm]"},
      {"thin_lens", "double do", "[set d_o 60 cm]"},
      {"thin_lens", "solve for do", "[find d_o]"},
  });
}

TEST(IntentCommandsStay, AComparativeOrAFactorAsBigChangesTheInput) {
  check({
      {"pendulum_period", "make the pendulum 50 cm longer", "[set Lp 2.5 m]"},
      {"pendulum_period", "make the pendulum 20 cm shorter", "[set Lp 1.8 m]"},
      {"pendulum_period", "make the pendulum longer", "[set Lp 4 m]"},
      {"kinetic_energy", "make the mass twice as big", "[set m 6 kg]"},
      {"kinetic_energy", "make the mass three times as large", "[set m 9 kg]"},
      {"kinetic_energy", "make the speed half as big", "[set v 2 m/s]"},
      {"kinetic_energy", "make v faster", "[set v 8 m/s]"},
  });
}

TEST(IntentCommandsStay, DegreesOnATemperatureAreCelsiusAndAnotherQuantityIsRefused) {
  check({
      {"heat", "set the temperature rise to 15 degrees", "[set dT 15 °C]"},
      {"area_expansion", "set the temperature change to 15 degrees", "[set dT 15 °C]"},
      {"heat", "set the temperature rise to 15 kg",
       "dT (temperature change or rise) is in °C; 15 kg is another quantity"},
      {"heat", "set the temperature rise to 15 K", "[set dT 15 K]"},
      {"heat", "set the temperature rise to 15 degrees C", "[set dT 15 °C]"},
      {"heat", "set dT to 59 degrees Fahrenheit", "[set dT 59 °F]"},
      {"heat", "increase the temperature rise by 5 degrees", "[set dT 35 °C]"},
      {"area_expansion", "increase the temperature change by 5 degrees", "[set dT 105 K]"},
      {"heat", "increase the temperature rise by 5 kg", "dT is in °C; kg is another quantity"},
      {"rolling_incline_acceleration", "set the incline angle to 45 degrees", "[set theta 45 deg]"},
  });
}

TEST(IntentCommandsStay, BackToAPageOpensItAndResettingThePageResetsIt) {
  check({
      {"pendulum_period", "go back to the thin lens page", "[open corvel/thin_lens]"},
      {"pendulum_period", "back to the thin lens", "[open corvel/thin_lens]"},
      {"thin_lens", "reset the page", "[reset]"},
      {"thin_lens", "restore this page", "[reset]"},
      {"thin_lens", "reset the form", "[reset]"},
      {"thin_lens", "reset the whole page", "[reset]"},
      {"thin_lens", "reset the sound", "Not understood: \"sound\" in \"reset the sound\". Nothing was changed. " +
                                          std::string(help_text())},
      {"home", "reset the page", "no capability is open (open one first)"},
  });
}

TEST(IntentCommandsStay, AFigureCommandAfterAWordNothingReadsDoesNotAct) {
  check({
      {"thin_lens", "frobnicate the second figure",
       not_understood("\"frobnicate\" in \"frobnicate the second figure\"")},
      {"thin_lens", "frobnicate figure 3", not_understood("\"frobnicate\" in \"frobnicate figure 3\"")},
      {"thin_lens", "frobnicate it bigger", not_understood("\"frobnicate\" in \"frobnicate it bigger\"")},
      {"thin_lens", "frobnicate the next figure",
       not_understood("\"frobnicate\" in \"frobnicate the next figure\"")},
      {"thin_lens", "enlarge the second figure and frobnicate the third figure",
       not_understood("\"frobnicate\" in \"enlarge the second figure and frobnicate the third figure\"")},
      {"home", "frobnicate the second figure",
       not_understood("\"frobnicate\" in \"frobnicate the second figure\"")},
      // A phrase that asks is no command: it is asked when it is a question, else not understood.
      {"thin_lens", "why is the second figure so dark?",
       "Not understood: \"why is the second figure so dark?\". " + std::string(help_text())},
      // A slip of one letter is still read, and the figure words begin a phrase of their own.
      {"thin_lens", "teh second figure", "[enlarge 2] Read \"teh\" as \"the\"."},
      {"thin_lens", "the second figure", "[enlarge 2]"},
      {"thin_lens", "second figure bigger", "[enlarge 2]"},
      {"thin_lens", "blow up the second figure", "[enlarge 2]"},
      {"thin_lens", "full screen figure 3", "[enlarge 3]"},
      {"thin_lens", "figure 2", "[enlarge 2]"},
      {"thin_lens", "let me see the second figure", "[enlarge 2]"},
  });
}

}}  // namespace
}  // namespace telmor
