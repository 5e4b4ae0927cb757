#!/usr/bin/python3
"""Writes the fresh question set: plain textbook questions over every family, worded as students and
teachers word them, with the answers worked out here from the formulas (never by the program).

  fresh_questions.py          write corvel/tests/data/fresh_questions/FAMILY.json

A case is {"q", "key", "target", "value"} (SOLVED, value in the target's SI unit), {"q", "key",
"values"} for a procedure (SOLVED, each asked output's SI value among the answer's values) or {"q",
"refuse", "why"}: a trap that must not be answered SOLVED.
"""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "corvel/tests/data/fresh_questions")

g = 9.80665
G = 6.6743e-11
K = 8987551792.3
H = 6.62607015e-34
C = 299792458.0
MU0 = 1.25663706212e-06
EPS0 = 8.8541878128e-12
RGAS = 8.314462618
ATM = 101325.0
pi = math.pi
deg = pi / 180

CASES = {}


def solved(family, key, target, value, q):
    CASES.setdefault(family, []).append({"q": q, "key": key, "target": target, "value": value})


def trap(family, why, q):
    CASES.setdefault(family, []).append({"q": q, "refuse": True, "why": why})


# A procedure is solved for all its outputs: the case lists the outputs the question asks for.
def procedure(family, key, values, q):
    CASES.setdefault(family, []).append({"q": q, "key": key, "values": values})


def resistors(r1, r2, *asked):
    both = {"rs": r1 + r2, "rp": r1 * r2 / (r1 + r2)}
    return {name: both[name] for name in asked}


def motion(u, a, t):
    return {"v": u + a * t, "s": u * t + a * t * t / 2}


# ---- kinematics ----
F = "kinematics"
solved(F, "uniform_motion", "d", 15 * 40, "A runner keeps a steady speed of 15 m/s for 40 s. How far does he run?")
solved(F, "uniform_motion", "t", 120 / 4, "How long does it take a boat moving at a constant speed of 4 m/s to travel 120 m?")
solved(F, "velocity_time", "a", (0 - 20) / 5, "A car travelling at 20 m/s brakes to a stop in 5 s. What is its acceleration?")
solved(F, "velocity_time", "v", 3 + 2 * 4, "A bicycle moving at 3 m/s accelerates at 2 m/s^2 for 4 s. Find its final velocity.")
solved(F, "velocity_time", "v", 30 - 3 * 6, "A truck moving at 30 m/s decelerates at 3 m/s^2 for 6 s. What is its final speed?")
solved(F, "displacement_time", "x", 0.5 * 3 * 10 ** 2, "A car starts from rest and accelerates at 3 m/s^2 for 10 s. How far does it travel?")
solved(F, "velocity_displacement", "x", 25 ** 2 / (2 * 5), "A car moving at 25 m/s decelerates at 5 m/s^2. What is its stopping distance?")
solved(F, "velocity_displacement", "v", math.sqrt(2 * 2 * 100), "A cart starts from rest and accelerates at 2 m/s^2 over a distance of 100 m. What is its final speed?")
solved(F, "average_velocity_displacement", "x", (4 + 12) / 2 * 8, "A scooter speeds up from 4 m/s to 12 m/s in 8 s. What is its displacement?")
solved(F, "max_height_vertical_throw", "h", 20 ** 2 / (2 * g), "A ball is thrown straight up at 20 m/s. What is the maximum height it reaches?")
solved(F, "time_to_top_vertical_throw", "t", 15 / g, "A stone is thrown vertically upwards with a speed of 15 m/s. How long does it take to reach the top?")
solved(F, "speed_after_fall_from_rest", "v", math.sqrt(2 * g * 45), "A rock is dropped from rest from a height of 45 m. How fast is it moving when it hits the ground?")
trap(F, "two relations: time then distance", "A car accelerates from rest to 20 m/s at 4 m/s^2 and then brakes to rest. What is the total distance?")
trap(F, "a mass stated as a speed", "A cart of mass 4 m/s moves at a speed of 3 kg. How far does it go in 5 s?")

# ---- procedures ----
P = "procedures"
procedure(P, "two_resistors_series_parallel", resistors(12, 4, "rp"), "Resistors of 12 ohm and 4 ohm are connected in parallel. What is the equivalent resistance?")
procedure(P, "two_resistors_series_parallel", resistors(5, 15, "rs"), "Two resistors of 5 ohm and 15 ohm are connected in series. What is their total resistance?")
procedure(P, "two_resistors_series_parallel", resistors(30, 60, "rp"), "Find the combined resistance of a 30 ohm resistor and a 60 ohm resistor in parallel.")
procedure(P, "two_resistors_series_parallel", resistors(8, 2, "rs"), "What is the equivalent resistance of 8 ohm and 2 ohm resistors in series?")
procedure(P, "two_resistors_series_parallel", resistors(6, 3, "rp"), "A 6 ohm resistor and a 3 ohm resistor are wired in parallel. Calculate the equivalent resistance.")
procedure(P, "two_resistors_series_parallel", resistors(20, 5, "rs", "rp"), "Find the series and parallel resistance of 20 ohm and 5 ohm resistors.")
procedure(P, "uniform_acceleration_state", motion(10, 2, 6), "A car moving at 10 m/s accelerates at 2 m/s^2 for 6 s. Find its final velocity and displacement.")
procedure(P, "uniform_acceleration_state", motion(3, 1, 4), "A bike starts at 3 m/s and accelerates at 1 m/s^2 for 4 s. What are its final velocity and displacement?")
procedure(P, "uniform_acceleration_state", motion(12, 0.5, 20), "A train moving at 12 m/s accelerates at 0.5 m/s^2 for 20 s. Calculate its final velocity and the distance it covers.")
procedure(P, "uniform_acceleration_state", motion(2, 3, 2), "A ball rolling at 2 m/s speeds up at 3 m/s^2 for 2 s. Determine its final speed and displacement.")
procedure(P, "uniform_acceleration_state", motion(8, 1.5, 4), "A sled moving at 8 m/s accelerates at 1.5 m/s^2 for 4 s. How fast is it moving and how far has it gone?")
procedure(P, "uniform_acceleration_state", motion(6, 0.4, 5), "Starting at 6 m/s, a runner accelerates at 0.4 m/s^2 for 5 s. Find the final velocity and the displacement.")

