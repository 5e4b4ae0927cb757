// A question the reader cannot read lists the capabilities closest to its physics words, never to
// the words that only count or place things ("two", "between", "apart", "each").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

struct ClosestCase {
  const char* question;
  const char* first;  // the capability the list starts with
};

std::vector<std::string> closest_keys(const velk::Json& reply) {
  std::vector<std::string> keys;
  if (!reply["alternatives"].is_array()) return keys;
  for (const velk::Json& alternative : reply["alternatives"].as_array()) keys.push_back(text(alternative["capability"]));
  return keys;
}

TEST(AskClosestCapabilities, AnUnreadQuestionListsTheCapabilitiesOfItsPhysicsWords) {
  const ClosestCase cases[] = {
      {"What is the gravitational force between two 5 kg masses 2 m apart?", "gravitational_pe"},
      {"Two 4 kg bowling balls rest 1 m apart. How hard do they pull on each other by gravity?", "surface_gravity"},
      {"How much gravitational attraction is there between two 1000 kg cars parked 3 m apart?", "gravitational_pe"},
      {"What is the heat flow between two rooms at 20 °C and 5 °C through a 2 m² wall?", "heat"},
      {"Two tuning forks of 256 Hz and 260 Hz sound together. What beat frequency is heard?", "angular_frequency"},
      {"Two point charges of 3 uC each sit 0.5 m apart. What is the force between them?", "point_charge_field"},
      {"Find the electrostatic force between two protons 2 fm apart.", "electric_force_in_field"},
      {"Each of two identical 3 kg blocks is pressed against the other. Find the friction force between them.",
       "net_force_friction"},
  };
  for (const ClosestCase& c : cases) {
    SCOPED_TRACE(c.question);
    const velk::Json reply = velk::ask(model(), c.question);
    EXPECT_EQ(text(reply["capability"]), "null");
    const std::vector<std::string> keys = closest_keys(reply);
    ASSERT_FALSE(keys.empty()) << text(reply["message"]);
    EXPECT_EQ(keys.front(), c.first);
    // Only "two" names two resistors.
    for (const std::string& key : keys) EXPECT_NE(key, "two_resistors_series_parallel");
    // The message names the same list, first one first.
    const std::string message = text(reply["message"]);
    const std::string first_name = text(reply["alternatives"][0]["name"]);
    EXPECT_NE(message.find("The closest capabilities are: " + first_name), std::string::npos) << message;
  }
}

}}  // namespace
}  // namespace corvel
