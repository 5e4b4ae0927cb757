// Questions in several parts and questions about two bodies or one of a family's relations: every
// part a procedure's output is answered with all of them; a part no one capability gives is
// refused; a body named by its part, its ordinal or its number; masses of a first and a second
// body read in the order stated; the state a change reaches, a value named by the label before it,
// a stated g against a throw, and the mode a wording describes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "velk/ask.h"
#include "ask_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using velk::Json;

constexpr double kG = 9.80665;

struct PartsCase {
  const char* question;
  const char* capability;                          // null: refused
  std::vector<std::pair<const char*, double>> values;  // solved outputs (a relation: its target)
};

std::optional<double> output_value(const Json& reply, std::string_view name) {
  const Json& values = reply["answer"]["values"];
  if (values.is_array()) {
    for (const Json& row : values.as_array()) {
      if (row.is_array() && row.as_array().size() >= 2 && text(row.as_array()[0]) == name) return row.as_array()[1].number_or_none();
    }
  }
  if (text(reply["target"]) == name) return reply["answer"]["value"].number_or_none();
  return std::nullopt;
}

void expect_reads(const PartsCase& c) {
  SCOPED_TRACE(c.question);
  const Json reply = velk::ask(model(), c.question);
  const std::string message = text(reply["message"]);
  if (c.capability == nullptr) {
    EXPECT_NE(text(reply["outcome"]), "SOLVED") << message;
    return;
  }
  ASSERT_EQ(text(reply["outcome"]), "SOLVED") << message;
  EXPECT_EQ(text(reply["capability"]), c.capability) << message;
  for (const auto& [name, want] : c.values) {
    const std::optional<double> got = output_value(reply, name);
    ASSERT_TRUE(got.has_value()) << name;
    EXPECT_NEAR(*got, want, 1e-9 * std::max(std::fabs(want), 1.0)) << name;
  }
}

TEST(AskPartsAndBodies, EveryPartAProcedureGivesIsAnswered) {
  const std::vector<PartsCase> cases = {
      {"A scooter doing 6 m/s accelerates at 1.5 m/s^2 for 4 s. Find (i) its final velocity and (ii) its displacement.",
       "uniform_acceleration_state", {{"v", 12.0}, {"s", 36.0}}},
      {"A sledge starts from rest and speeds up at 0.5 m/s^2. After 10 s, how fast is it going, and how far has it slid?",
       "uniform_acceleration_state", {{"v", 5.0}, {"s", 25.0}}},
      // The time stated again in the asked part is the one time.
      {"A bus moving at 10 m/s accelerates at 1 m/s^2 for 6 s. Find its final speed and the distance it covers in the 6 s.",
       "uniform_acceleration_state", {{"v", 16.0}, {"s", 78.0}}},
      // Thrown up: g against the throw, the stated g named.
      {"A stone is thrown straight up at 15 m/s. Using g = 10 m/s^2, find its velocity and its displacement after 2 s.",
       "uniform_acceleration_state", {{"v", -5.0}, {"s", 10.0}}},
      {"A pebble is dropped down a well. Find its velocity and how far it has fallen after 1.5 s.", "uniform_acceleration_state",
       {{"v", kG * 1.5}, {"s", 0.5 * kG * 1.5 * 1.5}}},
      {"Problem 3: a 330 ohm and a 470 ohm resistor. Find the total resistance in series, and in parallel.",
       "two_resistors_series_parallel", {{"rs", 800.0}, {"rp", 330.0 * 470.0 / 800.0}}},
      {"Two resistors, 12 ohm and 4 ohm. What is their combined resistance in parallel? And in series?",
       "two_resistors_series_parallel", {{"rp", 3.0}, {"rs", 16.0}}},
      {"A rock is launched vertically upward at 30 m/s. Find its velocity and position after 4 s. (Use g = 10 m/s^2)",
       "uniform_acceleration_state", {{"v", -10.0}, {"s", 40.0}}},
      // Without a word that asks, and by the outputs' symbols.
      {"bike starts from rest, accelerates at 2 m/s/s for 6 s. final speed and displacement?", "uniform_acceleration_state",
       {{"v", 12.0}, {"s", 36.0}}},
      {"u = 4 m/s, a = 3 m/s^2, t = 2 s. Find v and s.", "uniform_acceleration_state", {{"v", 10.0}, {"s", 14.0}}},
      // A distance travelled is the displacement only where the motion does not turn back.
      {"A puck sliding at 8 m/s slows at 2 m/s^2 for 6 s. Find its final velocity and the distance it travels.", nullptr, {}},
      {"A 1 kohm and a 4 kohm resistor. Series resistance? Parallel resistance?", "two_resistors_series_parallel",
       {{"rs", 5000.0}, {"rp", 800.0}}},
      {"What is the combined resistance of 2 ohm and 8 ohm resistors (i) in series (ii) in parallel?",
       "two_resistors_series_parallel", {{"rs", 10.0}, {"rp", 1.6}}},
      // A procedure whose outputs are every part is read however its words rank.
      {"A trolley rolls down a ramp from rest with acceleration 0.8 m/s^2. After 5 s, find (a) its speed and (b) the distance it "
       "has rolled.",
       "uniform_acceleration_state", {{"v", 4.0}, {"s", 10.0}}},
      // A head that names both outputs alike, told apart by the parts after it.
      {"Resistors of 6 ohm and 30 ohm. Find the equivalent resistance when they are joined (a) in series and (b) in parallel.",
       "two_resistors_series_parallel", {{"rs", 36.0}, {"rp", 5.0}}},
      // A part that the procedure does not give.
      {"A scooter doing 6 m/s accelerates at 1.5 m/s^2 for 4 s. Find (a) its final velocity and (b) the force on it.", nullptr, {}},
      // Upwards thrown on another world: no g of the model's.
      {"A stone is thrown straight up at 15 m/s on Mars. Find its velocity and its displacement after 2 s.", nullptr, {}},
  };
  for (const PartsCase& c : cases) expect_reads(c);
}

