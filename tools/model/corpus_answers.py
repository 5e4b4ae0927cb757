#!/usr/bin/python3
"""Works out the answers of the worded-question corpus from the formulas, apart from the program.

Every answered case of corvel/tests/data/worded_questions/ names its capability and target and the
values it uses: "inputs" (symbol to the value as the question writes it, number and unit) and
"implied" (symbol to a value the wording states without a number: "from rest" 0 m/s, "an electron"
-1.602176634e-19 C), "unused": the stated values the relation leaves aside ("a 0.5 kg bob" of a
pendulum's period), and "from_to": two stated values whose difference is an implied change ("from
20 °C to 80 °C" for a ΔT of 60 K), and "circle": symbol to the stated radius whose circle's area
is its implied value ("a pipe of diameter 4 cm"), and "disc": symbol to the stated diameter of a wire
whose cross-section is its implied value ("a copper wire of diameter 0.5 mm"), and "turns": symbol to the stated rate of turning
whose turns each second are its implied frequency ("3000 rpm" for 50 Hz), and "square" and
"rectangle": symbol to the stated side of a square, or the two sides of a rectangle, whose area is
its implied value ("plates 10 cm on a side", "5 cm × 8 cm"), and "cube": symbol to the stated side of
a cube whose volume is its implied value ("a cube of side 10 cm"), and "wound": symbol to a stated count of
turns and the length they are wound over, whose ratio is its implied turns per length ("600 turns",
"30 cm"). The answer is the relation solved for the target, as the generator's own checks
solve it (tools/model/numeric.py on the pack's solved forms), from those values in SI units (this
folder's unit parser) and the relation's defaults; a procedure's is its primary output's expression.

  corpus_answers.py check [FILE...]          every answered case: its inputs are the question's numbers,
                                             and its value is the formula's; exit 1 on any difference
  corpus_answers.py fill --probe P FILE...   give answered cases without "inputs" the ones the reader
                                             places (to be read over by hand: the check trusts them)

The corpus test of the normal build runs `check`; the C++ test then holds the engine to the same
values and inputs.
"""
import argparse
import glob
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import numeric  # noqa: E402
from exprjson import evaluate  # noqa: E402
import tokens as tk  # noqa: E402
import units  # noqa: E402

CORPUS = os.path.join(ROOT, "corvel/tests/data/worded_questions")
PACK = os.path.join(ROOT, "corvel/src/model_pack.json")
# The file's value and the formula's agree to this relative difference (float noise of the forms).
TOLERANCE = 1e-9


def load_relations(pack_file):
    """(relations and procedures by key, kinds)."""
    with open(pack_file, encoding="utf-8") as f:
        pack = json.load(f)
    relations = {}
    for rel in pack["relations"]:
        rel = dict(rel)
        rel["symbol_list"] = [dict(rel["symbols"][n], name=n) for n in rel["order"]]
        relations[rel["key"]] = rel
    for proc in pack["procedures"]:
        relations[proc["key"]] = dict(proc, procedure=True)
    return relations, pack["kinds"]


def procedure_misses(case, proc, kinds):
    """A procedure answers with its primary output, or the output the case names as its target,
    worked out from every input stated and those its wording implies ("implied")."""
    misses, known = [], {}
    unused = [("%s %s" % v).strip() for v in stated_values(case["q"])]
    specs = {i["symbol"]: i for i in proc["inputs"]}
    for name, text in (case.get("inputs") or {}).items():
        if name not in specs or text not in unused:
            misses.append("input %s = %r is not a stated value of an input" % (name, text))
            continue
        unused.remove(text)
        x = si(text, kinds[specs[name]["kind"]])
        if isinstance(x, str):
            misses.append("input %s: %s" % (name, x))
        else:
            known[name] = x
    for name, text in (case.get("implied") or {}).items():
        x = si(text, kinds[specs[name]["kind"]]) if name in specs else "%s is not an input" % name
        if isinstance(x, str):
            misses.append("implied %s: %s" % (name, x))
        else:
            known[name] = x
    if unused:
        misses.append("the question's %s placed on no input" % ", ".join(repr(u) for u in unused))
    if misses:
        return misses
    asked = case.get("target") or proc["primary"]
    output = next((o for o in proc["outputs"] if o["symbol"] == asked), None)
    if output is None:
        return ["target %r is not an output of %s" % (asked, proc["key"])]
    got = evaluate(output["expr"], known).real
    want = case.get("value")
    if not isinstance(want, (int, float)) or abs(got - want) > TOLERANCE * max(abs(want), abs(got), 1e-300):
        return ["value %r, the formula gives %r" % (want, got)]
    return []


