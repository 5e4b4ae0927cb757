// Motion under a constant acceleration as people write it: the relation that the stated values
// and the wording's states fill, slowing words that sign the one stated rate, a reading that put a
// stated speed on the state the wording fixes, data closed by an arrow or a bare name, shortened
// words, and the speeds that rule out steady travel.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ask_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

constexpr double kG = 9.80665;

const RepliedCase kMotionCases[] = {
    // The relation that the stated values and the states the wording implies fill exactly, however
    // its words rank.
    {"A scooter doing 14 m/s brakes to a halt in 3.5 s. What is its acceleration?", "SOLVED", "velocity_time", "a", -4.0, nullptr},
    {"A van travelling at 18 m/s must stop within 27 m. What acceleration does it need?", "SOLVED", "velocity_displacement", "a", -6.0,
     nullptr},
    {"A lorry going 24 m/s brakes at 3 m/s/s. How long until it halts?", "SOLVED", "velocity_time", "t", 8.0, nullptr},
    // "until it stops" of a turning rate leaves "stops" of a speed be.
    {"A puck gliding at 9 m/s decelerates at 1.5 m/s^2 until it stops. How far does it slide?", "SOLVED", "velocity_displacement", "x",
     27.0, nullptr},
    // A verb of slowing signs the one rate stated; with two rates it is not read.
    {"A flywheel turning at 60 rad/s slows at 4 rad/s^2. What is its angular velocity after 5 s?", "SOLVED", "angular_velocity_time",
     "omega", 40.0, nullptr},
    {"A sled sliding at 10 m/s slowed at 2 m/s^2 for 3 s. What was its final speed?", "SOLVED", "velocity_time", "v", 4.0, nullptr},
    {"A lorry slows down from 25 m/s at a rate of 2 m/s^2. What is its velocity after 4 s?", "SOLVED", "velocity_time", "v", 17.0,
     nullptr},
    // A rate written negative beside slowing words slows the body as they say.
    {"A grinding wheel slows with angular acceleration -8 rad/s^2. What is the tangential acceleration of a point 0.1 m from the axle?",
     "SOLVED", "tangential_acceleration", "a", -0.8, nullptr},
    {"A barge brakes with an acceleration of -0.2 m/s^2 from 4 m/s. How long does it take to stop?", "SOLVED", "velocity_time", "t",
     20.0, nullptr},
    {"A car slows at 2 m/s^2 while a truck accelerates at 1 m/s^2. The car starts at 20 m/s. What is the car's speed after 3 s?",
     "OUT_OF_SCOPE", nullptr, nullptr, 0.0, "slows"},
    // A slowed body that would turn back travels no distance the procedure gives.
    {"A puck sliding at 6 m/s slows at 2 m/s^2 for 5 s. Find its final velocity and the distance it travels.", "NEEDS_INPUT",
     "uniform_acceleration_state", nullptr, 0.0, "turns back"},
    // A reading that put the stated speed on the start "from rest" fixes loses to a complete one.
    {"A bike accelerates from rest to 12 m/s in 6 s. What distance does it cover?", "SOLVED", "average_velocity_displacement", "x", 36.0,
     nullptr},
    {"From rest, a runner attains 8 m/s in 2 s. What distance does she cover?", "SOLVED", "average_velocity_displacement", "x", 8.0,
     nullptr},
    // A speed that no word gives the later state stays where the wording fixes the start: refused.
    {"A ball is dropped from a tower at 5 m/s for 2 s. How far does it fall?", "NEEDS_INPUT", nullptr, nullptr, 0.0, "contradicts"},
    {"A ball dropped from rest hits the ground at 20 m/s. How long did it fall?", "SOLVED", "velocity_time", "t", 20.0 / kG, nullptr},
    // A fall from a place, or a body that comes loose, starts from rest.
    {"A pear falls from a tree 4.5 m above the lawn. How fast is it going when it lands?", "SOLVED", "speed_after_fall_from_rest", "v",
     std::sqrt(2.0 * kG * 4.5), nullptr},
    {"A roof tile comes loose and falls for 1.2 s. How far does it fall?", "SOLVED", "displacement_time", "x", 0.5 * kG * 1.44, nullptr},
    {"A spanner falls off a ledge at 3 m/s for 2 s. How far does it fall?", "NEEDS_INPUT", nullptr, nullptr, 0.0, "contradicts"},
    // A start at a place, with no speed said there, is from rest; "how long a runway" asks a length.
    {"A jet starting at the end of the runway reaches 60 m/s in 30 s. How long a runway does it need?", "SOLVED",
     "average_velocity_displacement", "x", 900.0, nullptr},
    {"A skier starting from the top of a slope accelerates at 1.5 m/s^2 for 4 s. How far does she go?", "SOLVED", "displacement_time",
     "x", 12.0, nullptr},
    {"Starting at the same time, a kart accelerates at 1.5 m/s^2 for 4 s. How far does it go?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     nullptr},
    {"A tram covers 600 m at 12 m/s. How long a time does the trip take?", "SOLVED", "uniform_motion", "t", 50.0, nullptr},
    // A rise to a stated height, asked for its launch speed, is a throw straight up.
    {"A water jet has to reach 7.2 m high. What launch speed does it need?", "SOLVED", "max_height_vertical_throw", "v0",
     std::sqrt(2.0 * kG * 7.2), nullptr},
    {"A flare must rise to a height of 45 m. How fast must it be fired?", "SOLVED", "max_height_vertical_throw", "v0",
     std::sqrt(2.0 * kG * 45.0), nullptr},
    {"A shell fired at 40 degrees must reach a height of 45 m. What launch speed?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    // A body that falls from rest, or falls for a time, falls at g; in a liquid it does not.
    {"A pebble falls from rest for 1.5 s. How far does it fall?", "SOLVED", "displacement_time", "x", 0.5 * kG * 2.25, nullptr},
    {"A conker is released from rest and falls for 0.8 s. How fast is it moving?", "SOLVED", "velocity_time", "v", kG * 0.8, nullptr},
    {"A marble is dropped into a tall jar of glycerine and falls for 2 s. How far does it fall?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     nullptr},
    // "How tall" asks a length.
    {"A brick dropped off a roof hits the ground 1.5 s later. How tall is the building?", "SOLVED", "displacement_time", "x",
     0.5 * kG * 2.25, nullptr},
    // A landing speed starts the run to the stop.
    {"A jet lands at 60 m/s and must stop within 900 m. What acceleration does it need?", "SOLVED", "velocity_displacement", "a", -2.0,
     nullptr},
    // A bracket of instructions before the closing "?" asks nothing, whatever its verb.
    {"A car moving at 20 m/s stops in 50 m. What is its acceleration (give the sign)?", "SOLVED", "velocity_displacement", "a", -4.0,
     nullptr},
    // An arrow, or a bare name closing the data without a "?", asks.
    {"u = 0 m/s, a = 2 m/s^2, t = 4 s -> v and s?", "SOLVED", "uniform_acceleration_state", "v", 8.0, nullptr},
    {"initial speed 4 m/s, acceleration 3 m/s^2, distance 20 m, final speed", "SOLVED", "velocity_displacement", "v", std::sqrt(136.0),
     nullptr},
    {"on the moon g = 1.6 m/s^2, ball thrown straight up at 8 m/s, max height", "SOLVED", "max_height_vertical_throw", "h", 20.0,
     "g = 1.6"},
    // Shortened words before their nouns; "during" ends the asked words.
    {"flywheel at 40 rad/s, ang. acceleration 2 rad/s^2, ang. velocity after 5 s?", "SOLVED", "angular_velocity_time", "omega", 50.0,
     nullptr},
    {"A cyclist rides 12 km in 40 min. avg. speed?", "SOLVED", "uniform_motion", "v", 5.0, nullptr},
    {"A boat moving at 3 m/s accelerates at 0.5 m/s^2 for 6 s. Find the displacement during this interval.", "SOLVED",
     "displacement_time", "x", 27.0, nullptr},
    {"She walked 1.8 km in 30 min. What was her average speed?", "SOLVED", "uniform_motion", "v", 1.0, nullptr},
    {"A trolley on a frictionless track tilted at 10 degrees. What is its acceleration along the track?", "SOLVED",
     "acceleration_frictionless_incline", "a", kG * std::sin(10.0 * std::numbers::pi / 180.0), nullptr},
    // A speed that changes rules out steady travel, and the average of two velocities is no symbol.
    // The distance covered, where neither speed is negative, is the displacement: never the steady
    // travel's 72 m.
    {"A kart goes from rest to 12 m/s in 6 s. Distance covered?", "SOLVED", "average_velocity_displacement", "x", 36.0, nullptr},
    {"A tram slows uniformly from 15 m/s to 5 m/s in 8 s. Find the distance covered while braking.", "SOLVED",
     "average_velocity_displacement", "x", 80.0, nullptr},
    {"A coach speeds up from 12 m/s to 20 m/s at 0.8 m/s^2. Distance travelled?", "SOLVED", "velocity_displacement", "x", 160.0,
     nullptr},
    {"A puck slides at 6 m/s and slows at 2 m/s^2 for 5 s. Distance travelled?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    {"A ball thrown up at 10 m/s comes back at -10 m/s after 2 s. What distance has it travelled?", "OUT_OF_SCOPE", nullptr, nullptr,
     0.0, nullptr},
    {"A car starts from rest and travels 100 m in 10 s. What is its average speed?", "NEEDS_INPUT", nullptr, nullptr, 0.0, "average"},
};

TEST(AskMotionWording, EachIsReadAsWritten) {
  for (const RepliedCase& c : kMotionCases) expect_replied(c);
}

// The moment a speed is asked at: "at the end", "then", and the bottom or the top as the data sends
// the body down or up. A speed the words leave at the start is not the asked start's.
const RepliedCase kMomentCases[] = {
    {"A cart moving at 2 m/s accelerates at 0.6 m/s^2 over 30 m. What is its speed at the end?", "SOLVED", "velocity_displacement", "v",
     std::sqrt(40.0), nullptr},
    {"A sled starts down a slope at 3 m/s and accelerates at 2 m/s^2 for 4 s. How fast is it moving at the bottom?", "SOLVED",
     "velocity_time", "v", 11.0, nullptr},
    {"A cyclist climbs a hill, slowing at 0.5 m/s^2 from 8 m/s over 40 m. What is her speed at the top?", "SOLVED",
     "velocity_displacement", "v", std::sqrt(24.0), nullptr},
    {"A ball rolls down a 10 m ramp with acceleration 1.2 m/s^2 and is moving at 6 m/s at the bottom. How fast was it moving at the top?",
     "SOLVED", "velocity_displacement", "v0", std::sqrt(12.0), nullptr},
    {"A wheel spinning at 4 rad/s speeds up with angular acceleration 2 rad/s^2 for 3 s. What is its angular velocity at the end?",
     "SOLVED", "angular_velocity_time", "omega", 10.0, nullptr},
    {"A car moving at 20 m/s accelerates at 4 m/s^2 over 30 m. What was its speed at the start?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     nullptr},
    {"A ball moving at 5 m/s rolls up and down a hill accelerating at 1 m/s^2 over 10 m. What is its speed at the bottom?",
     "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
};

TEST(AskMotionWording, ASpeedIsAskedAtTheMomentTheWordsName) {
  for (const RepliedCase& c : kMomentCases) expect_replied(c);
}

// A count of cycles in a time is a frequency ("72 times a minute"); a rate of turning written beside
// the frequency it equals counts once; a wheel's radius is no wavelength.
const RepliedCase kRateCases[] = {
    {"A bee flaps its wings 200 times per second. What is the period of one flap?", "SOLVED", "period_frequency", "T", 0.005, nullptr},
    {"A resting heart beats 75 times a minute. What is the period of one beat?", "SOLVED", "period_frequency", "T", 0.8, nullptr},
    {"A tuning fork makes 512 vibrations each second. What is the period of a vibration?", "SOLVED", "period_frequency", "T",
     1.0 / 512.0, nullptr},
    {"A ceiling fan spins 4 times per second. What is its angular velocity?", "SOLVED", "angular_frequency", "omega",
     8.0 * std::numbers::pi, nullptr},
    {"A lathe turns at 600 rpm, which is a frequency of 10 Hz. What is the period of one turn?", "SOLVED", "period_frequency", "T", 0.1,
     "counted once"},
    {"A lathe turns at 600 rpm and a grinder at 30 Hz. What is the lathe's period?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    {"A bicycle wheel of radius 0.35 m turns at 3 Hz. What is the speed of a point on its rim?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0,
     nullptr},
    // An engine's cycles per second are left to what a cycle does.
    {"An engine of efficiency 30% takes in 50 kJ per cycle at 20 cycles per second. How much work does it do?", "OUT_OF_SCOPE", nullptr,
     nullptr, 0.0, nullptr},
};

// "(no air resistance)" and "without air drag" leave out what the model never holds, as "ignore air
// resistance" does; a stated air resistance stays unread.
const RepliedCase kNoAirCases[] = {
    {"A grasshopper jumps 0.45 m straight up (no air resistance). What launch speed does it need?", "SOLVED",
     "max_height_vertical_throw", "v0", std::sqrt(2.0 * kG * 0.45), "assumes anyway"},
    {"A coin is dropped down a 20 m well without air drag. How long does it take to reach the bottom?", "SOLVED", "displacement_time",
     "t", std::sqrt(40.0 / kG), nullptr},
    {"A parachutist of mass 80 kg falls with an air resistance of 300 N. What is her acceleration?", "NEEDS_INPUT", nullptr, nullptr,
     0.0, "air resistance"},
    // Losses and every other effect are left out as well.
    {"A 1.5 kW heater supplies 90 kJ of energy. How long does it take, ignoring losses?", "SOLVED", "power_energy", "t", 60.0,
     "assumes anyway"},
    {"Mars has mass 6.4e23 kg and radius 3390 km. Find the escape speed from its surface, ignoring everything else.", "SOLVED",
     "escape_speed", "v", std::sqrt(2.0 * 6.6743e-11 * 6.4e23 / 3.39e6), nullptr},
};

TEST(AskMotionWording, NoAirResistanceIsWhatTheModelAssumes) {
  for (const RepliedCase& c : kNoAirCases) expect_replied(c);
}

// "at rest relative to the hoop": the turning body is the frame a bead's equilibrium is set in;
// another frame is not read.
const RepliedCase kFrameCases[] = {
    {"A bead threaded on a hoop of radius 0.25 m, spinning at 8 rad/s about its vertical diameter, stays at rest relative to the hoop. "
     "At what angle from the bottom?",
     "SOLVED", "bead_hoop_equilibrium", "theta", std::acos(kG / (64.0 * 0.25)), nullptr},
    {"A bead threaded on a hoop of radius 0.25 m, spinning at 8 rad/s about its vertical diameter, stays at rest relative to the bench. "
     "At what angle from the bottom?",
     "NEEDS_INPUT", nullptr, nullptr, 0.0, "relative to"},
    // At rest relative to the ground, the bead is not at rest on its spinning hoop.
    {"A bead on a spinning hoop stays at rest relative to the ground. The hoop has radius 0.3 m and spins at 9 rad/s. Find the angle.",
     "NEEDS_INPUT", nullptr, nullptr, 0.0, "relative to"},
};

// "The period" of a Foucault pendulum's plane of swing is its precession period.
constexpr double kEarthRotation = 7.2921159e-5;
const double kFoucaultAt30 = 2.0 * std::numbers::pi / (kEarthRotation * 0.5);
const RepliedCase kPrecessionCases[] = {
    {"A Foucault pendulum hangs at latitude 30 degrees. What is the period of rotation of its plane of swing?", "SOLVED",
     "foucault_precession_period", "T", kFoucaultAt30, nullptr},
    {"A Foucault pendulum hangs at latitude 30 degrees. What is the period of its swing plane?", "SOLVED",
     "foucault_precession_period", "T", kFoucaultAt30, nullptr},
};

TEST(AskMotionWording, APrecessionAskedAsAPeriod) {
  for (const RepliedCase& c : kPrecessionCases) expect_replied(c);
}

TEST(AskMotionWording, ABeadAtRestRelativeToItsHoop) {
  for (const RepliedCase& c : kFrameCases) expect_replied(c);
}

TEST(AskMotionWording, ACountInATimeIsAFrequency) {
  for (const RepliedCase& c : kRateCases) expect_replied(c);
}

}}  // namespace
}  // namespace corvel