# ---- dynamics ----
F = "dynamics"
solved(F, "newton_second", "F", 1200 * 3, "What net force is needed to accelerate a 1200 kg car at 3 m/s^2?")
solved(F, "newton_second", "a", 50 / 10, "A 10 kg box is pushed with a net force of 50 N. Find its acceleration.")
solved(F, "weight", "W", 70 * g, "What is the weight of a 70 kg astronaut on Earth?")
solved(F, "kinetic_friction", "mu", 30 / 100, "A friction force of 30 N acts on a sliding crate pressed down by a normal force of 100 N. What is the coefficient of kinetic friction?")
solved(F, "kinetic_friction", "f", 0.25 * 80, "A sled slides on snow with a coefficient of kinetic friction of 0.25 and a normal force of 80 N. What is the friction force?")
solved(F, "net_force_friction", "F", 120 - 45, "A worker pushes a crate with an applied force of 120 N against a friction force of 45 N. What is the net force?")
solved(F, "momentum", "p", 0.15 * 40, "What is the momentum of a 0.15 kg baseball moving at 40 m/s?")
solved(F, "impulse", "J", 300 * 0.02, "A bat exerts a force of 300 N on a ball for 0.02 s. What impulse does it give the ball?")
solved(F, "normal_force_incline", "N", 5 * g * math.cos(25 * deg), "A 5 kg block rests on a ramp inclined at 25°. What is the normal force on it?")
solved(F, "weight_component_along_incline", "F", 8 * g * math.sin(30 * deg), "What is the component of the weight along the slope of an 8 kg crate on a 30 deg incline?")
solved(F, "acceleration_frictionless_incline", "a", g * math.sin(20 * deg), "A block slides down a frictionless incline of 20°. What is its acceleration?")
solved(F, "tension_hanging_at_rest", "T", 3 * g, "A 3 kg lamp hangs at rest from a cord. What is the tension in the cord?")
solved(F, "average_force_from_momentum_change", "F", (30 - 10) / 0.5, "The momentum of a cart changes from 10 kg*m/s to 30 kg*m/s in 0.5 s. What average force acts on it?")
trap(F, "mass stated as a force", "A box of mass 20 N is pushed with a force of 10 kg. What is its acceleration?")
trap(F, "needs friction and Newton's law together", "A 10 kg box is pulled with 50 N across a floor with a coefficient of kinetic friction of 0.2. What is its acceleration?")

# ---- energy ----
F = "energy"
solved(F, "work", "W", 40 * 5, "How much work is done pushing a box 5 m with a force of 40 N?")
solved(F, "work", "W", 60 * 10 * math.cos(30 * deg), "A child pulls a wagon 10 m with a force of 60 N at an angle of 30° to the ground. How much work is done?")
solved(F, "kinetic_energy", "K", 0.5 * 2 * 3 ** 2, "Calculate the kinetic energy of a 2 kg ball moving at 3 m/s.")
solved(F, "kinetic_energy", "v", math.sqrt(2 * 400 / 8), "A bowling ball of mass 8 kg has a kinetic energy of 400 J. How fast is it moving?")
solved(F, "gravitational_pe", "U", 50 * g * 12, "What is the gravitational potential energy of a 50 kg diver on a 12 m platform?")
solved(F, "spring_force", "F", 200 * 0.05, "A spring with a spring constant of 200 N/m is stretched by 0.05 m. What force does it exert?")
solved(F, "spring_energy", "U", 0.5 * 500 * 0.1 ** 2, "How much elastic potential energy is stored in a spring of spring constant 500 N/m compressed by 0.1 m?")
solved(F, "power_energy", "P", 3000 / 60, "A motor does 3000 J of work in 60 s. What is its power?")
solved(F, "power_force_speed", "P", 500 * 4, "A tractor pulls a plough with a force of 500 N at a steady speed of 4 m/s. What power does it deliver?")
solved(F, "spring_launch_speed", "v", math.sqrt(400 * 0.1 ** 2 / 0.2), "A spring of spring constant 400 N/m is compressed by 0.1 m and launches a 0.2 kg ball. What is the launch speed of the ball?")
solved(F, "net_work_kinetic_energy", "W", 0.5 * 1000 * (20 ** 2 - 10 ** 2), "How much net work is needed to speed up a 1000 kg car from 10 m/s to 20 m/s?")
trap(F, "kinetic energy with a distractor height and no speed", "A 2 kg ball sits on a 5 m shelf. What is its kinetic energy?")

# ---- circular ----
F = "circular"
solved(F, "centripetal_acceleration", "a", 10 ** 2 / 50, "A car goes round a circular bend of radius 50 m at 10 m/s. What is its centripetal acceleration?")
solved(F, "centripetal_force", "F", 0.5 * 4 ** 2 / 0.8, "A 0.5 kg ball on a string moves in a circle of radius 0.8 m at 4 m/s. What is the centripetal force?")
solved(F, "tangential_speed", "v", 3 * 0.4, "A wheel of radius 0.4 m turns with an angular velocity of 3 rad/s. What is the speed of a point on its rim?")
solved(F, "angular_frequency", "omega", 2 * pi * 50, "What is the angular frequency of a motor turning at a frequency of 50 Hz?")
solved(F, "period_frequency", "T", 1 / 20, "A fan blade spins with a frequency of 20 Hz. What is its period?")
solved(F, "centripetal_force", "F", 1200 * 15 ** 2 / 60, "What centripetal force keeps a 1200 kg car moving at 15 m/s on a circular track of radius 60 m?")
solved(F, "centripetal_acceleration", "v", math.sqrt(9 * 2), "A stone whirled in a circle of radius 2 m has a centripetal acceleration of 9 m/s^2. What is its speed?")
solved(F, "period_frequency", "f", 1 / 0.25, "A rotating light has a period of 0.25 s. What is its frequency?")
solved(F, "tangential_speed", "omega", 6 / 0.3, "A point on the rim of a wheel of radius 0.3 m moves at 6 m/s. What is the angular velocity of the wheel?")
trap(F, "diameter given for a radius", "A car rounds a circular track of diameter 100 m at 20 m/s. What is its centripetal acceleration?")

