#!/usr/bin/env python3
"""Writes docs/rules.md from the game's rules (content/data/rules.json): what wins, cuts and
chests pay and the rank points of a cut by tag. Run from the repository root:

    tools/levels/rules_table.py docs/rules.md      write the page
    tools/levels/rules_table.py                    print it
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RULES = os.path.join(ROOT, "content", "data", "rules.json")
RANKS = ["none", "D", "C", "B", "A", "S"]


def read_rules(path=RULES):
    """The fields of the rules data asset."""
    with open(path, encoding="utf-8") as f:
        return json.load(f)["fields"]


def page(rules):
    lines = [
        "# Game rules",
        "",
        "Printed from `content/data/rules.json` by `tools/levels/rules_table.py`; edit the rules",
        "there and run the tool again. The game, the level tool and the tests read that file.",
        "",
        "## Coins",
        "",
        "| When | Coins |",
        "|---|---|",
        "| a win, for every enemy the level had | %d |" % rules["coinsPerEnemy"],
        "| a win of a bonus level, for every chest it had (cut or not) | %d |"
        % rules["coinsPerBonusChest"],
        "| a win of a boss level | %d |" % rules["coinsForBoss"],
        "| a chest cut on an ordinary level, at once | %d |" % rules["coinsPerChest"],
        "| every object a dash of the stick cuts (chains pay none), at once | %d |" % rules["coinsPerCut"],
        "| every %d levels won in one session, claimed on the win panel | %d |"
        % (rules["levelsPerReward"], rules["coinsForLevels"]),
        "",
        "A win also pays by the rank it ended at:",
        "",
        "| Rank | Coins |",
        "|---|---|",
    ]
    lines += ["| %s | %d |" % (RANKS[r], coins) for r, coins in enumerate(rules["coinsByRank"])]
    lines += [
        "",
        "## Rank points",
        "",
        "A cut object gives rank points by its tag; any other tag gives none.",
        "",
        "| Tag | Points |",
        "|---|---|",
    ]
    lines += ["| %s | %g |" % (tag, points) for tag, points in rules["rankPoints"].items()]
    return "\n".join(lines) + "\n"


def main():
    text = page(read_rules())
    if len(sys.argv) > 1:
        with open(sys.argv[1], "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
