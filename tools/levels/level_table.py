#!/usr/bin/env python3
"""Plays every level of the campaign with the built-in player and writes the level table
(docs/levels.md): each level's kind, world, enemies, chests, props, the swipes the player
needed and the rank it ended at. Run from the repository root after a release build:

    tools/levels/level_table.py build/release/app/kestrune docs/levels.md
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import read_campaign  # noqa: E402

RANKS = ["-", "D", "C", "B", "A", "S"]


def enemies_of(level):
    parts = []
    for key, word in (("enemies", "standing"), ("melee", "melee"), ("ranged", "ranged")):
        if level.get(key):
            parts.append("%d %s" % (len(level[key]), word))
    if level["kind"] == "boss":
        parts.append("boss (%d hp)" % level["boss"][2])
    return ", ".join(parts) or "none"


def play(game, number, folder):
    report = os.path.join(folder, "report%d.json" % number)
    save = os.path.join(folder, "save%d.db" % number)
    subprocess.run([game, "--headless", "--level", str(number), "--autoplay", "--until-end",
                    "--seconds", "90", "--save", save, "--report", report],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(report) as f:
        return json.load(f)


def main():
    game, out = sys.argv[1], sys.argv[2]
    levels, looks = read_campaign()
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        for number, level in enumerate(levels, start=1):
            r = play(game, number, folder)
            swipes = sum(1 for e in r["events"] if e["kind"] == "swipe")
            rows.append("| %d | %s | %s | %s | %s | %d | %d | %d | %s | %s |" % (
                number, level["name"], looks[level["world"]].title, level["kind"], enemies_of(level),
                len(level.get("chests", [])), len(level.get("props", [])), swipes, r["level"]["result"],
                RANKS[r["level"]["rank"]]))
            print(rows[-1], flush=True)
    with open(out, "w") as f:
        f.write("# Levels\n\n")
        f.write("The campaign in playing order, as `tools/levels/campaign.toml` lists it. The last three\n"
                "columns come from a run of `kestrune --headless --level N --autoplay --until-end` on\n"
                "each level (`tools/levels/level_table.py` plays them and writes this file): the swipes\n"
                "the built-in player needed, how the level ended, and the rank it ended at.\n\n")
        f.write("| Level | Name | World | Kind | Enemies | Chests | Props | Swipes | Result | Rank |\n")
        f.write("|---|---|---|---|---|---|---|---|---|---|\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
