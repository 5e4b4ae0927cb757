#!/usr/bin/python3
"""Reads questions back through velk-probe's question reader and lists what is not read as expected.

  read_questions.py forms              every documented form and rephrasing: its own capability, SOLVED
  read_questions.py examples           every relation example, with the forms taken away
  read_questions.py corpus FILE...     worded-question files (see corvel/tests/data/worded_questions/)
  read_questions.py fresh FILE...      fresh-question files (see tools/model/fresh_questions.py): counts
                                       the plain questions answered right, wrong answers and traps

--pack FILE reads another pack document than the committed one (for example one written with
generate.py --out); --probe names the probe program.
"""
import argparse
import json
import os
import sys
import tempfile

from probe_client import Probe

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class QuestionProbe(Probe):
    def __init__(self, program, pack_file):
        super().__init__(program)
        self.pack_file = os.path.abspath(pack_file)

    def ask(self, question):
        return self.call({"call": "ask", "question": question, "pack_file": self.pack_file})


def close_to(a, b, tolerance):
    return abs(a - b) <= tolerance * max(abs(a), abs(b), 1e-300)


def form_miss(form, reply):
    if reply.get("capability") != form["key"]:
        return "read as %s: %s" % (reply.get("capability"), reply.get("message", ""))
    if reply.get("outcome") != "SOLVED":
        return "%s: %s" % (reply.get("outcome"), reply.get("message", ""))
    if "target" in form and reply.get("target") != form["target"]:
        return "target %s" % reply.get("target")
    return ""


def corpus_miss(case, reply):
    outcome = case.get("outcome", "SOLVED")
    if reply.get("outcome") != outcome:
        return "%s as %s: %s" % (reply.get("outcome"), reply.get("capability"), reply.get("message", ""))
    if "key" in case and reply.get("capability") != case["key"]:
        return "read as %s: %s" % (reply.get("capability"), reply.get("message", ""))
    if "target" in case and reply.get("target") != case["target"]:
        return "target %s" % reply.get("target")
    if "value" in case:
        got = (reply.get("answer") or {}).get("value")
        if not isinstance(got, (int, float)) or not close_to(got, case["value"], case.get("tolerance", 1e-3)):
            return "value %s, expected %s" % (got, case["value"])
    if "reason" in case and case["reason"] not in reply.get("message", ""):
        return "message: %s" % reply.get("message", "")
    return ""


def fresh_verdict(case, reply):
    """'right', 'wrong' (an answer that is not the expected one: never acceptable) or 'refused'."""
    if case.get("refuse"):
        return "wrong" if reply.get("outcome") == "SOLVED" else "right"
    if reply.get("outcome") != "SOLVED":
        return "refused"
    if reply.get("capability") != case["key"]:
        return "wrong"
    if "values" in case:
        got = {v[0]: v[1] for v in (reply.get("answer") or {}).get("values", [])}
        ok = all(isinstance(got.get(k), (int, float)) and close_to(got[k], v, 1e-3) for k, v in case["values"].items())
        return "right" if ok else "wrong"
    if reply.get("target") != case.get("target"):
        return "wrong"
    if "value" in case:
        got = (reply.get("answer") or {}).get("value")
        if not isinstance(got, (int, float)) or not close_to(got, case["value"], case.get("tolerance", 1e-3)):
            return "wrong"
    return "right"


def read_fresh(probe, files):
    counts = {"right": 0, "wrong": 0, "refused": 0}
    for path in files:
        with open(path, encoding="utf-8") as f:
            for case in json.load(f):
                reply = probe.ask(case["q"])
                verdict = fresh_verdict(case, reply)
                counts[verdict] += 1
                if verdict != "right":
                    print("%s %s\n    %s as %s/%s value %s: %s" % (
                        verdict.upper(), case["q"], reply.get("outcome"), reply.get("capability"), reply.get("target"),
                        (reply.get("answer") or {}).get("value"), reply.get("message", "")))
    print("right %(right)d, refused %(refused)d, wrong %(wrong)d" % counts)
    return 1 if counts["wrong"] else 0


def read_forms(probe, pack):
    for form in pack["forms"]:
        if "key" not in form:
            continue
        for question in [form["q"]] + [c["q"] for c in form.get("checks", [])]:
            yield question, form_miss(form, probe.ask(question))


def read_examples(probe, pack):
    for relation in pack["relations"]:
        for question in relation.get("examples", []):
            yield question, form_miss({"key": relation["key"]}, probe.ask(question))


def read_corpus(probe, files):
    for path in files:
        with open(path, encoding="utf-8") as f:
            for case in json.load(f):
                yield case["q"], corpus_miss(case, probe.ask(case["q"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["forms", "examples", "corpus", "fresh"])
    parser.add_argument("files", nargs="*")
    parser.add_argument("--pack", default=os.path.join(ROOT, "corvel/src/model_pack.json"))
    parser.add_argument("--probe", default=os.path.join(ROOT, "build/bin/velk-probe"))
    args = parser.parse_args()

    with open(args.pack, encoding="utf-8") as f:
        pack = json.load(f)
    pack_file = args.pack
    scratch = None
    if args.mode == "examples":
        pack["forms"] = []
        scratch = tempfile.NamedTemporaryFile("w", suffix=".json", delete=False, encoding="utf-8")
        json.dump(pack, scratch)
        scratch.close()
        pack_file = scratch.name
    probe = QuestionProbe(args.probe, pack_file)
    if args.mode == "fresh":
        try:
            return read_fresh(probe, args.files)
        finally:
            probe.close()
    try:
        if args.mode == "forms":
            results = read_forms(probe, pack)
        elif args.mode == "examples":
            results = read_examples(probe, pack)
        else:
            results = read_corpus(probe, args.files)
        total = missed = 0
        for question, why in results:
            total += 1
            if why:
                missed += 1
                print("%s\n    %s" % (question, why))
    finally:
        probe.close()
        if scratch:
            os.unlink(scratch.name)
    print("%d of %d read as expected" % (total - missed, total))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
