// Questions of oscillations, optics, quantum, heat, fluids, waves, rigid bodies, rockets and
// relativity as people write them: near relations with close values kept apart by what is asked
// (the damped frequency and the drive of greatest amplitude), symbols typed without blanks, the
// peak of an oscillation asked by its superlative, and the stories around the data.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "velk/ask.h"
#include "ask_test_support.h"
#include "corvel/lib.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

// 2.5 kg on 1000 N/m with b = 10 kg/s: the damped frequency is sqrt(396), the resonance sqrt(392).
const double kDamped = std::sqrt(396.0);
const double kResonance = std::sqrt(392.0);

const RepliedCase kOscillationCases[] = {
    // A peak of the amplitude, a shaking or a drive asks the resonance, never the damped frequency.
    {"A lightly damped 3 kg cart on a spring of 1.2 kN/m has a damping constant of 12 kg/s. A motor shakes it sinusoidally. "
     "Find the angular frequency of maximum amplitude response.",
     "SOLVED", "amplitude_resonance_frequency", "wr", std::sqrt(400.0 - 144.0 / 18.0), nullptr},
    {"A 2.5 kg block on a spring of stiffness 1000 N/m has a damping constant of 10 kg/s. Find the angular frequency of maximum "
     "amplitude.",
     "SOLVED", "amplitude_resonance_frequency", "wr", kResonance, nullptr},
    {"A 2.5 kg mass hangs on a 1000 N/m spring with damping constant 10 kg/s and its support is shaken. At what angular frequency "
     "is the response largest?",
     "SOLVED", "amplitude_resonance_frequency", "wr", kResonance, nullptr},
    {"A 2.5 kg mass on a spring (k = 1000 N/m, b = 10 kg/s) is forced sinusoidally. What driving angular frequency gives the "
     "biggest amplitude?",
     "SOLVED", "amplitude_resonance_frequency", "wr", kResonance, nullptr},
    {"A 2.5 kg block on a 1000 N/m spring with a damping constant of 10 kg/s: at what angular frequency does its amplitude peak?",
     "SOLVED", "amplitude_resonance_frequency", "wr", kResonance, nullptr},
    // The same data without a drive ask the damped frequency.
    {"A 2.5 kg block on a spring of stiffness 1000 N/m has a damping constant of 10 kg/s. It is pulled aside and released. What "
     "is the angular frequency of the motion?",
     "SOLVED", "damped_angular_frequency", "wd", kDamped, nullptr},
    // Driving a car is no drive of the oscillator.
    {"A 2.5 kg box rides on a spring of 1000 N/m in a van, with a damping constant of 10 kg/s. After driving over a bump, what "
     "damped angular frequency does it bounce with?",
     "SOLVED", "damped_angular_frequency", "wd", kDamped, nullptr},
    {"k=1000 N/m m=2.5kg b=10 kg/s, find ω_d", "SOLVED", "damped_angular_frequency", "wd", kDamped, nullptr},
    {"k=50 N/m m=0.5kg b=2 kg/s. ω_d = ?", "SOLVED", "damped_angular_frequency", "wd", std::sqrt(96.0), nullptr},
    // A symbol asked that only one complete reading holds.
    {"m = 400 g, k = 90 N/m. T = ?", "SOLVED", "spring_oscillation_period", "T", 2.0 * std::numbers::pi * std::sqrt(0.4 / 90.0),
     nullptr},
    // The peak speed of an oscillation asked by a superlative, with a clause after it.
    {"A body in SHM has an amplitude of 4.0 cm and an angular frequency of 15 rad/s. What is the greatest speed it reaches?",
     "SOLVED", "shm_max_speed", "v", 0.6, nullptr},
    {"A mass oscillates with amplitude 8 cm at 5 rad/s. What is the largest speed it has?", "SOLVED", "shm_max_speed", "v", 0.4,
     nullptr},
    {"A tuning-fork prong vibrates with amplitude 1.0 mm and angular frequency 2000 rad/s. What is the highest speed it attains?",
     "SOLVED", "shm_max_speed", "v", 2.0, nullptr},
};

TEST(AskMatterAndWavesWording, OscillationsAreReadByWhatIsAsked) {
  for (const RepliedCase& c : kOscillationCases) expect_replied(c);
}

