"""The far side of a level: shapes in the world's style standing behind the play plane (trees,
mesas, ice shards, chimneys, towers), laid out from the level's number so every level gets a
skyline of its own. They have no colliders and sit on the "Ignore Raycast" layer, which the
navigation surface leaves out: nothing plays against them."""
import random

LAYER = "Ignore Raycast"
# Behind the play plane (the camera looks along -x from x = 18), far enough for the fog.
NEAR_X, FAR_X = -6.0, -13.0
BASE_Y = -7.0
STYLES = ("trees", "mesas", "shards", "chimneys", "towers")


def _shape(name, mesh, material, position, scale, rotation=None):
    transform = {"position": [round(v, 2) for v in position], "scale": [round(v, 2) for v in scale]}
    if rotation:
        transform["rotation"] = [round(v, 2) for v in rotation]
    return {"name": name, "layer": LAYER, "transform": transform,
            "components": [{"type": "MeshFilter", "fields": {"mesh": "builtin:" + mesh}},
                           {"type": "MeshRenderer", "fields": {"materials": [material], "castShadows": False}}]}


def _piece(style, name, x, z, height, rng, look):
    """One shape of `style` whose top is at BASE_Y + height."""
    body, accent = look.scenery_material, look.scenery_accent
    top = BASE_Y + height
    if style == "trees":
        crown = rng.uniform(2.2, 3.4)
        return [_shape(name, "cylinder", body, (x, (BASE_Y + top) / 2, z), (0.5, height / 2, 0.5)),
                _shape(name + "Crown", "sphere", accent, (x, top, z), (crown, crown * 1.1, crown))]
    if style == "mesas":
        width = rng.uniform(3.0, 6.0)
        return [_shape(name, "cube", body, (x, (BASE_Y + top) / 2, z), (3, height, width)),
                _shape(name + "Cap", "cube", accent, (x, top + 0.2, z), (3.2, 0.4, width + 0.3))]
    if style == "shards":
        width = rng.uniform(0.8, 1.8)
        tilt = rng.uniform(-12, 12)
        return [_shape(name, "cube", body if rng.random() < 0.6 else accent, (x, (BASE_Y + top) / 2, z),
                       (width, height, width), (tilt, 45, 0))]
    if style == "chimneys":
        width = rng.uniform(0.9, 1.6)
        return [_shape(name, "cylinder", body, (x, (BASE_Y + top) / 2, z), (width, height / 2, width)),
                _shape(name + "Glow", "cylinder", accent, (x, top, z), (width * 1.05, 0.15, width * 1.05))]
    width = rng.uniform(1.2, 2.4)  # towers
    return [_shape(name, "cube", body, (x, (BASE_Y + top) / 2, z), (width, height, width)),
            _shape(name + "Light", "cube", accent, (x + width / 2 + 0.05, top - 1.2, z), (0.1, 0.5, width * 0.4))]


# The pit: a backdrop just behind the blocks (their backs are at x = -1.5) that falls from clear
# at the lowest block's underside into the world's dark, so the space under the play reads as
# depth rather than as a bar of sky.
PIT_X = -1.7
# The fade takes the upper tenth (pit_fade.png); the rest is solid, deep enough for a camera
# that follows the falling hero down to the death zones.
PIT_HEIGHT = 48.0  # [wu]
PIT_MARGIN = 30.0  # past the outermost blocks, for a camera at the ends [wu]


def pit(level, look):
    platforms = level.get("platforms", [])
    low = min([top - 1.0 for _, _, top, *_ in platforms] +
              [min(r[1], r[3]) - 0.6 for r in level.get("ramps", [])])
    z0 = min(p[0] for p in platforms) - PIT_MARGIN
    z1 = max(p[1] for p in platforms) + PIT_MARGIN
    top = low - 0.2
    # The quad's front is seen from +z; a quarter turn back about y shows it to the camera at +x.
    return [{"name": "Pit", "layer": LAYER,
             "transform": {"position": [PIT_X, round(top - PIT_HEIGHT / 2, 2), round((z0 + z1) / 2, 2)],
                           "rotation": [0, -90, 0], "scale": [round(z1 - z0, 2), PIT_HEIGHT, 1]},
             "components": [{"type": "MeshFilter", "fields": {"mesh": "builtin:quad"}},
                            {"type": "MeshRenderer", "fields": {"materials": [look.pit], "castShadows": False,
                                                                "receiveShadows": False}}]}]


def scenery(number, level, look):
    """The level's far-side shapes, the same every run for the same level number."""
    rng = random.Random(number * 7919)
    ends = [p[0] for p in level.get("platforms", [])] + [p[1] for p in level.get("platforms", [])]
    z, z_end = min(ends) - 8, max(ends) + 8
    out = []
    while z < z_end:
        x = rng.uniform(FAR_X, NEAR_X)
        height = rng.uniform(5, 15)
        out += _piece(look.scenery_style, "Scenery%d" % (len(out) + 1), x, z, height, rng, look)
        z += rng.uniform(2.5, 5.5)
    if look.scenery_style == "towers":
        out.append(_shape("Moon", "sphere", look.scenery_accent, (-40, 22 + rng.uniform(-3, 3), min(ends) + 4),
                          (6, 6, 6)))
    return out