def quantity(text):
    """'20 m/s' -> (number, unit text); None when it does not begin with a number."""
    toks = tk.tokenize(str(text).strip())
    if not toks or toks[0].kind != tk.NUMBER:
        return None
    return toks[0].value, str(text).strip()[len(toks[0].text):].strip()


def si(text, kind):
    """SI value of a quantity text of a kind, or a reason text."""
    q = quantity(text)
    if q is None:
        return "%r does not begin with a number" % text
    number, unit = q
    unit = unit or kind["unit"]
    try:
        u = units.parse_unit(unit)
    except units.UnitError as e:
        return "%r: %s" % (text, e)
    if [str(x) for x in u.dim] != kind["dim"]:
        return "%r is not of the kind's unit %s" % (text, kind["unit"])
    return number * u.scale + (0.0 if kind["difference"] else u.offset)


DIAMETER_WORDS = ("diameter", "diameters")
DIAMETER_LINKS = ("of", "is", "was", "measures", "=", ":", "about")
SECTION_WORDS = ("wire", "wires")
LOOP_WORDS = ("loop", "loops", "coil", "coils", "ring", "circular")


def _length_unit(toks, p):
    unit = tk.unit_words(toks, p)
    return bool(unit) and tuple(unit[2].dim) == units._dim(L=1)


def _diameter_number(toks, w):
    """The position of the length a diameter word names: after it ("of diameter 10 cm", "has a
    diameter of 0.6 m") or right before it with its unit ("a 22 cm diameter ball", "4 mm in
    diameter"); None without one."""
    for i in range(w + 1, min(len(toks), w + 4)):
        if toks[i].kind == tk.NUMBER:
            return i if _length_unit(toks, i) else None
        if toks[i].lower not in DIAMETER_LINKS:
            break
    end = w - 1 if w > 0 and toks[w - 1].lower == "in" else w
    for n in range(end - 1, max(-1, end - 11), -1):
        if toks[n].kind != tk.NUMBER:
            continue
        unit = tk.unit_words(toks, n)
        return n if unit and n + 1 + unit[1] == end and _length_unit(toks, n) else None
    return None


def _loop_of_wire(toks, i):
    """"a loop of wire", "a loop of thin copper wire": the wire at `i` is what a loop is made of."""
    for of in range(i - 1, max(0, i - 4), -1):
        if toks[of].kind == tk.WORD and toks[of].lower == "of":
            return toks[of - 1].kind == tk.WORD and toks[of - 1].lower in LOOP_WORDS
        if toks[of].kind != tk.WORD:
            return False
    return False


def _wire_section(toks, w):
    window = range(max(0, w - 4), min(len(toks), w + 4))
    if any(toks[i].kind == tk.WORD and toks[i].lower in SECTION_WORDS and _loop_of_wire(toks, i) for i in window):
        return False
    near = [toks[i].lower for i in window if toks[i].kind == tk.WORD]
    return any(x in SECTION_WORDS for x in near) and not any(x in LOOP_WORDS for x in near)


def radius_numbers(toks):
    """Positions of the numbers that state a diameter, which the reader takes as the half-length
    radius (a wire's diameter, its cross-section, stays)."""
    out = set()
    for w, t in enumerate(toks):
        if t.kind == tk.WORD and t.lower in DIAMETER_WORDS and not _wire_section(toks, w):
            n = _diameter_number(toks, w)
            if n is not None:
                out.add(n)
    return out