# ---- fluids ----
F = "fluids"
solved(F, "density", "rho", 2.7 / 0.001, "A metal block has a mass of 2.7 kg and a volume of 0.001 m^3. What is its density?")
solved(F, "density", "m", 1000 * 0.5, "What is the mass of 0.5 m^3 of water of density 1000 kg/m^3?")
solved(F, "pressure_force", "P", 600 / 0.02, "A force of 600 N acts on an area of 0.02 m^2. What pressure does it exert?")
solved(F, "hydrostatic_pressure", "P", 1000 * g * 5, "What is the water pressure at a depth of 5 m in water of density 1000 kg/m^3?")
solved(F, "absolute_pressure_depth", "P", 101325 + 1025 * g * 20, "A diver is 20 m below the surface of the sea, density 1025 kg/m^3, where the atmospheric pressure is 101325 Pa. What is the absolute pressure on the diver?")
solved(F, "flow_rate_volume_time", "Q", 0.06 / 30, "A tap fills a 0.06 m^3 tank in 30 s. What is the flow rate?")
solved(F, "flow_rate_area_speed", "Q", 0.002 * 3, "Water flows at 3 m/s through a pipe with a cross-sectional area of 0.002 m^2. What is the volume flow rate?")
solved(F, "flow_rate_area_speed", "v", 0.01 / 0.005, "A pipe with a cross-sectional area of 0.005 m^2 carries a flow rate of 0.01 m^3/s. What is the speed of the water?")
solved(F, "pressure_force", "F", 2e5 * 0.05, "A hydraulic piston of area 0.05 m^2 is under a pressure of 200000 Pa. What force acts on it?")
trap(F, "buoyancy is not in the model", "A 2 kg block of volume 0.001 m^3 is fully submerged in water. What is the buoyant force on it?")

# ---- electricity ----
F = "electricity"
solved(F, "ohm", "V", 2 * 15, "A current of 2 A flows through a 15 ohm resistor. What is the voltage across it?")
solved(F, "ohm", "R", 12 / 0.5, "A lamp draws 0.5 A from a 12 V battery. What is its resistance?")
solved(F, "ohm", "I", 9 / 3, "What current flows through a 3 ohm resistor connected to a 9 V battery?")
solved(F, "electric_power", "P", 230 * 4, "A kettle connected to 230 V draws a current of 4 A. What is its power?")
solved(F, "electric_power", "I", 60 / 120, "A 60 W bulb runs on 120 V. What current does it draw?")
solved(F, "charge_current", "Q", 3 * 20, "A current of 3 A flows for 20 s. How much charge passes?")
solved(F, "charge_current", "t", 90 / 1.5, "How long does it take for 90 C of charge to flow at a current of 1.5 A?")
solved(F, "charge_current", "I", 120 / 60, "A charge of 120 C passes a point in a wire in 60 s. What is the current?")
solved(F, "ohm", "V", 0.2 * 470, "Find the potential difference across a 470 ohm resistor carrying 0.2 A.")
trap(F, "a resistor network the model has no capability for", "Three resistors of 2 ohm, 3 ohm and 6 ohm are in parallel across a 12 V battery. What is the total current?")

# ---- circuits ----
F = "circuits"
solved(F, "ohm_power_current", "P", 3 ** 2 * 8, "A current of 3 A flows through an 8 ohm heater. How much power does it dissipate?")
solved(F, "ohm_power_voltage", "P", 12 ** 2 / 6, "What power is dissipated in a 6 ohm resistor with 12 V across it?")
solved(F, "ohm_power_voltage", "R", 230 ** 2 / 1000, "A 1000 W heater works on 230 V. What is its resistance?")
solved(F, "resistivity", "R", 1.7e-8 * 10 / 1e-6, "A copper wire of resistivity 1.7e-8 ohm*m is 10 m long with a cross-sectional area of 1e-6 m^2. What is its resistance?")
solved(F, "resistivity", "rho", 5 * 2e-6 / 4, "A wire 4 m long with a cross-sectional area of 2e-6 m^2 has a resistance of 5 ohm. What is the resistivity of its material?")
solved(F, "ohm_power_current", "I", math.sqrt(50 / 2), "A 2 ohm resistor dissipates 50 W. What current flows through it?")
solved(F, "ohm_power_voltage", "V", math.sqrt(40 * 10), "What voltage across a 10 ohm resistor gives a power of 40 W?")
solved(F, "resistivity", "L", 2 * 1e-6 / 1.7e-8, "How long must a copper wire of resistivity 1.7e-8 ohm*m and cross-sectional area 1e-6 m^2 be to have a resistance of 2 ohm?")
trap(F, "wire diameter instead of area", "A wire 2 m long with a diameter of 1 mm has a resistivity of 1.7e-8 ohm*m. What is its resistance?")

# ---- waves ----
F = "waves"
solved(F, "wave_speed", "v", 440 * 0.78, "A sound wave of frequency 440 Hz has a wavelength of 0.78 m. What is its speed?")
solved(F, "wave_speed", "lam", 340 / 680, "What is the wavelength of a 680 Hz sound wave travelling at 340 m/s?")
solved(F, "wave_speed", "f", 3 / 1.5, "Water waves travel at 3 m/s with a wavelength of 1.5 m. What is their frequency?")
solved(F, "intensity_power_area", "I", 0.5 / 2, "A speaker emits 0.5 W of sound spread over an area of 2 m^2. What is the intensity?")
solved(F, "intensity_power_area", "P", 1000 * 2, "Sunlight of intensity 1000 W/m^2 falls on a 2 m^2 panel. What power reaches the panel?")
solved(F, "wave_speed", "v", 5 * 2, "A wave on a rope has a wavelength of 2 m and a frequency of 5 Hz. How fast does it travel?")
solved(F, "wave_speed", "lam", 1500 / 30000, "Sonar pulses of frequency 30000 Hz travel through water at 1500 m/s. What is their wavelength?")
solved(F, "intensity_power_area", "A", 60 / 15, "A lamp radiates 60 W, giving an intensity of 15 W/m^2. Over what area is the power spread?")
solved(F, "wave_speed", "f", 340 / 0.5, "Sound travels at 340 m/s. What frequency has a wavelength of 0.5 m?")
trap(F, "Doppler effect is not in the model", "A siren of frequency 500 Hz approaches at 30 m/s. What frequency does a listener hear?")

