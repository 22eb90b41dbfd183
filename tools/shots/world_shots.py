#!/usr/bin/env python3
"""Screenshots of one level of each world at the moments a player reads the screen: the aim (the
line and its landing mark while the finger is down), mid-dash, a kill, the hero hit (in the first
world, where nothing fights back, the fall into the pit) and the win panel.

    tools/shots/world_shots.py BINARY OUTDIR [--content DIR] [--levels 2,9,14,17,23]

Every shot is its own headless run of the game (--size 540x1170 --screenshot): a first run of
the level writes its report (--report), whose events carry their frames, and each shot then runs
the same level to the frame of its moment (--frames), so the picture is the frame the report
names. --autoplay plays the dash, the kill and the win; input scripts hold an aim for a second
and, for the hit, start the level and leave the hero standing (in the first world, dash it off
the edge). Without a display the runs go under xvfb-run. OUTDIR gets the PNGs and shots.md, the
list of what each shows; the runs' saves and reports stay in OUTDIR/runs/.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

SIZE = (540, 1170)
# One level a world (docs/levels.md): levels whose fighters stand near the hero's start.
LEVELS = {2: "Green Meadow", 9: "Amber Dunes", 14: "Frost Peaks", 17: "Ember Forge", 23: "Night Spire"}
FIRST_WORLD_LEVELS = range(1, 6)
# Moments after their event [frames at 60 per second].
DASH_INTO = 4       # a dash lasts 0.2 s of game time
KILL_AFTER = 12     # the body is coming apart
AIM_FROM = 0.5      # the aim's press [s of the real clock]
AIM_FRAME = 90      # a second into the held aim
HIT_AFTER = 3       # the flash is up, the loss panel coming in
WIN_AFTER = 150     # the panel is in and its reward counted (2 s)
HIT_SECONDS = 25    # how long the standing hero waits for a blow
# Screen pixels from the bottom left: the start panel's free area (the stick's press point).
PRESS = (270, 468)


def parse():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("binary")
    p.add_argument("outdir")
    p.add_argument("--content", help="content folder (default: the game's own)")
    p.add_argument("--levels", help="comma-separated levels (default: %s)" % ",".join(map(str, LEVELS)))
    return p.parse_args()


class Game:
    def __init__(self, binary, content, runs):
        self.binary = os.path.abspath(binary)
        self.content = content
        self.runs = runs
        self.wrap = []
        if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
            self.wrap = ["xvfb-run", "-a", "-s", "-screen 0 1280x1280x24"]

    def run(self, name, level, *args, frames=None, screenshot=None):
        """One headless run of `level` from a new save; returns its report."""
        save = os.path.join(self.runs, name + ".db")
        report = os.path.join(self.runs, name + ".json")
        for f in (save, report):
            if os.path.exists(f):
                os.remove(f)
        cmd = [self.binary, "--headless", "--level", str(level), "--size", "%dx%d" % SIZE,
               "--save", save, "--report", report, *args]
        if self.content:
            cmd += ["--content", self.content]
        cmd += ["--frames", str(frames)] if frames else ["--until-end"]
        if screenshot:
            cmd += ["--screenshot", screenshot]
        done = subprocess.run(self.wrap + cmd if screenshot else cmd, capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit("%s: exit %d\n%s" % (" ".join(cmd), done.returncode, done.stderr))
        with open(report) as f:
            return json.load(f)


def events(report, kind):
    return [e for e in report["events"] if e["kind"] == kind]


def first_frame(report, kind, what):
    found = events(report, kind)
    if not found:
        sys.exit("level %s: no %s event (%s)" % (report.get("level"), kind, what))
    return found[0]["frame"]


def aim_script(path):
    """Presses on the start panel and drags right and a little up, then holds: the aim a player
    makes (the autoplayer lets go within a few frames, before the camera has eased back)."""
    x, y = PRESS
    with open(path, "w") as f:
        json.dump({"events": [{"t": AIM_FROM, "down": [x, y]}, {"t": AIM_FROM + 0.1, "move": [x + 40, y + 10]},
                              {"t": AIM_FROM + 0.2, "move": [x + 80, y + 25]}]}, f)


def hit_script(level, path):
    """Starts the level with a tap and stands; in the first world a drag off the left edge."""
    if level in FIRST_WORLD_LEVELS:
        x, y = PRESS
        events_ = [{"t": 0.3, "down": [x, y]}, {"t": 0.4, "move": [x - 50, y]},
                   {"t": 0.5, "move": [x - 120, y - 10]}, {"t": 0.9, "up": [x - 120, y - 10]}]
    else:
        events_ = [{"t": 0.3, "down": list(PRESS)}, {"t": 0.35, "up": list(PRESS)}]
    with open(path, "w") as f:
        json.dump({"events": events_}, f)


def main():
    args = parse()
    levels = [int(v) for v in args.levels.split(",")] if args.levels else list(LEVELS)
    out = os.path.abspath(args.outdir)
    runs = os.path.join(out, "runs")
    os.makedirs(runs, exist_ok=True)
    game = Game(args.binary, args.content, runs)
    lines = ["# World screenshots (%dx%d)" % SIZE, ""]
    for level in levels:
        world = LEVELS.get(level, "level %d" % level)
        stem = "level%02d" % level
        play = game.run(stem + "_play", level, "--autoplay")
        dash = first_frame(play, "dash", "no dash")
        kill = events(play, "kill")
        win = first_frame(play, "win", "the autoplayer did not win")
        # (file, frame the picture shows, what it shows, input script or None for --autoplay); a
        # run of F frames draws frame F - 1.
        aim = os.path.join(runs, stem + "_aim_input.json")
        aim_script(aim)
        shots = [("1_aim", AIM_FRAME, "aiming: held %.1f s, the aim line, its landing mark and the "
                  "camera framing them, time slowed" % (AIM_FRAME / 60 - AIM_FROM), aim),
                 ("2_dash", dash + DASH_INTO, "mid-dash along the line, cutting", None),
                 ("3_kill", (kill[0]["frame"] if kill else dash) + KILL_AFTER,
                  "the first kill (%s) falling apart" % (kill[0]["enemy"] if kill else "no enemy"), None),
                 ("5_win", win + WIN_AFTER, "the win panel, its reward counted", None)]
        lines.append("## Level %d, %s" % (level, world))
        script = os.path.join(runs, stem + "_hit_input.json")
        hit_script(level, script)
        hit = game.run(stem + "_hit", level, "--input", script, frames=60 * HIT_SECONDS)
        lost = events(hit, "lost")
        if lost:
            cause = lost[0]["cause"]
            what = "the fall into the pit (%s)" % cause if cause == "fell" else "the hero hit (%s)" % cause
            shots.insert(3, ("4_hit", lost[0]["frame"] + HIT_AFTER, what, script))
        else:
            lines.append("- no blow reached the standing hero in %d s: no hit shot" % HIT_SECONDS)
        for name, frame, what, script_ in shots:
            png = "%s_%s.png" % (stem, name)
            game.run("%s_%s" % (stem, name), level, *(["--input", script_] if script_ else ["--autoplay"]),
                     frames=frame + 1, screenshot=os.path.join(out, png))
            lines.append("- `%s` (frame %d): %s" % (png, frame, what))
            print(png, frame, what, flush=True)
        lines.append("")
    with open(os.path.join(out, "shots.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
