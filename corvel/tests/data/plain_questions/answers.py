#!/usr/bin/env python3
"""Independent answers for the plain question set.

Reads the equations, symbols and constants from the capability catalogue,
solves each question's equation for the asked symbol with sympy, using the
question's values converted to SI here, and writes FAMILY.json files.
Run: python3 answers.py        (writes the JSON files and prints every value)
"""
import json, math, os, re, sys
from collections import OrderedDict
import sympy as sp

HERE = os.path.dirname(os.path.abspath(__file__))
CAT = "/work/catalogue/capabilities.md"

# ---------- unit helpers (to SI) ----------
def deg(x): return x * math.pi / 180.0
def kmh(x): return x / 3.6
def minutes(x): return 60.0 * x
def hours(x): return 3600.0 * x
def days(x): return 86400.0 * x
def C2K(x): return x + 273.15
def rpm(x): return x * 2 * math.pi / 60.0
cm, mm, km, nm = 1e-2, 1e-3, 1e3, 1e-9
g_ = 1e-3                    # gram
uF, nF, pF = 1e-6, 1e-9, 1e-12
mH = 1e-3
kohm, Mohm = 1e3, 1e6
mA = 1e-3
uC, nC, mC = 1e-6, 1e-9, 1e-3
litre = 1e-3
cm2, mm2, cm3 = 1e-4, 1e-6, 1e-6
kPa = 1e3
kJ = 1e3
ms = 1e-3
mW = 1e-3

# ---------- catalogue parsing ----------
def parse_catalogue():
    text = open(CAT, encoding="utf-8").read()
    consts = {}
    m = text.split("## Constants")[1]
    for line in m.splitlines():
        mm_ = re.match(r"- (\w+): ([-+0-9.eE]+) (.*)$", line.strip())
        if mm_:
            name, val, unit = mm_.group(1), float(mm_.group(2)), mm_.group(3).strip()
            if unit == "deg":
                val = val * math.pi / 180.0
            consts[name] = val
    caps = {}
    fam = None
    cur = None
    for line in text.split("## Procedures")[0].splitlines():
        fm = re.match(r"## Family: (\w+)", line)
        if fm:
            fam = fm.group(1); continue
        km_ = re.match(r"- key: (\w+)", line)
        if km_:
            cur = {"family": fam, "symbols": OrderedDict()}
            caps[km_.group(1)] = cur; continue
        em = re.match(r"  equation: (.*)$", line)
        if em and cur is not None:
            cur["equation"] = em.group(1).strip(); continue
        sm = re.match(r"    (\w+): (.*)\((kind .*)\)\s*$", line)
        if sm and cur is not None:
            sym, attrs = sm.group(1), sm.group(3)
            sign = re.search(r"sign (\w+)", attrs).group(1)
            d = None
            dm = re.search(r"default (\{.*\}|\w+)", attrs)
            if dm:
                ds = dm.group(1)
                if ds.startswith("{"):
                    v = float(re.search(r"'value': ([-0-9.eE]+)", ds).group(1))
                    u = re.search(r"'unit': '(\w+)'", ds).group(1)
                    d = v * math.pi / 180.0 if u == "deg" else v
                else:
                    d = consts[ds]
            cur["symbols"][sym] = {"sign": sign, "default": d}
    return caps, consts

CAPS, CONSTS = parse_catalogue()

def solve(key, target, inputs, pick=None):
    cap = CAPS[key]
    syms = {s: sp.Symbol(s) for s in cap["symbols"]}
    loc = dict(syms)
    loc.update({"pi": sp.pi, "sqrt": sp.sqrt, "sin": sp.sin, "cos": sp.cos,
                "acos": sp.acos, "exp": sp.exp, "log": sp.log})
    lhs, rhs = cap["equation"].split("=")
    eq = sp.Eq(sp.sympify(lhs, locals=loc), sp.sympify(rhs, locals=loc))
    vals = {}
    for s, info in cap["symbols"].items():
        if s == target:
            continue
        if s in inputs:
            vals[syms[s]] = sp.Float(inputs[s], 30)
        elif info["default"] is not None:
            vals[syms[s]] = sp.Float(info["default"], 30)
        else:
            raise ValueError(f"{key}: no value for {s}")
    extra = set(inputs) - set(cap["symbols"])
    if extra or target in inputs or target not in cap["symbols"]:
        raise ValueError(f"{key}: bad inputs {extra} / target {target}")
    e = eq.subs(vals)
    sols = sp.solve(e, syms[target])
    if not sols:
        sols = [sp.nsolve(e.lhs - e.rhs, syms[target], 1.0)]
    out = []
    for s_ in sols:
        c = complex(sp.N(s_, 20))
        if abs(c.imag) > 1e-12 * max(1.0, abs(c.real)):
            continue
        out.append(c.real)
    sign = cap["symbols"][target]["sign"]
    if sign == "positive":
        out = [x for x in out if x > 0]
    elif sign == "nonnegative":
        out = [x for x in out if x >= 0]
    if pick == "pos":
        out = [x for x in out if x > 0]
    if pick == "min":
        out = [min(out)]
    out = sorted(set(round(x, 12) if abs(x) > 1 else x for x in out))
    if len(out) != 1:
        raise ValueError(f"{key}/{target}: solutions {out}")
    v = out[0]
    # check by substituting back
    full = dict(vals); full[syms[target]] = v
    r = complex(sp.N((eq.lhs - eq.rhs).subs(full)))
    expr = sp.expand(eq.lhs - eq.rhs)
    terms = expr.args if expr.is_Add else (expr,)
    scale = max([abs(complex(sp.N(t.subs(full)))) for t in terms] + [1e-300])
    assert abs(r) <= 1e-9 * scale + 1e-300, (key, target, r)
    return float(v)

FILES = OrderedDict()
def fam_list(f):
    return FILES.setdefault(f, [])

def q(text, key, target, pick=None, **inputs):
    fam = CAPS[key]["family"]
    v = solve(key, target, inputs, pick)
    fam_list(fam).append(OrderedDict([("q", text), ("key", key), ("target", target), ("value", v)]))

def trap(fam, text, why):
    assert fam in {c["family"] for c in CAPS.values()}, fam
    fam_list(fam).append(OrderedDict([("q", text), ("refuse", True), ("why", why)]))

def proc(text, key, asked, **inputs):
    if key == "two_resistors_series_parallel":
        r1, r2 = inputs["r1"], inputs["r2"]
        res = {"rs": r1 + r2, "rp": r1 * r2 / (r1 + r2)}
    elif key == "uniform_acceleration_state":
        u, a, t = inputs["u"], inputs["a"], inputs["t"]
        res = {"v": u + a * t, "s": u * t + a * t ** 2 / 2}
    else:
        raise KeyError(key)
    fam_list("procedures").append(OrderedDict([("q", text), ("key", key),
        ("values", OrderedDict((k, float(res[k])) for k in asked))]))

# =====================================================================
# ac_circuits
q("A sinusoidal supply has a peak voltage of 325 V. What is its rms voltage?", "rms_voltage", "Vrms", V0=325)
q("The rms voltage of a mains supply is 230 V. Find the peak voltage.", "rms_voltage", "V0", Vrms=230)
q("An alternating current has a peak value of 2.5 A. Calculate the rms current.", "rms_current", "Irms", I0=2.5)
q("An rms current of 4 A flows in an AC circuit. What is the peak current?", "rms_current", "I0", Irms=4)
q("What is the reactance of a 50 mH inductor at 60 Hz?", "inductive_reactance", "X", f=60, L=50*mH)
q("At what frequency does a 0.2 H inductor have a reactance of 500 ohm?", "inductive_reactance", "f", X=500, L=0.2)
q("Find the reactance of a 4.7 uF capacitor at 50 Hz.", "capacitive_reactance", "X", f=50, C=4.7*uF)
q("A capacitor has a reactance of 80 ohm at a frequency of 1 kHz. What is its capacitance?", "capacitive_reactance", "C", X=80, f=1000)
q("Calculate the resonant frequency of an LC circuit with L = 10 mH and C = 100 nF.", "lc_resonance", "f", L=10*mH, C=100*nF)
q("What capacitance must be connected to a 2 mH inductor for the LC circuit to resonate at 1 kHz?", "lc_resonance", "C", f=1000, L=2*mH)
trap("ac_circuits", "A sinusoidal current flows through a lamp. What is its rms value?", "the peak current is not given")
trap("ac_circuits", "What is the reactance of a 10 uF inductor at 50 Hz?", "an inductance is given in microfarads, a unit of capacitance")

