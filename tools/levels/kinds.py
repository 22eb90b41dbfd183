"""What each kind of level adds to the common scene that make_levels.level_scene builds:
bonus levels (chests against the clock), chain-of-cuts levels (the hero places checkpoints)
and boss levels (one horned boss in an arena). Ordinary levels add nothing."""
import pieces
from ui import element, image, label, rect

CHAIN_LOST_TITLE = "CHAIN BROKEN"
BOSS_TEMPLATE = "templates/boss.json"


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    raise KeyError(name)


def child(parent, name):
    return find(parent["children"], name)


def component(obj, kind):
    for c in obj["components"]:
        if c["type"] == kind:
            return c
    raise KeyError(kind)


def _hint(scene, text):
    hint = child(child(find(scene["objects"], "Canvas"), "StartPanel"), "Hint")
    hint["components"][1]["fields"]["text"] = text


# ---- Bonus ----

def bonus(scene, level, look):
    result = component(find(scene["objects"], "GameManager"), "ResultMaster")
    result["fields"].update({"bonusLevel": True, "timeLimit": level["timeLimit"]})
    _hint(scene, "Cut every chest before time runs out")
    return scene


# ---- Chain of cuts ----

def _chain_rig(level):
    z, y = level["hero"]
    anchor = [0, y + 1, z]
    return [
        {"name": "ChainAnchor", "transform": {"position": anchor},
         "components": [{"type": "AlternateController", "fields": {
             "line": {"ref": "ChainAnchor/AimLine"}, "linePrefab": {"template": "templates/chain_segment.json"},
             "cm_Virtual": {"ref": "Chain Camera"}, "lineDepth": 24, "character": {"ref": "Hero"},
             "checkGround": {"ref": "Hero/CheckGround"}, "groundLayer": ["Ground", "Sliceable"],
             "sliceLayer": pieces.SLICE_LAYER + ["Halves"], "checkRadius": 0.25,
             "hitPrefab": {"template": "templates/hit_burst.json"}, "spinZone": {"ref": "SpinZone"},
             "shapePrefab": {"template": "templates/checkpoint.json"},
             "swordLungeCount": level["lunges"], "swordPlace": {"ref": pieces.HERO_HAND}}}],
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


def chain(scene, level, look):
    objects = scene["objects"]
    objects.remove(find(objects, "Hero"))
    settings = component(find(objects, "GameManager"), "GameSettings")
    del settings["fields"]["_joystickScreen"]  # the chain reads the pointer itself

    # The aim camera follows the anchor from further out, to plan by; the chain camera takes
    # over on the last lunge and follows the hero.
    follow_camera = find(objects, "Follow Camera")
    component(follow_camera, "VirtualCamera")["fields"].update(
        {"follow": {"ref": "ChainAnchor"}, "followOffset": [24, 1.5, 0]})
    follow_camera["active"] = True
    follow_camera["name"] = "Aim Camera"
    objects.insert(objects.index(find(objects, "Sun")), {
        "name": "Chain Camera", "active": False,
        "components": [{"type": "VirtualCamera", "fields": {
            "priority": 20, "follow": {"ref": "Hero"}, "followOffset": [17, 2.5, 0], "fieldOfView": 60}}]})

    canvas = find(objects, "Canvas")
    kids = canvas["children"]
    for name in ("JoystickArea", "Joystick"):
        kids.remove(child(canvas, name))
    panel = child(canvas, "StartPanel")
    # Every touch spends a lunge, so the start panel offers no shop on chain levels.
    panel["children"].remove(child(panel, "ShopButton"))
    _hint(scene, "Swipe to place %d checkpoints" % level["lunges"])
    child(child(canvas, "LostPanel"), "Title")["components"][1]["fields"]["text"] = CHAIN_LOST_TITLE
    kids.insert(kids.index(panel), _lunge_counter())

    for o in reversed(_chain_rig(level)):
        objects.insert(objects.index(canvas), o)
    return scene


# ---- Boss ----

def _health_bar():
    """A wide bar along the bottom of the screen, clear of the rank meter and of the start
    panel's title and button; the fill's right anchor follows the boss's health."""
    return element("BossHealth", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 36), size=(460, 64)),
                   children=[
                       label("Title", rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(460, 28)), "BOSS", 24,
                             [1, 0.82, 0.55, 1]),
                       element("Bar", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(460, 30)),
                               image([0.08, 0.04, 0.1, 0.8], "sprites/rounded.png", raycast=False),
                               {"type": "Slider", "fields": {
                                   "minValue": 0, "maxValue": 1, "value": 1,
                                   "fillRect": {"ref": "Canvas/BossHealth/Bar/Fill"}}},
                               children=[
                                   element("Fill", rect((0, 0), (1, 1), pos=(0, 0), size=(-8, -8)),
                                           image([0.85, 0.2, 0.3, 1], "sprites/rounded.png", raycast=False))]),
                   ])


def boss(scene, level, look):
    objects = scene["objects"]
    for c in find(objects, "GameManager")["components"]:
        if c["type"] == "ResultMaster":
            c["fields"]["bossLevel"] = True
            c["fields"]["bossHealthBar"] = {"ref": "Canvas/BossHealth/Bar"}
        if c["type"] == "NavSurface":
            # Props and the boss's worn armour are no ground to walk on.
            c["fields"]["layers"] = ["Ground"]
    canvas = find(objects, "Canvas")
    kids = canvas["children"]
    # No enemies to count here: the health bar takes the counter's place in the player's eye.
    child(canvas, "EnemyCount")["active"] = False
    kids.insert(kids.index(child(canvas, "RankMeter")) + 1, _health_bar())
    z, y, health = level["boss"]
    objects.insert(objects.index(canvas), {
        "template": BOSS_TEMPLATE, "name": "Boss", "transform": {"position": [0, y, z], "rotation": [0, 180, 0]},
        "components": [{"type": "BossBehavior", "fields": {"health": health}}]})
    return scene


def ordinary(scene, level, look):
    return scene


DRESS = {"ordinary": ordinary, "bonus": bonus, "chain": chain, "boss": boss}
