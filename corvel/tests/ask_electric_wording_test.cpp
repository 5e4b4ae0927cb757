// Circuits, alternating quantities, capacitors and magnetic fields as problems word them: a
// waveform read as its peak, a meter's rms reading, a wire's or a loop's diameter, a rating, an
// acute angle, and the value that already is the asked one refused.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "velk/ask.h"
#include "ask_test_support.h"
#include "corvel/lib.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

const RepliedCase kWaveformCases[] = {
    // Amplitude times a sine or cosine is the peak; its unit beside the amplitude, after the
    // waveform, or named by the symbol.
    {"The mains voltage is v = 325 sin 314t. What is its rms value?", "SOLVED", "rms_voltage", "Vrms", 325.0 / std::sqrt(2.0), nullptr},
    {"An alternator gives e = (340 V) cos(120πt). Find the effective voltage.", "SOLVED", "rms_voltage", "Vrms",
     340.0 / std::sqrt(2.0), nullptr},
    {"A source supplies V = 170 sin(377 t) volts. Calculate the rms voltage.", "SOLVED", "rms_voltage", "Vrms", 170.0 / std::sqrt(2.0),
     nullptr},
    {"The current is I(t) = 2.0 A sin(2π·60t). What is the rms current?", "SOLVED", "rms_current", "Irms", 2.0 / std::sqrt(2.0), nullptr},
    {"A lamp draws $i(t) = 300\\,\\mathrm{mA}\\,\\cos(100\\pi t)$. Find the r.m.s. current.", "SOLVED", "rms_current", "Irms",
     0.3 / std::sqrt(2.0), nullptr},
    {"The current is given by i = 4 sin(100 π t) amperes. What does an rms ammeter read?", "SOLVED", "rms_current", "Irms",
     4.0 / std::sqrt(2.0), nullptr},
    // A displacement's or a velocity's waveform is no voltage, and a sine of a fixed angle no waveform.
    {"A particle moves as x(t) = 0.05 sin(10t) m. What is its rms voltage?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    {"The velocity is v = 20 sin(5t) m/s. What is its rms voltage?", "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
    {"A ball's vertical velocity is v = 20 sin(30°) m/s. How high does it rise?", "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
    // The stated value already is the asked one: not the other measure's.
    {"The voltage across a resistor is V = 20 cos(50t) V. What is the peak voltage?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     "is named as the asked peak voltage"},
    {"The voltage has a peak of 20 V. What is the peak voltage?", "NEEDS_INPUT", nullptr, nullptr, 0.0, "is named as the asked peak voltage"},
    {"What is the peak voltage of a 240 V rms supply?", "SOLVED", "rms_voltage", "V0", 240.0 * std::sqrt(2.0), nullptr},
};

TEST(AskElectricWording, WaveformsReadAsTheirPeak) {
  for (const RepliedCase& c : kWaveformCases) expect_replied(c);
}

const RepliedCase kMeasureCases[] = {
    // "peak value", "maximum value" and "rms" alone ask that measure of the stated quantity.
    {"The rms current in a lamp is 0.5 A. What is the peak value?", "SOLVED", "rms_current", "I0", 0.5 * std::sqrt(2.0), nullptr},
    {"A sine wave has a peak of 40 V. What is its rms?", "SOLVED", "rms_voltage", "Vrms", 40.0 / std::sqrt(2.0), nullptr},
    {"A heater carries an rms current of 3 A. What is the maximum value of the current?", "SOLVED", "rms_current", "I0",
     3.0 * std::sqrt(2.0), nullptr},
    {"A meter reads 110 V rms across a transformer winding. What is the peak value of the voltage?", "SOLVED", "rms_voltage", "V0",
     110.0 * std::sqrt(2.0), "transformer"},
    // An AC meter reads the rms value.
    {"An AC ammeter in a heater circuit reads 3.0 A. What is the peak current?", "SOLVED", "rms_current", "I0", 3.0 * std::sqrt(2.0),
     nullptr},
    {"A sinusoidal supply peaks at 170 V. What does an AC voltmeter read?", "SOLVED", "rms_voltage", "Vrms", 170.0 / std::sqrt(2.0),
     nullptr},
};

TEST(AskElectricWording, MeasureOfTheStatedQuantity) {
  for (const RepliedCase& c : kMeasureCases) expect_replied(c);
}

const RepliedCase kDiameterCases[] = {
    // A wire's diameter gives its cross-section where the relation takes an area.
    {"A copper wire 0.40 mm in diameter and 2.0 m long has resistivity 1.7e-8 ohm m. What is its resistance?", "SOLVED", "resistivity",
     "R", 1.7e-8 * 2.0 / (std::numbers::pi * 0.2e-3 * 0.2e-3), "circle of radius"},
    {"A 5.0 m long aluminium wire has a resistance of 0.2 ohm and a diameter of 1.0 mm. What is its resistivity?", "SOLVED",
     "resistivity", "rho", 0.2 * std::numbers::pi * 0.5e-3 * 0.5e-3 / 5.0, nullptr},
    {"What length of wire of diameter 0.2 mm and resistivity 4.9e-7 ohm m has a resistance of 10 ohm?", "SOLVED", "resistivity", "L",
     10.0 * std::numbers::pi * 0.1e-3 * 0.1e-3 / 4.9e-7, nullptr},
    // The diameter of a loop made of thin wire is the loop's.
    {"A circular loop of thin copper wire with a diameter of 12 cm carries 4.0 A. Find the magnetic field at its centre.", "SOLVED",
     "loop_center_field", "B", 4e-7 * std::numbers::pi * 4.0 / (2 * 0.06), nullptr},
    // A straight wire's diameter is no distance from it.
    {"A long straight wire of diameter 2 mm carries 5 A. What is the magnetic field 10 cm from it?", "OUT_OF_SCOPE", nullptr, nullptr,
     0.0, nullptr},
};

TEST(AskElectricWording, DiametersOfWiresAndLoops) {
  for (const RepliedCase& c : kDiameterCases) expect_replied(c);
}

const RepliedCase kSituationCases[] = {
    // A situation phrase does not run on from the data into a terse closing question:
    // "... resistor. voltage" is no "resistor voltage".
    {"A 2200 uF capacitor is charged to 25 V and then connected across a 1.5 kOhm resistor. voltage after 5 s?", "SOLVED",
     "rc_discharging", "V", 25.0 * std::exp(-5.0 / (1500.0 * 2200e-6)), nullptr},
    {"cap 470 uF at 12 V starts discharging thru 2 kohm resistor, voltage after 300 ms?", "SOLVED", "rc_discharging", "V",
     12.0 * std::exp(-0.3 / (2000.0 * 470e-6)), nullptr},
    {"A 10 uF capacitor charges through a 100 kohm resistor from a 9 V battery. voltage after 1 s?", "SOLVED", "rc_charging", "V",
     9.0 * (1.0 - std::exp(-1.0)), nullptr},
    // Turns wound over a length give the turns per length.
    {"A long solenoid has 1500 turns over 0.60 m. What current gives a field of 4.0 mT inside?", "SOLVED", "solenoid_field", "I",
     4.0e-3 / (4e-7 * std::numbers::pi * 2500.0), "turns over"},
    {"A coil of 500 turns is wound along 25 cm of tube and carries 2 A. What is the field inside?", "SOLVED", "solenoid_field", "B",
     4e-7 * std::numbers::pi * 2000.0 * 2.0, nullptr},
    // A single circular turn is a loop.
    {"What radius must a single circular turn of wire have for 2.0 A to give 5.0e-5 T at its centre?", "SOLVED", "loop_center_field", "r",
     4e-7 * std::numbers::pi * 2.0 / (2 * 5.0e-5), nullptr},
    // A question verb after "to" says what the asked quantity does.
    {"Find the current needed in a loop of radius 4 cm to give a field of 0.1 mT at its centre.", "SOLVED", "loop_center_field", "I",
     2 * 0.04 * 1e-4 / (4e-7 * std::numbers::pi), nullptr},
    {"Use Ohm's law to find the current through a 10 ohm resistor with 5 V across it.", "SOLVED", "ohm", "I", 0.5, nullptr},
    // "the stored energy" of the energy stored in a capacitor.
    {"A camera flash capacitor of 220 uF is charged to 250 V. Find the stored energy.", "SOLVED", "capacitor_energy", "Ecap",
     0.5 * 220e-6 * 250.0 * 250.0, nullptr},
    // A component set by hand is named by what it sets.
    {"A radio's tuned circuit has a 0.5 mH coil. To what capacitance must the tuning capacitor be set to receive 600 kHz?", "SOLVED",
     "lc_resonance", "C", 1.0 / (4 * std::numbers::pi * std::numbers::pi * 600e3 * 600e3 * 0.5e-3), nullptr},
    {"A tuned circuit must resonate at 1.0 MHz with a 250 pF capacitor. What must the variable inductor be set to?", "SOLVED",
     "lc_resonance", "L", 1.0 / (4 * std::numbers::pi * std::numbers::pi * 1e12 * 250e-12), nullptr},
    {"What size capacitor resonates with a 10 mH inductor at 5 kHz?", "SOLVED", "lc_resonance", "C",
     1.0 / (4 * std::numbers::pi * std::numbers::pi * 25e6 * 10e-3), nullptr},
    {"What size resistor draws 2 A from a 12 V supply?", "SOLVED", "ohm", "R", 6.0, nullptr},
    {"How many coulombs pass a point when 0.5 A flows for 1 hour?", "SOLVED", "charge_current", "Q", 1800.0, nullptr},
};

TEST(AskElectricWording, SituationsAndComponents) {
  for (const RepliedCase& c : kSituationCases) expect_replied(c);
}

const RepliedCase kFieldAndRatingCases[] = {
    // A field strength is the magnetic field's where its symbol B or a magnetic device is named.
    {"A 3 uC charge crosses B at 30 deg with speed 800 m/s and feels 6.0e-4 N. What field strength B?", "SOLVED", "magnetic_force_charge",
     "B", 6.0e-4 / (3e-6 * 800.0 * 0.5), nullptr},
    {"An electron (9.11e-31 kg, 1.6e-19 C) circles with radius 2 cm at 3e6 m/s in a cyclotron. What field strength is needed?", "SOLVED",
     "cyclotron_radius", "B", 9.11e-31 * 3e6 / (1.6e-19 * 0.02), nullptr},
    {"A charge of 4 uC feels a force of 0.02 N at point B. What is the field strength?", "SOLVED", "electric_force_in_field", "Ef", 5000.0,
     nullptr},
    // A power before a resistor is its rating where the question asks what the rating allows.
    {"A 0.5 W resistor of 470 ohm. What is the maximum voltage it can safely take?", "SOLVED", "ohm_power_voltage", "V",
     std::sqrt(0.5 * 470.0), nullptr},
    {"A 100 ohm resistor is rated at 2 W. What is the max current it can carry without exceeding its power rating?", "SOLVED",
     "ohm_power_current", "I", std::sqrt(0.02), nullptr},
    {"A 2 W resistor of 100 ohm: what current flows through it?", "NEEDS_INPUT", nullptr, nullptr, 0.0, "not a unit of resistance"},
};

TEST(AskElectricWording, FieldStrengthsAndRatings) {
  for (const RepliedCase& c : kFieldAndRatingCases) expect_replied(c);
}

const RepliedCase kAngleRangeCases[] = {
    // "acute" and "obtuse" choose between the two angles a sine allows; without them both stand.
    {"A 2 uC charge moving at 400 m/s in a 0.5 T field feels 2e-4 N. Find the acute angle between its velocity and the field.", "SOLVED",
     "magnetic_force_charge", "theta", std::numbers::pi / 6.0, "the acute one"},
    {"A 2 uC charge moving at 400 m/s in a 0.5 T field feels 2e-4 N. What obtuse angle could its velocity make with the field?", "SOLVED",
     "magnetic_force_charge", "theta", 5.0 * std::numbers::pi / 6.0, "the obtuse one"},
    {"A 2 uC charge moving at 400 m/s in a 0.5 T field feels 2e-4 N. Find the angle between its velocity and the field.", "AMBIGUOUS",
     "magnetic_force_charge", "theta", 0.0, nullptr},
    {"A 0.30 m wire carrying 5.0 A feels 0.45 N in a 0.60 T field. At what acute angle to the field does it lie?", "SOLVED",
     "magnetic_force_wire", "theta", std::asin(0.45 / (5.0 * 0.30 * 0.60)), "the acute one"},
};

TEST(AskElectricWording, AcuteOrObtuseAngle) {
  for (const RepliedCase& c : kAngleRangeCases) expect_replied(c);
}

const RepliedCase kCountedElementCases[] = {
    // Equal elements counted in words take their combination where the connection is stated:
    // resistances and inductances add in series, capacitances in parallel, equal cells in series.
    {"A 220 uF capacitor discharges through two 4.7 kohm resistors joined in series. What is the time constant?", "SOLVED",
     "rc_time_constant", "tau", 220e-6 * 9400.0, "2 resistors of 4.7 kohm each in series"},
    {"A capacitor of 50 uF sits in series with a pair of identical 2 kΩ resistors. Find the time constant.", "SOLVED",
     "rc_time_constant", "tau", 50e-6 * 4000.0, nullptr},
    {"The resistance is made of three resistors of 30 ohm each in parallel, and the 10 uF capacitor discharges through them. "
     "Time constant?",
     "SOLVED", "rc_time_constant", "tau", 10e-6 * 10.0, nullptr},
    {"Two identical 10 uF capacitors are wired in series with a 50 kohm resistor. What is the time constant?", "SOLVED",
     "rc_time_constant", "tau", 5e-6 * 50e3, nullptr},
    {"A 40 mH coil in series with two 20 ohm resistors: what is the time constant?", "SOLVED", "rl_time_constant", "tau",
     0.04 / 40.0, nullptr},
    {"Four 8 ohm lamps are connected in parallel to a 6 V battery. What current does the battery deliver?", "SOLVED", "ohm", "I",
     6.0 / 2.0, nullptr},
    {"A 9 V supply is connected across three 150 ohm resistors in series. What power is dissipated?", "SOLVED", "ohm_power_voltage",
     "P", 81.0 / 450.0, nullptr},
    {"Three 1.5 V cells in series drive a current through a 9 ohm bulb. What is the current?", "SOLVED", "ohm", "I", 0.5, nullptr},
    {"Two 4 uF capacitors connected in parallel are charged from a 20 V supply. How much charge do they hold?", "SOLVED",
     "capacitance_definition", "Q", 8e-6 * 20.0, nullptr},
    {"Two 3 ohm resistors in parallel carry a total current of 4 A. What is the voltage across them?", "SOLVED", "ohm", "V", 6.0,
     nullptr},
    {"Two 6 uF capacitors in series are connected to a 10 V battery. How much energy do they store?", "SOLVED", "capacitor_energy",
     "Ecap", 0.5 * 3e-6 * 100.0, nullptr},
    {"A 12 V battery is joined to three resistors in parallel, each of resistance 18 ohm. What current does the battery supply?",
     "SOLVED", "ohm", "I", 2.0, nullptr},
    // Without the connection, with another element of the kind, or about one element, it is not answered;
    // nor is a value that may be the combination's ("in parallel with a capacitance of 4 uF").
    {"Two capacitors in parallel with a capacitance of 4 uF are charged to 10 V. What charge do they store?", "NEEDS_INPUT", nullptr,
     nullptr, 0.0, nullptr},
    {"A 100 uF capacitor discharges through two 10 kohm resistors. What is the time constant?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     nullptr},
    {"Two 6 ohm resistors in series are connected to a 12 V battery. What current flows through one of them?", "NEEDS_INPUT", nullptr,
     nullptr, 0.0, nullptr},
    {"Two 6 ohm resistors in series are joined to a 12 V battery. What is the voltage across each resistor?", "NEEDS_INPUT", nullptr,
     nullptr, 0.0, nullptr},
    {"Two 8 ohm resistors in series and a 4 ohm resistor are connected to a 10 V supply. What current flows?", "NEEDS_INPUT", nullptr,
     nullptr, 0.0, nullptr},
    {"Two identical 4 ohm resistors in parallel carry 3 A. What is the power dissipated?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     nullptr},
    {"Two 60 W lamps are connected in parallel to a 230 V supply. What current flows?", "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
};

TEST(AskElectricWording, CountedEqualElements) {
  for (const RepliedCase& c : kCountedElementCases) expect_replied(c);
}

const RepliedCase kCoilLengthCases[] = {
    // A coil's length written before its noun, and its width across, which the field inside a
    // long coil does not take, named as unused.
    {"A 25 cm solenoid of 500 turns carries 1.2 A. What is the magnetic field inside?", "SOLVED", "solenoid_field", "B",
     4e-7 * std::numbers::pi * 2000.0 * 1.2, nullptr},
    {"What current must flow in a 0.6 m solenoid wound with 1200 turns for a flux density of 5 mT inside?", "SOLVED",
     "solenoid_field", "I", 0.005 / (4e-7 * std::numbers::pi * 2000.0), nullptr},
    {"A solenoid 80 cm long and 4 cm in radius has 1600 turns carrying 2.5 A. Find the magnetic flux density inside it.", "SOLVED",
     "solenoid_field", "B", 4e-7 * std::numbers::pi * 2000.0 * 2.5, "across the coil is not used"},
    {"Coil data: length 40 cm, diameter 5 cm, 1000 turns, current 0.8 A. Find B inside the solenoid.", "SOLVED", "solenoid_field",
     "B", 4e-7 * std::numbers::pi * 2500.0 * 0.8, nullptr},
    // A loop's radius beside the solenoid is no width of it.
    {"A loop of radius 5 cm and a solenoid 40 cm long with 800 turns carry 1.5 A. What is the magnetic field inside the solenoid?",
     "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
};

TEST(AskElectricWording, CoilLengthAndWidth) {
  for (const RepliedCase& c : kCoilLengthCases) expect_replied(c);
}

const RepliedCase kFieldSourceCases[] = {
    // A field asked without its kind, where a current is stated and no charge, is the magnetic
    // field the current makes; so is its "field strength".
    {"An overhead line carries 150 A. What field does it set up 12 m below?", "SOLVED", "long_wire_field", "B", 2e-7 * 150.0 / 12.0,
     nullptr},
    {"A 0.4 m solenoid of 800 turns has 2 A flowing. Calculate the field inside it.", "SOLVED", "solenoid_field", "B",
     4e-7 * std::numbers::pi * 2000.0 * 2.0, nullptr},
    {"A flat circular loop of radius 6 cm carries 3 A. What field is there at its centre?", "SOLVED", "loop_center_field", "B",
     4e-7 * std::numbers::pi * 3.0 / 0.12, nullptr},
    {"Find the field strength 4 cm from a long straight conductor with 10 A in it.", "SOLVED", "long_wire_field", "B",
     2e-7 * 10.0 / 0.04, nullptr},
    // The conductor's own length, far longer than the distance, is named as unused; a conductor
    // about as long as the distance is no long one.
    {"A cable 1 km long carries 60 A. What magnetic field does it make 3 m away?", "SOLVED", "long_wire_field", "B", 2e-7 * 60.0 / 3.0,
     "conductor's own length"},
    {"A straight wire of length 40 m carries 8 A. Find the magnetic flux density 20 cm from the wire.", "SOLVED", "long_wire_field", "B",
     2e-7 * 8.0 / 0.2, nullptr},
    {"A wire 4 m long carries 5 A. What is the magnetic field 1 m from it?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
};

TEST(AskElectricWording, FieldOfItsSource) {
  for (const RepliedCase& c : kFieldSourceCases) expect_replied(c);
}

const RepliedCase kMeterReadingCases[] = {
    // A meter reads the rms value of the voltage or current stated by its peak.
    {"An alternating supply peaks at 170 V. What would an AC meter across it read?", "SOLVED", "rms_voltage", "Vrms",
     170.0 / std::sqrt(2.0), nullptr},
    {"A sinusoidal current has an amplitude of 3 A. What reading does the ammeter show?", "SOLVED", "rms_current", "Irms",
     3.0 / std::sqrt(2.0), nullptr},
    {"The scope trace of a sine wave has a peak of 9 V. What will a multimeter read?", "SOLVED", "rms_voltage", "Vrms",
     9.0 / std::sqrt(2.0), nullptr},
    {"A heater draws a maximum current of 7 A from the AC mains. What does a series ammeter read?", "SOLVED", "rms_current", "Irms",
     7.0 / std::sqrt(2.0), nullptr},
    // A meter of the other quantity, or two peaks, is not read.
    {"The peak voltage across a lamp is 60 V. What does an ammeter read?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    {"The peak voltage is 40 V and the peak current 3 A. What does the voltmeter read?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0,
     nullptr},
};

TEST(AskElectricWording, MeterReadsTheRmsValue) {
  for (const RepliedCase& c : kMeterReadingCases) expect_replied(c);
}

const RepliedCase kChargedFullyCases[] = {
    // Charged from a source, a capacitor ends at the source's voltage: its final or maximum
    // charge and energy, with the resistor it charges through named as unused.
    {"A 33 uF capacitor charges through a 2.2 kohm resistor from a 10 V battery. What is its final charge?", "SOLVED",
     "capacitance_definition", "Q", 33e-6 * 10.0, "not used"},
    {"A 220 uF capacitor is charged via a 470 ohm resistor by a 6 V supply. Find the maximum energy it stores.", "SOLVED",
     "capacitor_energy", "Ecap", 0.5 * 220e-6 * 36.0, nullptr},
    // Discharging, or after a stated time, it is no longer fully charged.
    {"A 33 uF capacitor charged to 10 V discharges through a 2.2 kohm resistor. What is its final charge?", "OUT_OF_SCOPE", nullptr,
     nullptr, 0.0, nullptr},
    // Part values as parts lists write them.
    {"A 4.7k resistor is in series with a 220u capacitor. What is the time constant?", "SOLVED", "rc_time_constant", "tau",
     4700.0 * 220e-6, nullptr},
    {"What current does a 12 V battery drive through a 2.2k resistor?", "SOLVED", "ohm", "I", 12.0 / 2200.0, nullptr},
    {"A 100n capacitor is charged to 5 V. How much charge does it hold?", "SOLVED", "capacitance_definition", "Q", 100e-9 * 5.0,
     nullptr},
    {"A 3k3 resistor is in series with a 4u7 capacitor. What is the time constant?", "SOLVED", "rc_time_constant", "tau",
     3300.0 * 4.7e-6, nullptr},
    {"How much power does a 6R8 resistor dissipate with 0.5 A through it?", "SOLVED", "ohm_power_current", "P", 0.25 * 6.8, nullptr},
};

const RepliedCase kElementNameCases[] = {
    // A reactance asked by its symbol without a subscript, a capacitor's voltage as its pd.
    {"Find Xc for a 47 nF capacitor at 5 kHz.", "SOLVED", "capacitive_reactance", "X", 1.0 / (2.0 * std::numbers::pi * 5000.0 * 47e-9),
     nullptr},
    {"What is XL of a 30 mH inductor at 2 kHz?", "SOLVED", "inductive_reactance", "X", 2.0 * std::numbers::pi * 2000.0 * 0.03, nullptr},
    {"What capacitance tunes a 40 uH coil to 800 kHz?", "SOLVED", "lc_resonance", "C",
     1.0 / (4.0 * std::numbers::pi * std::numbers::pi * 800e3 * 800e3 * 40e-6), nullptr},
    {"A 1 mF capacitor is charged through a 2 kohm resistor by a 6 V cell. What is the capacitor pd after 3 s?", "SOLVED",
     "rc_charging", "V", 6.0 * -std::expm1(-1.5), nullptr},
};

TEST(AskElectricWording, ElementsByTheirNames) {
  for (const RepliedCase& c : kElementNameCases) expect_replied(c);
}

TEST(AskElectricWording, ChargedFullyAndPartCodes) {
  for (const RepliedCase& c : kChargedFullyCases) expect_replied(c);
}

const RepliedCase kPeakToPeakCases[] = {
    // From trough to crest is twice the peak.
    {"A scope shows a 12 V peak-to-peak sine wave. What is its rms voltage?", "SOLVED", "rms_voltage", "Vrms", 6.0 / std::sqrt(2.0),
     nullptr},
    {"An alternating current has a peak to peak value of 5 A. What is the rms current?", "SOLVED", "rms_current", "Irms",
     2.5 / std::sqrt(2.0), nullptr},
    {"A function generator is set to 8 Vpp. What rms voltage does it give?", "SOLVED", "rms_voltage", "Vrms", 4.0 / std::sqrt(2.0),
     nullptr},
    // A value named as the asked peak, before or after it, is not the rms one.
    {"A signal of 6 V peak is applied. What is the peak voltage?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     "is named as the asked peak voltage"},
    // A wave's displacement from trough to crest is no voltage.
    {"A rope wave has a peak-to-peak displacement of 8 cm. What is its rms voltage?", "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
};

TEST(AskElectricWording, PeakToPeakIsTwiceThePeak) {
  for (const RepliedCase& c : kPeakToPeakCases) expect_replied(c);
}

const RepliedCase kImpliedDischargeCases[] = {
    // A capacitor holding a voltage, joined to a resistance and no source, discharges.
    {"A 50 uF capacitor at 20 V is joined across a 40 kohm resistor. What is its voltage after 1 s?", "SOLVED", "rc_discharging", "V",
     20.0 * std::exp(-0.5), nullptr},
    {"A 1000 uF capacitor at 9 V is connected to a 1 kΩ lamp. How long until its voltage is 3 V?", "SOLVED", "rc_discharging", "t",
     std::log(3.0), nullptr},
    // With a supply in the circuit it charges.
    {"A 50 uF capacitor is connected through a 40 kohm resistor to a 20 V supply. What is its voltage after 1 s?", "SOLVED",
     "rc_charging", "V", 20.0 * -std::expm1(-0.5), nullptr},
};

TEST(AskElectricWording, DischargeWithoutASource) {
  for (const RepliedCase& c : kImpliedDischargeCases) expect_replied(c);
}

}}  // namespace
}  // namespace corvel
