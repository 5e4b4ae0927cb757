// Questions as people write them: the asked quantity by its question word or without one, the
// phrases around it, situations that imply values, readings that agree on one value, data as
// problems state it (constants, unused masses, diameters, changes from and to), words of the
// setting and words that set a sign, and the contradictions and impossible values refused naming
// why.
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

using PlainCase = RepliedCase;

const PlainCase kCases[] = {
    // The asked quantity named by a question word, or standing before "is what" or "= ?".
    {"The peak current in an AC circuit is 10 A. What is its rms value?", "SOLVED", "rms_current", "Irms", 10.0 / std::sqrt(2.0), nullptr},
    {"What is the total resistance when a 100 ohm and a 300 ohm resistor are connected in series?", "SOLVED",
     "two_resistors_series_parallel", "rs", 400.0, nullptr},
    // "How hard" asks the force of its verb: a push, a pull, a spring's or a string's.
    {"A mechanic applies a torque of 60 N m with a wrench 0.3 m long. How hard does she push on the end?", "SOLVED", "torque_lever", "F",
     200.0, nullptr},
    {"A crate is pushed 12 m across a floor with 960 J of work done. How hard was it pushed?", "SOLVED", "work", "F", 80.0, nullptr},
    {"A spring with k = 200 N/m is stretched by 0.15 m. How hard does it pull back?", "SOLVED", "spring_force", "F", 30.0, nullptr},
    {"How hard must a 70 kg skater be pushed to accelerate at 1.5 m/s^2?", "SOLVED", "newton_second", "F", 105.0, nullptr},
    // "total", "output", "overall" qualify the one quantity of their kind that the relation holds.
    {"A crane lifts a 60 kg load through 20 m. What is the total gain in its potential energy?", "SOLVED", "gravitational_pe", "U",
     60.0 * 9.80665 * 20.0, nullptr},
    {"A pump does 90 kJ of work in 3 minutes. What is its average power output?", "SOLVED", "power_energy", "P", 500.0, nullptr},
    {"Where g = 3.7 m/s^2 a rover and its tools weigh 740 N. What is their total mass?", "SOLVED", "weight", "m", 200.0, nullptr},
    // "how far" asks a size: of a value and its negative, the positive one; so does a spring's
    // extension asked by its name, a length.
    {"A spring of constant 800 N/m holds 4 J of elastic energy. How far is it compressed?", "SOLVED", "spring_energy", "x", 0.1,
     "the size is asked"},
    {"A catapult band (k = 1200 N/m) stores 54 J. How far is it pulled back?", "SOLVED", "spring_energy", "x", 0.3, nullptr},
    {"A spring of stiffness 5000 N/m stores 25 J. What is its extension?", "SOLVED", "spring_energy", "x", 0.1, "the size is asked"},
    // A deceleration asked "(give the sign)" is the signed acceleration, negative.
    {"A train slows from 30 m/s to 10 m/s in 20 s. What is its deceleration (give the sign)?", "SOLVED", "velocity_time", "a", -1.0,
     nullptr},
    {"A cyclist brakes from 12 m/s to rest over 18 m. Find the deceleration (signed).", "SOLVED", "velocity_displacement", "a", -4.0,
     nullptr},
    // "How many litres" asks a volume, answered in cubic metres.
    {"How many litres does 5 kg of petrol of density 740 kg/m^3 fill?", "SOLVED", "density", "V", 5.0 / 740.0, nullptr},
    {"How many liters of gas does 2 mol occupy at 300 K and 100 kPa?", "SOLVED", "ideal_gas_moles", "V", 2.0 * 8.314462618 * 300.0 / 1e5,
     nullptr},
    // A value restated in another unit in brackets counts once; a bracket that disagrees stays.
    {"A car moves at 72 km/h (20 m/s). How far does it go in 30 s?", "SOLVED", "uniform_motion", "d", 600.0, nullptr},
    {"A 2 L (= 0.002 m^3) tank holds 0.5 mol of gas at 300 K. What is the pressure?", "SOLVED", "ideal_gas_moles", "P",
     0.5 * 8.314462618 * 300.0 / 0.002, nullptr},
    {"A kettle uses 0.1 kWh (about 360 kJ) in 4 minutes. What is its power?", "SOLVED", "power_energy", "P", 1500.0, nullptr},
    {"A car moves at 72 km/h (25 m/s). How far does it go in 30 s?", "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
    {"A 0.25 kg puck sliding on an air table has 18 J of kinetic energy. Its speed is what?", "SOLVED", "kinetic_energy", "v", 12.0, nullptr},
    {"the current flowing through a 4.7 kohm resistor with 12 V across it = ?", "SOLVED", "ohm", "I", 12.0 / 4700.0, nullptr},
    {"A car headlight filament has a resistance of 1.2 ohm and carries 10 A. Find the voltage developed across it.", "SOLVED", "ohm", "V",
     12.0, nullptr},
    {"A 2.5 m long playground swing behaves like a simple pendulum. What's its period?", "SOLVED", "pendulum_period", "T",
     2.0 * M_PI * std::sqrt(2.5 / 9.80665), nullptr},
    {"A 600 N block rests on an area of 0.3 m^2. What is the pressure the block exerts?", "SOLVED", "pressure_force", "P", 2000.0,
     nullptr},
    {"A sound wave has a frequency of 500 Hz and travels at 340 m/s, then its wavelength will be", "SOLVED", "wave_speed", "lam",
     0.68, nullptr},
    // Situations that imply values.
    {"A stone is dropped from a bridge and hits the water 3 s later. How high is the bridge?", "SOLVED", "displacement_time", "x",
     0.5 * 9.80665 * 9.0, nullptr},
    {"A car moving at 20 m/s brakes to a stop in 4 s. What is its acceleration?", "SOLVED", "velocity_time", "a", -5.0, nullptr},
    {"A ball is thrown straight up at 20 m/s. How high does it go?", "SOLVED", "max_height_vertical_throw", "h", 400.0 / (2 * 9.80665),
     nullptr},
    {"A dropped ball starts at 5 m/s and falls from rest for 2 s. How far does it fall?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     "contradicts a stated value"},
    // A fall from rest through a stated height, or timed to the ground: g and no starting speed,
    // whichever relation of constant acceleration the words rank. A fall the model leaves out
    // (another world's gravity, through a liquid) stays refused.
    {"A ball falls freely from a height of 30 m. How long does it take to reach the ground?", "SOLVED", "displacement_time", "t",
     std::sqrt(2 * 30.0 / 9.80665), nullptr},
    {"Tom drops his keys from a window. They hit the ground 1.5 s later. How high is the window?", "SOLVED", "displacement_time", "x",
     0.5 * 9.80665 * 1.5 * 1.5, nullptr},
    {"An apple falls from the top of a tree 5 m tall. How long does it take to land? Take g = 10 m/s^2.", "SOLVED",
     "displacement_time", "t", 1.0, nullptr},
    {"A stone is dropped on the Moon from a height of 20 m. How long does it take to hit the ground?", "NEEDS_INPUT", nullptr, nullptr,
     0.0, nullptr},
    {"A marble is dropped into a tall jar of honey from 10 cm above the bottom. How long does it take to land?", "NEEDS_INPUT",
     nullptr, nullptr, 0.0, nullptr},
    // The force of an impact is no weight: a body's mass alone does not give it.
    {"A 0.4 kg football strikes a goalpost and bounces back. What average force does the post exert on it?", "NEEDS_INPUT", nullptr,
     nullptr, 0.0, nullptr},
    // "Where" asks for the position of what follows it: the image's, or the object's.
    {"A converging lens has f = 5.0 cm. Where must an object be placed so that a real image forms 7.5 cm behind the lens?",
     "SOLVED", "thin_lens", "d_o", 0.15, nullptr},
    {"Where is the image formed when an object is 30 cm from a converging lens of focal length 10 cm?", "SOLVED", "thin_lens", "d_i",
     0.15, nullptr},
    // Words of the setting change nothing a relation computes: a reading complete without them
    // answers and names them; values they leave over still refuse.
    {"A hydraulic jack lifts a 900 kg car through 0.4 m. How much potential energy does the car gain?", "SOLVED",
     "gravitational_pe", "U", 900 * 9.80665 * 0.4, "'hydraulic' is read as context"},
    {"A step-down transformer delivers 2 A to a 6 ohm heater. What is the voltage across the heater?", "SOLVED", "ohm", "V", 12.0,
     "'transformer' is read as context"},
    {"The potential drop across a 20 ohm lamp is 6 V. What current does it draw?", "SOLVED", "ohm", "I", 0.3,
     "'drop across' is read as context"},
    {"A hydraulic press has pistons of area 0.002 m^2 and 0.1 m^2. A 50 N force pushes the small piston. What force does the large "
     "piston exert?",
     "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    {"A transformer's primary coil of 200 turns takes 240 V and its secondary has 20 turns. What is the secondary voltage?",
     "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    // A reference level named again is the one the height is measured from; a lap of a stated
    // length is the distance round it, but its velocity is nothing; a component that only names a
    // stated value is that value.
    {"A 4 kg crate rests on a shelf 2.5 m above the cellar floor. What is its potential energy relative to the cellar floor?",
     "SOLVED", "gravitational_pe", "U", 4 * 9.80665 * 2.5, nullptr},
    {"A 2 kg ball is 3 m above the ceiling. What is its gravitational potential energy relative to the ceiling?", "SOLVED",
     "gravitational_pe", "U", 2 * 9.80665 * 3.0, nullptr},
    {"A 2 kg ball sits 3 m above the table. What is its potential energy relative to the ground?", "NEEDS_INPUT", nullptr, nullptr,
     0.0, "'relative to'"},
    // A speed relative to the ground is the one every relation takes; relative to another body it
    // is a relative motion.
    {"A 4 kg toboggan slides at 3 m/s relative to the ground. What is its kinetic energy?", "SOLVED", "kinetic_energy", "K", 18.0,
     nullptr},
    {"A swimmer moves at 2 m/s relative to the water for 30 s. How far does she go relative to the bank?", "NEEDS_INPUT", nullptr,
     nullptr, 0.0, "'relative to'"},
    {"A swimmer covers one lap of a 50 m pool in 40 s at a steady pace. How fast does she swim?", "SOLVED", "uniform_motion", "v",
     1.25, nullptr},
    {"A horse gallops one lap of a 1200 m course in 80 s. What is its average velocity?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     "'lap'"},
    {"A 1.5 m steel rod is carried horizontally at 20 m/s through a vertical component of the Earth's magnetic field of 4.0 × 10^-5 "
     "T. What emf is induced across its ends?",
     "SOLVED", "motional_emf", "emf", 1.5 * 20 * 4.0e-5, nullptr},
    {"A shell leaves the gun at 300 m/s at 35° above the horizontal. What is the horizontal component of its velocity?",
     "NEEDS_INPUT", nullptr, nullptr, 0.0, "'horizontal component'"},
    // Slowing wording with no rate stated signs no stated value: a distance or time reads; an asked
    // rate must come out negative, or positive where the deceleration is asked by that name.
    {"A scooter decelerates from 12 m/s to rest in 6 s. How far does it go?", "SOLVED", "average_velocity_displacement", "x", 36.0,
     nullptr},
    {"A lorry decelerates from 25 m/s to 5 m/s in 4 s. What is its acceleration?", "SOLVED", "velocity_time", "a", -5.0, nullptr},
    {"A net retarding force of 6000 N acts on a 1500 kg van. What is the van's deceleration?", "SOLVED", "newton_second", "a", 4.0,
     nullptr},
    {"A net retarding force of 6000 N acts on a 1500 kg van. What is the van's acceleration?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     "asks for a negative acceleration"},
    {"A tram decelerates from 15 m/s to rest in 5 s. What is its deceleration?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     "asks for a positive constant acceleration"},
    // A stated g of a body thrown up slows it, upward taken as positive; the body stays at or above
    // the level it left; a speed asked is a size; downward taken as positive is unread. Earth's g
    // is not implied on another world.
    {"A pebble is thrown straight up at 12 m/s. Take g = 9.8 m/s^2. What is its velocity after 2 s?", "SOLVED", "velocity_time", "v",
     12.0 - 9.8 * 2, "Upward is taken as positive"},
    {"A pebble is thrown straight up at 12 m/s with g = 9.8 m/s^2. What is its velocity after 4 s?", "INVALID_INPUT", nullptr,
     nullptr, 0.0, "below the level it was thrown from"},
    {"A pebble is thrown straight up at 12 m/s with g = 9.8 m/s^2. What is its speed after 2 s?", "NEEDS_INPUT", nullptr, nullptr,
     0.0, "'speed' asks for a positive"},
    {"A pebble is thrown straight up at 12 m/s. Taking downward as positive and g = 9.8 m/s^2, what is its velocity after 2 s?",
     "NEEDS_INPUT", nullptr, nullptr, 0.0, "'downward as positive'"},
    {"A pebble is dropped on Mars. What is its velocity after 2 s?", "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
    {"A coin is dropped on a distant planet. How far does it fall in 3 s?", "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
    // Friction and brakes push against the motion: their work is negative, and work "against
    // friction" is some other force's, so the force's angle is not taken to be along the motion.
    {"How much work is done by friction when a 12 N frictional force acts on a block sliding 2.5 m?", "SOLVED", "work", "W", -30.0,
     nullptr},
    {"A 30 N force acts opposite to the motion of a cart that moves 2 m. What work does the force do?", "SOLVED", "work", "W", -60.0,
     nullptr},
    {"A crate is dragged 4 m across a floor against a friction force of 20 N. How much work is done?", "NEEDS_INPUT", nullptr, nullptr,
     0.0, "it needs: theta"},
    // A negation that restates what the relation assumes ("ignore gravity and drag" of a rocket's
    // burn, "no slip" of a rolling body) changes nothing.
    {"A probe with an exhaust speed of 2500 m/s burns fuel until its mass falls from 800 kg to 400 kg. What change in velocity does "
     "it gain? Ignore gravity and drag.",
     "SOLVED", "rocket_delta_v", "dv", 2500 * std::log(2.0), nullptr},
    {"Hoop: m = 0.5 kg, R = 0.1 m, I = 0.005 kg m^2, rolling (no slip) down a 30° ramp. a = ?", "SOLVED",
     "rolling_incline_acceleration", "a", 9.80665 * 0.5 / 2.0, nullptr},
    // Cooling makes a stated temperature change a fall for a change of length, but not for the heat
    // given out; "by how much" leaves the sign open.
    {"A copper wire 50 m long cools by 20 K. Its coefficient of linear expansion is 1.7e-5 /K. What is its change in length?",
     "SOLVED", "linear_expansion", "dL", 1.7e-5 * 50 * -20.0, "dT = -20 K"},
    {"A 3 kg block of iron (c = 450 J/(kg K)) cools by 20 K. How much heat does it give out?", "SOLVED", "heat", "Q",
     3 * 450 * 20.0, nullptr},
    {"A copper wire 50 m long cools by 20 K. Its coefficient of linear expansion is 1.7e-5 /K. By how much does its length change?",
     "NEEDS_INPUT", nullptr, nullptr, 0.0, "'how much' leaves the sign"},
    // Words that set a sign by the lens equation's convention: a stated size takes the sign and the
    // reply says so; a value written with its sign, an aside stating the convention and a relation
    // of sizes read as they stand; an asked distance the values make positive is refused.
    {"An object is 24 cm from a diverging lens of focal length 8 cm. Find the image distance.", "SOLVED", "thin_lens", "d_i", -0.06,
     "'diverging' makes the focal length negative: f = -8 cm"},
    {"A concave lens of focal length 30 cm forms an image of an object 15 cm away. Where is the image?", "SOLVED", "thin_lens", "d_i",
     -0.1, "f = -30 cm"},
    {"A diverging lens of focal length -12 cm has an object 12 cm in front of it. What is the image distance?", "SOLVED", "thin_lens",
     "d_i", -0.06, nullptr},
    {"A magnifying glass forms a virtual image 25 cm from the lens when the object is 5 cm away. What is the focal length?", "SOLVED",
     "thin_lens", "f", 1.0 / (1.0 / 0.05 - 1.0 / 0.25), "d_i = -25 cm"},
    {"An object stands 6 cm from a convex lens of focal length 10 cm. Find the image distance (take virtual images as negative).",
     "SOLVED", "thin_lens", "d_i", 1.0 / (1.0 / 0.10 - 1.0 / 0.06), nullptr},
    {"A convex mirror has a focal length of 12 cm. What is its radius of curvature?", "SOLVED", "mirror_focal_length", "R", 0.24,
     nullptr},
    {"A converging lens of focal length 5 cm forms a virtual image of an object 20 cm away. Find the image distance.",
     "INVALID_INPUT", nullptr, nullptr, 0.0, "'virtual' makes the image distance negative"},
    // A stated constant in place of the default; a relation whose inputs are the stated values.
    {"How long does it take a ball released from rest to fall 45 m? Take g = 10 m/s^2.", "SOLVED", "displacement_time", "t", 3.0, nullptr},
    {"A car travels at a constant 25 m/s for 12 s. How far does it go?", "SOLVED", "uniform_motion", "d", 300.0, nullptr},
    {"A net force of 600 N acts on a 200 kg trolley. What is its acceleration?", "SOLVED", "newton_second", "a", 3.0, nullptr},
    {"A 5 uF capacitor holds 20 uC of charge. What is the potential difference between the plates?", "SOLVED", "capacitance_definition",
     "V", 4.0, nullptr},
    // Two readings that give one value: answered, naming the relation used.
    {"A bag of flour weighs 24.5 N. Find its mass (g = 9.8 N/kg).", "SOLVED", "weight", "m", 2.5, "gives the same value"},
    // No reading from nothing.
    {"What is the gravitational force between two 5 kg masses 2 m apart?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     "This question was not read"},
    // A constant the problem states, used and named; a mass the relation does not take, named as unused.
    {"A photon has a frequency of 5 × 10^14 Hz. Taking h = 6.63 × 10^-34 J s, what is its energy?", "SOLVED", "photon_energy", "E",
     6.63e-34 * 5e14, "stated h = 6.63e-34 J*s"},
    {"2 mol of an ideal gas at 300 K occupy 0.05 m^3. Taking R = 8.31 J/(mol K), what is the pressure?", "SOLVED", "ideal_gas_moles",
     "P", 2 * 8.31 * 300 / 0.05, "stated R = 8.31"},
    {"A 5 kg box is lifted 2 m. What is its potential energy? Take g = 9.8 m/s^2.", "SOLVED", "gravitational_pe", "U", 5 * 9.8 * 2.0,
     "stated g = 9.8 m/s^2"},
    {"A 2 kg rock falls from rest for 3 s. Take g = 9.8 m/s^2. How fast is it moving?", "SOLVED", "velocity_time", "v", 9.8 * 3,
     "The stated 2 kg is not used"},
    {"A simple pendulum with a 0.5 kg bob is 1.2 m long. What is its period?", "SOLVED", "pendulum_period", "T",
     2.0 * M_PI * std::sqrt(1.2 / 9.80665), "The stated 0.5 kg is not used"},
    {"A stone falls freely from rest off a high bridge. How fast is it falling after 2.5 s? Ignore air resistance.", "SOLVED",
     "velocity_time", "v", 9.80665 * 2.5, "'ignore air resistance' is what the model assumes"},
    // A diameter where a radius is taken.
    {"A steel rod 4 mm in diameter spins at 10 rad/s about its axis. What is the speed of its surface?", "SOLVED", "tangential_speed",
     "v", 10 * 0.002, nullptr},
    {"A circular loop of diameter 10 cm carries a current of 4 A. What is the magnetic field at its centre?", "SOLVED",
     "loop_center_field", "B", 4e-7 * M_PI * 4 / (2 * 0.05), nullptr},
    {"A 22 cm diameter ball of mass 0.6 kg is a uniform solid sphere. What is its moment of inertia?", "SOLVED",
     "inertia_solid_sphere", "Ir", 0.4 * 0.6 * 0.11 * 0.11, nullptr},
    {"Water flows at 2.0 m/s through a pipe of diameter 4.0 cm. What is the volume flow rate?", "SOLVED", "flow_rate_area_speed", "Q",
     M_PI * 0.02 * 0.02 * 2.0, "circle of radius 0.02 m"},
    {"A circular coil of wire 8.0 cm in diameter carries 2 A. What is the magnetic field at its centre?", "SOLVED",
     "loop_center_field", "B", 4e-7 * M_PI * 2 / (2 * 0.04), nullptr},
    // A change given as two values where the relation takes the change.
    {"A 2 kg block of copper is heated from 20 °C to 80 °C. The specific heat of copper is 385 J/(kg K). How much heat does it absorb?",
     "SOLVED", "heat", "Q", 2 * 385 * 60.0, nullptr},
    // A state of rest that a stated or asked speed contradicts; an efficiency above 1.
    {"A parked car at rest is moving at 15 m/s. If its mass is 1000 kg, what is its kinetic energy?", "NEEDS_INPUT", nullptr, nullptr,
     0.0, "contradicts a stated value"},
    {"A 2 kg block sitting perfectly still on a level floor has 16 J of kinetic energy. What is its speed?", "NEEDS_INPUT", nullptr,
     nullptr, 0.0, "it means the asked speed is 0.0 m/s"},
    {"A heat engine takes in 500 J from the hot reservoir and does 700 J of work per cycle. What is its efficiency?", "INVALID_INPUT",
     nullptr, nullptr, 0.0, "above its bound of 1"},
    {"A 2 kg ball moves at 4e8 m/s. What is its kinetic energy?", "INVALID_INPUT", nullptr, nullptr, 0.0, "above its bound of 3e+08"},
    // "How fast" asks the size of the named body's velocity after an elastic collision.
    {"A 1 kg cart moving at 4 m/s collides elastically head on with a 3 kg cart at rest. How fast does the 1 kg cart move "
     "afterwards?",
     "SOLVED", "elastic_collision_first_final", "v1f", 2.0, "The size asked is that of v1f = -2.0 m/s"},
    {"A 1 kg cart moving at 4 m/s collides elastically head on with a 3 kg cart at rest. How fast does the 3 kg cart move "
     "afterwards?",
     "SOLVED", "elastic_collision_second_final", "v2f", 2.0, nullptr},
    // Of the two extensions a spring's energy allows, the length is asked.
    {"A spring of constant 400 N/m holds 8 J of energy. How far is it compressed?", "SOLVED", "spring_energy", "x", 0.2,
     "the size is asked"},
    {"A spring (k = 800 N/m) has 4 J of elastic potential energy. What is its compression?", "SOLVED", "spring_energy", "x", 0.1,
     nullptr},
    // A throw upwards however it is worded.
    {"You want a ball to reach 5 m above your hand. How fast must you throw it upward?", "SOLVED", "max_height_vertical_throw", "v0",
     std::sqrt(2 * 9.80665 * 5.0), nullptr},
    {"A rock is launched upward at 15 m/s. What maximum height does it reach?", "SOLVED", "max_height_vertical_throw", "h",
     15.0 * 15.0 / (2 * 9.80665), nullptr},
    // "How hard" asks a force.
    {"How hard must you push a 20 kg cart to give it an acceleration of 3 m/s^2?", "SOLVED", "newton_second", "F", 60.0, nullptr},
    {"How hard does a 0.5 m wrench need to be pushed, at right angles, to give 30 N m of torque?", "SOLVED", "torque_lever", "F",
     60.0, nullptr},
    {"How hard does a spring of constant 300 N/m pull back when stretched 0.2 m?", "SOLVED", "spring_force", "F", 60.0, nullptr},
    // "total mass" of one body, "average power output".
    {"A net force of 300 N gives a trolley and its load an acceleration of 1.5 m/s^2. What is their total mass?", "SOLVED",
     "newton_second", "m", 200.0, nullptr},
    {"A pump lifts 600 J worth of water in 30 s. What is its average power output?", "SOLVED", "power_energy", "P", 20.0, nullptr},
    // An acceleration written as a multiple of gravity, by a stated g or standard gravity; grams stay grams.
    {"A test pilot pulls 5 g's at the bottom of a loop of radius 300 m. What is her speed?", "SOLVED", "centripetal_acceleration",
     "v", std::sqrt(5 * 9.80665 * 300.0), nullptr},
    {"A trainee in a centrifuge feels 6g (use g = 10 m/s^2) at 5 m from the axis. How fast is he moving?", "SOLVED",
     "centripetal_acceleration", "v", std::sqrt(60.0 * 5.0), nullptr},
    {"A jet flies a 4 G turn at 200 m/s. What is the radius of the turn?", "SOLVED", "centripetal_acceleration", "r",
     200.0 * 200.0 / (4 * 9.80665), nullptr},
    {"A scooter accelerates at 0.25 g from rest. How long does it take to reach 10 m/s?", "SOLVED", "velocity_time", "t",
     10.0 / (0.25 * 9.80665), nullptr},
    {"A 9 g pellet moves at 300 m/s. What is its kinetic energy?", "SOLVED", "kinetic_energy", "K", 0.5 * 0.009 * 300.0 * 300.0,
     nullptr},
    // An angle outside the range its meaning allows: an incline, a latitude.
    {"A sled slides down an icy frictionless hill tilted at 110 degrees. Find its acceleration.", "INVALID_INPUT",
     "acceleration_frictionless_incline", nullptr, 0.0, "incline angle theta = 110° is impossible: it must lie between 0° and 90°"},
    {"A 3 kg crate sits on a ramp at 2 rad to the horizontal. Find the component of its weight along the ramp.", "INVALID_INPUT", nullptr,
     nullptr, 0.0, "is impossible: it must lie between 0° and 90°"},
    {"A sled slides down an icy frictionless hill tilted at 90 degrees. Find its acceleration.", "SOLVED",
     "acceleration_frictionless_incline", "a", 9.80665, nullptr},
    // A number without a unit written as a symbol's value is in that symbol's unit.
    {"A ball is released from rest and falls 20 m. How fast is it going at the bottom? g = 10", "SOLVED",
     "speed_after_fall_from_rest", "v", 20.0, "stated g = 10 m/s^2"},
    // Numbers that label a question or count its marks are no data.
    {"Problem 3 (2 marks). A 4 ohm resistor carries 3 A. What is the voltage across it?", "SOLVED", "ohm", "V", 12.0, nullptr},
    {"Question 2: A spring of constant 200 N/m is stretched 0.1 m. What force does it exert?", "SOLVED", "spring_force", "F", 20.0,
     nullptr},
    {"Worksheet #7 [3 marks]: a 2 kg trolley moves at 3 m/s. What is its kinetic energy?", "SOLVED", "kinetic_energy", "K", 9.0,
     nullptr},
    // A state the wording implies takes no stated value, which goes to the state left.
    {"A 1000 kg car speeds up from rest to 72 km/h. How much net work is done on it?", "SOLVED", "net_work_kinetic_energy", "W",
     0.5 * 1000 * 20.0 * 20.0, nullptr},
    // The time the change takes is left aside by the work-energy change; a power asked is not read so.
    {"A 50 kg skater speeds up from 2 m/s to 6 m/s in 5 s. What net work is done on her?", "SOLVED", "net_work_kinetic_energy", "W",
     0.5 * 50 * (36.0 - 4.0), "5 s is not used"},
    {"A 50 kg skater speeds up from 2 m/s to 6 m/s in 5 s. What is the average power of the net work done on her?", "OUT_OF_SCOPE",
     nullptr, nullptr, 0.0, nullptr},
    {"A cyclist moving at 10 m/s brakes to a stop with a deceleration of 2 m/s^2. How far does she travel?", "SOLVED",
     "velocity_displacement", "x", 25.0, nullptr},
    {"A coin is let fall from a 45 m tower. How long does it take to reach the ground? Take g = 10 m/s^2.", "SOLVED",
     "displacement_time", "t", 3.0, nullptr},
    // A value stated again is one value.
    {"A 12 V battery charges a 100 µF capacitor until it reaches 12 V. How much energy is stored in the capacitor?", "SOLVED",
     "capacitor_energy", "Ecap", 0.5 * 100e-6 * 144.0, nullptr},
    // Turns counted per length, written with a slash.
    {"A long solenoid wound with 20 turns/cm carries 2 A. What is the magnetic field inside?", "SOLVED", "solenoid_field", "B",
     4e-7 * M_PI * 2000.0 * 2.0, nullptr},
    // Values that no words tell apart, in the order stated; a value written as a symbol's is that symbol's.
    {"Masses of 4 kg and 2 kg hang over a pulley of radius 0.1 m and moment of inertia 0.01 kg m^2 in an Atwood machine. What is "
     "their acceleration?",
     "SOLVED", "atwood_massive_pulley", "a", 2.0 * 9.80665 / 7.0, nullptr},
    {"In an Atwood machine m2 = 1 kg and m1 = 3 kg hang over a pulley (R = 0.1 m, I = 0.01 kg m^2). Find their acceleration.",
     "SOLVED", "atwood_massive_pulley", "a", 2.0 * 9.80665 / 5.0, nullptr},
    {"A 20 µF capacitor at 12 V discharges through a resistor, and its voltage is 6 V after 0.5 s. What is the resistance?",
     "SOLVED", "rc_discharging", "R", 0.5 / (20e-6 * std::log(2.0)), nullptr},
    // A relative clause after the asked quantity asks nothing more.
    {"Calculate the resistance of a lamp which draws 0.5 A from a 230 V supply.", "SOLVED", "ohm", "R", 460.0, nullptr},
    // A rate of turning in revolutions is that many turns each second.
    {"A motor turns at 1200 rpm. What is its angular velocity?", "SOLVED", "angular_frequency", "omega", 2.0 * M_PI * 20.0,
     "The stated 1200 rpm is 20.0 Hz"},
    // The potential energy gained or lost, asked by its change.
    {"A 5 kg mass is lifted to a height of 3 m. Calculate the gain in gravitational potential energy.", "SOLVED",
     "gravitational_pe", "U", 5 * 9.80665 * 3.0, nullptr},
    {"A 50 kg climber goes up a 12 m wall. By how much does her potential energy increase? Take g = 10 m/s^2.", "SOLVED",
     "gravitational_pe", "U", 50 * 10 * 12.0, nullptr},
    // A unit joined to its number by a hyphen; what is asked listed after a colon; an average rate.
    {"What's the KE of a 1000-kg car going 30 m/s?", "SOLVED", "kinetic_energy", "K", 0.5 * 1000 * 900.0, nullptr},
    {"A 12-V battery drives a current through a 4-Ω resistor. What current flows?", "SOLVED", "ohm", "I", 3.0, nullptr},
    {"Given: m = 2 kg, v = 3 m/s. Find: kinetic energy.", "SOLVED", "kinetic_energy", "K", 9.0, nullptr},
    {"In 5.0 s a car's velocity changes from 2.0 m/s to 12 m/s. What is its average acceleration?", "SOLVED", "velocity_time", "a",
     2.0, nullptr},
    // Units typed in ASCII, run together or written out, and joined to their number by a hyphen.
    {"What current flows thru a 3.3 kOhm resistor with 6.6 V across it?", "SOLVED", "ohm", "I", 6.6 / 3300.0, nullptr},
    {"A 1.5 KOhm resistor carries 4 mA. What voltage is across it?", "SOLVED", "ohm", "V", 6.0, nullptr},
    {"A trolley of mass 4 kg has momentum 12 kgm/s. What is its speed?", "SOLVED", "momentum", "v", 3.0, nullptr},
    {"A 0.2 kg puck has a momentum of 3 kg.m/s. How fast does it move?", "SOLVED", "momentum", "v", 15.0, nullptr},
    {"A 150-watt lamp is left on for 4 hours. How much energy does it use?", "SOLVED", "power_energy", "E", 150.0 * 4 * 3600,
     nullptr},
    {"A kettle uses 0.5 kilowatt-hours of energy in 15 minutes. What is its power?", "SOLVED", "power_energy", "P",
     0.5 * 3.6e6 / 900.0, nullptr},
    {"A 9-volt battery drives 0.3 A through a lamp. What power does the lamp use?", "SOLVED", "electric_power", "P", 2.7, nullptr},
    {"A 0.5-metre-long wire moves at 4 m/s through a 0.2 T field. What emf is induced?", "SOLVED", "motional_emf", "emf", 0.4,
     nullptr},
    {"A pump moves 0.5 L/s. How long does it take to fill a 20-litre tank?", "SOLVED", "flow_rate_volume_time", "t", 40.0, nullptr},
    {"A runner keeps up 6 metres a second for 50 s. How far does she go?", "SOLVED", "uniform_motion", "d", 300.0, nullptr},
    {"A wire has resistivity 2.8e-8 ohm-m, length 5 m and cross-sectional area 1 mm2. What is its resistance?", "SOLVED",
     "resistivity", "R", 2.8e-8 * 5 / 1e-6, nullptr},
    {"A force of 40 N gives an impulse of 8 newton seconds. How long does it act?", "SOLVED", "impulse", "t", 0.2, nullptr},
    {"A 3 kg cart accelerates at 1.5 meters/second^2. What is the net force?", "SOLVED", "newton_second", "F", 4.5, nullptr},
    {"A weight of 60 N rests on 3 sq cm. What pressure does it exert?", "SOLVED", "pressure_force", "P", 60.0 / 3e-4, nullptr},
    {"A bus drives at 30 miles per hour for 0.5 hours. How far does it go?", "SOLVED", "uniform_motion", "d", 30 * 1609.344 * 0.5,
     nullptr},
    {"A charge of 4 microC is in a field of 500 N/C. What force acts on it?", "SOLVED", "electric_force_in_field", "F", 2e-3, nullptr},
    {"m = 4 [kg], a = 3 [m/s^2]. What is the force?", "SOLVED", "newton_second", "F", 12.0, nullptr},
    {"A 2 kilo-ohm resistor carries 5 mA. What is the voltage across it?", "SOLVED", "ohm", "V", 10.0, nullptr},
    {"A 220 micro farad capacitor is charged to 10 V. How much charge does it hold?", "SOLVED", "capacitance_definition", "Q",
     2.2e-3, nullptr},
    {"A truck of 2.5 metric tons moves at 10 m/s. What is its kinetic energy?", "SOLVED", "kinetic_energy", "K", 125000.0, nullptr},
    {"Mass (kg): 2. Speed (m/s): 3. What is the kinetic energy?", "SOLVED", "kinetic_energy", "K", 9.0, nullptr},
    {"R (kOhm) = 2, I (mA) = 3. What is the voltage?", "SOLVED", "ohm", "V", 6.0, nullptr},
    // "Work out" asks as "find" does.
    {"The potential difference across a 6 ohm resistor is 3 V. Work out the current.", "SOLVED", "ohm", "I", 0.5, nullptr},
    // A closing clause that stops at its verb asks for what it names.
    {"If a ball has a mass of 0.5 kg and it moves at 10 m/s, then its momentum will be", "SOLVED", "momentum", "p", 5.0, nullptr},
    {"A 4 ohm resistor carries 3 A. The voltage across it is", "SOLVED", "ohm", "V", 12.0, nullptr},
    // The asked quantity's symbol written after its name.
    {"A mass of 0.4 kg swings on a 1.6 m pendulum. Calculate the period T.", "SOLVED", "pendulum_period", "T",
     2.0 * M_PI * std::sqrt(1.6 / 9.80665), "The stated 0.4 kg is not used"},
    // Terse forms in symbols: the written symbols pick the relation that holds them all.
    {"Q_h = 6 kJ, W = 2 kJ. Qc = ?", "SOLVED", "engine_energy_balance", "Qc", 4000.0, nullptr},
    {"eff = 0.4, Qh = 500 J. W?", "SOLVED", "engine_efficiency", "W", 200.0, nullptr},
    {"Damped oscillator: m = 2 kg, k = 50 N/m, b = 2 kg/s. omega_d = ?", "SOLVED", "damped_angular_frequency", "wd",
     std::sqrt(25.0 - 0.25), nullptr},
    // An orbiting body's mass, which the orbit's relations do not take, is left aside and named.
    {"A satellite of mass 500 kg orbits at 7.0 × 10^6 m from the centre of the Earth (M = 6.0 × 10^24 kg). Find its orbital "
     "period.",
     "SOLVED", "orbital_period", "T", 2.0 * M_PI * std::sqrt(std::pow(7.0e6, 3) / (6.6743e-11 * 6.0e24)), "The stated 500 kg is not used"},
    {"A flywheel with moment of inertia 0.5 kg m^2 accelerates from rest at 2 rad/s^2 for 5 s. What is its final angular "
     "velocity?",
     "SOLVED", "angular_velocity_time", "omega", 10.0, "The stated 0.5 kg*m^2 is not used"},
    // A bare number that opens a range has the unit of its end.
    {"A car speeds up from 2 to 8 m/s in 3 s. What is its acceleration?", "SOLVED", "velocity_time", "a", 2.0, nullptr},
    {"A 3 kg block of copper (c = 385 J/(kg K)) is heated from 20 to 80 °C. How much heat does it absorb?", "SOLVED", "heat", "Q",
     3 * 385 * 60.0, nullptr},
    // Metres per second run together as British texts print them.
    {"A 4.0 kg mass is moving with a velocity of 3.0 ms-1. What is its momentum?", "SOLVED", "momentum", "p", 12.0, nullptr},
    // Where the asked words name no symbol, the kinds of the stated values pick it: the one symbol
    // of the asked kind they leave open. Without telling words, or where they leave no one symbol
    // open, nothing is answered; a question word that counts ("how many") names no kind.
    {"The object sits 25 cm from a lens of focal length 20 cm. How far from the lens does its image appear?", "SOLVED",
     "thin_lens", "d_i", 1.0, "the one quantity that the stated values leave open"},
    {"How far from a lens with f = 25 cm must a slide be placed so that its image forms 1.0 m behind the lens?", "SOLVED", "thin_lens",
     "d_o", 1.0 / 3.0, nullptr},
    {"A lens gives lengths of 20 cm and 60 cm. How far away is it?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    {"How long a copper wire (resistivity 1.7e-8 ohm m, cross-section 1.0 mm^2) has a resistance of 3.4 ohm?", "SOLVED",
     "resistivity", "L", 200.0, nullptr},
    {"How fast must a hoop of radius 0.25 m spin for a bead on it to settle 45° from the bottom?", "SOLVED", "bead_hoop_equilibrium",
     "w", std::sqrt(9.80665 / (0.25 * std::cos(M_PI / 4))), nullptr},
    {"Masses of 3 kg and 2 kg hang over a pulley of radius 0.1 m and moment of inertia 0.02 kg m^2. How fast do the masses "
     "accelerate?",
     "SOLVED", "atwood_massive_pulley", "a", 1.0 * 9.80665 / (5.0 + 0.02 / 0.01), nullptr},
    {"A 60 kg skier stands on a slope tilted at 25 degrees. Calculate the component of his weight acting down the slope.", "SOLVED",
     "weight_component_along_incline", "F", 60 * 9.80665 * std::sin(25 * M_PI / 180), nullptr},
    {"A 0.5 kg mass bobs on a spring of 20 N/m. How many bounces does it make in ten seconds?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0,
     nullptr},
    {"A coil of 500 turns per metre wound on an iron core carries 3 A. What is the field inside?", "NEEDS_INPUT", nullptr, nullptr,
     0.0, "the wording 'iron core' is not read"},
    // A verb of purpose after "to" asks nothing where a question word opens the sentence.
    {"At what angular velocity should a 2 m long arm rotate to give its tip a centripetal acceleration of 50 m/s^2?", "SOLVED",
     "centripetal_acceleration_omega", "omega", 5.0, nullptr},
    // A bracket that closes a question without a question verb is an aside of the asked phrase.
    {"symmetric top: I3 = 0.6 kg m^2, I1 = 0.4 kg m^2, spinning freely at 8 rad/s. precession rate seen from the body (with sign)?",
     "SOLVED", "torque_free_precession", "Omega", 4.0, nullptr},
    // A closing clause that opens with a preposition or gives a symbol its value names nothing: the
    // clause before it asks.
    {"Moment of inertia of a solid disc of mass 2 kg and radius 0.3 m, about its axis?", "SOLVED", "inertia_solid_disk", "Ir", 0.09,
     nullptr},
    {"Kinetic energy of a 1200 kg car, v = 15 m/s?", "SOLVED", "kinetic_energy", "K", 0.5 * 1200 * 15.0 * 15.0, nullptr},
    // "between" a few words before the first of two temperatures: the hotter is the hot reservoir.
    {"A Carnot engine works between two reservoirs at 400 K and 800 K. What is its efficiency?", "SOLVED", "carnot_efficiency", "eff",
     0.5, nullptr},
    {"What is the Carnot efficiency of a heat engine running between heat baths at 600 K and 450 K?", "SOLVED", "carnot_efficiency",
     "eff", 0.25, nullptr},
    // Charges in spelled units.
    {"A 4 microfarad capacitor holds 20 microcoulombs. What is the voltage across it?", "SOLVED", "capacitance_definition", "V", 5.0,
     nullptr},
    // "How much does it weigh" asks its weight; on another world only with that world's g.
    {"How much does a 5 kg bag of flour weigh?", "SOLVED", "weight", "W", 5 * 9.80665, nullptr},
    {"How much does a 12 kg rock weigh on the Moon?", "NEEDS_INPUT", "weight", nullptr, 0.0, nullptr},
    // A question in parts asks more than one relation gives: the procedure whose outputs are its
    // parts answers them all, and a part that no one capability gives is refused.
    {"A motorcyclist moving at 8 m/s accelerates at 2 m/s^2 for 5 s. Work out (a) her final velocity and (b) how far she travels "
     "during the 5 s.",
     "SOLVED", "uniform_acceleration_state", "v", 18.0, nullptr},
    {"A motorcyclist moving at 8 m/s accelerates at 2 m/s^2 for 5 s. Work out (a) her final velocity and (b) her kinetic energy.",
     "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
    // A range that ends at "zero" or at a bare number has the unit of its start.
    {"A trolley's momentum drops from 12 kg m/s to zero in 4 s. What average force acts on it?", "SOLVED",
     "average_force_from_momentum_change", "F", -3.0, nullptr},
    {"A cyclist slows from 10 m/s to 4 in 3 s. What is her acceleration?", "SOLVED", "velocity_time", "a", -2.0, nullptr},
    // A reversal written as a signed pair is read in its signs; without a sign it stays refused.
    {"A tennis ball's momentum goes from 3 kg m/s to -2.5 kg m/s as it rebounds from the racket in 0.01 s. Find the average force "
     "on it.",
     "SOLVED", "average_force_from_momentum_change", "F", -550.0, nullptr},
    {"A tennis ball's momentum goes from 3 kg m/s to 2.5 kg m/s as it rebounds from the racket in 0.01 s. Find the average force "
     "on it.",
     "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    // A temperature drop is a negative change where the relation's sign tells them apart; a size
    // asked of a contraction stays refused.
    {"A 4 m brass pipe (α = 1.9e-5 K^-1) is cooled by 25 K. What is its change in length?", "SOLVED", "linear_expansion", "dL",
     -1.9e-5 * 4 * 25, nullptr},
    {"A 4 m brass pipe (α = 1.9e-5 K^-1) is cooled by 25 K. By how much does it shrink?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0,
     nullptr},
    // Slowing words with no rate stated or asked only tell what the speeds do.
    {"A lorry decelerates from 25 m/s to rest over 125 m. How long does it take?", "SOLVED", "average_velocity_displacement", "t",
     10.0, nullptr},
    {"A lorry decelerates from 25 m/s to rest in 10 s. What is its deceleration?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     "the wording 'decelerates'"},
    // Left out what the relation assumes absent; the total work is the net work.
    {"A rocket's exhaust leaves at 2500 m/s and its mass falls from 800 kg to 400 kg (ignore gravity and drag). What change in "
     "velocity does it gain?",
     "SOLVED", "rocket_delta_v", "dv", 2500 * std::log(2.0), nullptr},
    {"A 2 kg trolley speeds up from 1 m/s to 3 m/s. What is the total work done on it?", "SOLVED", "net_work_kinetic_energy", "W",
     8.0, nullptr},
    // A part's rating in brackets is left aside, and named, where the rest fills the reading.
    {"A 220 µF capacitor (rated 16 V) holds a potential difference of 9 V. How much charge is on it?", "SOLVED",
     "capacitance_definition", "Q", 220e-6 * 9, "The stated rating (rated 16 V) is not used"},
    // "until" and "till" end a range as "to" does.
    {"A 2 kg block of copper (c = 385 J/(kg K)) is warmed from 20 °C till 70 °C. How much heat does it take?", "SOLVED", "heat",
     "Q", 2 * 385 * 50.0, nullptr},
    // A pressure named with its kind outweighs the gauge that reads it.
    {"A pressure gauge on a diver reads an absolute pressure of 300 kPa in fresh water, with 100 kPa at the surface. How deep is "
     "she?",
     "SOLVED", "absolute_pressure_depth", "h", 200e3 / (1000 * 9.80665), nullptr},
    // Words around the asked quantity's name that ask nothing more: a verb after it, an owner's
    // noun no capability uses, a superlative at a stated limit, the drive of greatest amplitude.
    // With no limit stated, the superlative is still asked.
    {"What wavelength corresponds to a photon energy of 2.0 eV?", "SOLVED", "photon_energy_wavelength", "lam",
     6.62607015e-34 * 299792458.0 / (2.0 * 1.602176634e-19), nullptr},
    {"A metronome clicks once every 0.25 s. What is the metronome frequency?", "SOLVED", "period_frequency", "f", 4.0, nullptr},
    {"A cable breaks at tensions above 4.9 kN. What is the heaviest mass it can hold hanging at rest?", "SOLVED",
     "tension_hanging_at_rest", "m", 4900.0 / 9.80665, nullptr},
    {"A 2 W, 50 ohm resistor is wired into a circuit. What is the maximum current it can safely carry?", "SOLVED", "ohm_power_current",
     "I", 0.2, nullptr},
    {"A driven 0.5 kg mass on a 200 N/m spring has a damping constant of 2 kg/s. Which driving angular frequency makes the amplitude "
     "largest?",
     "SOLVED", "amplitude_resonance_frequency", "wr", std::sqrt(200.0 / 0.5 - 4.0 / (2 * 0.25)), nullptr},
    {"A 3 kg ball moves at 4 m/s. What is the greatest kinetic energy it can have?", "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
    // "How far away" asks a distance; an echo's path goes out and back, which no relation reads.
    {"Light from a flash travels at 3 x 10^8 m/s and reaches us after 2 s. How far away was the flash?", "SOLVED", "uniform_motion",
     "d", 6e8, nullptr},
    {"A clap comes back as an echo 3 s later; sound moves at 330 m/s. How far away is the wall?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     nullptr},
    // A verb in the past tense after the asked name asks nothing more.
    {"A 1500 kg car sped up at 2 m/s^2. What net force acted on the car?", "SOLVED", "newton_second", "F", 3000.0, nullptr},
    {"A puck's momentum went from 6 kg m/s to 2 kg m/s in 0.2 s. What average force acted on it?", "SOLVED",
     "average_force_from_momentum_change", "F", -20.0, nullptr},
    // A mass symbol after "of" names the body of a collision whose velocity is asked.
    {"Head-on elastic collision: m1 = 4 kg moving at 3 m/s strikes m2 = 1 kg at rest. What is the velocity of m_2 afterwards?",
     "SOLVED", "elastic_collision_second_final", "v2f", 2.0 * 4.0 / 5.0 * 3.0, nullptr},
    {"Head-on elastic collision: m1 = 4 kg moving at 3 m/s strikes m2 = 1 kg at rest. velocity of m1 after impact?", "SOLVED",
     "elastic_collision_first_final", "v1f", 3.0 / 5.0 * 3.0, nullptr},
    // A meter's reading asks the quantity it measures.
    {"A 20 ohm lamp has 6 V across it. What does the ammeter read?", "SOLVED", "ohm", "I", 0.3, nullptr},
    {"An ammeter shows 0.5 A through a 12 ohm heater. What would a voltmeter across the heater read?", "SOLVED", "ohm", "V", 6.0,
     nullptr},
    {"A mains supply peaks at 325 V. What does an rms voltmeter show?", "SOLVED", "rms_voltage", "Vrms", 325.0 / std::sqrt(2.0),
     nullptr},
    // A verb's "-es" after "sh" or "ch" reads as its stem: "pushes" is a push.
    {"Tom pushes a sledge with 90 N; friction of 30 N acts against it. Find the net force on the sledge.", "SOLVED",
     "net_force_friction", "F", 60.0, nullptr},
    // A spaced dash parts the data from the closing question, as a comma does.
    {"spring k = 200 N/m, mass 2 kg, damping b = 4 kg/s - damped angular frequency?", "SOLVED", "damped_angular_frequency", "wd",
     std::sqrt(200.0 / 2.0 - 1.0), nullptr},
    {"mass 0.5 kg on a spring of k = 50 N/m \u2013 period of oscillation?", "SOLVED", "spring_oscillation_period", "T",
     2 * std::numbers::pi * std::sqrt(0.5 / 50.0), nullptr},
    // A unit's power typed as a plain digit after a blank: "kg m2"; "m2 =" still names a value.
    {"A wheel of moment of inertia 0.5 kg m2 spins at 6 rad/s. What is its angular momentum?", "SOLVED", "angular_momentum", "L", 3.0,
     nullptr},
    // Short spellings of quantity names.
    {"a point 3 m from the axis turns at 2 rad/s, centripetal accel?", "SOLVED", "centripetal_acceleration_omega", "a", 12.0, nullptr},
    // A bracket next to the closing "?" is an aside, whatever marks it holds, before or after it.
    {"pendulum of length 2.0 m, period (note: small swings only)?", "SOLVED", "pendulum_period", "T",
     2 * std::numbers::pi * std::sqrt(2.0 / 9.80665), nullptr},
    {"a pendulum 0.5 m long, what is its period? (use g = 10 m/s^2)", "SOLVED", "pendulum_period", "T",
     2 * std::numbers::pi * std::sqrt(0.05), nullptr},
    // A closing question that opens with "and" goes on from the one before it.
    {"Two resistors, 6 ohm and 3 ohm: total resistance in series? and in parallel?", "SOLVED", "two_resistors_series_parallel", "rp",
     2.0, nullptr},
    // Turns and the length they are wound over give the turns per length; a toroid's radius does not.
    {"A coil 20 cm long is wound with 400 turns and carries 1.5 A. What is the field inside it?", "SOLVED", "solenoid_field", "B",
     4e-7 * std::numbers::pi * 2000.0 * 1.5, nullptr},
    {"A toroid of 400 turns and mean radius 20 cm carries 1.5 A. What is the field inside it?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0,
     nullptr},
    // The medium after "in" or "inside" without its article.
    {"A beam of 600 nm light passes into glass, n = 1.5. What is its wavelength inside glass?", "SOLVED", "wavelength_in_medium",
     "lam_n", 4e-7, nullptr},
    // "Latent heat of fusion of ice = ...": the value belongs to the label before the owner's "of".
    {"What heat melts 2 kg of ice? Specific latent heat of fusion of ice = 3.3e5 J/kg.", "SOLVED", "latent_heat_fusion", "Q", 6.6e5,
     nullptr},
    // A value of a unit the relation has no quantity of is data for another part: left aside, named.
    {"A 1.2 m long wire carrying 4 A lies across a 0.3 T field at right angles. The wire has a mass of 50 g. What force acts on it?",
     "SOLVED", "magnetic_force_wire", "F", 1.2 * 4 * 0.3, "The stated 50 g is not used"},
    {"An inductor of 50 mH is connected to a 230 V, 50 Hz mains supply. Find its reactance.", "SOLVED", "inductive_reactance", "X",
     2 * std::numbers::pi * 50 * 0.05, "The stated 230 V is not used"},
    {"A mains supply has a peak voltage of 325 V at 50 Hz. What is the rms voltage?", "SOLVED", "rms_voltage", "Vrms",
     325 / std::sqrt(2.0), "The stated 50 Hz is not used"},
    {"A sinusoidal current of peak value 3 A flows in a 20 ohm kettle element. What is the rms current?", "SOLVED", "rms_current",
     "Irms", 3 / std::sqrt(2.0), "The stated 20 ohm is not used"},
    {"A crane lifts a 2000 kg load at a constant 0.5 m/s with a cable tension of 19600 N. What power does it deliver?", "SOLVED",
     "power_force_speed", "P", 9800.0, "The stated 2000 kg is not used"},
    {"A capacitor of 100 uF is charged to 12 V through a 2 kOhm resistor. What charge does it store?", "SOLVED",
     "capacitance_definition", "Q", 100e-6 * 12, "The stated 2 kohm is not used"},
    // A value whose own words tell what it is: a thing's length, a coefficient by its symbol, a heat
    // capacity with no temperature to use it, a load on a spring, a source's voltage.
    {"A 900 kg van (the van is 5 m long) speeds up at 1.5 m/s^2. What net force acts on it?", "SOLVED", "newton_second", "F",
     1350.0, "The stated 5 m is not used"},
    {"R = 20 Ω; P = 5 W; cable length 3 m. Find the voltage across the resistor.", "SOLVED", "ohm_power_voltage", "V", 10.0,
     "The stated 3 m is not used"},
    {"Masses of 3 kg and 1 kg hang over a pulley of radius 0.1 m and moment of inertia 0.02 kg*m^2 on a 1.5 m long string. What "
     "is their acceleration?",
     "SOLVED", "atwood_massive_pulley", "a", 2 * 9.80665 / 6.0, "The stated 1.5 m is not used"},
    {"A 5 kg crate sits on a ramp at 30° (μ = 0.2). What is the normal force on it?", "SOLVED", "normal_force_incline", "N",
     5 * 9.80665 * std::cos(std::numbers::pi / 6), "The stated 0.2 is not used"},
    {"Lf = 3.3e5 J/kg; c = 2100 J/(kg K); heat supplied = 66 kJ. What mass of ice melts?", "SOLVED", "latent_heat_fusion", "m", 0.2,
     "is not used"},
    {"A spring with k = 200 N/m is squeezed by 10 cm with a 0.1 kg ball placed on top. How much energy does the spring store?",
     "SOLVED", "spring_energy", "U", 1.0, "The stated 0.1 kg is not used"},
    {"A 6 V supply; R = 100 Ω carries I = 50 mA. What power is dissipated in R?", "SOLVED", "ohm_power_current", "P", 0.25,
     "The stated 6 V is not used"},
    {"A 60 N crate sits on a shelf; its footprint is 0.4 m by 0.25 m. What normal force does the shelf exert on it?", "SOLVED",
     "normal_on_level", "N", 60.0, "The stated 0.4 m, 0.25 m are not used"},
    // ... but a length that changes the thing's own, or along which the asked length is measured, is
    // not set aside; nor is a voltage across the resistor that disagrees with its current.
    {"A spring of natural length 20 cm is stretched to 26 cm; k = 50 N/m. How much energy does it store?", "OUT_OF_SCOPE", nullptr,
     nullptr, 0.0, nullptr},
    {"R = 10 Ω, I = 2 A, V = 30 V. What power is dissipated in R?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0, nullptr},
    // ... unless another relation reads the question completely with it and no fewer values, a
    // motion quantity may enter any relation of the asked quantity, or the stated values already
    // describe another relation, with which they may disagree.
    {"A 1000 kg car brakes over 40 m. What braking force acts on it?", "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
    {"A 3 kg mass on a 120 N/m spring has a damping constant of 6 kg/s. What is its period?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0,
     nullptr},
    {"How much energy does it take to boil away 2 kg of water? The latent heat of fusion of ice is 334 kJ/kg.", "OUT_OF_SCOPE",
     nullptr, nullptr, 0.0, nullptr},
    {"A car reaches 25 m/s in 8 s with a driving force of 2000 N. What is its average power?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0,
     nullptr},
    {"A 0.5 kg mass on a spring of 80 N/m bobs in a lift accelerating at 3 m/s^2. What is its period?", "OUT_OF_SCOPE", nullptr,
     nullptr, 0.0, nullptr},
    {"A pendulum 0.9 m long swings with a period of 4.0 s where g = 9.8 m/s^2. What is the mass of its bob?", "OUT_OF_SCOPE", nullptr,
     nullptr, 0.0, nullptr},
    // Friction named kinetic is the sliding kind, whatever holds the body.
    {"A sledge pressed against the ice by 200 N of normal force feels 16 N of friction. Find the coefficient of kinetic friction.",
     "SOLVED", "kinetic_friction", "mu", 0.08, nullptr},
    // A bare number after a symbol spelled as its letter's name is that symbol's, in its SI unit.
    {"A 3 m steel rail (alpha 1.2e-5) warms by 25 K. By how much does it lengthen?", "SOLVED", "linear_expansion", "dL",
     3 * 1.2e-5 * 25, nullptr},
    // A stated speed far from the speed of light is a body's; "c = ..." states the speed of light.
    {"a cyclist has 1.8 kJ of kinetic energy at 6 m/s. What is the cyclist's mass?", "SOLVED", "kinetic_energy", "m", 100.0, nullptr},
    {"How much energy is released if 2 g of matter is converted entirely, using c = 3e8 m/s?", "SOLVED", "rest_energy", "E",
     0.002 * 9e16, "stated c = 3e8 m/s"},
    // ... and the speed light moves at.
    {"A radio signal travels 3.6e8 m to the Moon; c = 3e8 m/s. How long does it take?", "SOLVED", "uniform_motion", "t", 1.2,
     nullptr},
    // A value the text works out from two others, or a unit's worth in another, counts once.
    {"A 0.5 L bottle of oil (density 900 kg/m^3, hence 0.45 kg) takes 9 kJ of heat; c = 2000 J/(kg K). What is its temperature rise?",
     "SOLVED", "heat", "dT", 10.0, "counted once"},
    {"A car covers 100 m in 5 s, so its speed is 20 m/s. Its mass is 900 kg. What is its kinetic energy?", "SOLVED", "kinetic_energy",
     "K", 0.5 * 900 * 400, "counted once"},
    {"A booster with a mass ratio of 4.0 (m0 = 8 t, mf = 2 t) must gain 5 km/s. What exhaust speed does it need?", "SOLVED",
     "rocket_delta_v", "ve", 5000 / std::log(4.0), "counted once"},
    {"A tyre holds air at 2.5 bar (1 bar = 100 kPa). What force does it exert on 0.02 m^2?", "SOLVED", "pressure_force", "F", 5000.0,
     "the unit's worth"},
    {"A wave moves at 6 m/s along a 3 m string with a frequency of 2 Hz. What is its wavelength?", "OUT_OF_SCOPE", nullptr, nullptr,
     0.0, nullptr},
    // A formula worked out to its value ("I = mR^2 -> I = ...") states that value once.
    {"A hoop (I = mR^2 -> I = 0.02 kg m^2, m = 2 kg, R = 0.1 m) rolls without slipping down a 20° slope. What is its acceleration?",
     "SOLVED", "rolling_incline_acceleration", "a", 9.80665 * std::sin(20 * std::numbers::pi / 180) / 2.0, nullptr},
    {"A disc (I = ½MR² → I = 0.05 kg·m², M = 2.5 kg, R = 0.2 m) rolls down a 25° ramp without slipping. Find its acceleration.",
     "SOLVED", "rolling_incline_acceleration", "a", 9.80665 * std::sin(25 * std::numbers::pi / 180) / 1.5, nullptr},
    // Heat or energy asked per second is a power; with energies per second stated, it stays an energy.
    {"A 20 ohm resistor carries 3 A. How much heat is generated per second?", "SOLVED", "ohm_power_current", "P", 180.0, nullptr},
    {"A 100 ohm resistor across 50 V: energy dissipated per second?", "SOLVED", "ohm_power_voltage", "P", 25.0, nullptr},
    {"An electric kettle takes 8 A from the 230 V mains. How much energy does it transfer each second?", "SOLVED", "electric_power",
     "P", 1840.0, nullptr},
    {"A resistor of 8 ohm has 4 V across it. How many joules of heat does it produce each second?", "SOLVED", "ohm_power_voltage",
     "P", 2.0, nullptr},
    {"A car engine is 30% efficient and takes in 5000 J of heat per second. How much work does it do per second?", "SOLVED",
     "engine_efficiency", "W", 1500.0, nullptr},
    // A "source" of an RC circuit is its supply; taken away from it, the capacitor discharges.
    {"A 4.7 kohm resistor and an empty 100 uF capacitor are joined in series to a 12 V source. What is the capacitor voltage 0.5 s later?",
     "SOLVED", "rc_charging", "V", 12.0 * -std::expm1(-0.5 / 0.47), nullptr},
    {"A 10 uF capacitor charges through 100 kohm from a 6 V source. How long does it take to reach 3 V?", "SOLVED", "rc_charging", "t",
     std::log(2.0), nullptr},
    {"A 50 uF capacitor charged to 12 V is disconnected from the source and connected across a 10 kohm resistor. What is its voltage "
     "after 0.2 s?",
     "SOLVED", "rc_discharging", "V", 12.0 * std::exp(-0.4), nullptr},
    // "perpendicularly" and "normal to the field" state a right angle.
    {"An electron moving at 2e6 m/s enters a 0.1 T magnetic field perpendicularly. What force acts on it? The electron's charge is "
     "1.6e-19 C.",
     "SOLVED", "magnetic_force_charge", "F", 1.6e-19 * 2e6 * 0.1, nullptr},
    {"A charge of 3 uC moves at 500 m/s normal to the magnetic field of 0.4 T. Find the magnetic force.", "SOLVED",
     "magnetic_force_charge", "F", 3e-6 * 500 * 0.4, nullptr},
    // Teslas spelled out with a prefix.
    {"A wire 0.4 m long carrying 6 A lies at right angles to a 50 millitesla field. Find the force on it.", "SOLVED",
     "magnetic_force_wire", "F", 0.4 * 6 * 0.05, nullptr},
};

TEST(AskPlainWording, EachIsReadAsWritten) {
  for (const PlainCase& c : kCases) expect_replied(c);
}

}}  // namespace
}  // namespace corvel
