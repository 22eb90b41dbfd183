#!/usr/bin/env python3
"""Plays every level of the campaign with the built-in player and writes the level table
(docs/levels.md): each level's kind, world, enemies, chests, props, the swipes the player
needed, the rank it ended at and the coins it earned (per level and over the campaign, to set the
swords' prices against). Run from the repository root after a release build:

    tools/levels/level_table.py build/release/app/kestrune docs/levels.md
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import SWORDS, read_campaign  # noqa: E402
from rules_table import read_rules  # noqa: E402

RANKS = ["-", "D", "C", "B", "A", "S"]
# The tag each part of a level is cut under; the points are the game's rules.
TAG_OF = {"enemies": "Enemy", "melee": "Enemy", "ranged": "Enemy", "props": "Sliceable", "chests": "Chest"}


def points_of(level, rules):
    """The rank points the level's enemies, props and chests give when all are cut."""
    return sum(len(level.get(key, [])) * rules["rankPoints"].get(tag, 0) for key, tag in TAG_OF.items())


def enemies_of(level):
    parts = []
    for key, word in (("enemies", "standing"), ("melee", "melee"), ("ranged", "ranged")):
        if level.get(key):
            parts.append("%d %s" % (len(level[key]), word))
    if level["kind"] == "boss":
        parts.append("boss (%d hp)" % level["boss"][2])
    return ", ".join(parts) or "none"


def _span(levels, world):
    numbers = [i for i, level in enumerate(levels, start=1) if level["world"] == world]
    return "%d to %d" % (numbers[0], numbers[-1]) if numbers else "none"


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
    rules = read_rules()
    rows = []
    total = 0
    totals = []
    with tempfile.TemporaryDirectory() as folder:
        for number, level in enumerate(levels, start=1):
            r = play(game, number, folder)
            swipes = sum(1 for e in r["events"] if e["kind"] == "swipe")
            # Each level starts from an empty save, so the balance is what the level paid.
            coins = r["progress"]["coins"]
            total += coins
            totals.append(total)
            rows.append("| %d | %s | %s | %s | %s | %d | %d | %d | %d | %s | %s | %d | %d |" % (
                number, level["name"], looks[level["world"]].title, level["kind"], enemies_of(level),
                len(level.get("chests", [])), len(level.get("props", [])), points_of(level, rules), swipes,
                r["level"]["result"], RANKS[r["level"]["rank"]], coins, total))
            print(rows[-1], flush=True)
    with open(out, "w") as f:
        f.write("# Levels\n\n")
        f.write("The campaign in playing order, as `tools/levels/campaign.toml` lists it. The last three\n"
                "columns come from a run of `kestrune --headless --level N --autoplay --until-end` on\n"
                "each level (`tools/levels/level_table.py` plays them and writes this file): the swipes\n"
                "the built-in player needed, how the level ended, and the rank it ended at. The\n"
                "built-in player aims at the nearest enemy and wins as soon as it can, so its rank is\n"
                "a floor: Points is what cutting every enemy, prop and chest gives by the rank\n"
                "points of `docs/rules.md`, before cut bullets and cut halves; \"A\" needs 300,\n"
                "\"S\" 400, and the meter drains 5 points a second per rank. Coins is what the level\n"
                "paid by `content/data/rules.json` (cuts, chests, the win at its rank) and Total the\n"
                "sum over the campaign so far: the swords' prices (below) are set against it.\n\n")
        f.write("Worlds: %s.\n\n" % ", ".join("%s (levels %s)" % (look.title, _span(levels, look.id))
                                              for look in looks.values()))
        f.write("| Level | Name | World | Kind | Enemies | Chests | Props | Points | Swipes | Result | Rank "
                "| Coins | Total |\n")
        f.write("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n")
        f.write("\n".join(rows) + "\n")
        f.write("\n## Swords\n\n"
                "The shop in its order (`SWORDS` in `tools/levels/make_levels.py` writes their data\n"
                "files). Together is the price of the sword and every one before it; Level is the\n"
                "first level after which the coins of a clean run above pay for them all.\n\n")
        f.write("| Sword | Price | Together | Level |\n|---|---|---|---|\n")
        together = 0
        for _, title, price, _, _ in SWORDS:
            together += price
            level = next((n for n, t in enumerate(totals, start=1) if t >= together), None)
            when = "in hand at the start" if together == 0 else level or "not in one run"
            f.write("| %s | %d | %d | %s |\n" % (title, price, together, when))


if __name__ == "__main__":
    main()
