"""Bonus levels (chests against the clock) and chain-of-cuts levels, appended to the build after
the ordinary levels. Each description is as in make_levels.LEVELS, plus:

- bonus levels: "bonus": True, "timeLimit" (seconds) and "chests" as (z, y) of each chest's base;
- chain levels: "chain": True and "lunges", the number of swipes the player gets; the hero is
  played by the chain-of-cuts controller instead of the stick.
"""
import copy

import make_levels as ml
from ui import element, image, label, rect

CHAIN_LOST_TITLE = "CHAIN BROKEN"

LAYOUTS = [
    {"name": "Bonus - Gold Rush", "hero": (-8, 0), "bonus": True, "timeLimit": 18,
     "platforms": [(-11, 14, 0), (-1.5, 2.5, 2.5), (6, 10, 3)],
     "props": [("barrel", -6, 0.5)],
     "enemies": [],
     "chests": [(-4, 0), (0.5, 2.5), (4.5, 0), (8, 3), (12, 0)],
     "deathZones": [(-40, 40, -10)]},
    {"name": "Chain - Three Steps", "hero": (-6, 0), "chain": True, "lunges": 3,
     "platforms": [(-9, 12, 0), (1.5, 5, 2.5)],
     "props": [("crate", 6, 0.5)],
     "enemies": [(-2, 0), (3.2, 2.5), (8.5, 0)],
     "deathZones": [(-40, 40, -10)]},
    {"name": "Bonus - Treasure Cliffs", "hero": (-9, 0), "bonus": True, "timeLimit": 15,
     "platforms": [(-12, -5, 0), (-2, 4, 1.5), (7, 11, 3.5), (14, 19, 1)],
     "enemies": [],
     "chests": [(-6.5, 0), (-0.3, 1.5), (2.4, 1.5), (9, 3.5), (16.5, 1)],
     "deathZones": [(-40, 40, -10)]},
    {"name": "Chain - Skyline", "hero": (-7, 0), "chain": True, "lunges": 4,
     "platforms": [(-10, -3, 0), (-1, 3, 2), (5, 9, 4), (11, 16, 1.5)],
     "props": [("crystal", 12.5, 1.9)],
     "enemies": [(-4.5, 0), (1, 2), (7.5, 4), (14, 1.5)],
     "chests": [(4.2, 3.0)],
     "chestSupport": [(3.7, 4.7, 3.0)],
     "deathZones": [(-40, 40, -10)]},
]


def _find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    raise KeyError(name)


def _child(parent, name):
    return _find(parent["children"], name)


def _component(obj, kind):
    for c in obj["components"]:
        if c["type"] == kind:
            return c
    raise KeyError(kind)


def chest(name, z, y):
    # The model's lock faces +x, toward the camera.
    return {"template": "templates/chest.json", "name": name, "transform": {"position": [0, y, z]}}


def _add_chests(scene, layout):
    for i, (z, y) in enumerate(layout.get("chests", [])):
        scene["objects"].insert(-1, chest("Chest%d" % (i + 1), z, y))
    for i, p in enumerate(layout.get("chestSupport", [])):
        scene["objects"].insert(-1, ml.platform("Ledge%d" % (i + 1), *p))


def bonus_scene(number, layout):
    scene = ml.level_scene(number, layout)
    result = _component(_find(scene["objects"], "GameManager"), "ResultMaster")
    result["fields"].update({"bonusLevel": True, "timeLimit": layout["timeLimit"]})
    hint = _child(_child(_find(scene["objects"], "Canvas"), "StartPanel"), "Hint")
    hint["components"][1]["fields"]["text"] = "Cut every chest before time runs out"
    _add_chests(scene, layout)
    return scene