# capacitors
q("A 470 uF capacitor is charged to 12 V. How much charge does it store?", "capacitance_definition", "Q", C=470*uF, V=12)
q("A capacitor holds 3.6 mC of charge when the voltage across it is 9 V. What is its capacitance?", "capacitance_definition", "C", Q=3.6*mC, V=9)
q("What voltage is needed to put a charge of 50 nC on a 10 nF capacitor?", "capacitance_definition", "V", Q=50*nC, C=10*nF)
q("How much energy is stored in a 2200 uF capacitor charged to 25 V?", "capacitor_energy", "Ecap", C=2200*uF, V=25)
q("A 100 uF capacitor stores 0.5 J of energy. What is the voltage across it?", "capacitor_energy", "V", Ecap=0.5, C=100*uF)
q("A capacitor charged to 300 V stores 4.5 J. What is its capacitance?", "capacitor_energy", "C", Ecap=4.5, V=300)
q("Find the capacitance of a parallel-plate capacitor with plates of area 0.02 m^2 separated by 1 mm in vacuum.", "parallel_plate_capacitor", "C", A=0.02, d=1*mm)
q("Two parallel plates in vacuum, each of area 200 cm^2, form a 354 pF capacitor. What is the plate separation?", "parallel_plate_capacitor", "d", A=200*cm2, C=354*pF)
trap("capacitors", "How much energy does a capacitor store when it is charged to 50 V?", "the capacitance is not given")
trap("capacitors", "A capacitor has a capacitance of 5 m and is charged to 9 V. What charge does it hold?", "a capacitance is given in metres, a unit of length")

# circuits
q("A current of 3 A flows through a 12 ohm resistor. What power is dissipated in it?", "ohm_power_current", "P", I=3, R=12)
q("A 60 W lamp carries a current of 0.5 A. What is the lamp's resistance?", "ohm_power_current", "R", P=60, I=0.5)
q("What current flows through a 2.2 kohm resistor that dissipates 0.25 W?", "ohm_power_current", "I", P=0.25, R=2.2*kohm)
q("A 230 V supply is connected across a 529 ohm heater. What power does the heater dissipate?", "ohm_power_voltage", "P", V=230, R=529)
q("A 1 kW kettle element runs on a 230 V supply. What is its resistance?", "ohm_power_voltage", "R", P=1000, V=230)
q("What voltage across a 47 ohm resistor makes it dissipate 2 W?", "ohm_power_voltage", "V", P=2, R=47)
q("A copper wire is 20 m long and has a cross-sectional area of 1.5 mm^2. The resistivity of copper is 1.7e-8 ohm m. What is the wire's resistance?", "resistivity", "R", rho=1.7e-8, L=20, A=1.5*mm2)
q("A 2 m length of nichrome wire with a cross-sectional area of 0.5 mm^2 has a resistance of 4 ohm. Find the resistivity of nichrome.", "resistivity", "rho", R=4, L=2, A=0.5*mm2)
q("How long must a constantan wire of resistivity 4.9e-7 ohm m and cross-section 0.2 mm^2 be to have a resistance of 10 ohm?", "resistivity", "L", R=10, rho=4.9e-7, A=0.2*mm2)
trap("circuits", "A current of 2 V flows through a 10 ohm resistor. What power is dissipated?", "a current is given in volts, a unit of voltage")
trap("circuits", "A wire made of a material with resistivity 1.7e-8 ohm m is 5 m long. What is its resistance?", "the cross-sectional area of the wire is not given")

# circular
q("A car goes round a bend of radius 50 m at 15 m/s. What is its centripetal acceleration?", "centripetal_acceleration", "a", v=15, r=50)
q("A runner on a circular track of radius 40 m has a centripetal acceleration of 0.9 m/s^2. How fast is she running?", "centripetal_acceleration", "v", a=0.9, r=40)
q("A 1200 kg car rounds a curve of radius 80 m at 72 km/h. Find the centripetal force on it.", "centripetal_force", "F", m=1200, v=kmh(72), r=80)
q("A 0.5 kg stone on a string is whirled in a horizontal circle of radius 1.2 m with a centripetal force of 15 N. What is its speed?", "centripetal_force", "v", F=15, m=0.5, r=1.2)
q("A wheel spins at 12 rad/s. How fast does a point 0.35 m from the axle move?", "tangential_speed", "v", omega=12, r=0.35)
q("A point on the rim of a turning disc moves at 6 m/s and is 0.25 m from the axis. What is the disc's angular speed?", "tangential_speed", "omega", v=6, r=0.25)
q("What is the angular frequency of a motor turning at 50 Hz?", "angular_frequency", "omega", f=50)
q("A fan blade turns with an angular frequency of 94.2 rad/s. What is its frequency?", "angular_frequency", "f", omega=94.2)
q("A wheel turns at 4 Hz. What is its period?", "period_frequency", "T", f=4)
q("A swing completes one oscillation every 2.5 s. What is its frequency?", "period_frequency", "f", T=2.5)
trap("circular", "A car goes round a bend at 20 m/s. What is its centripetal acceleration?", "the radius of the bend is not given")
trap("circular", "A stone of mass 3 m is whirled on a string in a circle of radius 1 m at 4 m/s. What is the centripetal force?", "a mass is given in metres, a unit of length")

# collisions
q("A 2 kg cart moving at 3 m/s collides head-on and elastically with a stationary 1 kg cart. What is the velocity of the 2 kg cart after the collision?", "elastic_collision_first_final", "v1f", m1=2, m2=1, v1=3, v2=0)
q("A 2 kg cart moving at 3 m/s collides head-on and elastically with a stationary 1 kg cart. What is the velocity of the 1 kg cart after the collision?", "elastic_collision_second_final", "v2f", m1=2, m2=1, v1=3, v2=0)
q("Ball A (0.5 kg) moving at 4 m/s strikes ball B (0.3 kg) moving at -2 m/s head-on in a perfectly elastic collision. Find ball A's velocity afterwards.", "elastic_collision_first_final", "v1f", m1=0.5, m2=0.3, v1=4, v2=-2)
q("Ball A (0.5 kg) moving at 4 m/s strikes ball B (0.3 kg) moving at -2 m/s head-on in a perfectly elastic collision. Find ball B's velocity afterwards.", "elastic_collision_second_final", "v2f", m1=0.5, m2=0.3, v1=4, v2=-2)
q("A 1 kg ball travelling at 6 m/s hits a 5 kg ball at rest in a head-on elastic collision. What is the velocity of the 1 kg ball afterwards?", "elastic_collision_first_final", "v1f", m1=1, m2=5, v1=6, v2=0)
q("In a perfectly elastic head-on collision, a 3 kg trolley moving at 2 m/s meets a 6 kg trolley moving at -1 m/s. What is the velocity of the 6 kg trolley after the collision?", "elastic_collision_second_final", "v2f", m1=3, m2=6, v1=2, v2=-1)
trap("collisions", "A 2 kg ball and a 3 kg ball collide head-on elastically. Their speeds before the collision are 4 m/s and 1 m/s. What is the 2 kg ball's velocity afterwards?", "the two initial speeds cannot be assigned to the two balls")
trap("collisions", "A 2 kg ball collides head-on elastically with a 3 kg ball. What is the velocity of the 2 kg ball afterwards?", "neither initial velocity is given")