TEST(AskPartsAndBodies, BodiesAreToldByTheirPartOrderOrNumber) {
  const std::vector<PartsCase> cases = {
      // The struck body is the second; the incoming one the first; a symbol's number names its body.
      {"A 0.4 kg ball moving at 3 m/s hits an identical ball at rest in an elastic head-on collision. How fast does the struck ball move "
       "afterwards?",
       "elastic_collision_second_final", {{"v2f", 3.0}}},
      {"A 2 kg trolley moving at 5 m/s collides elastically with a 3 kg trolley at rest. What is the velocity of the incoming trolley "
       "after the collision?",
       "elastic_collision_first_final", {{"v1f", (2.0 - 3.0) * 5.0 / 5.0}}},
      {"Ball 1: m1 = 3 kg, v1 = 2 m/s. Ball 2: m2 = 1 kg, v2 = 0 m/s. The balls collide elastically. Find v1 after the collision.",
       "elastic_collision_first_final", {{"v1f", 1.0}}},
      {"A 4 kg puck moving at 3 m/s collides elastically with a 2 kg puck at rest. What is the final velocity of the 2 kg puck?",
       "elastic_collision_second_final", {{"v2f", 2.0 * 4.0 * 3.0 / 6.0}}},
      {"elastic head-on collision: cart 1 = 2 kg at 3 m/s, cart 2 = 1 kg at 1 m/s in the same direction. velocity of cart 2 "
       "after?",
       "elastic_collision_second_final", {{"v2f", ((1.0 - 2.0) * 1.0 + 2.0 * 2.0 * 3.0) / 3.0}}},
      // Two masses on a pulley: the heavier first, in the order stated, whatever noun they share.
      {"A 7 kg and a 3 kg block hang from a cord over a pulley of radius 0.1 m and moment of inertia 0.02 kg*m^2. What is the size "
       "of their acceleration?",
       "atwood_massive_pulley", {{"a", 4.0 * kG / (10.0 + 2.0)}}},
      // The lighter stated first is the first mass: the acceleration is signed as the model signs
      // it, positive where the first mass falls; its size, asked, has no sign.
      {"A 3 kg and a 7 kg block hang from a cord over a pulley of radius 0.1 m and moment of inertia 0.02 kg*m^2. What is the "
       "size of their acceleration?",
       "atwood_massive_pulley", {{"a", 4.0 * kG / (10.0 + 2.0)}}},
      {"A 3 kg and a 7 kg block hang from a cord over a pulley of radius 0.1 m and moment of inertia 0.02 kg*m^2. What is "
       "their acceleration?",
       "atwood_massive_pulley", {{"a", -4.0 * kG / (10.0 + 2.0)}}},
      {"In an Atwood machine m1 = 6 kg and m2 = 4 kg hang over a pulley of radius 0.1 m and moment of inertia 0.05 kg*m^2. How "
       "fast do the masses accelerate?",
       "atwood_massive_pulley", {{"a", 2.0 * kG / 15.0}}},
  };
  for (const PartsCase& c : cases) expect_reads(c);
}