PEAK_TO_PEAK_WORDS = ("peak-to-peak", "p-p", "pk-pk", "peak-peak")
PEAK_TO_PEAK_REACH = 6


def _alternating_unit_end(toks, n):
    """The end of the volt or ampere unit after the number at n, or None."""
    unit = tk.unit_words(toks, n)
    if not unit or unit[1] == 0:
        return None
    dim = tuple(unit[2].dim)
    volt = tuple(units.parse_unit("V").dim)
    ampere = tuple(units.parse_unit("A").dim)
    return n + 1 + unit[1] if dim in (volt, ampere) else None


def peak_to_peak_numbers(toks):
    """Positions of the voltages and currents named peak-to-peak, which the reader takes as the
    peak, half of it: right before the phrase with their unit ("20 V peak-to-peak") or the first
    number after it ("a peak-to-peak voltage of 10 V")."""
    out = set()
    for i, t in enumerate(toks):
        if t.kind != tk.WORD:
            continue
        if t.lower in PEAK_TO_PEAK_WORDS:
            end = i + 1
        elif t.lower == "peak" and i + 2 < len(toks) and toks[i + 1].lower == "to" and toks[i + 2].lower == "peak":
            end = i + 3
        else:
            continue
        before = [n for n in range(max(0, i - 4), i) if toks[n].kind == tk.NUMBER and _alternating_unit_end(toks, n) == i]
        if before:
            out.add(before[0])
            continue
        for n in range(end, min(len(toks), end + PEAK_TO_PEAK_REACH + 1)):
            if toks[n].text in (".", "?"):
                break
            if toks[n].kind == tk.NUMBER:
                if _alternating_unit_end(toks, n) is not None:
                    out.add(n)
                break
    return out


def stated_values(question):
    """The question's stated values: [(number text, unit text)]; a number inside a unit (the 1 of
    "K^-1") or written after "^" is none. A stated diameter gives its radius, half of it, and a
    peak-to-peak voltage or current its peak."""
    toks = tk.tokenize(question)
    radii = radius_numbers(toks) | peak_to_peak_numbers(toks)
    out = []
    covered = -1
    for p, t in enumerate(toks):
        if t.kind != tk.NUMBER or p <= covered or (p > 0 and toks[p - 1].text == "^"):
            continue
        unit = tk.unit_words(toks, p)
        if unit:
            covered = p + unit[1]
        out.append((repr(t.value / 2) if p in radii else t.text, unit[0] if unit else ""))
    return out


SLOWING_WORDS = ("decelerat", "brake", "braking", "slows", "slowing", "slowed", "retard")
# Words that give a stated size its sign: a cooling's temperature change, a diverging lens's focal
# length, a virtual image's distance.
SIGN_WORDS = ("cools", "cooled", "cooling", "diverg", "concave lens", "convex mirror", "virtual", "upright image", "image is upright", "erect image",
              "image is erect", "behind the mirror", "same side of the lens", "same side as the object",
              # a collision's body sent the other way
              "opposite direction", "towards it", "toward it", "the other way", "to the left", "west",
              "on the same side")


def as_written(question, text):
    """The value text as the question writes it: a stated slowing-down ("decelerates at 4 m/s^2")
    or a size a word signs ("a diverging lens of focal length 20 cm") is placed as the negative value."""
    if text.startswith("-") and any(w in question.lower() for w in SLOWING_WORDS + SIGN_WORDS):
        return text[1:]
    return text


def split_inputs(question, inputs):
    """(stated, implied): the reader's inputs split by whether the question writes them."""
    stated_texts = {("%s %s" % v).strip() for v in stated_values(question)}
    stated = {n: t for n, t in inputs.items() if t in stated_texts or as_written(question, t) in stated_texts}
    return stated, {n: t for n, t in inputs.items() if n not in stated}