# ---- thermal ----
F = "thermal"
solved(F, "heat", "Q", 2 * 4186 * 30, "How much heat is needed to warm 2 kg of water, specific heat 4186 J/(kg*K), by 30 K?")
solved(F, "heat", "dT", 8000 / (0.5 * 800), "A 0.5 kg block with a specific heat of 800 J/(kg*K) absorbs 8000 J. By how much does its temperature rise?")
solved(F, "ideal_gas_moles", "n", 200000 * 0.01 / (RGAS * 300), "Find the number of moles of an ideal gas at 200000 Pa in a volume of 0.01 m^3 at 300 K.")
solved(F, "ideal_gas_moles", "P", 2 * RGAS * 350 / 0.05, "What is the pressure of 2 mol of an ideal gas in a 0.05 m^3 container at 350 K?")
solved(F, "latent_heat_fusion", "Q", 0.5 * 334000, "How much heat is needed to melt 0.5 kg of ice? The latent heat of fusion is 334000 J/kg.")
solved(F, "latent_heat_vaporization", "Q", 0.2 * 2.26e6, "How much energy is needed to boil away 0.2 kg of water with a latent heat of vaporization of 2.26e6 J/kg?")
solved(F, "linear_expansion", "dL", 12e-6 * 50 * 40, "A steel rail 50 m long with expansion coefficient 12e-6 1/K warms by 40 K. How much does it expand?")
solved(F, "engine_efficiency", "eff", 300 / 1200, "A heat engine does 300 J of work for every 1200 J of heat taken in from the hot reservoir. What is its efficiency?")
solved(F, "carnot_efficiency", "eff", 1 - 300 / 600, "What is the efficiency of a Carnot engine working between 600 K and 300 K?")
solved(F, "engine_energy_balance", "Qc", 5000 - 1500, "An engine takes in 5000 J from the hot reservoir and does 1500 J of work. How much heat goes to the cold reservoir?")
solved(F, "cop_refrigerator", "cop", 600 / 200, "A refrigerator removes 600 J of heat from its inside using 200 J of work. What is its coefficient of performance?")
solved(F, "cop_heat_pump", "cop", 4000 / 1000, "A heat pump delivers 4000 J of heat to a house using 1000 J of work. What is its coefficient of performance?")
solved(F, "volume_expansion", "dV", 2.1e-4 * 0.002 * 50, "A 0.002 m^3 volume of water with volume expansion coefficient 2.1e-4 1/K is heated by 50 K. By how much does its volume increase?")
trap(F, "mixing needs two relations", "100 g of water at 80 C is mixed with 200 g of water at 20 C. What is the final temperature?")

# ---- electrostatics ----
F = "electrostatics"
solved(F, "electric_force_in_field", "F", 3e-6 * 5000, "A charge of 3e-6 C sits in an electric field of 5000 N/C. What force acts on it?")
solved(F, "point_charge_field", "Ef", K * 2e-6 / 0.3 ** 2, "What is the electric field strength 0.3 m from a point charge of 2e-6 C?")
solved(F, "point_charge_potential", "V", K * 4e-9 / 0.2, "Find the electric potential 0.2 m from a point charge of 4e-9 C.")
solved(F, "uniform_field_potential", "V", 2000 * 0.05, "Two parallel plates 0.05 m apart have a uniform electric field of 2000 V/m between them. What is the potential difference between them?")
solved(F, "electric_force_in_field", "Ef", 0.006 / 2e-6, "A 2e-6 C charge feels a force of 0.006 N. What is the electric field strength?")
solved(F, "point_charge_field", "r", math.sqrt(K * 1e-6 / 9000), "At what distance from a 1e-6 C point charge is the electric field 9000 N/C?")
solved(F, "uniform_field_potential", "Ef", 500 / 0.02, "A potential difference of 500 V is applied across plates 0.02 m apart. What is the electric field between them?")
solved(F, "electric_force_in_field", "F", -1.602176634e-19 * 1e4, "What force does an electric field of 10000 N/C exert on an electron?")
trap(F, "two charges need Coulomb's law", "Two charges of 2e-6 C and 3e-6 C are 0.1 m apart. What is the force between them?")

# ---- capacitors ----
F = "capacitors"
solved(F, "capacitance_definition", "Q", 10e-6 * 12, "A 10 uF capacitor is connected to a 12 V battery. How much charge does it store?")
solved(F, "capacitance_definition", "C", 6e-4 / 3, "A capacitor stores 6e-4 C at 3 V. What is its capacitance?")
solved(F, "capacitor_energy", "Ecap", 0.5 * 100e-6 * 50 ** 2, "How much energy is stored in a 100 uF capacitor charged to 50 V?")
solved(F, "capacitor_energy", "V", math.sqrt(2 * 0.9 / 20e-6), "A 20 uF capacitor stores 0.9 J. What is the voltage across it?")
solved(F, "parallel_plate_capacitor", "C", EPS0 * 0.01 / 0.001, "Two parallel plates of area 0.01 m^2 are 0.001 m apart in air. What is the capacitance?")
solved(F, "parallel_plate_capacitor", "d", EPS0 * 0.02 / 1e-10, "What plate separation gives a capacitance of 1e-10 F for a parallel-plate capacitor with plates of area 0.02 m^2?")
solved(F, "capacitance_definition", "V", 2e-5 / 4e-6, "A 4 uF capacitor holds a charge of 2e-5 C. What is the voltage across it?")
solved(F, "capacitor_energy", "C", 2 * 0.5 / 100 ** 2, "A capacitor charged to 100 V stores 0.5 J of energy. What is its capacitance?")
trap(F, "capacitors in series", "Capacitors of 2 uF and 3 uF are connected in series. What is the equivalent capacitance?")