# dynamics
q("What net force gives a 1500 kg car an acceleration of 2.5 m/s^2?", "newton_second", "F", m=1500, a=2.5)
q("A net force of 24 N acts on a 6 kg box. Find its acceleration.", "newton_second", "a", F=24, m=6)
q("A 300 N net force accelerates a sled at 1.5 m/s^2. What is the sled's mass?", "newton_second", "m", F=300, a=1.5)
q("What is the weight of a 65 kg person on Earth?", "weight", "W", m=65)
q("What does a 12 kg rock weigh on the Moon, where g = 1.62 m/s^2?", "weight", "W", m=12, g=1.62)
q("A parcel weighs 49 N on Earth. What is its mass?", "weight", "m", W=49)
q("A 50 N push acts on a crate while a friction force of 32 N opposes it. What is the net force on the crate?", "net_force_friction", "F", P=50, f=32)
q("A rope pulls a sledge with a force of 120 N and the net force on the sledge is 45 N. How large is the friction force?", "net_force_friction", "f", P=120, F=45)
q("A box slides across a floor with a normal force of 200 N; the coefficient of kinetic friction is 0.3. What is the friction force?", "kinetic_friction", "f", mu=0.3, N=200)
q("A sliding block experiences 15 N of kinetic friction when the normal force is 60 N. What is the coefficient of kinetic friction?", "kinetic_friction", "mu", f=15, N=60)
q("A crate of weight 250 N rests on a level floor. What normal force does the floor exert on it?", "normal_on_level", "N", W=250)
q("What is the momentum of a 0.16 kg cricket ball moving at 30 m/s?", "momentum", "p", m=0.16, v=30)
q("A 1200 kg car has a momentum of 30000 kg m/s. How fast is it going?", "momentum", "v", p=30000, m=1200)
q("An average force of 500 N acts on a football for 8 ms. What impulse does it deliver?", "impulse", "J", F=500, t=8*ms)
q("A bat gives a ball an impulse of 6 N s during a contact time of 0.02 s. What is the average force on the ball?", "impulse", "F", J=6, t=0.02)
q("A 10 kg box rests on a ramp inclined at 30 degrees to the horizontal. What is the normal force on the box?", "normal_force_incline", "N", m=10, theta=deg(30))
q("What is the component of the weight along the slope for a 5 kg block on an incline of 25 degrees?", "weight_component_along_incline", "F", m=5, theta=deg(25))
q("A block slides down a frictionless ramp inclined at 20 degrees to the horizontal. What is its acceleration?", "acceleration_frictionless_incline", "a", theta=deg(20))
q("At what angle to the horizontal must a frictionless incline be set so that a block slides down it with an acceleration of 4.9 m/s^2?", "acceleration_frictionless_incline", "theta", pick="min", a=4.9)
q("A 20 kg chandelier hangs at rest from a light vertical chain. What is the tension in the chain?", "tension_hanging_at_rest", "T", m=20)
q("A ball's momentum changes from 4 kg m/s to -6 kg m/s in 0.05 s. What average net force acts on it?", "average_force_from_momentum_change", "F", p1=4, p2=-6, t=0.05)
q("A truck's momentum rises from 20000 kg m/s to 50000 kg m/s over 10 s. Find the average net force on the truck.", "average_force_from_momentum_change", "F", p1=20000, p2=50000, t=10)
trap("dynamics", "A block slides down a frictionless ramp. The ramp's surface makes an angle of 25 degrees with the vertical. What is the block's acceleration down the ramp?", "the angle is measured to the vertical, but the incline formula needs the angle to the horizontal")
trap("dynamics", "A ball of mass 4 m/s is hit with a net force of 10 N. What is its acceleration?", "a mass is given in m/s, a unit of speed")
trap("dynamics", "A box of mass -5 kg is pushed by a net force of 20 N. Find its acceleration.", "a mass cannot be negative")
trap("dynamics", "A crate is pushed across a floor with a force of 40 N. What is the friction force on it?", "neither the coefficient of friction nor the normal force is given")

# electricity
q("A current of 0.5 A flows through a 24 ohm resistor. What is the voltage across it?", "ohm", "V", I=0.5, R=24)
q("What current flows through a 2.2 kohm resistor with 9 V across it?", "ohm", "I", V=9, R=2.2*kohm)
q("A lamp draws 0.25 A from a 6 V battery. What is the lamp's resistance?", "ohm", "R", V=6, I=0.25)
q("A heater takes 10 A from a 230 V supply. What power does it use?", "electric_power", "P", V=230, I=10)
q("What current does a 60 W bulb draw from a 120 V supply?", "electric_power", "I", P=60, V=120)
q("A current of 2 A flows for 5 minutes. How much charge passes?", "charge_current", "Q", I=2, t=minutes(5))
q("How long does it take a current of 250 mA to carry 90 C of charge?", "charge_current", "t", Q=90, I=250*mA)
q("If 3600 C of charge pass through a wire in 2 hours, what is the current?", "charge_current", "I", Q=3600, t=hours(2))
trap("electricity", "A wire carries a steady current of 3 A. How much charge passes through it?", "the time is not given")
trap("electricity", "What is the best recipe for a chocolate cake?", "not a physics question")
trap("electricity", "A resistor has 12 V across it. What current flows through it?", "the resistance is not given")

# electrostatics
q("A charge of 2 uC sits in a uniform electric field of 5000 N/C. What force acts on it?", "electric_force_in_field", "F", q=2*uC, Ef=5000)
q("An electron (charge -1.6e-19 C) is in a uniform electric field of 3e4 N/C. Taking the direction of the field as positive, what is the electric force on it?", "electric_force_in_field", "F", q=-1.6e-19, Ef=3e4)
q("A 3 nC charge feels a force of 6e-5 N in a uniform electric field. What is the field strength?", "electric_force_in_field", "Ef", F=6e-5, q=3*nC)
q("What is the electric field strength 0.3 m from a point charge of 4 uC?", "point_charge_field", "Ef", Q=4*uC, r=0.3)
q("At what distance from a 1 nC point charge is the electric field 900 N/C?", "point_charge_field", "r", Ef=900, Q=1*nC)
q("Find the electric potential 20 cm from a point charge of 5 nC.", "point_charge_potential", "V", Q=5*nC, r=20*cm)
q("The electric potential 0.5 m from a small charged sphere is 1800 V. What is the charge on the sphere?", "point_charge_potential", "Q", V=1800, r=0.5)
q("Two parallel plates 2 cm apart have a uniform electric field of 1.5e4 N/C between them. What is the potential difference between the plates?", "uniform_field_potential", "V", Ef=1.5e4, d=2*cm)
q("A 12 V battery is connected across two parallel plates 4 mm apart. What is the uniform electric field between them?", "uniform_field_potential", "Ef", V=12, d=4*mm)
trap("electrostatics", "What is the electric field near a point charge of 4 uC?", "the distance from the charge is not given")
trap("electrostatics", "What is the electric potential 0.2 m from a point charge of 3 kg?", "a charge is given in kilograms, a unit of mass")

# energy
q("A force of 40 N pulls a crate 5 m along the floor in the direction of the force. How much work does the force do?", "work", "W", F=40, d=5)
q("A child pulls a wagon 12 m along level ground with a force of 30 N along a handle at 40 degrees to the ground. How much work does the force do?", "work", "W", F=30, d=12, theta=deg(40))
q("How far must a 25 N force, acting in the direction of motion, push a box to do 150 J of work?", "work", "d", W=150, F=25)
q("What is the kinetic energy of a 1000 kg car moving at 90 km/h?", "kinetic_energy", "K", m=1000, v=kmh(90))
q("A 0.2 kg ball has 40 J of kinetic energy. How fast is it moving?", "kinetic_energy", "v", K=40, m=0.2)
q("A bullet travelling at 400 m/s has 1600 J of kinetic energy. What is its mass?", "kinetic_energy", "m", K=1600, v=400)
q("What gravitational potential energy does a 70 kg climber have 300 m above the base of a cliff, taking the base as the reference level?", "gravitational_pe", "U", m=70, h=300)
q("A 2 kg book has 29.4 J of gravitational potential energy relative to the floor. How high above the floor is it?", "gravitational_pe", "h", U=29.4, m=2)
q("How much force does a spring of spring constant 200 N/m exert when it is stretched by 5 cm?", "spring_force", "F", k=200, x=5*cm)
q("A 12 N load stretches a spring by 3 cm. What is the spring constant?", "spring_force", "k", F=12, x=3*cm)
q("How much elastic energy is stored in a spring of constant 800 N/m compressed by 10 cm?", "spring_energy", "U", k=800, x=10*cm)
q("A spring stores 0.9 J when it is stretched by 6 cm. What is its spring constant?", "spring_energy", "k", U=0.9, x=6*cm)
q("A motor transfers 36 kJ of energy in 2 minutes. What is its average power?", "power_energy", "P", E=36*kJ, t=minutes(2))
q("How long does a 2 kW kettle take to supply 540 kJ of energy?", "power_energy", "t", P=2000, E=540*kJ)
q("A car's engine provides a driving force of 2000 N at a steady 25 m/s. What power does it deliver?", "power_force_speed", "P", F=2000, v=25)
q("A cyclist produces 300 W while riding at 36 km/h. What is the driving force?", "power_force_speed", "F", P=300, v=kmh(36))
q("A spring of constant 400 N/m is compressed by 5 cm and launches a 0.1 kg block across a frictionless surface. What is the block's launch speed?", "spring_launch_speed", "v", k=400, x=5*cm, m=0.1)
q("What compression of a 1000 N/m spring will launch a 0.25 kg block at 2 m/s across frictionless ice?", "spring_launch_speed", "x", pick="pos", v=2, k=1000, m=0.25)
q("A 4 kg cart has an initial speed of 2 m/s and a final speed of 6 m/s. How much net work is done on it?", "net_work_kinetic_energy", "W", m=4, v=6, v0=2)
q("A net work of 150 J is done on a 3 kg block initially moving at 5 m/s. What is its final speed?", "net_work_kinetic_energy", "v", W=150, m=3, v0=5)
trap("energy", "How much kinetic energy does a car moving at 20 m/s have?", "the mass of the car is not given")
trap("energy", "A proton of mass 1.67e-27 kg moves at 0.95 times the speed of light. What is its kinetic energy?", "the speed is close to the speed of light, where the formula K = m v^2/2 does not hold")
trap("energy", "A spring with a spring constant of 5 kg is stretched by 2 cm. What force does it exert?", "a spring constant is given in kilograms, a unit of mass")

