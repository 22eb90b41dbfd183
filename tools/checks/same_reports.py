#!/usr/bin/env python3
"""Autoplays every level with a build, and says whether the reports of builds agree.

    tools/checks/same_reports.py play OUT COMMAND
    tools/checks/same_reports.py compare OUT OUT...

`play`: COMMAND (a path to `kestrune`, or a quoted command such as "node kestrune.js") plays
`--headless --level N --autoplay --until-end` for every level of content/build.json; the
reports, without the measured fields (wallSeconds, frameMs, render), go to OUT/<N>.json and their
digests to OUT/digests.txt. `compare`: the levels whose reports differ between the folders,
each with the first event that differs; the exit status is 1 when one does.
"""
import hashlib
import json
import os
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MEASURED = ("wallSeconds", "frameMs", "render")


def levels():
    with open(os.path.join(ROOT, "content", "build.json"), encoding="utf-8") as f:
        return range(1, len(json.load(f)["scenes"]))


def normalised(path):
    with open(path, encoding="utf-8") as f:
        report = json.load(f)
    for key in MEASURED:
        report.pop(key, None)
    return json.dumps(report, sort_keys=True, indent=1)


def play(command, out):
    os.makedirs(out, exist_ok=True)
    digests = {}
    for level in levels():
        raw = os.path.join(out, "%d.raw.json" % level)
        save = os.path.join(out, "%d.db" % level)
        for stale in (save, raw):
            if os.path.exists(stale):
                os.remove(stale)
        args = shlex.split(command) + ["--headless", "--level", str(level), "--autoplay",
                                       "--until-end", "--report", raw, "--save", save,
                                       "--log-level", "info"]
        run = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=ROOT,
                             text=True)
        if run.returncode != 0 or not os.path.exists(raw):
            first = run.stderr.strip().splitlines()[:1] or ["no message"]
            sys.exit("same_reports: level %d failed with status %d: %s" % (level, run.returncode,
                                                                          first[0]))
        text = normalised(raw)
        with open(os.path.join(out, "%d.json" % level), "w", encoding="utf-8") as f:
            f.write(text + "\n")
        digests[level] = hashlib.sha256(text.encode()).hexdigest()[:16]
    with open(os.path.join(out, "digests.txt"), "w", encoding="utf-8") as f:
        for level, digest in digests.items():
            f.write("%d %s\n" % (level, digest))
    return digests


def first_difference(a, b):
    with open(a, encoding="utf-8") as f:
        ra = json.load(f)
    with open(b, encoding="utf-8") as f:
        rb = json.load(f)
    for i, (ea, eb) in enumerate(zip(ra["events"], rb["events"])):
        if ea != eb:
            return "event %d: %s | %s" % (i, json.dumps(ea), json.dumps(eb))
    return "events %d | %d, frames %s | %s" % (len(ra["events"]), len(rb["events"]),
                                               ra["frames"], rb["frames"])


def read_digests(folder):
    with open(os.path.join(folder, "digests.txt"), encoding="utf-8") as f:
        return {int(level): digest for level, digest in (line.split() for line in f)}


def compare(folders):
    runs = [(folder, read_digests(folder)) for folder in folders]
    base_folder, base = runs[0]
    differing = 0
    for level in levels():
        others = [folder for folder, digests in runs[1:] if digests.get(level) != base.get(level)]
        if others:
            differing += 1
        for folder in others:
            print("level %d differs in %s: %s" % (
                level, folder, first_difference(os.path.join(base_folder, "%d.json" % level),
                                                os.path.join(folder, "%d.json" % level))))
    total = len(levels())
    print("%d of %d levels give the same report in %s" % (total - differing, total,
                                                          ", ".join(folders)))
    return 1 if differing else 0


def main(argv):
    if len(argv) == 4 and argv[1] == "play":
        play(argv[3], argv[2])
        return 0
    if len(argv) >= 4 and argv[1] == "compare":
        return compare(argv[2:])
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