# ---- magnetism ----
F = "magnetism"
solved(F, "magnetic_force_charge", "F", 1.6e-19 * 2e5 * 0.5 * math.sin(90 * deg), "A proton of charge 1.6e-19 C moves at 2e5 m/s perpendicular to a magnetic field of 0.5 T. What is the magnetic force on it?")
solved(F, "magnetic_force_wire", "F", 5 * 0.2 * 0.3 * math.sin(90 * deg), "A wire 0.2 m long carrying 5 A lies at right angles to a 0.3 T magnetic field. What force acts on the wire?")
solved(F, "long_wire_field", "B", MU0 * 10 / (2 * pi * 0.05), "What is the magnetic field 0.05 m from a long straight wire carrying 10 A?")
solved(F, "solenoid_field", "B", MU0 * 1000 * 2, "A solenoid with 1000 turns per metre carries a current of 2 A. What is the magnetic field inside it?")
solved(F, "loop_center_field", "B", MU0 * 4 / (2 * 0.1), "A circular loop of radius 0.1 m carries 4 A. What is the magnetic field at its centre?")
solved(F, "cyclotron_radius", "r", 9.109e-31 * 3e6 / (1.6e-19 * 0.01), "An electron of mass 9.109e-31 kg and charge 1.6e-19 C moves at 3e6 m/s perpendicular to a 0.01 T field. What is the radius of its circular path?")
solved(F, "magnetic_force_wire", "F", 3 * 0.5 * 0.2 * math.sin(30 * deg), "A 0.5 m wire carrying 3 A makes an angle of 30° with a magnetic field of 0.2 T. What is the force on it?")
solved(F, "long_wire_field", "I", 2e-5 * 2 * pi * 0.1 / MU0, "The magnetic field 0.1 m from a long straight wire is 2e-5 T. What current does it carry?")
trap(F, "two wires need two relations", "Two parallel wires 0.1 m apart carry 5 A and 8 A. What is the force per metre between them?")

# ---- gravitation ----
F = "gravitation"
solved(F, "surface_gravity", "g", G * 6.42e23 / 3.39e6 ** 2, "Mars has a mass of 6.42e23 kg and a radius of 3.39e6 m. What is the acceleration due to gravity on its surface?")
solved(F, "orbital_speed", "v", math.sqrt(G * 5.97e24 / 7e6), "A satellite circles the Earth, mass 5.97e24 kg, in an orbit of radius 7e6 m. What is its orbital speed?")
solved(F, "orbital_period", "T", 2 * pi * math.sqrt(4.2e7 ** 3 / (G * 5.97e24)), "What is the period of a satellite in a circular orbit of radius 4.2e7 m around the Earth, of mass 5.97e24 kg?")
solved(F, "surface_gravity", "M", 1.62 * 1.74e6 ** 2 / G, "The Moon has a radius of 1.74e6 m and a surface gravity of 1.62 m/s^2. What is its mass?")
solved(F, "orbital_speed", "v", math.sqrt(G * 1.99e30 / 1.5e11), "What is the orbital speed of a planet circling a star of mass 1.99e30 kg at a radius of 1.5e11 m?")
solved(F, "orbital_period", "T", 2 * pi * math.sqrt(3.84e8 ** 3 / (G * 5.97e24)), "The Moon orbits the Earth (mass 5.97e24 kg) at a radius of 3.84e8 m. What is its orbital period?")
solved(F, "surface_gravity", "g", G * 1.9e27 / 7.15e7 ** 2, "Find the gravitational acceleration at the surface of Jupiter, mass 1.9e27 kg and radius 7.15e7 m.")
solved(F, "orbital_speed", "M", 1000 ** 2 * 4e7 / G, "A moon orbits a planet at 1000 m/s in a circular orbit of radius 4e7 m. What is the mass of the planet?")
trap(F, "altitude above the surface, not a radius", "A satellite orbits 400 km above the Earth's surface. What is its orbital speed?")

# ---- orbits ----
F = "orbits"
solved(F, "escape_speed", "v", math.sqrt(2 * G * 5.97e24 / 6.37e6), "What is the escape speed from the surface of the Earth, mass 5.97e24 kg and radius 6.37e6 m?")
solved(F, "escape_speed", "v", math.sqrt(2 * G * 7.35e22 / 1.74e6), "Calculate the escape velocity from the Moon, which has a mass of 7.35e22 kg and a radius of 1.74e6 m.")
solved(F, "vis_viva", "v", math.sqrt(G * 1.99e30 * (2 / 1.2e11 - 1 / 1.5e11)), "A comet on an elliptical orbit around a star of mass 1.99e30 kg with a semi-major axis of 1.5e11 m is 1.2e11 m from the star. How fast is it moving?")
solved(F, "kepler_period_semi_major", "T", 2 * pi * math.sqrt(2.7e11 ** 3 / (G * 1.99e30)), "An asteroid moves on an elliptical orbit with a semi-major axis of 2.7e11 m around the Sun, mass 1.99e30 kg. What is its orbital period?")
solved(F, "escape_speed", "v", math.sqrt(2 * G * 6.42e23 / 3.39e6), "Find the escape speed for Mars, mass 6.42e23 kg, radius 3.39e6 m.")
solved(F, "kepler_period_semi_major", "a", (G * 1.99e30 * (3.15e7) ** 2 / (4 * pi ** 2)) ** (1 / 3), "A planet on an elliptical orbit around a star of mass 1.99e30 kg has a period of 3.15e7 s. What is the semi-major axis of its orbit?")
solved(F, "vis_viva", "v", math.sqrt(G * 5.97e24 * (2 / 8e6 - 1 / 1e7)), "A satellite on an elliptical orbit around the Earth (mass 5.97e24 kg) has a semi-major axis of 1e7 m. What is its speed at a distance of 8e6 m from the centre?")
trap(F, "escape speed from an altitude", "What is the escape speed from a height of 300 km above the Earth?")

# ---- optics ----
F = "optics"
solved(F, "thin_lens", "d_i", 1 / (1 / 0.1 - 1 / 0.3), "An object is placed 0.3 m from a converging lens of focal length 0.1 m. Where is the image formed?")
solved(F, "thin_lens", "f", 1 / (1 / 0.2 + 1 / 0.6), "An object 0.2 m from a lens forms an image 0.6 m from the lens. What is the focal length?")
solved(F, "index_of_refraction", "n", C / 2.0e8, "Light travels at 2e8 m/s in glass. What is the refractive index of the glass?")
solved(F, "index_of_refraction", "v", C / 1.33, "What is the speed of light in water, refractive index 1.33?")
solved(F, "wavelength_in_medium", "lam_n", 600e-9 / 1.5, "Light of wavelength 600 nm in air enters glass of refractive index 1.5. What is its wavelength in the glass?")
solved(F, "mirror_focal_length", "f", 0.4 / 2, "A concave mirror has a radius of curvature of 0.4 m. What is its focal length?")
solved(F, "thin_lens", "d_o", 1 / (1 / 0.05 - 1 / 0.2), "A lens of focal length 0.05 m forms a real image 0.2 m away. How far from the lens is the object?")
solved(F, "mirror_focal_length", "R", 2 * 0.15, "A spherical mirror has a focal length of 0.15 m. What is its radius of curvature?")
trap(F, "Snell's law is not in the model", "Light hits glass of refractive index 1.5 at an angle of incidence of 30°. What is the angle of refraction?")