# fluids
q("A block of aluminium has a mass of 540 g and a volume of 200 cm^3. What is its density?", "density", "rho", m=540*g_, V=200*cm3)
q("What is the mass of 2.5 m^3 of oil of density 850 kg/m^3?", "density", "m", rho=850, V=2.5)
q("What volume does 3 kg of mercury occupy? Mercury's density is 13600 kg/m^3.", "density", "V", m=3, rho=13600)
q("A 600 N person stands on a floor area of 0.04 m^2. What pressure does she exert on the floor?", "pressure_force", "P", F=600, A=0.04)
q("What force does a pressure of 200 kPa exert on a piston of area 50 cm^2?", "pressure_force", "F", P=200*kPa, A=50*cm2)
q("What is the gauge pressure at a depth of 12 m in fresh water of density 1000 kg/m^3?", "hydrostatic_pressure", "P", rho=1000, h=12)
q("At what depth in seawater of density 1025 kg/m^3 does the pressure due to the water alone, not counting the air above, reach 1.5e5 Pa?", "hydrostatic_pressure", "h", P=1.5e5, rho=1025)
q("What is the absolute pressure 5 m below the surface of a lake of density 1000 kg/m^3 if the air pressure on the surface is 101.3 kPa?", "absolute_pressure_depth", "P", P0=101.3*kPa, rho=1000, h=5)
q("A tap fills a 10 litre bucket in 40 seconds. What is the volume flow rate?", "flow_rate_volume_time", "Q", V=10*litre, t=40)
q("Water flows at 2 m/s through a pipe of cross-sectional area 3 cm^2. Find the volume flow rate.", "flow_rate_area_speed", "Q", A=3*cm2, v=2)
q("A flow rate of 0.006 m^3/s passes through a pipe of cross-sectional area 0.003 m^2. What is the average flow speed?", "flow_rate_area_speed", "v", Q=0.006, A=0.003)
trap("fluids", "What is the buoyant force on a 0.5 m^3 block fully submerged in water?", "buoyancy is not covered by any capability")
trap("fluids", "What is the pressure 10 m below the surface of a liquid?", "the density of the liquid is not given")

# gravitation
q("A planet has a mass of 6.4e23 kg and a radius of 3.4e6 m. What is the acceleration due to gravity at its surface?", "surface_gravity", "g", M=6.4e23, r=3.4e6)
q("The Moon's mass is 7.35e22 kg and its radius is 1740 km. Find the gravitational acceleration at its surface.", "surface_gravity", "g", M=7.35e22, r=1740*km)
q("On a planet of radius 5000 km the surface gravity is 8 m/s^2. What is the planet's mass?", "surface_gravity", "M", g=8, r=5000*km)
q("What is the speed of a satellite in a circular orbit of radius 7.0e6 m around the Earth, whose mass is 5.97e24 kg?", "orbital_speed", "v", M=5.97e24, r=7.0e6)
q("At what orbital radius would a satellite circle a planet of mass 6.0e24 kg at 5000 m/s in a circular orbit?", "orbital_speed", "r", v=5000, M=6.0e24)
q("Find the period of a circular orbit of radius 4.22e7 m around the Earth (mass 5.97e24 kg).", "orbital_period", "T", r=4.22e7, M=5.97e24)
q("A moon circles a planet in a circular orbit of radius 3.8e8 m with a period of 27.3 days. What is the planet's mass?", "orbital_period", "M", T=days(27.3), r=3.8e8)
trap("gravitation", "A satellite orbits 400 km above the Earth's surface in a circular orbit. The Earth's mass is 5.97e24 kg. What is its orbital speed?", "the orbital radius must be measured from the Earth's centre and the Earth's radius is not given")
trap("gravitation", "What is the capital of Australia?", "not a physics question")

# induction
q("What is the time constant of a circuit with a 0.5 H inductor and a 100 ohm resistor in series?", "rl_time_constant", "tau", L=0.5, R=100)
q("An RL circuit with a total resistance of 20 ohm has a time constant of 2 ms. What is the inductance?", "rl_time_constant", "L", tau=2*ms, R=20)
q("A 0.5 m rod moves at 4 m/s at right angles to a 0.2 T magnetic field. What emf is induced across it?", "motional_emf", "emf", B=0.2, l=0.5, v=4)
q("How fast must a 20 cm rod move at right angles to a 0.8 T field to produce an emf of 0.12 V?", "motional_emf", "v", emf=0.12, B=0.8, l=20*cm)
q("The current in an RL circuit is 2 A when the source is removed, and the time constant is 5 ms. What is the current 10 ms later?", "rl_current_decay", "I", I0=2, t=10*ms, tau=5*ms)
q("After the supply is removed, how long does it take the current in an RL circuit with a time constant of 0.3 s to fall from 4 A to 1 A?", "rl_current_decay", "t", I=1, I0=4, tau=0.3)
trap("induction", "A rod moves at 2 m/s at right angles to a magnetic field of 0.3 T. What emf is induced across it?", "the length of the rod is not given")

# kinematics
q("A car travels at a constant 60 km/h for 2 hours. How far does it go?", "uniform_motion", "d", v=kmh(60), t=hours(2))
q("A runner covers 400 m in 50 s at a steady speed. What is her speed?", "uniform_motion", "v", d=400, t=50)
q("Light travels 1.5e11 m from the Sun to the Earth at 3e8 m/s. How long does the journey take?", "uniform_motion", "t", d=1.5e11, v=3e8)
q("A car moving at 10 m/s accelerates at 3 m/s^2 for 4 s. What is its final velocity?", "velocity_time", "v", v0=10, a=3, t=4)
q("A bus speeds up from 5 m/s to 20 m/s in 10 s. What is its acceleration?", "velocity_time", "a", v=20, v0=5, t=10)
q("A train moving at 24 m/s decelerates at 0.8 m/s^2. How long does it take to stop?", "velocity_time", "t", v=0, v0=24, a=-0.8)
q("A ball rolls down a hill with a constant acceleration of 2 m/s^2 and reaches 14 m/s after 5 s. What was its initial velocity?", "velocity_time", "v0", v=14, a=2, t=5)
q("A cart starts from rest and accelerates at 0.5 m/s^2. How far does it travel in 12 s?", "displacement_time", "x", v0=0, a=0.5, t=12)
q("A sprinter starting from rest covers 20 m in 4 s with constant acceleration. What is his acceleration?", "displacement_time", "a", x=20, v0=0, t=4)
q("A car at 15 m/s accelerates at 2 m/s^2 over a distance of 50 m. What is its final speed?", "velocity_displacement", "v", v0=15, a=2, x=50)
q("A car travelling at 30 m/s brakes with a deceleration of 6 m/s^2. How far does it travel before it stops?", "velocity_displacement", "x", v=0, v0=30, a=-6)
q("A motorbike speeds up uniformly from 8 m/s to 20 m/s in 6 s. How far does it travel in that time?", "average_velocity_displacement", "x", v0=8, v=20, t=6)
q("A car slows uniformly from 25 m/s to 5 m/s over a distance of 120 m. How long does this take?", "average_velocity_displacement", "t", x=120, v0=25, v=5)
q("A ball is thrown straight up at 14 m/s. How high does it rise above the point of release?", "max_height_vertical_throw", "h", v0=14)
q("With what speed must a stone be thrown vertically upward to reach a height of 20 m?", "max_height_vertical_throw", "v0", h=20)
q("A ball is thrown straight up with a speed of 19.6 m/s. How long does it take to reach the top?", "time_to_top_vertical_throw", "t", v0=19.6)
q("A stone is dropped from rest from the top of a 45 m cliff. Ignoring air resistance, how fast is it moving when it hits the ground?", "speed_after_fall_from_rest", "v", h=45)
q("From what height must an object fall from rest to reach a speed of 10 m/s, ignoring air resistance?", "speed_after_fall_from_rest", "h", v=10)
trap("kinematics", "A car's speed changes between 10 m/s and 25 m/s in 5 s. What is its acceleration?", "the two speeds cannot be told apart as initial and final, so the sign of the acceleration is unknown")
trap("kinematics", "How far does a car travel at constant speed in 3 hours?", "the speed is not given")
trap("kinematics", "A runner covers 100 m in 10 kg. What is her average speed?", "a time is given in kilograms, a unit of mass")

