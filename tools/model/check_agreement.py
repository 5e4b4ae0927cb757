#!/usr/bin/python3
"""Checks that the generator's own unit parser and tokenizer agree with the engine's.

The generator finds the value slots of documented questions and the SI values of stated inputs
with tools/model/tokens.py and units.py; the reader reads the same texts with the engine's
tokenizer and unit parser. Every text of the model's sources is cut into tokens both ways (kind,
text and number value must be equal), and every unit written after a number, and every text that
either parser takes as a unit as a whole, is parsed both ways (scale, offset and dimension must
be equal, or both must refuse it).

  check_agreement.py PROBE     exit 0 when they agree; lists the disagreements and exits 1
"""
import glob
import math
import os
import sys

import yaml

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import tokens  # noqa: E402
import units  # noqa: E402
from probe_client import Probe  # noqa: E402




def source_texts():
    """Every text of the model's YAML sources (values and keys), each once."""
    seen = set()

    def walk(node):
        if isinstance(node, str):
            seen.add(node)
        elif isinstance(node, dict):
            for key, value in node.items():
                walk(key)
                walk(value)
        elif isinstance(node, list):
            for item in node:
                walk(item)

    for path in sorted(glob.glob(os.path.join(ROOT, "corvel/model/**/*.yaml"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            walk(yaml.safe_load(f))
    return sorted(seen)


def probe_number(x):
    """The probe writes a number that JSON cannot hold as the text "nan", "inf" or "-inf"."""
    if isinstance(x, str):
        return float(x)
    return float("nan") if x is None else float(x)


def same_number(a, b):
    a, b = probe_number(a), probe_number(b)
    return a == b or (math.isnan(a) and math.isnan(b))


def python_unit(text):
    try:
        u = units.parse_unit(text)
    except units.UnitError:
        return None
    return {"scale": u.scale, "offset": u.offset, "dim": [str(x) for x in u.dim]}


def engine_unit(probe, text):
    reply = probe.call({"call": "parse_unit", "text": text})
    return reply if isinstance(reply, dict) and "scale" in reply else None


def same_unit(a, b):
    if a is None or b is None:
        return a is None and b is None
    return same_number(a["scale"], b["scale"]) and same_number(a["offset"], b["offset"]) and a["dim"] == b["dim"]


def token_misses(probe, text):
    mine = tokens.tokenize(text)
    theirs = probe.call({"call": "tokens", "question": text})
    if len(mine) != len(theirs):
        return ["%d tokens, the engine %d" % (len(mine), len(theirs))]
    out = []
    for i, (a, b) in enumerate(zip(mine, theirs)):
        value = None if math.isnan(a.value) else a.value
        if a.kind != b["kind"] or a.text != b["text"] or not same_number(b["value"], value):
            out.append("token %d: %r/%d/%r, the engine %r/%d/%r" % (i, a.text, a.kind, value, b["text"], b["kind"], b["value"]))
    return out


def unit_texts(text):
    """The unit written after each number of the text, as the generator reads it."""
    toks = tokens.tokenize(text)
    for p, t in enumerate(toks):
        if t.kind == tokens.NUMBER:
            found = tokens.unit_words(toks, p)
            if found:
                yield found[0]


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    probe = Probe(sys.argv[1])
    misses = []
    texts = source_texts()
    unit_candidates = set()
    try:
        for text in texts:
            for why in token_misses(probe, text):
                misses.append("%r: %s" % (text, why))
            unit_candidates.update(unit_texts(text))
            if len(text) <= 60:
                unit_candidates.add(text.strip())
        for text in sorted(u for u in unit_candidates if u):
            mine, theirs = python_unit(text), engine_unit(probe, text)
            if not same_unit(mine, theirs):
                misses.append("unit %r: %s, the engine %s" % (text, mine, theirs))
    finally:
        probe.close()
    for line in misses:
        print(line)
    print("%d texts and %d unit texts: %d disagreements" % (len(texts), len(unit_candidates), len(misses)))
    return 1 if misses else 0


if __name__ == "__main__":
    sys.exit(main())
