"""Levels with enemies that fight back: melee enemies that chase along the navigation mesh and
strike, ranged enemies whose bullets can be cut. make_levels.py appends ENEMY_LEVELS after its
own levels; each layout uses the same keys as there, plus "objects": scene objects placed as
they stand (ramps and the fighting enemies)."""
import math

RAMP_DEPTH = 3.0
RAMP_THICKNESS = 0.6


def ramp(name, z0, y0, z1, y1):
    """A tilted slab whose top runs from (z0, y0) up or down to (z1, y1)."""
    dz, dy = z1 - z0, y1 - y0
    length = math.hypot(dz, dy)
    angle = math.degrees(math.atan2(dy, dz))
    # The slab's centre sits half its thickness below the middle of the top line.
    nz, ny = -dy / length, dz / length  # the top face's normal in (z, y)
    cz = (z0 + z1) / 2 - nz * RAMP_THICKNESS / 2
    cy = (y0 + y1) / 2 - ny * RAMP_THICKNESS / 2
    return {"template": "templates/platform.json", "name": name,
            "transform": {"position": [0, round(cy, 4), round(cz, 4)], "rotation": [round(-angle, 4), 0, 0],
                          "scale": [RAMP_DEPTH, RAMP_THICKNESS, round(length + 0.3, 4)]}}


def fighter(kind, name, z, y, facing=180):
    return {"template": "templates/%s_enemy.json" % kind, "name": name,
            "transform": {"position": [0, y, z], "rotation": [0, facing, 0]}}


def melee(i, z, y, facing=180):
    return fighter("melee", "Melee%d" % i, z, y, facing)


def ranged(i, z, y, facing=180):
    return fighter("ranged", "Ranged%d" % i, z, y, facing)


# z runs across the screen, y up; platforms are (z0, z1, top). The first melee enemy of a level
# comes from behind the hero, so the slash that starts the level does not meet it.
ENEMY_LEVELS = [
    {"name": "Level 10 - Up the Ramps", "hero": (-8, 0),
     "platforms": [(-14, 1, 0), (5, 10, 2), (14, 22, 4)],
     "props": [("crate", 6.2, 2.5), ("barrel", 21.2, 4.5)],
     "enemies": [],
     "objects": [ramp("Ramp1", 1, 0, 5, 2), ramp("Ramp2", 10, 2, 14, 4),
                 melee(1, -10.5, 0, facing=0), melee(2, -0.5, 0), melee(3, 8, 2), melee(4, 16.5, 4), melee(5, 19.5, 4)],
     "deathZones": [(-40, 50, -10)]},
    {"name": "Level 11 - Crossfire", "hero": (-8, 0),
     "platforms": [(-11, -1, 0), (2, 9, 0.5), (12, 18, 1.5)],
     "props": [("barrel", 7.8, 1.0)],
     "enemies": [],
     "objects": [ranged(1, 3.5, 0.5), ranged(2, 6.5, 0.5), ranged(3, 15, 1.5)],
     "deathZones": [(-40, 50, -10)]},
    {"name": "Level 12 - Melee and Lead", "hero": (-8, 0),
     "platforms": [(-14, 3, 0), (6, 12, 1), (15, 23, 3)],
     "props": [("crate", 10.8, 1.5), ("crystal", 20.5, 3.4)],
     "enemies": [(1.5, 0)],
     "objects": [ramp("Ramp1", 12, 1, 15, 3),
                 melee(1, -10.5, 0, facing=0), ranged(1, 8, 1), melee(2, 16.5, 3), ranged(2, 21.5, 3)],
     "deathZones": [(-40, 50, -10)]},
]
