// Lab reports, data sheets and printed problems: measured values with their uncertainties, units in
// brackets before a value, problem and figure numbers, part letters, printed answers, and the
// counts of repeated readings.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "velk/ask.h"
#include "ask_test_support.h"
#include "corvel/lib.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

const AnsweredCase kSolved[] = {
    // the central value of a measured one
    {"Track test: speed v = 8.0 ± 0.2 m/s; time t = 5.0 ± 0.1 s. Compute the distance.", "uniform_motion", "d", 40.0},
    {"Sensor data: charge q = 4.0 × 10^-6 C; force F = (2.0 ± 0.1) × 10^-3 N. Compute the field strength.",
     "electric_force_in_field", "Ef", 500.0},
    {"A coil carries I = 3.0 +/- 0.1 A in a field B = (1.50 ± 0.02) × 10⁻² T at right angles, over L = 0.40 m. Force?",
     "magnetic_force_wire", "F", 0.018},
    {"Cart: m = 0.50 kg (± 0.01); a = 3.0 m/s² ± 2%. Compute the net force.", "newton_second", "F", 1.5},
    {"Lamp: V = 12.0 V (uncertainty 0.1 V); I = 2.0 A with an error of 0.05 A. Compute the power.", "electric_power", "P",
     24.0},
    // a unit in brackets after a name or symbol
    {"Heater run. V (V) = 230; R (Ω) = 46. Compute the power dissipated.", "ohm_power_voltage", "P", 1150.0},
    {"Cell test. Q (mA·h) = 1500; I (in A) = 0.30. Compute the discharge time.", "charge_current", "t", 18000.0},
    {"Rod. L0 (m) = 2.000; α = 12 × 10⁻⁶ K⁻¹; ΔL (mm) = 1.2 ± 0.1. Compute the temperature rise.", "linear_expansion",
     "dT", 50.0},
    {"Bob data: m [g] = 400; v (m/s) = 2.0; r (cm) = 80 on a circle. Compute the centripetal force.",
     "centripetal_force", "F", 2.0},
    // problem numbers, part letters, run numbers and local quantities
    {"8.3 A 4.0 kg crate is pulled by a net force of 20 N. (a) Find its acceleration.", "newton_second", "a", 5.0},
    {"17.5 (a) What is the kinetic energy of a 2.0 kg ball moving at 3.0 m/s?", "kinetic_energy", "K", 9.0},
    {"3.14 1.5 mol of an ideal gas at 300 K fill 0.020 m³. (a) Find its pressure.", "ideal_gas_moles", "P",
     1.5 * 8.314462618 * 300 / 0.020},
    {"Lab note, run 7. Mass on the balance m (kg) = 5.00; weight W (N) = 49.0. Compute the local gravitational acceleration.",
     "weight", "g", 9.8},
    {"An Atwood machine: m₁ = 3.0 kg and m₂ = 2.0 kg on a pulley with I = 0.010 kg·m² and R = 0.10 m. Find the acceleration.",
     "atwood_massive_pulley", "a", 9.80665 / 6},
    {"Fig. 2.4 shows a 3.0 kg cart pulled by a net force of 12 N. Find its acceleration. [Ans: 4.0 m/s²]", "newton_second",
     "a", 4.0},
    {"A 3.0 kg cart is pulled by a net force of 12 N. (a) Find its acceleration. (Ans. 4.0 m/s²)", "newton_second", "a", 4.0},
    // a heading names what the data are of
    {"Glider. F = 0.60 N; a = 1.5 m/s². Compute the glider's mass.", "newton_second", "m", 0.4},
    {"Experiment 2. P = 60 W; t = 2.0 min. Compute the energy used.", "power_energy", "E", 7200.0},
    // how often a value was read
    {"Pendulum: L (m) = 0.994; T (s) = 2.00 (mean of 10 readings). Compute the gravitational acceleration g.",
     "pendulum_period", "g", 4 * std::numbers::pi * std::numbers::pi * 0.994 / 4.0},
};

TEST(AskLabWording, EachIsAnswered) {
  for (const AnsweredCase& c : kSolved) expect_answered(c, 1e-6);
}

const RepliedCase kReplies[] = {
    // the answer says the uncertainty is not worked with
    {"Spring test: F = 6.0 ± 0.1 N; x = 3.0 cm. Compute the spring constant.", "SOLVED", "spring_force", "k", 200.0,
     "uncertainty ± 0.1 N is not used"},
    // a current at the start stays a value; a formula of time keeps its bracket
    {"2.5 A flows through a 4.0 Ω resistor. What is the voltage across it?", "SOLVED", "ohm", "V", 10.0, nullptr},
    {"The supply gives V(t) = 20 sin(100πt) volts. Find the rms voltage.", "SOLVED", nullptr, nullptr, 20 / std::sqrt(2.0),
     nullptr},
};

TEST(AskLabWording, RepliesAsExpected) {
  for (const RepliedCase& c : kReplies) expect_replied(c);
}

}}  // namespace
}  // namespace corvel