# ---- quantum ----
F = "quantum"
solved(F, "photon_energy", "E", H * 5e14, "What is the energy of a photon of frequency 5e14 Hz?")
solved(F, "photon_energy_wavelength", "E", H * C / 500e-9, "Find the energy of a photon of wavelength 500 nm.")
solved(F, "photon_momentum", "p", H / 400e-9, "What is the momentum of a photon with a wavelength of 400 nm?")
solved(F, "de_broglie", "lam", H / (9.109e-31 * 1e6), "What is the de Broglie wavelength of an electron of mass 9.109e-31 kg moving at 1e6 m/s?")
solved(F, "photon_energy", "f", 3e-19 / H, "A photon carries 3e-19 J of energy. What is its frequency?")
solved(F, "photon_energy_wavelength", "lam", H * C / 4e-19, "A photon has an energy of 4e-19 J. What is its wavelength?")
solved(F, "de_broglie", "lam", H / (0.145 * 40), "Calculate the de Broglie wavelength of a 0.145 kg baseball moving at 40 m/s.")
solved(F, "de_broglie", "lam", H / (9.1093837015e-31 * 2e6), "What is the de Broglie wavelength of an electron moving at 2e6 m/s?")
trap(F, "work function needs the photoelectric relation", "Light of frequency 1e15 Hz falls on a metal with a work function of 2 eV. What is the maximum kinetic energy of the electrons?")

# ---- relativity ----
F = "relativity"
solved(F, "rest_energy", "E", 0.001 * C ** 2, "What is the rest energy of a mass of 0.001 kg?")
solved(F, "rest_energy", "E", 9.1093837015e-31 * C ** 2, "What is the rest energy of an electron?")
solved(F, "rest_energy", "m", 9e13 / C ** 2, "How much mass is converted into 9e13 J of energy?")
solved(F, "rest_energy", "E", 1.67e-27 * C ** 2, "Calculate the rest energy of a proton of mass 1.67e-27 kg.")
solved(F, "rest_energy", "E", 2 * C ** 2, "Find the energy equivalent of 2 kg of matter.")
solved(F, "rest_energy", "m", 1e10 / C ** 2, "What mass has a rest energy of 1e10 J?")
trap(F, "time dilation is not in the model", "A clock moves at 0.8c past an observer. How long does 10 s on the clock last for the observer?")

# ---- oscillations ----
F = "oscillations"
solved(F, "pendulum_period", "T", 2 * pi * math.sqrt(1.5 / g), "What is the period of a simple pendulum 1.5 m long?")
solved(F, "pendulum_period", "Lp", g * (2 / (2 * pi)) ** 2, "How long must a simple pendulum be to have a period of 2 s?")
solved(F, "spring_oscillation_period", "T", 2 * pi * math.sqrt(0.5 / 200), "A 0.5 kg mass on a spring of spring constant 200 N/m oscillates. What is its period?")
solved(F, "spring_oscillation_period", "k", 4 * pi ** 2 * 2 / 1.0 ** 2, "A 2 kg mass on a spring oscillates with a period of 1 s. What is the spring constant?")
solved(F, "shm_max_speed", "v", 0.1 * 5, "An object in simple harmonic motion has an amplitude of 0.1 m and an angular frequency of 5 rad/s. What is its maximum speed?")
solved(F, "damping_ratio", "zeta", 2 / (2 * math.sqrt(100 * 1)), "A 1 kg mass on a spring of spring constant 100 N/m has a damping coefficient of 2 kg/s. What is the damping ratio?")
solved(F, "quality_factor", "Q", math.sqrt(0.5 * 50) / 0.1, "Find the quality factor of an oscillator of mass 0.5 kg, spring constant 50 N/m and damping coefficient 0.1 kg/s.")
solved(F, "damped_angular_frequency", "wd", math.sqrt(100 / 1 - (2 / 2) ** 2), "A damped oscillator has a mass of 1 kg, a spring constant of 100 N/m and a damping coefficient of 2 kg/s. What is its damped angular frequency?")
solved(F, "physical_pendulum_period", "T", 2 * pi * math.sqrt(0.2 / (1.5 * g * 0.3)), "A physical pendulum of mass 1.5 kg with a moment of inertia of 0.2 kg*m^2 swings about a pivot 0.3 m from its centre of mass. What is its period?")
trap(F, "a pendulum on the Moon with no gravity given", "What is the period of a 1 m pendulum on the Moon?")

# ---- rotation ----
F = "rotation"
solved(F, "torque_lever", "tau", 0.3 * 50, "A force of 50 N is applied at right angles to a wrench 0.3 m long. What torque is produced?")
solved(F, "torque_lever", "tau", 0.8 * 20 * math.sin(60 * deg), "A force of 20 N is applied to a door 0.8 m from the hinge at 60° to the door. What is the torque?")
solved(F, "rotational_kinetic_energy", "KR", 0.5 * 2 * 10 ** 2, "A flywheel with a moment of inertia of 2 kg*m^2 spins at 10 rad/s. What is its rotational kinetic energy?")
solved(F, "angular_momentum", "L", 0.5 * 30, "A wheel with a moment of inertia of 0.5 kg*m^2 rotates at 30 rad/s. What is its angular momentum?")
solved(F, "tangential_acceleration", "a", 0.25 * 8, "A wheel of radius 0.25 m has an angular acceleration of 8 rad/s^2. What is the tangential acceleration of a point on its rim?")
solved(F, "centripetal_acceleration_omega", "a", 4 ** 2 * 0.5, "A point 0.5 m from the axis of a turntable rotating at 4 rad/s has what centripetal acceleration?")
solved(F, "angular_momentum_point_mass", "L", 0.2 * 3 * 0.5, "A 0.2 kg ball moves at 3 m/s in a circle of radius 0.5 m. What is its angular momentum?")
solved(F, "angular_velocity_time", "omega", 0 + 2 * 5, "A flywheel starts from rest with an angular acceleration of 2 rad/s^2. What is its angular velocity after 5 s?")
solved(F, "angular_velocity_time", "alpha", (20 - 5) / 3, "A wheel speeds up from 5 rad/s to 20 rad/s in 3 s. What is its angular acceleration?")
solved(F, "angular_velocity_angle", "omega", math.sqrt(3 ** 2 + 2 * 1.5 * 10), "A disc spinning at 3 rad/s has an angular acceleration of 1.5 rad/s^2. What is its angular velocity after turning through 10 rad?")
trap(F, "moment of inertia not given for a wheel", "A wheel of radius 0.5 m spins at 10 rad/s. What is its rotational kinetic energy?")

