// Terse questions written in symbols, as people type them: the asked symbol spelt or typed in any
// case, values named by their symbols, the relations those symbols pick, a heading that names the
// capability, and a procedure's outputs asked by their symbols.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "velk/ask.h"
#include "ask_test_support.h"
#include "corvel/lib.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using velk::Json;

constexpr double kG = 6.6743e-11;

const AnsweredCase kSolved[] = {
    // the asked symbol: a spelled Greek letter, the model's own name, alone before "?", after
    // "Find:", before the values it is asked at, a few words before "= ?"
    {"m = 0.8 kg, k = 20 N/m, b = 0.4 kg/s. omega_d = ?", "damped_angular_frequency", "wd", std::sqrt(20 / 0.8 - 0.25 * 0.25)},
    {"R = 2.2 kΩ, C = 470 µF. tau?", "rc_time_constant", "tau", 2200 * 470e-6},
    {"L = 0.5 H, R = 10 Ω. Find τ.", "rl_time_constant", "tau", 0.05},
    {"q = 2 µC, V = 50 V. Find: C.", "capacitance_definition", "C", 2e-6 / 50},
    {"F = 20 N, a = 4 m/s². m?", "newton_second", "m", 5.0},
    {"find B 5 cm from a long straight wire carrying 10 A", "long_wire_field", "B", 4e-7 * std::numbers::pi * 10 / (2 * std::numbers::pi * 0.05)},
    {"tau for L = 3 H and R = 6 Ω?", "rl_time_constant", "tau", 0.5},
    {"Disc: m = 4 kg, R = 0.5 m, rotating about its axis. I about the axis = ?", "inertia_solid_disk", "Ir", 0.5 * 4 * 0.25},
    // after the question's copula or "the value of", and written after the asked quantity's name
    {"What is v if d = 90 m and t = 12 s?", "uniform_motion", "v", 7.5},
    {"Find the value of R when V = 9 V and I = 0.3 A.", "ohm", "R", 30.0},
    {"C = 50 µF, V = 20 V. Find the energy E.", "capacitor_energy", "Ecap", 0.5 * 50e-6 * 400},
    // values named by their symbols, with a subscript mark or in another case
    {"A fridge: Q_c = 450 J, W = 150 J. COP = ?", "cop_refrigerator", "cop", 3.0},
    {"qh = 9 kJ, W = 2.5 kJ. Qc = ?", "engine_energy_balance", "Qc", 6500.0},
    {"I3 = 0.6 kg m², I1 = 0.3 kg m², omega = 12 rad/s. Omega = ?", "torque_free_precession", "Omega", (0.6 - 0.3) / 0.3 * 12},
    // the symbols pick the relation that holds them all, where the words find none or several
    {"Irms = 3 A. I0 = ?", "rms_current", "I0", 3 * std::sqrt(2.0)},
    {"Qh = 8 kJ, W = 3 kJ. Qc = ?", "engine_energy_balance", "Qc", 5000.0},
    {"k = 800 N/m, T = 0.5 s. m = ?", "spring_oscillation_period", "m", 800 * 0.25 / (4 * std::numbers::pi * std::numbers::pi)},
    {"p = 12 kg m/s, v = 4 m/s. m?", "momentum", "m", 3.0},
    {"eff = 0.25, Qh = 2 MJ. W?", "engine_efficiency", "W", 5e5},
    // an asked symbol the relation spells otherwise, fixed by its kind; a value named by a symbol
    // the relation does not hold is no value of its constant (here c)
    {"P = 40 W, t = 5 s. W?", "power_energy", "E", 200.0},
    {"m = 6 kg, v = 2 m/s. E?", "kinetic_energy", "K", 12.0},
    // a letter typed in the other case, for the symbol of its kind
    {"v = 12 V, r = 3 ohm. i = ?", "ohm", "I", 4.0},
    {"F = 300 N, A = 0.6 m^2. p = ?", "pressure_force", "P", 500.0},
    // a heading that names the relation, a symbol that only its situation holds
    {"Vis-viva: M = 6.0e24 kg, r = 8000 km, a = 10000 km. v = ?", "vis_viva", "v", std::sqrt(kG * 6.0e24 * (2 / 8e6 - 1 / 1e7))},
    {"k = 400 N/m, k_c = 100 N/m, m = 1 kg. ω of the fast mode?", "coupled_fast_mode", "w", std::sqrt((400 + 2 * 100) / 1.0)},
    // the moment the clock starts, and the state after that a stated symbol's name asks
    {"Supply 9 V, R = 10 kΩ, C = 200 µF, uncharged at t = 0. V_C at t = 1 s?", "rc_charging", "V", 9 * (1 - std::exp(-1 / 2.0))},
    {"m1 = 3 kg, v1 = 4 m/s, m2 = 1 kg, v2 = -2 m/s, head-on elastic collision. Find v2 after the collision.",
     "elastic_collision_second_final", "v2f", (2 * 3 * 4 + (1 - 3) * -2) / 4.0},
    // a procedure's outputs asked by their symbols
    {"u = 4 m/s, a = 2 m/s², t = 5 s. Find v and s.", "uniform_acceleration_state", "v", 14.0},
    {"r1 = 10 ohm, r2 = 40 ohm. Find rp.", "two_resistors_series_parallel", "rp", 10 * 40 / 50.0},
    {"u = 3 m/s, a = 2 m/s², t = 5 s. s = ?", "uniform_acceleration_state", "s", 15.0 + 25.0},
    // a value by a name the relation does not hold takes the one slot of its kind no name takes
    {"v = 0, u = 24 m/s, t = 6 s. a = ?", "velocity_time", "a", -4.0},
    // a zero written without a unit is zero in its input's unit
    {"u = 0, a = 3 m/s^2, t = 4 s. Find v.", "uniform_acceleration_state", "v", 12.0},
    // an asked symbol after an arrow, or with "there" after it
    {"m = 2 kg, k = 50 N/m, b = 1 kg/s -> zeta?", "damping_ratio", "zeta", 1 / (2 * std::sqrt(100.0))},
    {"A 2.0 m pendulum on a moon swings with a period of 7.0 s. What is g there?", "pendulum_period", "g",
     4 * std::numbers::pi * std::numbers::pi * 2.0 / 49.0},
    // the speed "there", at the stated distance of an orbit
    {"A probe orbits a 6.0e24 kg planet with semi-major axis 10000 km, now at r = 8000 km. Its speed there?", "vis_viva", "v",
     std::sqrt(kG * 6.0e24 * (2 / 8e6 - 1 / 1e7))},
};

