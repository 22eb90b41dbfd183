#!/usr/bin/env python3
"""Writes the game's scenes: content/scenes/start.json and the level scenes, and the shared
data assets (inventory, swords). Run from the repository root:

    tools/levels/make_levels.py content

A level is a short description (platforms, props, enemies, death zones) in LEVELS below; the
hero, the camera rig, the interface and the managers are the same in every level and are built
here, so the scenes stay consistent. The written JSON files are ordinary scene files: a
designer may also edit them by hand (and drop the level from LEVELS to keep the edits).
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ui import (button, call, element, image, label, rect, stretch, text)  # noqa: E402
from boss_levels import LEVELS as BOSS_LEVELS  # noqa: E402
from enemy_levels import ENEMY_LEVELS  # noqa: E402
import sound  # noqa: E402

INVENTORY = "data/inventory.json"
SWORDS = [
    # id, title, price, model, cut colour
    ("sword_basic", "Iron Blade", 0, "models/sword_basic.gltf", [0.9, 0.95, 1.0, 1]),
    ("sword_katana", "Katana", 300, "models/sword_katana.gltf", [0.4, 0.8, 1.0, 1]),
    ("sword_broad", "Broadsword", 800, "models/sword_broad.gltf", [1.0, 0.75, 0.3, 1]),
    ("sword_crystal", "Crystal Edge", 1500, "models/sword_crystal.gltf", [0.7, 0.5, 1.0, 1]),
    ("sword_flame", "Flame Tongue", 2500, "models/sword_flame.gltf", [1.0, 0.35, 0.15, 1]),
    ("sword_bone", "Bone Cleaver", 4000, "models/sword_bone.gltf", [0.85, 1.0, 0.6, 1]),
]

HERO_HAND = "Hero/Hero/Hips/Spine/RightUpperArm/RightLowerArm/RightHand/SwordPlace"
GROUND_LAYER = ["Ground"]
SLICE_LAYER = ["Enemy", "Sliceable", "Bullet"]


# ---- World pieces ----

def platform(name, z0, z1, top, depth=3.0, thickness=1.0, template="templates/platform.json"):
    """A block whose top face is at `top`, spanning z0..z1 across the screen."""
    return {"template": template, "name": name,
            "transform": {"position": [0, top - thickness / 2, (z0 + z1) / 2],
                          "scale": [depth, thickness, z1 - z0]}}


def prop(kind, name, z, y, scale=None):
    o = {"template": "templates/%s.json" % kind, "name": name, "transform": {"position": [0, y, z]}}
    if scale:
        o["transform"]["scale"] = scale
    return o


def enemy(name, z, y, facing=180):
    return {"template": "templates/enemy.json", "name": name,
            "transform": {"position": [0, y, z], "rotation": [0, facing, 0]}}


def death_zone(name, z0, z1, y):
    return {"template": "templates/death_zone.json", "name": name,
            "transform": {"position": [0, y, (z0 + z1) / 2], "scale": [6, 1, z1 - z0]}}


def hero(z, y):
    return {"template": "templates/hero.json", "name": "Hero",
            "transform": {"position": [0, y, z], "rotation": [0, 0, 0]},
            "components": [{"type": "PlayerInput", "fields": {
                "fakePostProcessing": {"ref": "Canvas/AimShade"},
                "spinZone": {"ref": "SpinZone"}}},
                {"type": "CameraZoom", "fields": {"cm_Virtual": {"ref": "Follow Camera"}}}]}


def camera_rig(z, y):
    return [
        {"name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": [18, y + 2.5, z], "rotation": [0, -90, 0]},
         "components": [
             {"type": "Camera", "fields": {"fieldOfView": 60, "nearClip": 0.3, "farClip": 200,
                                           "skyTopColor": [0.22, 0.35, 0.62], "skyHorizonColor": [0.85, 0.78, 0.72],
                                           "skyBottomColor": [0.35, 0.3, 0.35], "fog": True,
                                           "fogStart": 30, "fogEnd": 120}},
             {"type": "CameraBrain", "fields": {"blendTime": 0.5}}]},
        {"name": "Follow Camera", "active": False,
         "components": [{"type": "VirtualCamera", "fields": {
             "priority": 10, "follow": {"ref": "Hero"}, "followOffset": [18, 2.5, 0], "fieldOfView": 60}}]},
        {"name": "Sun", "transform": {"rotation": [50, 60, 0]},
         "components": [{"type": "Light", "fields": {
             "color": [1, 0.96, 0.9], "intensity": 1.1, "shadows": True, "shadowStrength": 0.6,
             "shadowDistance": 40, "ambientSky": [0.45, 0.5, 0.6], "ambientGround": [0.25, 0.22, 0.2]}}]},
        {"name": "SpinZone", "active": False, "transform": {"position": [0, y + 1, z]},
         "components": [{"type": "ParticleSystem", "fields": {
             "playOnAwake": True, "looping": True, "rateOverTime": 40, "startLifetime": [0.3, 0.5],
             "startSpeed": [1, 2], "startSize": 0.115, "startColor": [0.8, 0.9, 1, 0.8],
             "radius": 0.8, "blend": 0}}]},
    ]


# ---- Interface ----

def hud(bonus=False):
    return [
        element("CoinCounter", rect((1, 1), pivot=(1, 1), pos=(-24, -24), size=(190, 64)),
                children=[
                    element("Icon", rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(56, 56)),
                            image(sprite="sprites/coin.png", raycast=False)),
                    label("Amount", rect((0, 0), (1, 1), pos=(34, 0), size=(-68, 0)), "0", 44, align=5)]),
        element("EnemyCount", rect((0, 1), pivot=(0, 1), pos=(24, -24), size=(200, 64)),
                children=[
                    element("Icon", rect((0, 0.5), pivot=(0, 0.5), size=(56, 56)),
                            image([1, 1, 1, 1], "sprites/enemy_icon.png", raycast=False)),
                    label("Count", rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)), "0", 44, align=3)]),
        element("Timer", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -260), size=(400, 50)), text("", 32), active=bonus),
        element("RankMeter", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -100), size=(260, 150)),
                children=[
                    label("Letter", rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(120, 90)), "", 80),
                    element("BarBack", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 36), size=(240, 14)),
                            image([0, 0, 0, 0.35], "sprites/rounded.png", raycast=False)),
                    element("BarFill", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 36), size=(240, 14)),
                            image([1, 1, 1, 1], "sprites/rounded.png", raycast=False, type=1, fillAmount=0)),
                    label("Praise", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(400, 34)), "", 28)]),
    ]


def stick():
    return [
        # No cursor: the area hides it at every release and nothing shows it again, so wiring
        # the stick's own handle there would lose the knob after the first swipe.
        element("JoystickArea", stretch(), image([1, 1, 1, 0]), {"type": "JoystickScreen"}),
        element("Joystick", rect((0.5, 0.3), size=(240, 240)),
                {"type": "Joystick", "fields": {"background": {"ref": "Canvas/Joystick/Background"},
                                                "handle": {"ref": "Canvas/Joystick/Handle"},
                                                "handleRange": 1.0, "deadZone": 0.0}},
                children=[
                    element("Background", rect(size=(240, 240)), image(sprite="sprites/stick_base.png", raycast=False)),
                    element("Handle", rect(size=(100, 100)), image(sprite="sprites/stick_handle.png", raycast=False))]),
    ]


def start_panel(tutorial=False):
    return element("StartPanel", stretch(),
                   {"type": "CanvasGroup", "fields": {"alpha": 1, "blocksRaycasts": True}},
                   {"type": "PanelAnimator", "fields": {"animationType": 2, "duration": 0.15}},
                   children=[
                       # Covers the play area: a press anywhere starts the level.
                       element("Starter", stretch(), image([0, 0, 0, 0.15]), tag="Starter"),
                       label("Title", rect((0.5, 0.7), size=(500, 120)), "KESTRUNE", 84),
                       # The hero's head reaches 0.585 of the screen's height: the hint stands on
                       # a line just above it and a second line grows upward, toward the title.
                       label("Hint", rect((0.5, 0.6), pivot=(0.5, 0), size=(500, 100)),
                             "Drag to aim, release to slash", 30, align=7),
                       *(tutorial_hand() if tutorial else []),
                       button("ShopButton", rect((0.5, 0.12), size=(260, 90)), "Swords",
                              [call("Canvas", "MasterPanel", "EnablePanel", "Canvas/ShopPanel")],
                              color=(0.95, 0.7, 0.15, 1)),
                       *sound.mute_switches(),
                   ])


def tutorial_hand():
    """The swipe a new player should make, shown until the first touch."""
    return [element("HandAnchor", rect((0.5, 0.33), size=(10, 10))),
            element("TutorialHand", rect((0.5, 0.33), size=(120, 120)),
                    image(sprite="sprites/finger.png", raycast=False),
                    {"type": "TutorialFinger", "fields": {
                        "firstPos": [-110, -40, 0], "secondPos": [110, 60, 0], "slideBetweenTwo": False,
                        "singleTransform": {"ref": "Canvas/StartPanel/HandAnchor"}}})]


def sign(name, z, y):
    """A billboard arrow over a target: it always faces the camera."""
    return {"name": name, "transform": {"position": [0, y, z]},
            "components": [{"type": "LookAtCamera"}],
            "children": [{"name": "Face", "transform": {"rotation": [0, 180, 180], "scale": [0.7, 0.7, 0.7]},
                          "components": [{"type": "MeshFilter", "fields": {"mesh": "builtin:quad"}},
                                         {"type": "MeshRenderer", "fields": {
                                             "materials": ["materials/sign_arrow.json"], "castShadows": False}}]}]}


def result_panels():
    win = element("WinPanel", stretch(), image([0.05, 0.1, 0.2, 0.75]),
                  {"type": "CanvasGroup"},
                  {"type": "PanelAnimator", "fields": {"onEnable": True, "animationType": 0, "duration": 0.35}},
                  active=False, children=[
                      label("Title", rect((0.5, 0.78), size=(500, 110)), "LEVEL CLEAR", 72, [1, 0.9, 0.4, 1]),
                      label("RankLetter", rect((0.5, 0.64), size=(200, 140)), "", 120),
                      element("Reward", rect((0.5, 0.5), size=(360, 80)), children=[
                          element("Coin", rect((0, 0.5), pivot=(0, 0.5), size=(64, 64)),
                                  image(sprite="sprites/coin.png", raycast=False)),
                          label("Amount", rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)), "0", 60)]),
                      label("LevelReward", rect((0.5, 0.4), size=(500, 60)), "", 28),
                      button("ClaimButton", rect((0.5, 0.32), size=(320, 80)), "Claim 100",
                             [call("GameManager", "ResultMaster", "ClaimReward")], color=(0.95, 0.7, 0.15, 1),
                             active=False),
                      button("NextButton", rect((0.5, 0.18), size=(320, 100)), "Next",
                             [call("GameManager", "ResultMaster", "NextLevel")], color=(0.2, 0.75, 0.35, 1), size=48),
                  ])
    lost = element("LostPanel", stretch(), image([0.2, 0.04, 0.04, 0.75]),
                   {"type": "CanvasGroup"},
                   {"type": "PanelAnimator", "fields": {"onEnable": True, "animationType": 0, "duration": 0.35}},
                   active=False, children=[
                       label("Title", rect((0.5, 0.72), size=(500, 110)), "YOU FELL", 72, [1, 0.5, 0.45, 1]),
                       element("Reward", rect((0.5, 0.55), size=(360, 80)), children=[
                           element("Coin", rect((0, 0.5), pivot=(0, 0.5), size=(64, 64)),
                                   image(sprite="sprites/coin.png", raycast=False)),
                           label("Amount", rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)), "0", 60)]),
                       button("RetryButton", rect((0.5, 0.25), size=(320, 100)), "Retry",
                              [call("GameManager", "ResultMaster", "RetryLevel")], color=(0.9, 0.3, 0.25, 1), size=48),
                   ])
    return [win, lost]


def shop_panel():
    slots = []
    for i, (sid, title, price, _, _) in enumerate(SWORDS):
        col, row = i % 2, i // 2
        path = "Canvas/ShopPanel/Slot%d" % i
        slots.append(element(
            "Slot%d" % i, rect((0.5, 0.72), pos=(-125 + 250 * col, -250 * row), size=(230, 230)),
            image([1, 1, 1, 0.12], "sprites/rounded.png", raycast=False),
            {"type": "Slot", "fields": {
                "_inventory": INVENTORY, "_weapon": "data/weapons/%s.json" % sid,
                "buyButton": {"ref": path + "/Buy"}, "equipButton": {"ref": path + "/Equip"},
                "preview": {"ref": path + "/Preview"}, "nameLabel": {"ref": path + "/Name"},
                "priceLabel": {"ref": path + "/Buy/Caption"}, "equipLabel": {"ref": path + "/Equip/Caption"}}},
            children=[
                element("Preview", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -10), size=(100, 100)),
                        image(sprite="sprites/%s_icon.png" % sid, raycast=False)),
                label("Name", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -112), size=(220, 36)), title, 26),
                button("Buy", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 10), size=(200, 60)), str(price),
                       [call(path, "Slot", "Buy")], color=(0.95, 0.7, 0.15, 1), size=30),
                button("Equip", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 10), size=(200, 60)), "Equip",
                       [call(path, "Slot", "Equip")], color=(0.2, 0.6, 0.95, 1), size=30, active=False),
            ]))
    return element("ShopPanel", stretch(), image([0.06, 0.07, 0.12, 0.94]),
                   {"type": "CanvasGroup"},
                   {"type": "PanelAnimator", "fields": {"onEnable": True, "animationType": 1, "distance": 400,
                                                         "duration": 0.3, "Y": True}},
                   active=False,
                   children=[label("Title", rect((0.5, 0.92), size=(500, 90)), "SWORDS", 64),
                             *slots,
                             button("Close", rect((0.5, 0.06), size=(260, 90)), "Close",
                                    [call("Canvas", "MasterPanel", "EnablePanel", "Canvas/ShopPanel")])])


def canvas(layout):
    return {"name": "Canvas",
            "components": [{"type": "Canvas", "fields": {"sortOrder": 0}},
                           {"type": "MasterPanel", "fields": {"shop": {"ref": "Canvas/ShopPanel"}}}],
            "children": [
                *stick(),
                element("AimShade", stretch(), image([0.05, 0.02, 0.1, 0.35], raycast=False),
                        {"type": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": False}}),
                *hud(layout.get("bonus", False)),
                start_panel(layout.get("tutorial", False)),
                *result_panels(),
                shop_panel(),
            ]}


def managers(level):
    return {"name": "GameManager", "components": [
        {"type": "GameSettings", "fields": {"startScreen": {"ref": "Canvas/StartPanel"},
                                            "_joystickScreen": {"ref": "Canvas/JoystickArea"}}},
        {"type": "ResultMaster", "fields": {
            "winReward": {"ref": "Canvas/WinPanel/Reward/Amount"},
            "lostReward": {"ref": "Canvas/LostPanel/Reward/Amount"},
            "rankLetter": {"ref": "Canvas/WinPanel/RankLetter"},
            "timerLabel": {"ref": "Canvas/Timer"},
            "levelRewardLabel": {"ref": "Canvas/WinPanel/LevelReward"},
            "countToWinLabel": {"ref": "Canvas/EnemyCount/Count"},
            "countIcon": {"ref": "Canvas/EnemyCount/Icon"},
            "chestSprite": "sprites/chest_icon.png", "enemySprite": "sprites/enemy_icon.png",
            "claimButton": {"ref": "Canvas/WinPanel/ClaimButton"},
            "winPanel": {"ref": "Canvas/WinPanel"}, "lostPanel": {"ref": "Canvas/LostPanel"}}},
        {"type": "RankMaster", "fields": {
            "smoothing": 4, "scaleDuration": 0.25,
            "shortText": {"ref": "Canvas/RankMeter/Letter"}, "longText": {"ref": "Canvas/RankMeter/Praise"},
            "simpleColor": [1, 1, 1, 1], "premiumColor": [1, 0.8, 0.2, 1],
            "rankFilledColor": {"ref": "Canvas/RankMeter/BarFill"},
            "sparks": {"ref": "RankSparks"}, "nova": {"ref": "RankNova"}}},
        {"type": "Shop", "fields": {"_inventory": INVENTORY, "coinsLabel": {"ref": "Canvas/CoinCounter/Amount"},
                                    "slots": [{"ref": "Canvas/ShopPanel/Slot%d" % i} for i in range(len(SWORDS))]}},
        {"type": "NavSurface", "fields": {}},
    ]}


def effects():
    burst = {"playOnAwake": False, "looping": False, "duration": 0.5, "rateOverTime": 0,
             "bursts": [[0, 40]], "startLifetime": [0.4, 0.8], "startSpeed": [3, 7],
             "startSize": 0.175, "startColor": [1, 0.85, 0.3, 1], "radius": 0.3, "blend": 0}
    return [{"name": "RankSparks", "components": [{"type": "ParticleSystem", "fields": burst}]},
            {"name": "RankNova", "components": [{"type": "ParticleSystem", "fields": dict(
                burst, startColor=[0.6, 0.85, 1, 1], startSpeed=[6, 10])}]},
            {"name": "EnemyCanvas", "components": [{"type": "Canvas", "fields": {"sortOrder": -1}}]}]


def level_scene(number, layout):
    objects = [managers(layout), *camera_rig(layout["hero"][0], layout["hero"][1]), *effects(),
               hero(*layout["hero"])]
    for i, p in enumerate(layout["platforms"]):
        objects.append(platform("Platform%d" % (i + 1), *p))
    for i, (kind, z, y) in enumerate(layout.get("props", [])):
        objects.append(prop(kind, "%s%d" % (kind.capitalize(), i + 1), z, y))
    for i, (z, y) in enumerate(layout["enemies"]):
        objects.append(enemy("Enemy%d" % (i + 1), z, y))
    objects.extend(layout.get("objects", []))
    for i, d in enumerate(layout.get("deathZones", [])):
        objects.append(death_zone("DeathZone%d" % (i + 1), *d))
    if layout.get("tutorial"):
        z, y = layout["enemies"][0]
        objects.append(sign("TargetSign", z, y + 2.9))
    objects.append(canvas(layout))
    scene = {"name": layout["name"], "objects": objects}
    scene = layout["dress"](scene, layout) if "dress" in layout else scene
    return sound.add_sound(scene, number)


# z runs across the screen, y up; platforms are (z0, z1, top).
LEVELS = [
    {"name": "Level 1 - First Cut", "hero": (-4, 0), "tutorial": True,
     "platforms": [(-7, 8, 0)],
     "props": [("crate", -1.5, 0.5), ("barrel", 5.5, 0.5)],
     "enemies": [(1.5, 0), (4, 0)],
     "deathZones": [(-40, 40, -10)]},
    {"name": "Level 2 - The Gap", "hero": (-7, 0),
     "platforms": [(-10, -2, 0), (1, 6, 1.5), (9, 15, 0)],
     "props": [("crate", -5.6, 0.5), ("pillar", 4.6, 2.7), ("crystal", 12.0, 0.4)],
     "enemies": [(-4, 0), (2.5, 1.5), (10.5, 0), (13.5, 0)],
     "deathZones": [(-40, 40, -10)]},
    {"name": "Level 3 - Tower", "hero": (-6, 0),
     "platforms": [(-9, 9, 0), (-6, -1, 3), (2, 7, 5), (-3, 2, 8)],
     "props": [("crate", 0.2, 0.5), ("barrel", -5.2, 3.5), ("crate", 2.8, 5.5), ("crystal", -2.3, 8.4)],
     "enemies": [(-2.5, 0), (3, 0), (-3, 3), (5, 5), (0, 8)],
     "deathZones": [(-40, 40, -10)]},
] + BOSS_LEVELS


def start_scene():
    return {"name": "Start", "objects": [
        {"name": "SaveManager", "components": [{"type": "SaveManager", "fields": {
            "weapons": ["data/weapons/%s.json" % s[0] for s in SWORDS], "Inventory": INVENTORY}}]},
        {"name": "SceneLoader", "components": [{"type": "SceneLoader"}]},
        {"name": "Services", "components": [{"type": "DynamicResolution"}, {"type": "Android_Notifications", "fields": {"bodys": [
            "Your blade is getting dull. Come back and slice!", "New enemies are waiting on the next level.",
            "Coins are piling up: a new sword is one level away."]}},
                                            {"type": "AnalyticsInitializer"}]},
    ]}


def data_assets():
    assets = {INVENTORY: {"type": "Inventory", "fields": {"coins": 0,
                                                         "currentWeapon": "data/weapons/sword_basic.json"}}}
    for sid, title, price, model, colour in SWORDS:
        assets["data/weapons/%s.json" % sid] = {"type": "Weapon", "fields": {
            "_title": title, "_price": price, "_prefab": {"template": model},
            # Drawn from the model by kestrune_icons (the generate_icons target).
            "_preview": "sprites/%s_icon.png" % sid, "particleColor": colour, "state": 0,
            "offset": [0, 0, 0], "rotation": [0, 0, 0], "localScale": [1, 1, 1]}}
    return assets


def write(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "content"
    scenes = ["scenes/start.json"]
    write(root, "scenes/start.json", start_scene())
    for i, layout in enumerate(LEVELS):
        rel = "scenes/level%d.json" % (i + 1)
        write(root, rel, level_scene(i + 1, layout))
        scenes.append(rel)
    __import__("chest_levels").append_levels(root, scenes, write)
    for layout in ENEMY_LEVELS:  # after every other level
        scenes.append("scenes/level%d.json" % len(scenes))
        write(root, scenes[-1], level_scene(len(scenes) - 1, layout))
    for rel, data in data_assets().items():
        write(root, rel, data)
    write(root, "build.json", {"scenes": scenes})


if __name__ == "__main__":
    main()
