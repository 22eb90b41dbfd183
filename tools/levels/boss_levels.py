"""The boss levels: one horned boss in an arena, won when it dies. Each layout is an ordinary
level description (see make_levels.py) with no enemies, plus the boss's place and hit points;
`dress` turns the built scene into a boss level: the boss itself, the result manager's boss
flag and health bar, and a navigation surface built from the ground alone."""
from ui import element, image, label, rect

BOSS_TEMPLATE = "templates/boss.json"


def health_bar():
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


def boss(z, y, health, facing=180):
    return {"template": BOSS_TEMPLATE, "name": "Boss",
            "transform": {"position": [0, y, z], "rotation": [0, facing, 0]},
            "components": [{"type": "BossBehavior", "fields": {"health": health}}]}


def find(objects, name):
    return next(o for o in objects if o.get("name") == name)


def dress(scene, layout):
    objects = scene["objects"]
    managers = find(objects, "GameManager")
    for c in managers["components"]:
        if c["type"] == "ResultMaster":
            c["fields"]["bossLevel"] = True
            c["fields"]["bossHealthBar"] = {"ref": "Canvas/BossHealth/Bar"}
        if c["type"] == "NavSurface":
            # Props and the boss's worn armour are no ground to walk on.
            c["fields"]["layers"] = ["Ground"]
    canvas = find(objects, "Canvas")
    children = canvas["children"]
    # No enemies to count here: the health bar takes the counter's place in the player's eye.
    find(children, "EnemyCount")["active"] = False
    children.insert(children.index(find(children, "RankMeter")) + 1, health_bar())
    objects.insert(objects.index(canvas), boss(*layout["boss"]))
    return scene


# z runs across the screen, y up; platforms are (z0, z1, top). "boss" is (z, y, health).
LEVELS = [
    {"name": "Boss - Horned Keep", "hero": (-8, 0), "enemies": [], "boss": (5, 0, 240),
     "platforms": [(-14, 14, 0)],
     "props": [("pillar", -12.5, 1.2), ("crate", -11, 0.5), ("pillar", 12.5, 1.2), ("barrel", 11, 0.5)],
     "deathZones": [(-40, 40, -10)], "dress": dress},
    {"name": "Boss - The Dais", "hero": (-11, 0), "enemies": [], "boss": (2, 0.6, 320),
     "platforms": [(-15, -3, 0), (-3, 6, 0.6), (6, 15, 0)],
     "props": [("crate", -13.5, 0.5), ("crystal", 12.5, 0.4)],
     "deathZones": [(-40, 40, -10)], "dress": dress},
]