// Earth's rotation rate, the model's default.
const double kEarthTurn = 2.0 * std::numbers::pi / 7.2921159e-5;

const RepliedCase kStatedConstantCases[] = {
    // A compass letter after a latitude is its direction, not a unit.
    {"foucault pendulum at latitude 30 deg N, precession period?", "SOLVED", "foucault_precession_period", "T", kEarthTurn / 0.5,
     nullptr},
    {"A Foucault pendulum in a museum at latitude 52° N: how long does its plane of swing take to turn once?", "SOLVED",
     "foucault_precession_period", "T", kEarthTurn / std::sin(52.0 * std::numbers::pi / 180.0), nullptr},
    // A label's role named more closely by its "of"-phrase.
    {"Foucault pendulum, latitude 45 degrees S. Period of precession?", "SOLVED", "foucault_precession_period", "T",
     kEarthTurn / std::sin(std::numbers::pi / 4.0), nullptr},
    {"A 0.5 kg mass on a 200 N/m spring. What is the period of oscillation?", "SOLVED", "spring_oscillation_period", "T",
     2.0 * std::numbers::pi * std::sqrt(0.5 / 200.0), nullptr},
    // A stated c is the speed of light: never a body's speed, and the slot of c takes no body's speed.
    {"What mass is equivalent to 1.8 × 10^14 J of energy? Take c = 3.0 × 10^8 m/s.", "SOLVED", "rest_energy", "m", 2e-3, "stated c"},
    {"How much mass must be converted to release 4.5e16 J? Use c = 3e8 m/s.", "SOLVED", "rest_energy", "m", 0.5, nullptr},
    {"a cyclist has 4.05 kJ of KE at 9 m/s, mass of the cyclist?", "SOLVED", "kinetic_energy", "m", 100.0, nullptr},
    // Where light travels, the stated c is the speed it travels at; a body's speed it is not.
    {"How long does light take to travel 4.5e8 m to a mirror? c = 3.0e8 m/s", "SOLVED", "uniform_motion", "t", 1.5, nullptr},
    {"A runner covers 100 m, c = 3 x 10^8 m/s. How long does it take?", "NEEDS_INPUT", nullptr, nullptr, 0.0, "universal constant"},
};

TEST(AskMatterAndWavesWording, StatedConstantsAndDirectionsKeepTheirPlaces) {
  for (const RepliedCase& c : kStatedConstantCases) expect_replied(c);
}