def _chain_rig(layout):
    z, y = layout["hero"]
    anchor = [0, y + 1, z]
    return [
        {"name": "ChainAnchor", "transform": {"position": anchor},
         "components": [{"type": "AlternateController", "fields": {
             "line": {"ref": "ChainAnchor/AimLine"}, "linePrefab": {"template": "templates/chain_segment.json"},
             "cm_Virtual": {"ref": "Chain Camera"}, "lineDepth": 24, "character": {"ref": "Hero"},
             "checkGround": {"ref": "Hero/CheckGround"}, "groundLayer": ["Ground", "Sliceable"],
             "sliceLayer": ml.SLICE_LAYER + ["Halves"], "checkRadius": 0.25,
             "hitPrefab": {"template": "templates/hit_burst.json"}, "spinZone": {"ref": "SpinZone"},
             "shapePrefab": {"template": "templates/checkpoint.json"},
             "swordLungeCount": layout["lunges"], "swordPlace": {"ref": ml.HERO_HAND}}}],
         "children": [{"name": "AimLine", "components": [{"type": "LineRenderer", "fields": {
             "positions": [[0, 0, 0], [0, 0, 0]], "useWorldSpace": True, "startWidth": 0.18, "endWidth": 0.08,
             "startColor": [1, 1, 1, 1], "endColor": [0.5, 0.9, 1, 0.9], "blend": 1}}]}]},
        {"template": "templates/chain_hero.json", "name": "Hero",
         "transform": {"position": [0, y, z], "rotation": [0, 0, 0]},
         "components": [{"type": "PlayerAnimationEvents", "fields": {
             "AlternateController": {"ref": "ChainAnchor"}}}]},
    ]


def _lunge_counter():
    return element("Lunges", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(220, 80)),
                   {"type": "HUD", "fields": {"label": {"ref": "Canvas/Lunges/Count"},
                                              "AlternateController": {"ref": "ChainAnchor"}}},
                   children=[
                       element("Icon", rect((0, 0.5), pivot=(0, 0.5), size=(64, 64)),
                               image([0.5, 0.9, 1, 1], "sprites/sword_icon.png", raycast=False)),
                       label("Count", rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)), "0", 52, align=3)])


def chain_scene(number, layout):
    scene = ml.level_scene(number, layout)
    objects = scene["objects"]
    objects.remove(_find(objects, "Hero"))
    settings = _component(_find(objects, "GameManager"), "GameSettings")
    del settings["fields"]["_joystickScreen"]  # the chain reads the pointer itself

    # The aim camera follows the anchor from further out, to plan by; the chain camera takes
    # over on the last lunge and follows the hero.
    follow = _component(_find(objects, "Follow Camera"), "VirtualCamera")["fields"]
    follow.update({"follow": {"ref": "ChainAnchor"}, "followOffset": [24, 1.5, 0]})
    _find(objects, "Follow Camera")["active"] = True
    _find(objects, "Follow Camera")["name"] = "Aim Camera"
    objects.insert(objects.index(_find(objects, "Sun")), {
        "name": "Chain Camera", "active": False,
        "components": [{"type": "VirtualCamera", "fields": {
            "priority": 20, "follow": {"ref": "Hero"}, "followOffset": [17, 2.5, 0], "fieldOfView": 60}}]})

    canvas = _find(objects, "Canvas")
    kids = canvas["children"]
    for name in ("JoystickArea", "Joystick"):
        kids.remove(_child(canvas, name))
    panel = _child(canvas, "StartPanel")
    # Every touch spends a lunge, so the start panel offers no shop on chain levels.
    panel["children"].remove(_child(panel, "ShopButton"))
    _child(panel, "Hint")["components"][1]["fields"]["text"] = "Swipe to place %d checkpoints" % layout["lunges"]
    title = _child(_child(canvas, "LostPanel"), "Title")
    title["components"][1]["fields"]["text"] = CHAIN_LOST_TITLE
    kids.insert(kids.index(panel), _lunge_counter())

    for o in reversed(_chain_rig(layout)):
        objects.insert(objects.index(_find(objects, "Canvas")), o)
    _add_chests(scene, layout)
    return scene


def scenes(first_number):
    """(scene dictionary) for each layout, numbered from `first_number`."""
    out = []
    for i, layout in enumerate(LAYOUTS):
        layout = copy.deepcopy(layout)
        number = first_number + i
        out.append(chain_scene(number, layout) if layout.get("chain") else bonus_scene(number, layout))
    return out


def append_levels(root, scene_list, write):
    """Writes the levels after those already in `scene_list` and appends their ids."""
    for scene in scenes(len(scene_list)):
        rel = "scenes/level%d.json" % len(scene_list)
        write(root, rel, scene)
        scene_list.append(rel)