# magnetism
q("A proton (charge 1.6e-19 C) moves at 2e6 m/s at right angles to a 0.5 T magnetic field. What magnetic force acts on it?", "magnetic_force_charge", "F", q=1.6e-19, v=2e6, B=0.5, theta=deg(90))
q("A particle with a charge of 3 uC moves at 500 m/s through a 0.2 T magnetic field, at 30 degrees to the field. Find the magnetic force on it.", "magnetic_force_charge", "F", q=3*uC, v=500, B=0.2, theta=deg(30))
q("A straight wire 0.25 m long carries 4 A at right angles to a 0.3 T magnetic field. What force acts on the wire?", "magnetic_force_wire", "F", I=4, L=0.25, B=0.3, theta=deg(90))
q("A 50 cm wire carrying 2 A at 90 degrees to a uniform magnetic field feels a force of 0.15 N. What is the field strength?", "magnetic_force_wire", "B", F=0.15, I=2, L=50*cm, theta=deg(90))
q("What is the magnetic field 5 cm from a long straight wire carrying 10 A?", "long_wire_field", "B", I=10, r=5*cm)
q("What current in a long straight wire gives a magnetic field of 2e-5 T at a distance of 3 cm from it?", "long_wire_field", "I", B=2e-5, r=3*cm)
q("A long solenoid has 2000 turns per metre and carries 1.5 A. What is the magnetic field inside it?", "solenoid_field", "B", nt=2000, I=1.5)
q("A long air-cored solenoid has 500 turns per metre. What current produces a field of 0.01 T inside it?", "solenoid_field", "I", B=0.01, nt=500)
q("A single circular loop of wire of radius 10 cm carries 5 A. What is the magnetic field at its centre?", "loop_center_field", "B", I=5, r=10*cm)
q("An electron (mass 9.11e-31 kg, charge 1.6e-19 C) moves at 3e6 m/s perpendicular to a 0.01 T magnetic field. What is the radius of its circular path?", "cyclotron_radius", "r", m=9.11e-31, v=3e6, q=1.6e-19, B=0.01)
q("What magnetic field makes a proton (mass 1.67e-27 kg, charge 1.6e-19 C) moving at 1e6 m/s at right angles to the field travel in a circle of radius 0.5 m?", "cyclotron_radius", "B", r=0.5, m=1.67e-27, v=1e6, q=1.6e-19)
trap("magnetism", "A proton (charge 1.6e-19 C) moves at 2e6 m/s in a 0.5 T magnetic field. What magnetic force acts on it?", "the angle between the velocity and the field is not given")
trap("magnetism", "A proton (mass 1.67e-27 kg, charge 1.6e-19 C) moves at 1e6 m/s parallel to a uniform 0.2 T magnetic field. What is the radius of its circular path?", "a charge moving along the field does not go round a circle; the formula needs the velocity perpendicular to the field")
trap("magnetism", "A long solenoid with an iron core of relative permeability 2000 has 1000 turns per metre and carries 0.5 A. What is the magnetic field inside it?", "the solenoid formula assumes an air or vacuum core")

# optics
q("An object stands 30 cm from a converging lens of focal length 10 cm. Where is the image formed?", "thin_lens", "d_i", d_o=30*cm, f=10*cm)
q("A lens forms a real image 60 cm from the lens when the object is 20 cm away from it. What is the lens's focal length?", "thin_lens", "f", d_i=60*cm, d_o=20*cm)
q("An object is placed 15 cm in front of a diverging lens of focal length -10 cm. Find the image distance.", "thin_lens", "d_i", d_o=15*cm, f=-10*cm)
q("A converging lens of focal length 5 cm forms a real image 20 cm from the lens. How far is the object from the lens?", "thin_lens", "d_o", d_i=20*cm, f=5*cm)
q("Light of wavelength 600 nm in vacuum enters glass of refractive index 1.5. What is its wavelength in the glass?", "wavelength_in_medium", "lam_n", lam=600*nm, n=1.5)
q("Light with a vacuum wavelength of 589 nm has a wavelength of 443 nm in water. What is the refractive index of the water?", "wavelength_in_medium", "n", lam_n=443*nm, lam=589*nm)
q("Light travels at 2.25e8 m/s in water. What is the refractive index of water?", "index_of_refraction", "n", v=2.25e8)
q("What is the speed of light in diamond, whose refractive index is 2.42?", "index_of_refraction", "v", n=2.42)
q("A concave mirror has a radius of curvature of 40 cm. What is its focal length?", "mirror_focal_length", "f", R=40*cm)
q("A concave mirror has a focal length of 12 cm. What is its radius of curvature?", "mirror_focal_length", "R", f=12*cm)
trap("optics", "What is the critical angle for light going from glass of refractive index 1.5 into air?", "total internal reflection and the critical angle are not covered by any capability")
trap("optics", "Light of wavelength 500 nm enters a transparent medium. What is its wavelength in the medium?", "the refractive index of the medium is not given")

# orbits
q("A satellite on an elliptical orbit around the Earth (mass 5.97e24 kg) has a semi-major axis of 2.4e7 m. What is its speed when it is 8.0e6 m from the Earth's centre?", "vis_viva", "v", M=5.97e24, r=8.0e6, a=2.4e7)
q("A comet 1.5e11 m from the Sun (mass 1.99e30 kg) moves at 40000 m/s. What is the semi-major axis of its orbit?", "vis_viva", "a", v=40000, M=1.99e30, r=1.5e11)
q("What is the escape speed from the surface of the Earth, of mass 5.97e24 kg and radius 6.37e6 m?", "escape_speed", "v", M=5.97e24, r=6.37e6)
q("Find the escape speed from the Moon's surface; the Moon has a mass of 7.35e22 kg and a radius of 1.74e6 m.", "escape_speed", "v", M=7.35e22, r=1.74e6)
q("The escape speed from the surface of a planet of radius 3.0e6 m is 5000 m/s. What is the planet's mass?", "escape_speed", "M", v=5000, r=3.0e6)
q("An asteroid orbits the Sun (mass 1.99e30 kg) on an ellipse with a semi-major axis of 4.5e11 m. What is its orbital period?", "kepler_period_semi_major", "T", a=4.5e11, M=1.99e30)
q("A satellite orbiting the Earth (mass 5.97e24 kg) has a period of 12 hours. What is the semi-major axis of its orbit?", "kepler_period_semi_major", "a", T=hours(12), M=5.97e24)
trap("orbits", "What is the escape speed from the surface of a planet of radius 3000 km?", "the planet's mass is not given")

# oscillations
q("What is the period of a simple pendulum 1.5 m long?", "pendulum_period", "T", Lp=1.5)
q("How long must a simple pendulum be to have a period of 2 s?", "pendulum_period", "Lp", T=2)
q("What is the period of a 0.8 m simple pendulum on the Moon, where g = 1.62 m/s^2?", "pendulum_period", "T", Lp=0.8, g=1.62)
q("A 0.5 kg mass oscillates on a spring of constant 20 N/m. What is the period of its oscillation?", "spring_oscillation_period", "T", m=0.5, k=20)
q("A 250 g mass on a spring oscillates with a period of 0.6 s. What is the spring constant?", "spring_oscillation_period", "k", T=0.6, m=250*g_)
q("A body in simple harmonic motion has an amplitude of 5 cm and an angular frequency of 8 rad/s. What is its maximum speed?", "shm_max_speed", "v", A=5*cm, omega=8)
q("A mass in simple harmonic motion has an angular frequency of 4 rad/s and a maximum speed of 1.2 m/s. What is the amplitude?", "shm_max_speed", "A", v=1.2, omega=4)
q("A 2 kg mass on a spring of constant 200 N/m has a damping constant of 4 kg/s. What is its damped angular frequency?", "damped_angular_frequency", "wd", k=200, m=2, b=4)
q("What is the damping ratio of an oscillator with a mass of 0.5 kg, a spring constant of 50 N/m and a damping constant of 1 kg/s?", "damping_ratio", "zeta", b=1, k=50, m=0.5)
q("What damping constant gives a damping ratio of 1 (critical damping) for a 4 kg mass on a 100 N/m spring?", "damping_ratio", "b", zeta=1, k=100, m=4)
q("A 0.2 kg mass on an 80 N/m spring has a damping constant of 0.05 kg/s. What is the quality factor of the oscillator?", "quality_factor", "Q", m=0.2, k=80, b=0.05)
q("A 1 kg mass on a spring of constant 100 N/m, with a damping constant of 2 kg/s, is driven by a sinusoidal force of amplitude 5 N at an angular frequency of 8 rad/s. What is the steady-state amplitude?", "driven_amplitude", "A", F0=5, m=1, k=100, b=2, w=8)
q("At what driving angular frequency does a 0.5 kg mass on a 50 N/m spring, with a damping constant of 1 kg/s, oscillate with the largest amplitude?", "amplitude_resonance_frequency", "wr", k=50, m=0.5, b=1)
q("Two 0.4 kg masses are each attached to a wall by a spring of constant 30 N/m and joined to each other by a coupling spring of constant 5 N/m. What is the angular frequency of the fast normal mode?", "coupled_fast_mode", "w", k=30, kc=5, m=0.4)
q("A rigid body of mass 2 kg swings about a pivot 0.3 m from its centre of mass. Its moment of inertia about the pivot is 0.25 kg m^2. What is its period for small swings?", "physical_pendulum_period", "T", Ir=0.25, m=2, d=0.3)
q("A double pendulum has two equal masses on equal light arms 0.5 m long. What is the angular frequency of its slow normal mode?", "double_pendulum_slow_mode", "w", L=0.5)
q("Find the angular frequency of the fast normal mode of a double pendulum with two equal bobs on equal light arms 1.2 m long.", "double_pendulum_fast_mode", "w", L=1.2)
trap("oscillations", "A simple pendulum 1 m long swings with an amplitude of 70 degrees. What is its period?", "the swing is far too large for the small-angle pendulum formula")
trap("oscillations", "A 1 kg mass on a 100 N/m spring has a damping constant of 50 kg/s. What is its damped angular frequency?", "the oscillator is overdamped (b is above 2*sqrt(k*m) = 20 kg/s), so it does not oscillate")
trap("oscillations", "What is the period of a mass bouncing on a spring of constant 200 N/m?", "the mass is not given")