def change_misses(case, rel, kinds, unused):
    """"from_to": the two stated values ("from 20 °C to 80 °C") whose difference is the implied
    change of the one symbol of a difference kind; both are taken off the unused values."""
    pair = case.get("from_to")
    if pair is None:
        return []
    if not isinstance(pair, list) or len(pair) != 2 or any(t not in unused for t in pair):
        return ["from_to %r is not two values the question states" % (pair,)]
    for t in pair:
        unused.remove(t)
    changes = [n for n in (case.get("implied") or {}) if kinds[rel["symbols"][n]["kind"]]["difference"]]
    if len(changes) != 1:
        return ["from_to needs one implied change, not %r" % changes]
    kind = kinds[rel["symbols"][changes[0]]["kind"]]
    absolute = dict(kind, difference=False)
    start, end = (si(t, absolute) for t in pair)
    given = si(case["implied"][changes[0]], kind)
    if any(isinstance(x, str) for x in (start, end, given)):
        return ["from_to %r: %s" % (pair, [x for x in (start, end, given) if isinstance(x, str)])]
    if abs((end - start) - given) > TOLERANCE * max(abs(given), 1e-300):
        return ["implied %s = %r is not %r less %r" % (changes[0], case["implied"][changes[0]], pair[1], pair[0])]
    return []


LENGTH = {"unit": "m", "dim": ["0", "1", "0", "0", "0", "0", "0", "0"], "difference": False}
AREA = {"unit": "m^2", "dim": ["0", "2", "0", "0", "0", "0", "0", "0"], "difference": False}
VOLUME = {"unit": "m^3", "dim": ["0", "3", "0", "0", "0", "0", "0", "0"], "difference": False}
ANGULAR_SPEED = {"unit": "rad/s", "dim": ["0", "0", "-1", "0", "0", "0", "0", "1"], "difference": False}
FREQUENCY = {"unit": "Hz", "dim": ["0", "0", "-1", "0", "0", "0", "0", "0"], "difference": False}


def derived_misses(case, unused, field, stated_kind, implied_kind, derive, what):
    """`field`: symbol to a stated value whose `derive`d SI value is the symbol's implied value; the
    stated value is taken off the unused values."""
    misses = []
    for name, text in (case.get(field) or {}).items():
        if text not in unused:
            misses.append("%s %s: %r is not a value the question states" % (field, name, text))
            continue
        unused.remove(text)
        stated = si(text, stated_kind)
        given = si((case.get("implied") or {}).get(name, ""), implied_kind)
        if isinstance(stated, str) or isinstance(given, str):
            misses.append("%s %s: %s" % (field, name, stated if isinstance(stated, str) else given))
        elif abs(derive(stated) - given) > TOLERANCE * given:
            misses.append("implied %s is not %s %r" % (name, what, text))
    return misses


def circle_misses(case, unused):
    """"circle": symbol to the stated radius (a diameter's half) whose circle's area is the symbol's
    implied value ("a pipe of diameter 4 cm")."""
    return derived_misses(case, unused, "circle", LENGTH, AREA, lambda r: math.pi * r * r,
                          "the area of a circle of radius")


def disc_misses(case, unused):
    """"disc": symbol to the stated diameter of a wire whose cross-section is the symbol's implied
    value ("a copper wire of diameter 0.5 mm")."""
    return derived_misses(case, unused, "disc", LENGTH, AREA, lambda d: math.pi * d * d / 4.0,
                          "the area of a circle of diameter")


def cube_misses(case, unused):
    """"cube": symbol to the stated side of a cube ("a cube of side 10 cm") whose volume is the
    symbol's implied value."""
    return derived_misses(case, unused, "cube", LENGTH, VOLUME, lambda a: a * a * a, "the volume of a cube of side")


def square_misses(case, unused):
    """"square": symbol to the stated side of a square ("plates 10 cm on a side") whose area is the
    symbol's implied value."""
    return derived_misses(case, unused, "square", LENGTH, AREA, lambda a: a * a, "the area of a square of side")