const RepliedCase kStoryCases[] = {
    // A verb with its object after the asked name asks nothing more.
    {"Sunlight of intensity 900 W/m^2 falls straight onto a 2.0 m^2 collector. How much power reaches the collector?", "SOLVED",
     "intensity_power_area", "P", 1800.0, nullptr},
    {"Light of intensity 1000 W/m^2 shines on a 0.25 m^2 card. What power strikes the card?", "SOLVED", "intensity_power_area", "P",
     250.0, nullptr},
    // Digits grouped in threes by blanks, as printed.
    {"how deep in sea water (1 025 kg/m3) is the liquid pressure 100 kPa?", "SOLVED", "hydrostatic_pressure", "h",
     1e5 / (1025.0 * 9.80665), nullptr},
    {"A 1 500 kg car moves at 20 m/s. What is its kinetic energy?", "SOLVED", "kinetic_energy", "K", 3e5, nullptr},
    // A kelvin run on to the kilogram of a specific heat.
    {"400 g copper c=385 J/kgK warmed by 50 deg C, heat?", "SOLVED", "heat", "Q", 0.4 * 385.0 * 50.0, nullptr},
    // The verb of the asked heat stands apart from its name.
    {"An engine does 400 J of work per cycle and takes in 1500 J of heat. How much heat is rejected to the cold reservoir?",
     "SOLVED", "engine_energy_balance", "Qc", 1100.0, nullptr},
    {"An engine takes in 2000 J of heat and does 500 J of work each cycle. How much heat does it exhaust?", "SOLVED",
     "engine_energy_balance", "Qc", 1500.0, nullptr},
    // An energy's noun right after its unit names it as "of" would.
    {"engine does 3.0 kJ work from 12 kJ heat per cycle, how much heat goes to cold reservoir", "SOLVED", "engine_energy_balance",
     "Qc", 9000.0, nullptr},
    // Energies of each second, some written per second in their unit; a power asked of no second stays one.
    {"A power station engine takes in 900 MJ of heat per second and does 350 MJ/s of work. How much heat per second goes to the "
     "cold reservoir?",
     "SOLVED", "engine_energy_balance", "Qc", 5.5e8, "each second"},
    {"A heater of 2 kJ/s runs for 60 s. How much energy does it use?", "SOLVED", "power_energy", "E", 1.2e5, nullptr},
    {"An engine takes in 800 J of heat per second and does 200 J/s of work. How much heat does it reject per second?", "SOLVED",
     "engine_energy_balance", "Qc", 600.0, nullptr},
    // An amount, its rate and the time fill E = P t however the words rank it; a time constant is no such time.
    {"A 3 kW immersion heater gives 540 kJ of heat. How long does it take?", "SOLVED", "power_energy", "t", 180.0, nullptr},
    {"A 0.5 H coil has 20 ohm resistance. How long until the current reaches 90% of its final value?", "NEEDS_INPUT", nullptr, nullptr,
     0.0, nullptr},
    // What is placed before a lens is its object; an image on the object's side is virtual.
    {"A candle is placed 40 cm in front of a converging lens of focal length 20 cm. Where is the image formed?", "SOLVED",
     "thin_lens", "d_i", 0.4, nullptr},
    {"A toy is placed 12 cm from a converging lens of focal length 8 cm. Where is the image?", "SOLVED", "thin_lens", "d_i", 0.24,
     nullptr},
    {"A sharp image falls on a wall 3 m away when the film is 6 cm in front of the lens. What is the focal length of the lens?",
     "SOLVED", "thin_lens", "f", 1.0 / (1.0 / 0.06 + 1.0 / 3.0), nullptr},
    {"A lens of focal length 10 cm forms an image 30 cm in front of the lens. How far away is the object?", "OUT_OF_SCOPE", nullptr,
     nullptr, 0.0, "in front of the lens"},
    {"An object 30 cm from a lens forms an image 15 cm from the lens on the same side. Find the focal length.", "SOLVED", "thin_lens",
     "f", -0.3, "negative"},
    {"Tom holds a magnifying glass (focal length 10 cm) 5.0 cm above a coin. find the image distance (use the sign convention: "
     "virtual image negative).",
     "SOLVED", "thin_lens", "d_i", -0.1, nullptr},
    // The side of a cube gives the volume a relation takes.
    {"A metal cube of side 2.0 cm has a mass of 63 g. Find its density.", "SOLVED", "density", "rho", 7875.0, "cube of side 2.0 cm"},
    {"An ice cube of side 3 cm. Density of ice 917 kg/m^3. What is its mass?", "SOLVED", "density", "m", 917.0 * 27e-6, nullptr},
    // The asked symbol as the last item of a list of data.
    {"bowling ball, solid, 5 kg, diameter 20 cm, I about centre?", "SOLVED", "inertia_solid_sphere", "Ir", 0.4 * 5.0 * 0.01, nullptr},
    {"solid disc 3 kg, radius 20 cm, I about the axle?", "SOLVED", "inertia_solid_disk", "Ir", 0.5 * 3.0 * 0.04, nullptr},
    // The owner of the asked quantity, named in the data of several sentences, is that body.
    {"Melting a bar of tin at its melting point takes 1.2 × 10^5 J. The latent heat of fusion of tin is 6.0 × 10^4 J/kg. What is "
     "the bar's mass?",
     "SOLVED", "latent_heat_fusion", "m", 2.0, nullptr},
    // A body the data never joins to the owner keeps the question unread.
    {"A probe circles the Earth at a radius of 8e6 m. The Moon has a mass of 7.35e22 kg. What is the probe's orbital speed?",
     "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
};

TEST(AskMatterAndWavesWording, StoriesAroundTheDataAskNothingMore) {
  for (const RepliedCase& c : kStoryCases) expect_replied(c);
}

const RepliedCase kNamedRoleCases[] = {
    // The words that name each reservoir place its temperature; a hot reservoir colder than the cold
    // one is read as stated and refused, never sorted into a solvable engine.
    {"A heat engine runs between a hot reservoir at 350 K and a cold reservoir at 450 K. What is its Carnot efficiency?",
     "INVALID_INPUT", "carnot_efficiency", nullptr, 0.0, "impossible"},
    {"Ideal engine between the hot reservoir at 320 K and the cold one at 420 K; efficiency?", "INVALID_INPUT",
     "carnot_efficiency", nullptr, 0.0, "impossible"},
    {"Carnot engine between a cold reservoir at 300 K and a hot reservoir at 900 K. Efficiency?", "SOLVED", "carnot_efficiency",
     "eff", 2.0 / 3.0, nullptr},
    // Without such words the hotter of the pair is the hot reservoir.
    {"What is the Carnot efficiency of an engine working between 300 K and 750 K?", "SOLVED", "carnot_efficiency", "eff", 0.6,
     nullptr},
    // A bracketed aside between a name and its link: the name still reaches the value after it.
    {"Absolute pressure at the bottom of the water tank (1000 kg/m³) is 200 kPa; the pressure on the surface is 100 kPa. How deep is "
     "the tank?", "SOLVED", "absolute_pressure_depth", "h", 100000.0 / (1000 * 9.80665), nullptr},
};

TEST(AskMatterAndWavesWording, NamedReservoirsKeepTheirTemperatures) {
  for (const RepliedCase& c : kNamedRoleCases) expect_replied(c);
}

const RepliedCase kExpansionCases[] = {
    // Beside the change an expansion states ("expands by"), the one other value of its kind is the
    // original size, named or not.
    {"A 50 m steel bridge span expands by 18 mm; alpha = 1.2e-5 K^-1. What temperature change caused it?", "SOLVED",
     "linear_expansion", "dT", 30.0, nullptr},
    {"A copper bar of length 2.5 m grows by 1.7 mm, alpha = 1.7e-5 /K. What is the temperature rise?", "SOLVED",
     "linear_expansion", "dT", 40.0, nullptr},
    {"A 10 L tank of petrol (beta 9.5e-4 /K) expands by 0.19 L. What is the temperature increase?", "SOLVED", "volume_expansion",
     "dT", 20.0, nullptr},
    {"A 4 L flask of ethanol with beta = 1.1e-3 /K expands by 22 mL. Find the temperature rise.", "SOLVED", "volume_expansion",
     "dT", 5.0, nullptr},
    {"A 1.2 m aluminium rod warms by 40 K and lengthens by 1.2 mm. What is its coefficient of linear expansion?", "SOLVED",
     "linear_expansion", "alpha", 2.5e-5, nullptr},
    // "extends by", "gets ... longer": a change too.
    {"A 3 m copper pipe extends by 2.04 mm when heated; alpha = 1.7e-5 /K. What is the temperature rise?", "SOLVED",
     "linear_expansion", "dT", 40.0, nullptr},
    {"A 0.8 m brass rod gets 0.57 mm longer when warmed by 37.5 K. What is its coefficient of linear expansion?", "SOLVED",
     "linear_expansion", "alpha", 0.57e-3 / (0.8 * 37.5), nullptr},
    // The change asked keeps its reading.
    {"A 2 m steel rod is heated by 50 K; alpha = 1.2e-5 /K. By how much does it expand?", "SOLVED", "linear_expansion", "dL",
     1.2e-3, nullptr},
};

TEST(AskMatterAndWavesWording, AValueBesideAnExpansionIsTheOriginalSize) {
  for (const RepliedCase& c : kExpansionCases) expect_replied(c);
}

const RepliedCase kUnitNameCases[] = {
    // A quantity asked by the plural name of its unit.
    {"Sunflower oil has a density of 920 kg/m^3. How many litres does 2.3 kg of it fill?", "SOLVED", "density", "V", 0.0025,
     nullptr},
    {"How many millilitres of water have a mass of 0.25 kg, density 1000 kg/m^3?", "SOLVED", "density", "V", 2.5e-4, nullptr},
    {"A block of ice of 920 kg/m^3 has a mass of 4.6 kg. How many cubic metres does it fill?", "SOLVED", "density", "V", 0.005,
     nullptr},
};

const RepliedCase kHowMuchSubstanceCases[] = {
    // "How much water" asks the water's mass, whatever verb follows.
    {"How much water at 100 °C can 4.52 MJ boil away? Lv = 2.26e6 J/kg", "SOLVED", "latent_heat_vaporization", "m", 2.0, nullptr},
    {"How much water at 0 °C is frozen when 6.68 kJ is taken out? Lf = 3.34e5 J/kg", "SOLVED", "latent_heat_fusion", "m", 0.02,
     nullptr},
    {"How much water does 42 kJ warm by 10 K? c = 4200 J/(kg K)", "SOLVED", "heat", "m", 1.0, nullptr},
    {"How much steam at 100 °C must condense to give out 9.04 MJ? Lv = 2.26e6 J/kg", "SOLVED", "latent_heat_vaporization", "m",
     4.0, nullptr},
    // The heat asked of water keeps its reading.
    {"How much heat does 2 kg of water take in when warmed by 10 K? c = 4200 J/(kg K)", "SOLVED", "heat", "Q", 84000.0, nullptr},
};

TEST(AskMatterAndWavesWording, HowMuchWaterAsksItsMass) {
  for (const RepliedCase& c : kHowMuchSubstanceCases) expect_replied(c);
}

const RepliedCase kHowLongThingCases[] = {
    // "How long is each arm": a thing that has a length asks that length; a swing stays a time.
    {"Double pendulum with equal arms; its slow mode has ω = 2.0 rad/s. How long is each arm?", "SOLVED",
     "double_pendulum_slow_mode", "L", (2.0 - std::sqrt(2.0)) * 9.80665 / 4.0, nullptr},
    {"A pendulum has a length of 1 m. How long is one swing?", "SOLVED", "pendulum_period", "T",
     2.0 * std::numbers::pi * std::sqrt(1.0 / 9.80665), nullptr},
    {"An 80 cm pendulum. How long does each swing take?", "SOLVED", "pendulum_period", "T",
     2.0 * std::numbers::pi * std::sqrt(0.8 / 9.80665), nullptr},
    // A part of a long thing, or a long thing with one word before it, is asked the same way.
    {"A 2 A current crosses a 0.5 T field at right angles and feels 0.3 N. How long is the piece of wire in the field?", "SOLVED",
     "magnetic_force_wire", "L", 0.3, nullptr},
    {"A uniform rod of mass 4 kg turns about one end; its moment of inertia there is 12 kg·m². How long is the steel rod?",
     "SOLVED", "inertia_rod_end", "Lr", 3.0, nullptr},
};

TEST(AskMatterAndWavesWording, HowLongIsAThingAsksItsLength) {
  for (const RepliedCase& c : kHowLongThingCases) expect_replied(c);
}

TEST(AskMatterAndWavesWording, AQuantityAskedByItsUnitsName) {
  for (const RepliedCase& c : kUnitNameCases) expect_replied(c);
}


// 2 pi sqrt(m / k) of 0.8 kg on 320 N/m, and of a pendulum 2.0 m long.
const double kSpringPeriod = 2.0 * std::numbers::pi * std::sqrt(0.8 / 320.0);
const double kPendulumPeriod = 2.0 * std::numbers::pi * std::sqrt(2.0 / 9.80665);

const RepliedCase kSwingSizeCases[] = {
    // The size of the swing is named and left aside: a period does not depend on it.
    {"A 0.8 kg mass on a 320 N/m spring oscillates with an amplitude of 6 cm. What is its period?", "SOLVED",
     "spring_oscillation_period", "T", kSpringPeriod, "The stated 6 cm is not used"},
    {"A 0.8 kg block hangs from a spring of stiffness 320 N/m whose natural length is 30 cm. Find the period of its vertical "
     "oscillations.",
     "SOLVED", "spring_oscillation_period", "T", kSpringPeriod, "The stated 30 cm is not used"},
    {"A 0.8 kg mass on a spring with k = 320 N/m is pulled down 3 cm and let go. Find the period.", "SOLVED",
     "spring_oscillation_period", "T", kSpringPeriod, nullptr},
    // A driven oscillator's amplitude does not depend on the spring's natural length either.
    {"A 0.5 kg mass on a spring (k = 200 N/m, natural length 12 cm) with b = 2 kg/s is driven by a 0.4 N force at 10 rad/s. "
     "Find the steady amplitude.",
     "SOLVED", "driven_amplitude", "A", 0.4 / std::sqrt((200.0 - 0.5 * 100.0) * (200.0 - 0.5 * 100.0) + 400.0),
     "The stated 12 cm is not used"},
    {"A 400 g mass bobs on a spring with amplitude 2.5 cm and a period of 0.5 s. What is the spring constant?", "SOLVED",
     "spring_oscillation_period", "k", 4.0 * std::numbers::pi * std::numbers::pi * 0.4 / 0.25, nullptr},
    {"A 2.0 m simple pendulum is pulled aside 6° and released. What is its period?", "SOLVED", "pendulum_period", "T",
     kPendulumPeriod, "The stated 6 ° is not used"},
    // A pendulum's swing too large for the small-angle formula keeps the question refused.
    {"A 2.0 m simple pendulum is pulled aside 50° and released. What is its period?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0,
     nullptr},
    {"A 2.0 m simple pendulum swings with an amplitude of 1.2 m. What is its period?", "OUT_OF_SCOPE", nullptr, nullptr, 0.0,
     nullptr},
    // The peak speed needs the angular frequency first: two steps, refused.
    {"A 0.8 kg mass on a 320 N/m spring oscillates with an amplitude of 6 cm. What is its maximum speed?", "OUT_OF_SCOPE",
     nullptr, nullptr, 0.0, nullptr},
    // The effective spring of a suspension is the one spring of the relation.
    {"A 1500 kg van bounces on its springs with a period of 0.9 s. What is the effective spring constant?", "SOLVED",
     "spring_oscillation_period", "k", 4.0 * std::numbers::pi * std::numbers::pi * 1500.0 / 0.81, nullptr},
    {"How long should we make a pendulum so that it swings with a period of 1.5 s?", "SOLVED", "pendulum_period", "Lp",
     9.80665 * 2.25 / (4.0 * std::numbers::pi * std::numbers::pi), nullptr},
    // "How big are the oscillations" asks the amplitude; the size of the shaken thing is left aside.
    {"A 2 kg mass on a 200 N/m spring is driven by a 5 N force at 12 rad/s with b = 4 kg/s. How large are the vibrations?",
     "SOLVED", "driven_amplitude", "A", 5.0 / std::sqrt(88.0 * 88.0 + 48.0 * 48.0), nullptr},
    {"A 45 kg tumble dryer drum (0.6 m wide) on mounts of k = 9.0e4 N/m and b = 900 kg/s is shaken by a 120 N force at "
     "50 rad/s. How big are the steady oscillations?",
     "SOLVED", "driven_amplitude", "A", 120.0 / std::sqrt(22500.0 * 22500.0 + 45000.0 * 45000.0), "The stated 0.6 m is not used"},
    // A disc's size beside its turning is no size of an oscillating thing to leave aside.
    {"A CD 12 cm across spins at 50 rad/s. What is the speed of a point on its edge?", "NEEDS_INPUT", nullptr, nullptr, 0.0,
     nullptr},
};

TEST(AskMatterAndWavesWording, TheSizeOfASwingIsLeftAsideByItsPeriod) {
  for (const RepliedCase& c : kSwingSizeCases) expect_replied(c);
}

const RepliedCase kEngineEnergyCases[] = {
    // What the engine does with an energy names it: it does work, takes heat in and rejects the rest.
    {"An engine does 400 J per cycle and takes in 1600 J. How much heat goes to the cold reservoir?", "SOLVED",
     "engine_energy_balance", "Qc", 1200.0, nullptr},
    {"A turbine absorbs 90 kJ from the boiler and does 27 kJ of work each cycle. How much heat is rejected?", "SOLVED",
     "engine_energy_balance", "Qc", 63000.0, nullptr},
    {"A heat engine rejects 420 J and does 180 J of work each cycle. What is the heat input?", "SOLVED", "engine_energy_balance",
     "Qh", 600.0, nullptr},
    {"A power station takes 3.0 MJ from the furnace and dumps 1.8 MJ into the condenser. How much work does it do?", "SOLVED",
     "engine_energy_balance", "W", 1.2e6, nullptr},
    {"An engine absorbs 2.5 kJ and outputs 0.5 kJ of work. What is its efficiency?", "SOLVED", "engine_efficiency", "eff", 0.2,
     nullptr},
    // A refrigerator takes its heat from the cold side; a heat pump delivers it to the warm one.
    {"A refrigerator extracts 450 J from its freezer compartment using 150 J of work. What is its coefficient of performance?",
     "SOLVED", "cop_refrigerator", "cop", 3.0, nullptr},
    {"A heat pump delivers 10 kJ to the house using 2.5 kJ of electricity. What is its COP?", "SOLVED", "cop_heat_pump", "cop",
     4.0, nullptr},
    // Energy that fuel releases is no rejected heat; warming water names no reservoir.
    {"A car engine burns fuel releasing 50 kJ per cycle and does 15 kJ of work. How much heat is wasted?", "OUT_OF_SCOPE",
     nullptr, nullptr, 0.0, nullptr},
    {"How much heat is needed to warm 3 kg of water from 15 °C to 45 °C? The specific heat of water is 4186 J/(kg K).",
     "SOLVED", "heat", "Q", 3.0 * 4186.0 * 30.0, nullptr},
};

TEST(AskMatterAndWavesWording, AnEnginesEnergiesAreToldApartByWhatItDoes) {
  for (const RepliedCase& c : kEngineEnergyCases) expect_replied(c);
}


const RepliedCase kExpansionStateCases[] = {
    // Two temperatures written as states of one warming body are that warming.
    {"A 25 m steel rail (α = 12 × 10⁻⁶ /K) is laid at −10 °C. How much longer is it at 40 °C?", "SOLVED", "linear_expansion",
     "dL", 12e-6 * 25.0 * 50.0, nullptr},
    {"A 300 m bridge is built at 0 °C and expands on a 35 °C day. α = 12e-6 /K. Find the increase in length.", "SOLVED",
     "linear_expansion", "dL", 12e-6 * 300.0 * 35.0, nullptr},
    {"An aluminium rod is 1.5 m long at 15 °C. What is its change in length at 65 °C? α = 23 × 10⁻⁶ K⁻¹", "SOLVED",
     "linear_expansion", "dL", 23e-6 * 1.5 * 50.0, nullptr},
    {"A brass plate of area 0.5 m^2 at 20 °C has α = 19e-6 /K. What is the increase in area at 120 °C?", "SOLVED",
     "area_expansion", "dA", 2.0 * 19e-6 * 0.5 * 100.0, nullptr},
    // A cooling asked "how much shorter" and a mixture of two bodies stay refused.
    {"A 25 m steel rail (α = 12e-6 /K) is laid at 40 °C. How much shorter is it at -10 °C?", "OUT_OF_SCOPE", nullptr, nullptr,
     0.0, nullptr},
    {"A 2 L glass of water at 20 °C is mixed with water at 80 °C. What is the increase in volume?", "OUT_OF_SCOPE", nullptr,
     nullptr, 0.0, nullptr},
};

TEST(AskMatterAndWavesWording, TwoTemperatureStatesOfAnExpansionAreOneWarming) {
  for (const RepliedCase& c : kExpansionStateCases) expect_replied(c);
}


const RepliedCase kMediumWavelengthCases[] = {
    // The medium named after each wavelength tells the two apart.
    {"Light of wavelength 600 nm in vacuum has wavelength 400 nm in glass. What is the refractive index?", "SOLVED",
     "wavelength_in_medium", "n", 1.5, nullptr},
    {"Green light has a wavelength of 520 nm in air and 400 nm in a certain plastic. Find the refractive index of the plastic.",
     "SOLVED", "wavelength_in_medium", "n", 1.3, nullptr},
    // Two media and no vacuum: no wavelength in vacuum to read.
    {"Light has a wavelength of 500 nm in water and 400 nm in glass. What is the refractive index of the glass?", "OUT_OF_SCOPE",
     nullptr, nullptr, 0.0, nullptr},
};

TEST(AskMatterAndWavesWording, TheMediumAfterAWavelengthTellsWhichItIs) {
  for (const RepliedCase& c : kMediumWavelengthCases) expect_replied(c);
}

}}  // namespace
}  // namespace corvel