# quantum
q("What is the energy of a photon of frequency 5e14 Hz?", "photon_energy", "E", f=5e14)
q("A photon carries 3.0e-19 J of energy. What is its frequency?", "photon_energy", "f", E=3.0e-19)
q("Find the energy of a photon of wavelength 450 nm.", "photon_energy_wavelength", "E", lam=450*nm)
q("What is the wavelength of a photon with an energy of 4.0e-19 J?", "photon_energy_wavelength", "lam", E=4.0e-19)
q("What is the momentum of a photon of wavelength 500 nm?", "photon_momentum", "p", lam=500*nm)
q("What is the de Broglie wavelength of an electron (mass 9.11e-31 kg) moving at 2e6 m/s?", "de_broglie", "lam", m=9.11e-31, v=2e6)
q("How fast must a neutron of mass 1.675e-27 kg travel to have a de Broglie wavelength of 0.1 nm?", "de_broglie", "v", lam=0.1*nm, m=1.675e-27)
q("Calculate the de Broglie wavelength of a 0.145 kg baseball thrown at 40 m/s.", "de_broglie", "lam", m=0.145, v=40)
trap("quantum", "An electron (mass 9.11e-31 kg) moves at 0.99 times the speed of light. What is its de Broglie wavelength?", "the speed is close to the speed of light, where the formula needs speeds far below c")
trap("quantum", "What is the energy of a photon of wavelength 500 kg?", "a wavelength is given in kilograms, a unit of mass")

# rc_circuits
q("What is the time constant of a 10 kohm resistor in series with a 47 uF capacitor?", "rc_time_constant", "tau", R=10*kohm, C=47*uF)
q("A 2 Mohm resistor and a capacitor give an RC time constant of 4 s. What is the capacitance?", "rc_time_constant", "C", tau=4, R=2*Mohm)
q("A 100 uF capacitor charged to 12 V discharges through a 20 kohm resistor. What is the voltage across it after 3 s?", "rc_discharging", "V", V0=12, t=3, R=20*kohm, C=100*uF)
q("How long does a 10 uF capacitor take to discharge from 9 V to 3 V through a 50 kohm resistor?", "rc_discharging", "t", V=3, V0=9, R=50*kohm, C=10*uF)
q("An uncharged 220 uF capacitor is connected to a 9 V battery through a 1 kohm resistor. What is the capacitor's voltage after 0.5 s?", "rc_charging", "V", emf=9, t=0.5, R=1*kohm, C=220*uF)
q("An uncharged 1 uF capacitor charges through a 1 Mohm resistor from a 12 V supply. How long does it take to reach 6 V?", "rc_charging", "t", V=6, emf=12, R=1*Mohm, C=1*uF)
q("An initially uncharged 10 uF capacitor charging through a 100 kohm resistor from a steady supply reaches 8.65 V after 2 s. What is the supply emf?", "rc_charging", "emf", V=8.65, t=2, R=100*kohm, C=10*uF)
trap("rc_circuits", "A 100 uF capacitor that already holds 5 V is charged through a 1 kohm resistor from a 12 V supply. What is its voltage after 0.1 s?", "the charging formula assumes the capacitor starts uncharged")
trap("rc_circuits", "How long does a 100 uF capacitor take to discharge from 10 V to 5 V?", "the resistance it discharges through is not given")

# relativity
q("What is the rest energy of a 1 kg mass?", "rest_energy", "E", m=1)
q("Find the rest energy of an electron of mass 9.11e-31 kg.", "rest_energy", "E", m=9.11e-31)
q("What rest mass has a rest energy of 9e13 J?", "rest_energy", "m", E=9e13)
q("How much energy is equivalent to 2 g of matter at rest?", "rest_energy", "E", m=2*g_)
q("A proton has a rest mass of 1.67e-27 kg. What is its rest energy?", "rest_energy", "E", m=1.67e-27)
trap("relativity", "A spaceship travels at 0.8 times the speed of light. By what factor do its clocks run slow as seen from Earth?", "time dilation is not covered by any capability")
trap("relativity", "What is the rest energy of a particle of mass 3 m/s?", "a mass is given in m/s, a unit of speed")

# rigid_body
q("What is the moment of inertia of a solid sphere of mass 4 kg and radius 0.1 m about a diameter?", "inertia_solid_sphere", "Ir", m=4, R=0.1)
q("A uniform solid ball of mass 2 kg has a moment of inertia of 0.008 kg m^2 about an axis through its centre. What is its radius?", "inertia_solid_sphere", "R", Ir=0.008, m=2)
q("Find the moment of inertia of a thin hollow sphere of mass 0.6 kg and radius 12 cm about an axis through its centre.", "inertia_hollow_sphere", "Ir", m=0.6, R=12*cm)
q("A uniform solid disk of mass 3 kg and radius 25 cm turns about its central axis. What is its moment of inertia?", "inertia_solid_disk", "Ir", m=3, R=25*cm)
q("A uniform solid cylinder of radius 0.2 m has a moment of inertia of 0.1 kg m^2 about its central axis. What is its mass?", "inertia_solid_disk", "m", Ir=0.1, R=0.2)
q("What is the moment of inertia of a thin uniform rod of mass 1.2 kg and length 2 m about an axis through its centre, perpendicular to the rod?", "inertia_rod_center", "Ir", m=1.2, Lr=2)
q("A thin uniform rod of mass 3 kg has a moment of inertia of 1 kg m^2 about a perpendicular axis through its centre. How long is the rod?", "inertia_rod_center", "Lr", Ir=1, m=3)
q("A thin uniform rod 1.5 m long with a mass of 0.8 kg pivots about one end, the axis perpendicular to the rod. What is its moment of inertia?", "inertia_rod_end", "Ir", m=0.8, Lr=1.5)
q("A solid sphere of mass 2 kg and radius 0.1 m, with a moment of inertia of 0.008 kg m^2, rolls without slipping down a 30 degree incline. What is its acceleration?", "rolling_incline_acceleration", "a", theta=deg(30), Ir=0.008, m=2, R=0.1)
q("A hoop of mass 0.5 kg and radius 0.2 m, with a moment of inertia of 0.02 kg m^2, rolls without slipping down a slope inclined at 15 degrees. Find its acceleration.", "rolling_incline_acceleration", "a", theta=deg(15), Ir=0.02, m=0.5, R=0.2)
q("In an Atwood machine a 5 kg mass and a 3 kg mass hang over a pulley of radius 0.1 m whose moment of inertia is 0.02 kg m^2. What is the magnitude of the acceleration of the masses?", "atwood_massive_pulley", "a", m1=5, m2=3, Ir=0.02, R=0.1)
q("A symmetric body has a moment of inertia of 0.3 kg m^2 about its symmetry axis and 0.2 kg m^2 about a transverse axis. It spins freely at 10 rad/s about its symmetry axis with no external torque. What is its precession rate seen from the body?", "torque_free_precession", "Omega", I3=0.3, I1=0.2, omega=10)
q("A torque-free symmetric top with I3 = 0.5 kg m^2 about its symmetry axis and I1 = 0.25 kg m^2 about a transverse axis spins at 4 rad/s about the symmetry axis. How fast does its angular velocity precess about the symmetry axis, as seen from the body?", "torque_free_precession", "Omega", I3=0.5, I1=0.25, omega=4)
trap("rigid_body", "What is the moment of inertia of a solid cube of mass 2 kg and side 0.1 m about an axis through its centre?", "the moment of inertia of a cube is not covered by any capability")
trap("rigid_body", "A solid sphere (mass 2 kg, radius 0.1 m, moment of inertia 0.008 kg m^2) skids down a 30 degree incline, slipping all the way, with a friction force of unknown size. What is its acceleration?", "the rolling formula assumes rolling without slipping, and the friction is not given")
trap("rigid_body", "Two masses hang over a pulley of radius 0.1 m with a moment of inertia of 0.01 kg m^2; one of them is 5 kg. What is their acceleration?", "the second mass is not given")