def rectangle_misses(case, unused):
    """"rectangle": symbol to the two stated sides of a rectangle ("5 cm × 8 cm", "20 m wide and
    3 m deep") whose area is the symbol's implied value; both are taken off the unused values."""
    misses = []
    for name, sides in (case.get("rectangle") or {}).items():
        if not isinstance(sides, list) or len(sides) != 2 or any(t not in unused for t in sides):
            misses.append("rectangle %s: %r is not two values the question states" % (name, sides))
            continue
        for t in sides:
            unused.remove(t)
        a, b = (si(t, LENGTH) for t in sides)
        given = si((case.get("implied") or {}).get(name, ""), AREA)
        if any(isinstance(x, str) for x in (a, b, given)):
            misses.append("rectangle %s: %s" % (name, [x for x in (a, b, given) if isinstance(x, str)]))
        elif abs(a * b - given) > TOLERANCE * given:
            misses.append("implied %s is not the area of a %r by %r rectangle" % (name, sides[0], sides[1]))
    return misses


TURN_DENSITY = {"unit": "1/m", "dim": ["0", "-1", "0", "0", "0", "0", "0", "0"], "difference": False}


def wound_misses(case, unused):
    """"wound": symbol to a stated count of turns and the stated length they are wound over ("600
    turns", "30 cm") whose ratio is the symbol's implied turns per length; both are taken off the
    unused values."""
    misses = []
    for name, pair in (case.get("wound") or {}).items():
        if not isinstance(pair, list) or len(pair) != 2 or any(t not in unused for t in pair):
            misses.append("wound %s: %r is not two values the question states" % (name, pair))
            continue
        for t in pair:
            unused.remove(t)
        counted = quantity(pair[0])
        count = counted[0] if counted is not None and not counted[1] else "%r is no bare count" % pair[0]
        length = si(pair[1], LENGTH)
        given = si((case.get("implied") or {}).get(name, ""), TURN_DENSITY)
        if any(isinstance(x, str) for x in (count, length, given)):
            misses.append("wound %s: %s" % (name, [x for x in (count, length, given) if isinstance(x, str)]))
        elif abs(count / length - given) > TOLERANCE * given:
            misses.append("implied %s is not %r turns over %r" % (name, pair[0], pair[1]))
    return misses


def turns_misses(case, unused):
    """"turns": symbol to the stated rate of turning ("3000 rpm", "50 rev/s") whose turns each second
    are the symbol's implied frequency."""
    return derived_misses(case, unused, "turns", ANGULAR_SPEED, FREQUENCY, lambda w: w / (2 * math.pi),
                          "the turns each second of")


def case_misses(case, relations, kinds):
    """Why the case's inputs or value are not the formula's; empty when they are."""
    rel = relations.get(case.get("key"))
    if rel is None:
        return ["%r is not a capability" % case.get("key")]
    if not isinstance(case.get("inputs"), dict):
        return ["no inputs"]
    if rel.get("procedure"):
        return procedure_misses(case, rel, kinds)
    target = case.get("target")
    if target not in rel["symbols"]:
        return ["target %r is not a symbol of %s" % (target, rel["key"])]
    misses = []
    unused = ["%s %s" % v for v in stated_values(case["q"])]
    unused = [u.strip() for u in unused]
    for text in case.get("unused") or []:
        if text in unused:
            unused.remove(text)
        else:
            misses.append("unused %r is not a value the question states" % text)
    misses += change_misses(case, rel, kinds, unused)
    misses += circle_misses(case, unused)
    misses += disc_misses(case, unused)
    misses += square_misses(case, unused)
    misses += cube_misses(case, unused)
    misses += rectangle_misses(case, unused)
    misses += turns_misses(case, unused)
    misses += wound_misses(case, unused)
    known = {}
    for source in ("inputs", "implied"):
        for name, text in (case.get(source) or {}).items():
            if name not in rel["symbols"] or name == target:
                misses.append("%s %s is not an input symbol" % (source, name))
                continue
            if source == "inputs":
                written = text if text in unused else as_written(case["q"], text)
                if written not in unused:
                    misses.append("input %s = %r is not a value the question states" % (name, text))
                    continue
                unused.remove(written)
            x = si(text, kinds[rel["symbols"][name]["kind"]])
            if isinstance(x, str):
                misses.append("%s %s: %s" % (source, name, x))
                continue
            known[name] = x
    if unused:
        misses.append("the question's %s placed on no symbol" % ", ".join(repr(u) for u in unused))
    for s in rel["symbol_list"]:
        if s["name"] != target and s["name"] not in known:
            default = s.get("default")
            if not default:
                misses.append("nothing gives %s" % s["name"])
                continue
            x = si("%r %s" % (default["value"], default["unit"]), kinds[s["kind"]])
            if isinstance(x, str):
                misses.append("default %s: %s" % (s["name"], x))
                continue
            known[s["name"]] = x
    if misses:
        return misses
    accepted, rejected, fail = numeric.solve_target(rel, target, known)
    if fail:
        return [fail]
    if len(accepted) != 1:
        return ["%s has %d admissible values %s (rejected %s)" % (target, len(accepted), accepted, rejected)]
    want = case.get("value")
    if not isinstance(want, (int, float)) or abs(accepted[0] - want) > TOLERANCE * max(abs(want), abs(accepted[0]), 1e-300):
        return ["value %r, the formula gives %r" % (want, accepted[0])]
    return []