TEST(AskPartsAndBodies, WordsPickOneOfAFamilysRelations) {
  const std::vector<PartsCase> cases = {
      // Charging until a voltage is reached: the value the change reaches is the capacitor's.
      {"An empty 100 uF capacitor charges through a 20 kohm resistor from a 10 V battery. How long until it reaches 5 V?",
       "rc_charging", {{"t", 100e-6 * 20e3 * std::log(2.0)}}},
      {"A 50 uF capacitor charged to 10 V discharges through a 4 kohm resistor. How long until it falls to 5 V?", "rc_discharging",
       {{"t", 50e-6 * 4e3 * std::log(2.0)}}},
      // A label right before a value names it; a time after "after" is the time elapsed.
      {"A coil carries 6 A when its battery is switched off, and the current dies away with a time constant of 5 ms. Find the "
       "current after 10 ms.",
       "rl_current_decay", {{"I", 6.0 * std::exp(-2.0)}}},
      // A stated g on a thrown body's acceleration is against the throw.
      {"A ball is thrown vertically upward at 12 m/s. Taking g = 10 m/s^2, what is its velocity after 1.5 s?", "velocity_time",
       {{"v", 12.0 - 15.0}}},
      // One symbol written for two values names neither: the words tell the springs apart.
      {"Two 0.8 kg masses are each connected to a wall by a spring with k = 60 N/m and to each other by a spring with k = 10 N/m. "
       "Find the angular frequency of the fast mode.",
       "coupled_fast_mode", {{"w", std::sqrt((60.0 + 20.0) / 0.8)}}},
      // The modes by their order of frequency.
      {"A double pendulum has equal masses on two 0.5 m arms. What is its lower normal-mode angular frequency?",
       "double_pendulum_slow_mode", {}},
      // A Greek symbol written with its value names the symbol spelt with its name.
      {"The current is 0.3 A at 4 ms after the supply is removed, and τ = 8 ms. What was the initial current?", "rl_current_decay",
       {{"I0", 0.3 * std::exp(0.5)}}},
      // Charged first, then taken off its supply: a discharge.
      {"A 50 uF capacitor is charged by a 6 V battery, then disconnected from the battery and connected to a 20 kohm resistor. "
       "What is its voltage after 1 s?",
       "rc_discharging", {{"V", 6.0 * std::exp(-1.0)}}},
      // The mode described by how the masses move.
      {"Two 0.5 kg gliders are each tied to a wall by a 30 N/m spring and to each other by a 10 N/m spring. What is the angular "
       "frequency of the mode in which they move in opposite directions?",
       "coupled_fast_mode", {{"w", std::sqrt((30.0 + 20.0) / 0.5)}}},
  };
  for (const PartsCase& c : cases) expect_reads(c);
}

}}  // namespace
}  // namespace corvel