# ---- rigid_body ----
F = "rigid_body"
solved(F, "inertia_solid_sphere", "Ir", 0.4 * 5 * 0.2 ** 2, "What is the moment of inertia of a solid sphere of mass 5 kg and radius 0.2 m?")
solved(F, "inertia_hollow_sphere", "Ir", 2 / 3 * 0.6 * 0.12 ** 2, "Find the moment of inertia of a hollow sphere of mass 0.6 kg and radius 0.12 m.")
solved(F, "inertia_solid_disk", "Ir", 0.5 * 10 * 0.3 ** 2, "A solid disk has a mass of 10 kg and a radius of 0.3 m. What is its moment of inertia about its axis?")
solved(F, "inertia_rod_center", "Ir", 2 * 1.2 ** 2 / 12, "What is the moment of inertia of a uniform rod of mass 2 kg and length 1.2 m about its centre?")
solved(F, "inertia_rod_end", "Ir", 3 * 1 ** 2 / 3, "A uniform rod 1 m long of mass 3 kg is pivoted at one end. What is its moment of inertia about that end?")
solved(F, "rolling_incline_acceleration", "a", g * math.sin(30 * deg) / (1 + 0.4), "A solid ball of mass 2 kg and radius 0.1 m with moment of inertia 0.008 kg*m^2 rolls without slipping down a 30° incline. What is its acceleration?")
solved(F, "atwood_massive_pulley", "a", (5 - 3) * g / (5 + 3 + 0.02 / 0.1 ** 2), "Masses of 5 kg and 3 kg hang over a pulley of radius 0.1 m and moment of inertia 0.02 kg*m^2. What is their acceleration?")
solved(F, "inertia_solid_disk", "Ir", 0.5 * 20 * 0.5 ** 2, "A flywheel is a solid disk of mass 20 kg and radius 0.5 m. What is its moment of inertia?")
solved(F, "torque_free_precession", "Omega", (0.3 - 0.2) * 10 / 0.2, "A free symmetric body with an axial moment of inertia of 0.3 kg*m^2 and a transverse moment of inertia of 0.2 kg*m^2 spins at 10 rad/s. What is its precession rate?")
trap(F, "diameter given for a disk", "A disk of mass 4 kg has a diameter of 0.6 m. What is its moment of inertia?")

# ---- rotating_frames ----
F = "rotating_frames"
solved(F, "foucault_precession_period", "T", 2 * pi / (7.2921159e-05 * math.sin(45 * deg)), "What is the precession period of a Foucault pendulum at a latitude of 45°?")
solved(F, "foucault_precession_period", "T", 2 * pi / (7.2921159e-05 * math.sin(60 * deg)), "A Foucault pendulum swings at latitude 60°. How long does its plane take to turn once?")
solved(F, "bead_hoop_equilibrium", "theta", math.acos(g / (10 ** 2 * 0.2)), "A bead slides on a hoop of radius 0.2 m spinning at 10 rad/s about its vertical diameter. At what angle does it sit in equilibrium?")
solved(F, "bead_hoop_equilibrium", "theta", math.acos(g / (8 ** 2 * 0.5)), "A hoop of radius 0.5 m rotates at 8 rad/s about a vertical axis. Find the equilibrium angle of a bead on it.")
solved(F, "foucault_precession_period", "T", 2 * pi / (7.2921159e-05 * math.sin(30 * deg)), "Find the precession period of a Foucault pendulum at 30° latitude.")
trap(F, "Coriolis force is not in the model", "A 2 kg ball moves at 5 m/s on a turntable spinning at 1 rad/s. What is the Coriolis force on it?")

# ---- collisions ----
F = "collisions"
solved(F, "elastic_collision_first_final", "v1f", (2 - 3) * 4 / (2 + 3), "A 2 kg cart moving at 4 m/s collides elastically with a 3 kg cart at rest. What is the final velocity of the first cart?")
solved(F, "elastic_collision_second_final", "v2f", 2 * 2 * 4 / (2 + 3), "A 2 kg ball moving at 4 m/s collides elastically with a stationary 3 kg ball. What is the velocity of the second ball after the collision?")
solved(F, "elastic_collision_first_final", "v1f", ((1 - 1) * 5 + 2 * 1 * 0) / 2, "A 1 kg puck moving at 5 m/s hits an identical 1 kg puck at rest in an elastic collision. What is the final velocity of the first puck?")
solved(F, "elastic_collision_second_final", "v2f", ((4 - 1) * 0 + 2 * 1 * 6) / 5, "In an elastic collision a 1 kg ball at 6 m/s strikes a 4 kg ball at rest. Find the final velocity of the second ball.")
solved(F, "elastic_collision_first_final", "v1f", ((3 - 1) * 2 + 2 * 1 * (-4)) / 4, "A 3 kg glider moving at 2 m/s collides elastically head-on with a 1 kg glider moving at -4 m/s. What is the final velocity of the first glider?")
solved(F, "momentum", "p", 1500 * 20, "What is the momentum of a 1500 kg car moving at 20 m/s before a collision?")
trap(F, "inelastic collision is not in the model", "A 2 kg cart at 3 m/s sticks to a 1 kg cart at rest. What is their common velocity?")