TEST(AskSymbolForms, EachIsAnswered) {
  for (const AnsweredCase& c : kSolved) expect_answered(c, 1e-9);
}

// Every output asked by its symbol is in the answer.
TEST(AskSymbolForms, OutputsAskedTogetherAreAllGiven) {
  const Json reply = velk::ask(model(), "u = 4 m/s, a = 2 m/s², t = 5 s. Find v and s.");
  ASSERT_EQ(text(reply["outcome"]), "SOLVED");
  bool displacement = false;
  for (const Json& value : reply["answer"]["values"].as_array()) {
    if (text(value.as_array()[0]) == "s") displacement = value.as_array()[1].number_or_none().value_or(NAN) == 45.0;
  }
  EXPECT_TRUE(displacement);
}

// Symbols that a relation of their situation holds are not answered by another that does not hold
// them, nor a heading's relation by another; one symbol with one value settles nothing.
TEST(AskSymbolForms, SymbolsNoRelationHoldsStayRefused) {
  for (const char* question : {"ω = 4 rad/s, A = 0.2 m. v_max = ?", "L = 2 m. T?", "m = 2 kg. v?", "M = 6e24 kg, r = 7e6 m. G = ?",
                               "Vis-viva: M = 6e24 kg, r = 7000 km. v = ?"}) {
    SCOPED_TRACE(question);
    EXPECT_NE(text(velk::ask(model(), question)["outcome"]), "SOLVED");
  }
}

}}  // namespace
}  // namespace corvel