def answered(case):
    return case.get("outcome", "SOLVED") == "SOLVED"


def read_cases(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def write_cases(path, cases):
    """In the file's own layout: one case a line when it is written so, else indented."""
    with open(path, encoding="utf-8") as f:
        one_a_line = f.read().startswith("[\n  {")
    with open(path, "w", encoding="utf-8") as f:
        if one_a_line:
            f.write("[\n" + ",\n".join("  " + json.dumps(c, ensure_ascii=False) for c in cases) + "\n]\n")
        else:
            json.dump(cases, f, indent=1, ensure_ascii=False)
            f.write("\n")


def check(files, pack_file):
    relations, kinds = load_relations(pack_file)
    total = missed = 0
    for path in files:
        for case in read_cases(path):
            if not answered(case):
                continue
            total += 1
            misses = case_misses(case, relations, kinds)
            if misses:
                missed += 1
                print("%s: %s\n    %s" % (os.path.basename(path), case["q"], "\n    ".join(misses)))
    print("%d of %d answered cases agree with the formulas" % (total - missed, total))
    return 1 if missed or not total else 0


def fill(files, probe_program, pack_file):
    process = subprocess.Popen([probe_program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    filled = 0
    try:
        for path in files:
            cases = read_cases(path)
            out = []
            for case in cases:
                if answered(case) and "inputs" not in case:
                    request = {"call": "ask", "question": case["q"], "pack_file": os.path.abspath(pack_file)}
                    process.stdin.write(json.dumps(request) + "\n")
                    process.stdin.flush()
                    reply = json.loads(process.stdout.readline())
                    stated, implied = split_inputs(case["q"], reply.get("inputs") or {})
                    new = {k: v for k, v in case.items() if k != "value"}
                    new.setdefault("target", reply.get("target"))
                    new["inputs"] = stated
                    if implied:
                        new["implied"] = implied
                    if "value" in case:
                        new["value"] = case["value"]
                    case = new
                    filled += 1
                out.append(case)
            write_cases(path, out)
    finally:
        process.stdin.close()
        process.wait()
    print("%d cases given inputs" % filled)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["check", "fill"])
    parser.add_argument("files", nargs="*")
    parser.add_argument("--pack", default=PACK)
    parser.add_argument("--probe", default=os.path.join(ROOT, "build/bin/velk-probe"))
    args = parser.parse_args()
    files = args.files or sorted(glob.glob(os.path.join(CORPUS, "*.json")))
    if args.mode == "fill":
        return fill(files, args.probe, args.pack)
    return check(files, args.pack)


if __name__ == "__main__":
    sys.exit(main())