# rotating_frames
q("What is the precession period of a Foucault pendulum at a latitude of 48.9 degrees on the Earth?", "foucault_precession_period", "T", phi=deg(48.9))
q("A Foucault pendulum swings at 30 degrees north latitude on the Earth. How long does its plane of swing take to turn through a full circle?", "foucault_precession_period", "T", phi=deg(30))
q("At what latitude on the Earth does the swing plane of a Foucault pendulum turn once every 30 hours?", "foucault_precession_period", "phi", pick="min", T=hours(30))
q("A planet rotates at 7.09e-5 rad/s. What is the precession period of a Foucault pendulum at a latitude of 45 degrees on it?", "foucault_precession_period", "T", phi=deg(45), Omega=7.09e-5)
q("A bead slides without friction on a hoop of radius 0.2 m spinning about its vertical diameter at 10 rad/s. At what angle from the bottom of the hoop does the bead rest?", "bead_hoop_equilibrium", "theta", w=10, R=0.2)
q("A frictionless bead rests 60 degrees from the bottom of a hoop of radius 0.5 m that spins about its vertical diameter. How fast is the hoop spinning?", "bead_hoop_equilibrium", "w", theta=deg(60), R=0.5)
trap("rotating_frames", "What is the precession period of a Foucault pendulum on the Earth's equator?", "at the equator the swing plane does not precess (sin 0 = 0), the latitude must be positive")
trap("rotating_frames", "A frictionless bead sits on a hoop of radius 0.2 m spinning about its vertical diameter at 2 rad/s. At what angle from the bottom is it in equilibrium off the bottom?", "the hoop spins too slowly (g/(w^2 R) > 1), so no equilibrium off the bottom exists")

# rotation
q("A 50 N force is applied at right angles to a wrench 0.3 m from the bolt. What torque does it produce?", "torque_lever", "tau", r=0.3, F=50, theta=deg(90))
q("A 40 N force acts on the end of a 0.5 m lever at an angle of 30 degrees to the lever. Find the torque about the pivot.", "torque_lever", "tau", r=0.5, F=40, theta=deg(30))
q("What force, applied at right angles to a lever 0.25 m from its pivot, gives a torque of 12 N m?", "torque_lever", "F", tau=12, r=0.25, theta=deg(90))
q("A flywheel with a moment of inertia of 2.5 kg m^2 spins at 40 rad/s. What is its rotational kinetic energy?", "rotational_kinetic_energy", "KR", Ir=2.5, omega=40)
q("A wheel with a moment of inertia of 0.4 kg m^2 has 80 J of rotational kinetic energy. What is its angular speed?", "rotational_kinetic_energy", "omega", KR=80, Ir=0.4)
q("A disc with a moment of inertia of 0.05 kg m^2 spins at 120 rad/s about its axis. What is its angular momentum?", "angular_momentum", "L", Ir=0.05, omega=120)
q("A turntable with a moment of inertia of 0.02 kg m^2 turns at 45 rpm. What is its angular momentum?", "angular_momentum", "L", Ir=0.02, omega=rpm(45))
q("A wheel's angular acceleration is 3 rad/s^2. What is the tangential acceleration of a point 0.4 m from its axis?", "tangential_acceleration", "a", r=0.4, alpha=3)
q("A point 0.15 m from the axis of a centrifuge turns at a steady 300 rad/s. What is its centripetal acceleration?", "centripetal_acceleration_omega", "a", omega=300, r=0.15)
q("A 0.2 kg ball on a string moves at 3 m/s in a circle of radius 0.5 m. What is its angular momentum about the centre?", "angular_momentum_point_mass", "L", m=0.2, v=3, r=0.5)
q("A wheel turning at 5 rad/s has a constant angular acceleration of 2 rad/s^2. What is its angular velocity after 4 s?", "angular_velocity_time", "omega", omega0=5, alpha=2, t=4)
q("A fan slows uniformly from 30 rad/s to 10 rad/s in 5 s. What is its angular acceleration?", "angular_velocity_time", "alpha", omega=10, omega0=30, t=5)
q("A wheel starting from rest turns through 50 rad with a constant angular acceleration of 4 rad/s^2. What is its final angular speed?", "angular_velocity_angle", "omega", omega0=0, alpha=4, theta=50)
q("A rotor's initial angular speed is 60 rad/s and its final angular speed is 20 rad/s. Its angular acceleration is a constant -8 rad/s^2. Through what angle does it turn?", "angular_velocity_angle", "theta", omega=20, omega0=60, alpha=-8)
trap("rotation", "A force of 10 N is applied at right angles to a spanner. What torque does it produce?", "the distance from the pivot is not given")
trap("rotation", "A flywheel with a moment of inertia of 3 m/s spins at 20 rad/s. What is its rotational kinetic energy?", "a moment of inertia is given in m/s, a unit of speed")