# ---- ac_circuits ----
F = "ac_circuits"
solved(F, "rms_voltage", "Vrms", 325 / math.sqrt(2), "An AC supply has a peak voltage of 325 V. What is its rms voltage?")
solved(F, "rms_current", "Irms", 2 / math.sqrt(2), "An alternating current has a peak value of 2 A. What is the rms current?")
solved(F, "rms_voltage", "V0", 230 * math.sqrt(2), "The mains has an rms voltage of 230 V. What is the peak voltage?")
solved(F, "inductive_reactance", "X", 2 * pi * 50 * 0.2, "What is the reactance of a 0.2 H inductor at 50 Hz?")
solved(F, "capacitive_reactance", "X", 1 / (2 * pi * 60 * 10e-6), "Find the reactance of a 10 uF capacitor at a frequency of 60 Hz.")
solved(F, "lc_resonance", "f", 1 / (2 * pi * math.sqrt(0.01 * 1e-6)), "What is the resonant frequency of an LC circuit with a 0.01 H inductor and a 1 uF capacitor?")
solved(F, "inductive_reactance", "L", 100 / (2 * pi * 50), "An inductor has a reactance of 100 ohm at 50 Hz. What is its inductance?")
solved(F, "lc_resonance", "C", 1 / ((2 * pi * 1000) ** 2 * 0.05), "What capacitance resonates with a 0.05 H inductor at 1000 Hz?")
trap(F, "impedance of an RLC circuit is not in the model", "A series circuit has R = 30 ohm, a 0.1 H inductor and a 50 uF capacitor at 60 Hz. What is the impedance?")

# ---- induction ----
F = "induction"
solved(F, "rl_time_constant", "tau", 0.5 / 100, "What is the time constant of an RL circuit with a 0.5 H inductor and a 100 ohm resistor?")
solved(F, "motional_emf", "emf", 0.4 * 0.5 * 10, "A rod 0.5 m long moves at 10 m/s through a 0.4 T magnetic field. What emf is induced across it?")
solved(F, "rl_current_decay", "I", 2 * math.exp(-0.01 / 0.005), "The current in an RL circuit decays from 2 A with a time constant of 0.005 s. What is the current after 0.01 s?")
solved(F, "rl_time_constant", "L", 0.02 * 50, "An RL circuit has a 50 ohm resistor and a time constant of 0.02 s. What is the inductance?")
solved(F, "motional_emf", "v", 1.5 / (0.5 * 0.6), "A 0.6 m conducting bar moves through a 0.5 T field and has an induced emf of 1.5 V. How fast is it moving?")
solved(F, "rl_current_decay", "I", 4 * math.exp(-0.2 / 0.1), "In a decaying RL circuit the initial current is 4 A and the time constant is 0.1 s. Find the current at 0.2 s.")
solved(F, "rl_time_constant", "tau", 2 / 40, "Calculate the time constant of a circuit with an inductance of 2 H and a resistance of 40 ohm.")
trap(F, "Faraday's law with a changing flux", "A coil of 200 turns sees its flux change by 0.05 Wb in 0.1 s. What emf is induced?")

# ---- rc_circuits ----
F = "rc_circuits"
solved(F, "rc_time_constant", "tau", 10000 * 100e-6, "What is the time constant of a circuit with a 10000 ohm resistor and a 100 uF capacitor?")
solved(F, "rc_time_constant", "C", 2 / 5000, "An RC circuit with a 5000 ohm resistor has a time constant of 2 s. What is the capacitance?")
solved(F, "rc_discharging", "V", 12 * math.exp(-1 / (1000 * 1e-3)), "A capacitor of 1e-3 F charged to 12 V discharges through a 1000 ohm resistor. What is its voltage after 1 s?")
solved(F, "rc_charging", "V", 9 * (1 - math.exp(-2 / (2000 * 500e-6))), "A 500 uF capacitor is charged through a 2000 ohm resistor from a 9 V battery. What is the voltage across the capacitor after 2 s?")
solved(F, "rc_discharging", "V", 5 * math.exp(-0.5 / (100 * 0.01)), "A 0.01 F capacitor initially at 5 V discharges through a 100 ohm resistor. Find the capacitor voltage after 0.5 s.")
solved(F, "rc_time_constant", "R", 0.5 / 50e-6, "What resistance gives a time constant of 0.5 s with a 50 uF capacitor?")
solved(F, "rc_charging", "V", 12 * (1 - math.exp(-3 / (1e4 * 1e-4))), "A 100 uF capacitor charges through a 10000 ohm resistor from a 12 V supply. What is the voltage across the capacitor after 3 s?")
trap(F, "time to reach a fraction needs a log", "How long does a capacitor take to charge to 90% of the supply voltage through a 1000 ohm resistor?")

# ---- variable_mass ----
F = "variable_mass"
solved(F, "rocket_delta_v", "dv", 3000 * math.log(500 / 200), "A rocket with an exhaust speed of 3000 m/s burns fuel so that its mass drops from 500 kg to 200 kg. What is its change in velocity?")
solved(F, "rocket_delta_v", "dv", 2500 * math.log(10000 / 4000), "A rocket of initial mass 10000 kg and final mass 4000 kg has an exhaust velocity of 2500 m/s. Find its change in speed.")
solved(F, "rocket_delta_v", "ve", 2000 / math.log(3), "What exhaust speed gives a rocket a change in velocity of 2000 m/s when its mass falls from 900 kg to 300 kg?")
solved(F, "rocket_delta_v", "dv", 4500 * math.log(2e6 / 5e5), "A rocket with a mass of 2e6 kg at launch and 5e5 kg at burnout has an exhaust velocity of 4500 m/s. What delta-v does it gain?")
solved(F, "rocket_delta_v", "mf", 1000 / math.exp(1500 / 3000), "A 1000 kg rocket with an exhaust speed of 3000 m/s gains 1500 m/s. What is its final mass?")
trap(F, "thrust is not in the model", "A rocket expels 50 kg of gas per second at 2000 m/s. What thrust does it produce?")


def main():
    os.makedirs(OUT, exist_ok=True)
    for family, cases in CASES.items():
        with open(os.path.join(OUT, family + ".json"), "w", encoding="utf-8") as f:
            json.dump(cases, f, indent=1, ensure_ascii=False)
            f.write("\n")
    total = sum(len(c) for c in CASES.values())
    print("%d cases in %d files" % (total, len(CASES)))


if __name__ == "__main__":
    main()
