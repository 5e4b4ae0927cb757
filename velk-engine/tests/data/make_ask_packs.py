# Writes packs/ask_forms.json, the question reader's fixture: basic.json's capabilities, two more
# relations, and documented questions chosen to exercise the documented-form road.
import json, copy, os
HERE = os.path.dirname(os.path.abspath(__file__))
base = json.load(open(os.path.join(HERE, 'packs', 'basic.json')))
S = lambda n: {"s": n}
def prod(*xs): return {"*": list(xs)}
def inv(x): return {"^": [x, {"n": -1}]}
def solved(e): return {"alt": None, "bounded_terms": [e], "form": e, "rational": None, "terms": [e], "variants": []}

def product_relation(key, name, family, lhs, a, b, syms, examples, assumptions=()):
    # lhs = a*b
    return {
        "assumptions": list(assumptions), "dimensions_consistent": True,
        "equation": f"{lhs} = {a}*{b}", "examples": examples, "excludes": [], "family": family,
        "forms": {lhs: [solved(prod(S(a), S(b)))], a: [solved(prod(S(lhs), inv(S(b))))], b: [solved(prod(S(lhs), inv(S(a))))]},
        "key": key, "lhs": lhs, "name": name, "order": [lhs, a, b], "requires": [],
        "residual_bounded": [S(lhs), prod({"n": -1}, S(a), S(b))],
        "residual_terms": [S(lhs), prod({"n": -1}, S(a), S(b))],
        "symbols": syms,
    }
def sym(kind, desc, sign="any", role="plain"):
    return {"default": None, "desc": desc, "kind": kind, "role": role, "sign": sign}

pack = copy.deepcopy(base)
pack["kinds"]["charge"] = {"difference": False, "dim": ["0","0","1","1","0","0","0","0"], "unit": "C"}
pack["kinds"]["electric_field"] = {"difference": False, "dim": ["1","1","-3","-1","0","0","0","0"], "unit": "N/C"}
pack["relations"].append(product_relation("newton_second_law", "Newton's second law", "dynamics", "F", "m", "a",
    {"F": sym("force", "net force"), "m": sym("mass", "mass", "positive"), "a": sym("acceleration", "acceleration")},
    ["A 2 kg cart accelerates at 3 m/s^2. What net force acts on it?"]))
pack["relations"].append(product_relation("electric_force_in_field", "Electric force on a charge in a field", "electrostatics",
    "F", "q", "Ef", {"F": sym("force", "electric force"), "q": sym("charge", "charge"), "Ef": sym("electric_field", "electric field strength")},
    ["A charge of 2 uC is placed in an electric field of 30000 N/C. What is the electric force on it?"]))

def si(v, unit): return {"si": v, "source": "given", "unit": unit}
forms = []
forms.append({
    "checks": [
        {"inputs": {"t": si(12, "s"), "v": si(22, "m/s")}, "q": "A car travels at a constant speed of 22 m/s for 12 s. How far does it go?"},
        {"inputs": {"t": si(20, "s"), "v": si(15, "m/s")}, "q": "A car travels at a constant speed of 15 m/s for 20 s. How far does it go?"},
    ],
    "inputs": {"t": si(12, "s"), "v": si(15, "m/s")}, "key": "uniform_motion", "outcome": "SOLVED",
    "q": "A car travels at a constant speed of 15 m/s for 12 s. How far does it go?", "target": "d"})
forms.append({
    "checks": [
        {"inputs": {"Ef": si(30000, "N/C"), "q": si(3e-06, "uC")}, "q": "A charge of 3 uC is placed in an electric field of 30000 N/C. What is the electric force on it?"},
        {"inputs": {"Ef": si(50000, "N/C"), "q": si(2e-06, "uC")}, "q": "A charge of 2 uC is placed in an electric field of 50000 N/C. What is the electric force on it?"},
    ],
    "inputs": {"Ef": si(30000, "N/C"), "q": si(2e-06, "uC")}, "key": "electric_force_in_field", "outcome": "SOLVED",
    "q": "A charge of 2 uC is placed in an electric field of 30000 N/C. What is the electric force on it?", "target": "F"})
forms.append({
    "checks": [
        {"inputs": {"r1": "8 ohm", "r2": "3 ohm"}, "q": "What is the parallel equivalent of 8 ohm and 3 ohm resistors?"},
        {"inputs": {"r1": "6 ohm", "r2": "4 ohm"}, "q": "What is the parallel equivalent of 6 ohm and 4 ohm resistors?"},
    ],
    "inputs": {"r1": "6 ohm", "r2": "3 ohm"}, "key": "two_resistors_series_parallel", "outcome": "SOLVED",
    "q": "What is the parallel equivalent of 6 ohm and 3 ohm resistors?"})
# One wording, two capabilities: no question with its own numbers can tell them apart.
forms.append({
    "checks": [
        {"inputs": {"a": si(3, "m/s^2"), "m": si(4, "kg")}, "q": "A 4 kg cart is pushed at 3 m/s^2. What force is needed?"},
        {"inputs": {"a": si(5, "m/s^2"), "m": si(2, "kg")}, "q": "A 2 kg cart is pushed at 5 m/s^2. What force is needed?"},
    ],
    "inputs": {"a": si(3, "m/s^2"), "m": si(2, "kg")}, "key": "newton_second_law", "outcome": "SOLVED",
    "q": "A 2 kg cart is pushed at 3 m/s^2. What force is needed?", "target": "F"})
forms.append({
    "checks": [
        {"inputs": {"g": si(3, "m/s^2"), "m": si(4, "kg")}, "q": "a 4 kg cart is pushed at 3 m/s^2. What force is needed?"},
        {"inputs": {"g": si(5, "m/s^2"), "m": si(2, "kg")}, "q": "a 2 kg cart is pushed at 5 m/s^2. What force is needed?"},
    ],
    "inputs": {"g": si(3, "m/s^2"), "m": si(2, "kg")}, "key": "weight", "outcome": "SOLVED",
    "q": "a 2 kg cart is pushed at 3 m/s^2. What force is needed?", "target": "W"})
# Keyless documented questions worded like a keyed one.
forms.append({"outcome": "INVALID_INPUT", "q": "A car travels at a constant speed of 15 m/s for -12 s. How far does it go?"})
forms.append({"outcome": "OUT_OF_SCOPE", "q": "A car travels at a constant speed of 15 m/s for 99 s. How far does it go?"})
# Documented questions the package does not answer.
forms.append({"outcome": "OUT_OF_SCOPE", "q": "How long is a piece of string?"})
forms.append({"outcome": "NEEDS_INPUT", "q": "How long is a Piece of string?"})
# A documented example with no rephrasings: its number stays fixed.
forms.append({"checks": [], "inputs": {"m": si(5, "kg")}, "key": "weight", "outcome": "SOLVED",
              "q": "What is the weight of a 5 kg bag on Earth?", "target": "W"})
pack["forms"] = forms
pack["skipped"] = []
json.dump(pack, open(os.path.join(HERE, 'packs', 'ask_forms.json'), 'w'), indent=1, sort_keys=True, ensure_ascii=False)