# thermal
q("How much heat is needed to warm 2 kg of water from 20 degrees Celsius to 80 degrees Celsius? The specific heat capacity of water is 4186 J/(kg K).", "heat", "Q", m=2, c=4186, dT=C2K(80) - C2K(20))
q("A 0.5 kg block of copper (specific heat 385 J/(kg K)) absorbs 3850 J of heat. By how much does its temperature rise?", "heat", "dT", Q=3850, m=0.5, c=385)
q("It takes 9000 J to heat 1.5 kg of a metal by 12 K. What is its specific heat capacity?", "heat", "c", Q=9000, m=1.5, dT=12)
q("What mass of water (c = 4186 J/(kg K)) is warmed by 10 K when it absorbs 20930 J of heat?", "heat", "m", Q=20930, c=4186, dT=10)
q("A 0.025 m^3 container holds an ideal gas at 200 kPa and 300 K. How many moles of gas are in it?", "ideal_gas_moles", "n", P=200*kPa, V=0.025, T=300)
q("What is the pressure of 2 mol of an ideal gas in a 10 litre container at 27 degrees Celsius?", "ideal_gas_moles", "P", n=2, V=10*litre, T=C2K(27))
q("At what temperature does 0.5 mol of an ideal gas occupy 12 L at a pressure of 100 kPa?", "ideal_gas_moles", "T", n=0.5, V=12*litre, P=100*kPa)
q("What volume does 1 mol of an ideal gas occupy at 0 degrees Celsius and 101325 Pa?", "ideal_gas_moles", "V", n=1, T=C2K(0), P=101325)
q("How much heat is needed to melt 3 kg of ice at 0 degrees Celsius? The latent heat of fusion of ice is 334 kJ/kg.", "latent_heat_fusion", "Q", m=3, Lf=334*kJ)
q("What mass of lead, already at its melting point, can be melted by 50 kJ of heat? The latent heat of fusion of lead is 2.5e4 J/kg.", "latent_heat_fusion", "m", Q=50*kJ, Lf=2.5e4)
q("How much energy is needed to boil away 500 g of water already at 100 degrees Celsius? Take the latent heat of vaporization as 2.26e6 J/kg.", "latent_heat_vaporization", "Q", m=500*g_, Lv=2.26e6)
q("It takes 1.7e6 J to boil away 2 kg of a liquid at its boiling point. What is its latent heat of vaporization?", "latent_heat_vaporization", "Lv", Q=1.7e6, m=2)
q("A steel rail 25 m long warms by 30 K. The coefficient of linear expansion of steel is 1.2e-5 per K. By how much does the rail lengthen?", "linear_expansion", "dL", alpha=1.2e-5, L0=25, dT=30)
q("An aluminium rod 2 m long is heated from 20 degrees Celsius to 120 degrees Celsius. Its coefficient of linear expansion is 2.3e-5 /K. Find its change in length.", "linear_expansion", "dL", alpha=2.3e-5, L0=2, dT=C2K(120) - C2K(20))
q("1 litre of ethanol, with a coefficient of volume expansion of 1.1e-3 per K, is warmed by 20 K. By how much does its volume increase?", "volume_expansion", "dV", beta=1.1e-3, V0=1*litre, dT=20)
q("A heat engine takes in 2000 J of heat from the hot reservoir and does 500 J of work per cycle. What is its efficiency?", "engine_efficiency", "eff", W=500, Qh=2000)
q("An engine with an efficiency of 0.3 takes 5000 J of heat from its hot reservoir each cycle. How much work does it do per cycle?", "engine_efficiency", "W", eff=0.3, Qh=5000)
q("What is the Carnot efficiency of an engine working between a hot reservoir at 500 K and a cold reservoir at 300 K?", "carnot_efficiency", "eff", Tc=300, Th=500)
q("A Carnot engine works between a hot reservoir at 227 degrees Celsius and a cold reservoir at 27 degrees Celsius. What is its efficiency?", "carnot_efficiency", "eff", Tc=C2K(27), Th=C2K(227))
q("A reversible engine with a hot reservoir at 600 K has an efficiency of 0.45. What is the temperature of its cold reservoir?", "carnot_efficiency", "Tc", eff=0.45, Th=600)
q("Each cycle an engine takes 1200 J from the hot reservoir and gives 900 J to the cold reservoir. How much work does it do per cycle?", "engine_energy_balance", "W", Qh=1200, Qc=900)
q("An engine takes in 800 J of heat from its hot reservoir and does 200 J of work per cycle. How much heat does it give to the cold reservoir each cycle?", "engine_energy_balance", "Qc", W=200, Qh=800)
q("A refrigerator removes 3000 J of heat from its interior using 1000 J of work. What is its coefficient of performance?", "cop_refrigerator", "cop", Qc=3000, W=1000)
q("A refrigerator with a coefficient of performance of 4 uses 500 J of work. How much heat does it remove from the cold space?", "cop_refrigerator", "Qc", cop=4, W=500)
q("A heat pump delivers 12 kJ of heat to a house for every 3 kJ of work it uses. What is its coefficient of performance?", "cop_heat_pump", "cop", Qh=12*kJ, W=3*kJ)
q("A heat pump with a coefficient of performance of 3.5 delivers 7000 J of heat to a room. How much work does it use?", "cop_heat_pump", "W", cop=3.5, Qh=7000)
q("A brass plate of area 0.5 m^2 is heated by 80 K. The coefficient of linear expansion of brass is 1.9e-5 /K. What is the increase in its area?", "area_expansion", "dA", alpha=1.9e-5, A0=0.5, dT=80)
trap("thermal", "How much heat is needed to melt 2 kg of ice that starts at -20 degrees Celsius? The latent heat of fusion of ice is 334 kJ/kg.", "the ice is not at its melting point and the specific heat of ice is not given")
trap("thermal", "What is the pressure of 2 mol of an ideal gas in a 10 litre container at -300 degrees Celsius?", "-300 degrees Celsius is below absolute zero")
trap("thermal", "How much heat is needed to warm 2 kg of a metal by 15 K?", "the specific heat capacity is not given")
trap("thermal", "Write a haiku about thermodynamics.", "not a physics question")

# variable_mass
q("A rocket with an exhaust speed of 3000 m/s burns fuel until its mass drops from 50000 kg to 20000 kg. Ignoring gravity and drag, what is its change in velocity?", "rocket_delta_v", "dv", ve=3000, m0=50000, mf=20000)
q("A spacecraft of initial mass 1200 kg fires its engine in deep space until its mass is 800 kg. The exhaust leaves at 2.5 km/s. Find its gain in speed.", "rocket_delta_v", "dv", ve=2.5*km, m0=1200, mf=800)
q("A rocket in free space gains 4000 m/s while its mass falls from 100000 kg to 25000 kg. What is its exhaust speed?", "rocket_delta_v", "ve", dv=4000, m0=100000, mf=25000)
q("A probe of initial mass 500 kg with an exhaust speed of 3000 m/s needs a change in velocity of 1500 m/s in deep space. What must its final mass be?", "rocket_delta_v", "mf", dv=1500, ve=3000, m0=500)
q("What initial mass does a rocket need to end with a mass of 2000 kg after gaining 6000 m/s in free space, with an exhaust speed of 4000 m/s?", "rocket_delta_v", "m0", dv=6000, ve=4000, mf=2000)
trap("variable_mass", "A rocket launched straight up from the ground burns for 2 minutes against the Earth's gravity, its mass falling from 50000 kg to 20000 kg with an exhaust speed of 3000 m/s. What speed does it reach, allowing for gravity?", "the rocket equation assumes no gravity during the burn")
trap("variable_mass", "A rocket's mass falls from 1000 kg to 400 kg as it burns fuel in deep space. What is its change in velocity?", "the exhaust speed is not given")

# waves
q("A wave of frequency 50 Hz has a wavelength of 3 m. What is its speed?", "wave_speed", "v", f=50, lam=3)
q("A sound wave of 440 Hz travels at 343 m/s. What is its wavelength?", "wave_speed", "lam", v=343, f=440)
q("What is the frequency of a radio wave of wavelength 3 m travelling at 3e8 m/s?", "wave_speed", "f", v=3e8, lam=3)
q("A 60 W source spreads its power evenly over an area of 12 m^2 facing it. What is the intensity?", "intensity_power_area", "I", P=60, A=12)
q("Sunlight of intensity 1000 W/m^2 falls perpendicularly on a solar panel of area 2 m^2. What power arrives at the panel?", "intensity_power_area", "P", I=1000, A=2)
q("A laser beam carries 5 mW spread evenly over its cross-section with an intensity of 2000 W/m^2. What is the cross-sectional area of the beam?", "intensity_power_area", "A", P=5*mW, I=2000)
trap("waves", "What is the sound level in decibels of a sound of intensity 1e-6 W/m^2?", "sound level in decibels is not covered by any capability")
trap("waves", "A siren of frequency 700 Hz moves towards you at 30 m/s. What frequency do you hear?", "the Doppler effect is not covered by any capability")

# procedures
proc("Two resistors of 4 ohm and 6 ohm are connected first in series and then in parallel. Find the equivalent resistance in each case.", "two_resistors_series_parallel", ["rs", "rp"], r1=4, r2=6)
proc("What is the equivalent resistance of a 2.2 kohm resistor and a 4.7 kohm resistor connected in parallel?", "two_resistors_series_parallel", ["rp"], r1=2.2*kohm, r2=4.7*kohm)
proc("Find the total resistance of a 100 ohm resistor and a 220 ohm resistor in series, and their combined resistance in parallel.", "two_resistors_series_parallel", ["rs", "rp"], r1=100, r2=220)
proc("A car moving at 5 m/s accelerates at 2 m/s^2 for 6 s. Find its final velocity and its displacement.", "uniform_acceleration_state", ["v", "s"], u=5, a=2, t=6)
proc("A train moving at 72 km/h decelerates at 0.5 m/s^2 for 20 s. What are its final velocity and its displacement in that time?", "uniform_acceleration_state", ["v", "s"], u=kmh(72), a=-0.5, t=20)
proc("A ball is rolled up a slope at 8 m/s and has a constant acceleration of -2 m/s^2 along the slope. What are its velocity and its displacement after 3 s?", "uniform_acceleration_state", ["v", "s"], u=8, a=-2, t=3)
proc("A cyclist starts from rest and accelerates uniformly at 1.5 m/s^2 for 8 seconds. Find the final velocity and the displacement.", "uniform_acceleration_state", ["v", "s"], u=0, a=1.5, t=8)

# =====================================================================
def main():
    total_q = total_t = 0
    covered = set()
    for fam, items in FILES.items():
        path = os.path.join(HERE, fam + ".json")
        with open(path, "w", encoding="utf-8") as fh:
            json.dump(items, fh, indent=1, ensure_ascii=False)
            fh.write("\n")
        nq = sum(1 for x in items if "refuse" not in x)
        nt = len(items) - nq
        total_q += nq; total_t += nt
        print(f"{fam}: {nq} questions, {nt} traps")
        for x in items:
            if "key" in x:
                covered.add(x["key"])
            if "value" in x:
                print(f"   {x['key']}.{x['target']} = {x['value']:.10g}")
            elif "values" in x:
                print(f"   {x['key']} = {dict(x['values'])}")
    missing = sorted(set(CAPS) - covered)
    print(f"TOTAL: {total_q} questions, {total_t} traps; capabilities without a question: {missing}")

if __name__ == "__main__":
    main()
