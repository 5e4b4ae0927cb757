#!/usr/bin/env python3
"""Writes raw seed inputs for the fuzz targets, taken from the tests' own tables and the model.

    fuzz/make_seeds.py OUT      one folder per target under OUT

The seeds kept in fuzz/corpus/TARGET are these minimised by the target: fuzz-TARGET -merge=1.
"""
import hashlib
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TESTS = ROOT / "velk-engine" / "tests"
DESKTOP_TESTS = ROOT / "desktop" / "tests"

# "..." and R"(...)" literals of a C++ file, with the usual escapes read.
LITERAL = re.compile(r'R"\((.*?)\)"|"((?:[^"\\\n]|\\.)*)"', re.S)


def unescape(text):
    out = bytearray()
    i = 0
    raw = text.encode("utf-8")
    simple = {ord("n"): 10, ord("t"): 9, ord("r"): 13, ord("0"): 0, ord("\\"): 92, ord('"'): 34, ord("'"): 39,
              ord("b"): 8, ord("f"): 12}
    while i < len(raw):
        c = raw[i]
        if c == 92 and i + 1 < len(raw):
            n = raw[i + 1]
            if n == ord("x"):
                m = re.match(rb"[0-9a-fA-F]{1,2}", raw[i + 2:])
                if m:
                    out.append(int(m.group(0), 16))
                    i += 2 + len(m.group(0))
                    continue
            if n == ord("u") and i + 6 <= len(raw):
                out += chr(int(raw[i + 2:i + 6], 16)).encode("utf-8", "surrogatepass")
                i += 6
                continue
            if n in simple:
                out.append(simple[n])
                i += 2
                continue
        out.append(c)
        i += 1
    return bytes(out)


def literals(name, tests=TESTS):
    text = (tests / name).read_text(encoding="utf-8")
    for m in LITERAL.finditer(text):
        yield m.group(1).encode("utf-8") if m.group(1) is not None else unescape(m.group(2))


def write(out, target, items, limit=400, longest=4096):
    folder = out / target
    folder.mkdir(parents=True, exist_ok=True)
    seen = set()
    for item in items:
        if isinstance(item, str):
            item = item.encode("utf-8")
        if item in seen or len(item) > longest:
            continue
        seen.add(item)
        (folder / hashlib.sha1(item).hexdigest()).write_bytes(item)
        if len(seen) >= limit:
            break


def main():
    out = pathlib.Path(sys.argv[1])
    pack = json.loads((ROOT / "corvel" / "src" / "model_pack.json").read_text(encoding="utf-8"))
    questions = []
    for f in sorted((ROOT / "corvel" / "tests" / "data" / "worded_questions").glob("*.json")):
        questions += [row["q"] for row in json.loads(f.read_text(encoding="utf-8"))]

    write(out, "units", literals("units_test.cpp"))
    write(out, "numbers", list(literals("num_test.cpp")) + list(literals("coerce_test.cpp")))
    write(out, "json", literals("json_test.cpp"))
    expressions = []
    for relation in pack["relations"][:40]:
        for forms in relation["forms"].values():
            expressions += [json.dumps(f["form"]) for f in forms]
        expressions.append(json.dumps(relation["residual_terms"]))
    write(out, "expressions", list(literals("expr_test.cpp")) + expressions)
    types = {"text": 0, "edges": 1, "vector": 2, "matrix": 3, "choice": 4, "integer": 5, "boolean": 6, "number": 7}
    coerce = []
    for value in literals("coerce_test.cpp"):
        for t in types.values():
            coerce.append(bytes([ord("0") + t]) + b"\n" + value)
    write(out, "coerce", coerce, limit=600)
    pyre = list(literals("pyre_test.cpp"))
    write(out, "patterns", [a + b"\n" + b for a, b in zip(pyre, pyre[1:])])
    write(out, "questions", questions)
    write(out, "packs", [(TESTS / "data" / "packs" / n).read_bytes() for n in ("basic.json", "reader_search.json")], longest=1 << 16)
    requests = []
    for relation in pack["relations"]:
        symbols = relation["order"]
        inputs = {s: "2.5" for s in symbols[1:]}
        requests.append(json.dumps({"key": relation["key"], "inputs": inputs, "target": symbols[0]}))
    for procedure in pack["procedures"]:
        inputs = {i["symbol"]: "3" for i in procedure["inputs"]}
        requests.append(json.dumps({"key": procedure["key"], "inputs": inputs}))
    write(out, "solve", requests)
    # One figure request per capability, with its worked example: every figure builder is reached.
    description = json.loads((ROOT / "desktop" / "src" / "model_description.json").read_text(encoding="utf-8"))
    figures = []
    for key, cap in sorted(description["caps"].items()):
        inputs = {s: (v[0] + " " + v[1]).strip() for s, v in cap.get("example", {}).items()}
        request = {"key": key, "inputs": inputs, "budget": 2}
        if cap.get("target"):
            request["target"] = cap["target"]
        figures.append(json.dumps(request, separators=(",", ":"), ensure_ascii=False))
    write(out, "figures", figures)
    words = set()
    for q in questions:
        words.update(w.strip("?.,") for w in q.split())
    write(out, "search", sorted(words)[:300] + [q[:30] for q in questions[:100]])
    templates = [t for t in literals("explain_test.cpp") if b"{" in t and b"\n" not in t]
    reply = next(t for t in literals("explain_test.cpp") if t.lstrip().startswith(b'{\n  "inputs"'))
    write(out, "explain", [t + b"\n" + reply.replace(b"\n", b" ") for t in templates])
    actions = [t for t in literals("action_text_test.cpp", DESKTOP_TESTS) if b"\n" not in t]
    write(out, "actions", actions)
    scripts = [t for t in literals("automation_script_test.cpp", DESKTOP_TESTS) if t.lstrip().startswith((b"{", b"["))]
    write(out, "scripts", scripts)


if __name__ == "__main__":
    main()
