#!/usr/bin/env python3
"""Writes the game's scenes from the campaign (campaign.toml beside this file): the start scene,
one scene per level in campaign order, build.json, the worlds' materials and the shared data
assets (inventory, swords). Run from the repository root:

    tools/levels/make_levels.py [--campaign FILE] content

The hero, the camera rig, the interface and the managers are the same in every level and are
built here, so the scenes stay consistent; what a level kind adds is in kinds.py, a world's
look in worlds.py. The written files are generated: change the campaign, not the scenes.
"""
import json
import os
import sys
import tomllib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui import (HUD_SHADOW, button, call, element, image, label, rect, stretch, text)  # noqa: E402
import kinds  # noqa: E402
import pieces  # noqa: E402
import scenery  # noqa: E402
import sound  # noqa: E402
from worlds import Look  # noqa: E402

# Every named layer but the scenery's.
WALKABLE_LAYERS = ["Default", "TransparentFX", "Water", "UI", "Ground", "Halves", "Player", "Enemy", "Sliceable",
                   "BossHalves", "Bullet", "Ragdoll"]
CAMPAIGN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "campaign.toml")
INVENTORY = "data/inventory.json"
SWORDS = [
    # id, title, price, model, cut colour. Saves keep the swords' states by position, so new
    # swords go at the end; the prices rise so that buying them all takes a clean run of the
    # whole campaign (docs/levels.md sets them against the coins each level pays).
    ("sword_basic", "Iron Blade", 0, "models/sword_basic.gltf", [0.9, 0.95, 1.0, 1]),
    ("sword_katana", "Katana", 300, "models/sword_katana.gltf", [0.4, 0.8, 1.0, 1]),
    ("sword_broad", "Broadsword", 500, "models/sword_broad.gltf", [1.0, 0.75, 0.3, 1]),
    ("sword_crystal", "Crystal Edge", 800, "models/sword_crystal.gltf", [0.7, 0.5, 1.0, 1]),
    ("sword_flame", "Flame Tongue", 1200, "models/sword_flame.gltf", [1.0, 0.35, 0.15, 1]),
    ("sword_bone", "Bone Cleaver", 1600, "models/sword_bone.gltf", [0.85, 1.0, 0.6, 1]),
    ("sword_jade", "Jade Fang", 2100, "models/sword_jade.gltf", [0.4, 1.0, 0.6, 1]),
    ("sword_storm", "Storm Edge", 2600, "models/sword_storm.gltf", [0.6, 0.8, 1.0, 1]),
    ("sword_obsidian", "Obsidian", 3100, "models/sword_obsidian.gltf", [0.9, 0.15, 0.25, 1]),
    ("sword_serpent", "Serpent", 3700, "models/sword_serpent.gltf", [0.6, 1.0, 0.2, 1]),
    ("sword_sun", "Sunbrand", 4300, "models/sword_sun.gltf", [1.0, 0.85, 0.3, 1]),
    ("sword_star", "Starfall", 6000, "models/sword_star.gltf", [0.8, 0.7, 1.0, 1]),
]

# ---- Camera and light ----

def camera_rig(look, z, y):
    return [
        {"name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": [18, y + 2.5, z], "rotation": [0, -90, 0]},
         "components": [
             {"type": "Camera", "fields": look.camera()},
             {"type": "CameraBrain", "fields": {"blendTime": 0.5}}]},
        {"name": "Follow Camera", "active": False,
         "components": [{"type": "VirtualCamera", "fields": {
             "priority": 10, "follow": {"ref": "Hero"}, "followOffset": [11, 1.8, 0], "fieldOfView": 60}}]},
        {"name": "Sun", "transform": {"rotation": [50, 60, 0]},
         "components": [{"type": "Light", "fields": look.light()}]},
        {"name": "SpinZone", "active": False, "transform": {"position": [0, y + 1, z]},
         "components": [{"type": "ParticleSystem", "fields": {
             "playOnAwake": True, "looping": True, "rateOverTime": 40, "startLifetime": [0.3, 0.5],
             "startSpeed": [1, 2], "startSize": 0.115, "startColor": [0.8, 0.9, 1, 0.8],
             "radius": 0.8, "blend": 0}}]},
    ]


# ---- Interface ----

def counter_back():
    """A dark pill behind a counter, so white figures read against the light skies too."""
    return element("Back", rect((0, 0), (1, 1), size=(20, 4)),
                   image([0, 0, 0, 0.3], "sprites/rounded.png", raycast=False))


def fit_to_text(label_path, hug=False):
    """Widens a figure's box so a long number keeps clear of its icon (see FitToText); a hugging
    box narrows too, so a centred coin and its figure read as one group."""
    fields = {"label": {"ref": label_path}, "margin": 8}
    if hug:
        fields["hug"] = True
    return {"type": "FitToText", "fields": fields}


# The rank meter: the letter pops from twice its size about its top edge and the praise about
# its own, so the praise sits below the letter's doubled height and the two never meet; the
# bar between them may be covered for the pop's quarter second.
RANK_METER_HEIGHT = 190
# Bonus levels show their countdown under the chest counter: the meter moves down clear of it.
RANK_METER_TOP = {False: -100, True: -160}


def rank_meter(bonus):
    return element("RankMeter", rect((0.5, 1), pivot=(0.5, 1), pos=(0, RANK_METER_TOP[bonus]),
                                     size=(260, RANK_METER_HEIGHT)),
                   children=[
                       label("Letter", rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(120, 90)), "", 80,
                             shadow=HUD_SHADOW),
                       element("BarBack", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -106), size=(240, 14)),
                               image([0, 0, 0, 0.35], "sprites/rounded.png", raycast=False)),
                       element("BarFill", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -106), size=(240, 14)),
                               image([1, 1, 1, 1], "sprites/rounded.png", raycast=False, type=1, fillAmount=0)),
                       label("Praise", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -150), size=(400, 34)), "", 28,
                             shadow=HUD_SHADOW)])


def hud(bonus=False):
    return [
        element("CoinCounter", rect((1, 1), pivot=(1, 1), pos=(-24, -24), size=(190, 64)),
                fit_to_text("Canvas/CoinCounter/Amount"),
                children=[
                    counter_back(),
                    element("Icon", rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(56, 56)),
                            image(sprite="sprites/coin.png", raycast=False)),
                    label("Amount", rect((0, 0), (1, 1), pos=(34, 0), size=(-68, 0)), "0", 44, align=5)]),
        element("EnemyCount", rect((0, 1), pivot=(0, 1), pos=(24, -24), size=(200, 64)),
                children=[
                    counter_back(),
                    element("Icon", rect((0, 0.5), pivot=(0, 0.5), size=(56, 56)),
                            image([1, 1, 1, 1], "sprites/enemy_icon.png", raycast=False)),
                    label("Count", rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)), "0", 44, align=3)]),
        # Under the chest counter, clear of the rank meter and of the start panel's title; its
        # pill is a sibling drawn first, as a child would cover the text.
        element("TimerBack", rect((0, 1), pivot=(0, 1), pos=(14, -92), size=(330, 44)),
                image([0, 0, 0, 0.3], "sprites/rounded.png", raycast=False), active=bonus),
        element("Timer", rect((0, 1), pivot=(0, 1), pos=(24, -92), size=(340, 44)), text("", 28, align=3),
                active=bonus),
        rank_meter(bonus),
    ]


def stick():
    return [
        # No cursor: the area hides it at every release and nothing shows it again, so wiring
        # the stick's own handle there would lose the knob after the first swipe.
        element("JoystickArea", stretch(), image([1, 1, 1, 0]),
                {"type": "JoystickScreen", "fields": {"stickView": {"ref": "Canvas/Joystick"}}}),
        element("Joystick", rect((0.5, 0.3), size=(240, 240)),
                {"type": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": False}},
                {"type": "Joystick", "fields": {"background": {"ref": "Canvas/Joystick/Background"},
                                                "handle": {"ref": "Canvas/Joystick/Handle"},
                                                "handleRange": 1.0, "deadZone": 0.0}},
                children=[
                    element("Background", rect(size=(240, 240)), image(sprite="sprites/stick_base.png", raycast=False)),
                    element("Handle", rect(size=(100, 100)), image(sprite="sprites/stick_handle.png", raycast=False))]),
    ]


def start_panel(number, name, name_colour, tutorial=False):
    return element("StartPanel", stretch(),
                   {"type": "CanvasGroup", "fields": {"alpha": 1, "blocksRaycasts": True}},
                   {"type": "PanelAnimator", "fields": {"animationType": 2, "duration": 0.15}},
                   children=[
                       # Covers the play area: a press anywhere starts the level.
                       element("Starter", stretch(), image([0, 0, 0, 0.15]), tag="Starter"),
                        # Where the player looks first: which level this is, and its name.
                        label("Title", rect((0.5, 0.835), size=(500, 100)), "LEVEL %d" % number, 76,
                              shadow=HUD_SHADOW),
                        label("LevelName", rect((0.5, 0.77), size=(500, 60)), name, 40, name_colour),
                        # The hero's head reaches 0.645 of the screen's height: the hint stands on
                        # a line just above it and a second line grows upward, toward the name.
                        label("Hint", rect((0.5, 0.655), pivot=(0.5, 0), size=(500, 100)),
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


def result_panels():
    win = element("WinPanel", stretch(), image([0.05, 0.1, 0.2, 0.75]),
                  {"type": "CanvasGroup"},
                  {"type": "PanelAnimator", "fields": {"onEnable": True, "animationType": 0, "duration": 0.35}},
                  active=False, children=[
                      # One line: at 72 px the title wrapped onto two and met the letter.
                      label("Title", rect((0.5, 0.78), size=(500, 110)), "LEVEL CLEAR", 64, [1, 0.9, 0.4, 1]),
                      label("RankLetter", rect((0.5, 0.64), size=(200, 140)), "", 120),
                      element("Reward", rect((0.5, 0.5), size=(360, 80)), fit_to_text("Canvas/WinPanel/Reward/Amount", hug=True),
                              children=[
                          element("Coin", rect((0, 0.5), pivot=(0, 0.5), size=(64, 64)),
                                  image(sprite="sprites/coin.png", raycast=False)),
                          label("Amount", rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)), "0", 60)]),
                      # Narrow enough that a message too long for one line breaks into two even
                      # ones, not a line and a last word.
                      label("LevelReward", rect((0.5, 0.4), size=(340, 80)), "", 28),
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
                       element("Reward", rect((0.5, 0.55), size=(360, 80)),
                               fit_to_text("Canvas/LostPanel/Reward/Amount", hug=True), children=[
                           element("Coin", rect((0, 0.5), pivot=(0, 0.5), size=(64, 64)),
                                   image(sprite="sprites/coin.png", raycast=False)),
                           label("Amount", rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)), "0", 60)]),
                       button("RetryButton", rect((0.5, 0.25), size=(320, 100)), "Retry",
                              [call("GameManager", "ResultMaster", "RetryLevel")], color=(0.9, 0.3, 0.25, 1), size=48),
                   ])
    # Won on the last level: what the campaign came to, and the way into the next pass.
    done = element("CampaignPanel", stretch(), image([0.05, 0.1, 0.2, 0.85]),
                   {"type": "CanvasGroup"},
                   {"type": "PanelAnimator", "fields": {"onEnable": True, "animationType": 0, "duration": 0.35}},
                   active=False, children=[
                       label("Title", rect((0.5, 0.8), size=(520, 110)), "CAMPAIGN COMPLETE", 52, [1, 0.9, 0.4, 1]),
                       label("Levels", rect((0.5, 0.69), size=(500, 70)), "", 44),
                       element("Coins", rect((0.5, 0.59), size=(360, 80)),
                               fit_to_text("Canvas/CampaignPanel/Coins/Amount"), children=[
                           element("Coin", rect((0, 0.5), pivot=(0, 0.5), size=(64, 64)),
                                   image(sprite="sprites/coin.png", raycast=False)),
                           label("Amount", rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)), "0", 60)]),
                       label("RanksTitle", rect((0.5, 0.5), size=(500, 50)), "Best ranks", 32),
                       label("Ranks", rect((0.5, 0.45), size=(500, 60)), "", 40),
                       label("Next", rect((0.5, 0.33), size=(500, 90)),
                             "Play again from level 1,\nkeeping your coins and swords", 28),
                       button("AgainButton", rect((0.5, 0.2), size=(340, 100)), "Play again",
                              [call("GameManager", "ResultMaster", "NextLevel")], color=(0.2, 0.75, 0.35, 1), size=44),
                   ])
    return [win, lost, done]


def pause_controls():
    """The corner button under the coin counter, and the panel it opens over the stopped level."""
    button_ = button("PauseButton", rect((1, 1), pivot=(1, 1), pos=(-24, -104), size=(84, 84)), "II",
                     [call("GameManager", "PauseMenu", "Pause")], color=(0, 0, 0, 0.45), size=40,
                     active=False)
    panel = element("PausePanel", stretch(), image([0.04, 0.05, 0.1, 0.8]), active=False, children=[
        label("Title", rect((0.5, 0.7), size=(500, 110)), "PAUSED", 72),
        button("ResumeButton", rect((0.5, 0.52), size=(340, 100)), "Resume",
               [call("GameManager", "PauseMenu", "Resume")], color=(0.2, 0.75, 0.35, 1), size=48),
        button("RestartButton", rect((0.5, 0.41), size=(340, 100)), "Restart",
               [call("GameManager", "PauseMenu", "Restart")], color=(0.95, 0.7, 0.15, 1), size=48),
        button("MenuButton", rect((0.5, 0.30), size=(340, 100)), "Menu",
               [call("GameManager", "PauseMenu", "Menu")], color=(0.2, 0.55, 0.95, 1), size=48),
    ])
    return [button_, panel]


def shop_panel():
    slots = []
    for i, (sid, title, price, _, _) in enumerate(SWORDS):
        col, row = i % 3, i // 3
        path = "Canvas/ShopPanel/Slot%d" % i
        slots.append(element(
            "Slot%d" % i, rect((0.5, 0.78), pos=(-165 + 165 * col, -210 * row), size=(158, 200)),
            image([1, 1, 1, 0.12], "sprites/rounded.png", raycast=False),
            {"type": "Slot", "fields": {
                "_inventory": INVENTORY, "_weapon": "data/weapons/%s.json" % sid,
                "buyButton": {"ref": path + "/Buy"}, "equipButton": {"ref": path + "/Equip"},
                "preview": {"ref": path + "/Preview"}, "nameLabel": {"ref": path + "/Name"},
                "priceLabel": {"ref": path + "/Buy/Caption"}, "equipLabel": {"ref": path + "/Equip/Caption"}}},
            children=[
                element("Preview", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -8), size=(64, 64)),
                        image(sprite="sprites/%s_icon.png" % sid, raycast=False)),
                # Two lines' room: a two-word name too wide for one breaks between its words,
                # each line centred, between the picture and the button.
                label("Name", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -76), size=(140, 52)), title, 22),
                button("Buy", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 10), size=(140, 56)), str(price),
                       [call(path, "Slot", "Buy")], color=(0.95, 0.7, 0.15, 1), size=28),
                button("Equip", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 10), size=(140, 56)), "Equip",
                       [call(path, "Slot", "Equip")], color=(0.2, 0.6, 0.95, 1), size=24, active=False),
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


def canvas(number, level, look):
    return {"name": "Canvas",
            "components": [{"type": "Canvas", "fields": {"sortOrder": 0}},
                           {"type": "MasterPanel", "fields": {"shop": {"ref": "Canvas/ShopPanel"}}}],
            "children": [
                *stick(),
                element("AimShade", stretch(), image([0.05, 0.02, 0.1, 0.35], raycast=False),
                        {"type": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": False}}),
                *hud(level["kind"] == "bonus"),
                # Flashes when the hero is hit.
                element("HitFlash", stretch(), image([0.95, 0.1, 0.05, 0.55], raycast=False),
                        {"type": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": False}}),
                start_panel(number, level["name"], look.name_colour, level.get("tutorial", False)),
                *result_panels(),
                *pause_controls(),
                shop_panel(),
            ]}


def managers():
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
            "winPanel": {"ref": "Canvas/WinPanel"}, "lostPanel": {"ref": "Canvas/LostPanel"},
            "lostTitle": {"ref": "Canvas/LostPanel/Title"}, "hudRank": {"ref": "Canvas/RankMeter"},
            "hitFlash": {"ref": "Canvas/HitFlash"},
            "campaignPanel": {"ref": "Canvas/CampaignPanel"},
            "campaignLevels": {"ref": "Canvas/CampaignPanel/Levels"},
            "campaignCoins": {"ref": "Canvas/CampaignPanel/Coins/Amount"},
            "campaignRanks": {"ref": "Canvas/CampaignPanel/Ranks"},
            "hitSound": {"clip": "audio/strike.wav", "volume": 0.9},
            # The last kill in slow motion before the win panel (real seconds, pace).
            "lastKillSeconds": 1.0, "lastKillTimeScale": 0.25}},
        {"type": "PauseMenu", "fields": {"pauseButton": {"ref": "Canvas/PauseButton"},
                                         "panel": {"ref": "Canvas/PausePanel"}}},
        {"type": "RankMaster", "fields": {
            "smoothing": 4, "scaleDuration": 0.25,
            "shortText": {"ref": "Canvas/RankMeter/Letter"}, "longText": {"ref": "Canvas/RankMeter/Praise"},
            "simpleColor": [1, 1, 1, 1], "premiumColor": [1, 0.8, 0.2, 1],
            "rankFilledColor": {"ref": "Canvas/RankMeter/BarFill"},
            "sparks": {"ref": "RankSparks"}, "nova": {"ref": "RankNova"}}},
        {"type": "Shop", "fields": {"_inventory": INVENTORY, "coinsLabel": {"ref": "Canvas/CoinCounter/Amount"},
                                    "slots": [{"ref": "Canvas/ShopPanel/Slot%d" % i} for i in range(len(SWORDS))]}},
        # The scenery behind the play plane is no ground to walk on.
        {"type": "NavSurface", "fields": {"layers": WALKABLE_LAYERS}},
    ]}


def effects():
    burst = {"playOnAwake": False, "looping": False, "duration": 0.5, "rateOverTime": 0,
             "bursts": [[0, 40]], "startLifetime": [0.4, 0.8], "startSpeed": [3, 7],
             "startSize": 0.175, "startColor": [1, 0.85, 0.3, 1], "radius": 0.3, "blend": 0}
    return [{"name": "RankSparks", "components": [{"type": "ParticleSystem", "fields": burst}]},
            {"name": "RankNova", "components": [{"type": "ParticleSystem", "fields": dict(
                burst, startColor=[0.6, 0.85, 1, 1], startSpeed=[6, 10])}]},
            {"name": "EnemyCanvas", "components": [{"type": "Canvas", "fields": {"sortOrder": -1}}]}]


KINDS = tuple(kinds.DRESS)
# The keys every level needs, and those it may have: anything else is a typing mistake.
REQUIRED_KEYS = {"name", "kind", "world", "hero"}
LEVEL_KEYS = {"name", "kind", "world", "hero", "tutorial", "platforms", "ramps", "props", "enemies",
              "melee", "ranged", "chests", "ledges", "deathZones", "timeLimit", "lunges", "boss"}


def level_scene(number, level, look):
    """The scene of build index `number`."""
    objects = [managers(), *camera_rig(look, *level["hero"]), *effects(), pieces.hero(look, *level["hero"])]
    for i, p in enumerate(level.get("platforms", [])):
        objects.append(pieces.platform(look, "Platform%d" % (i + 1), *p))
    for i, r in enumerate(level.get("ramps", [])):
        objects.append(pieces.ramp(look, "Ramp%d" % (i + 1), *r))
    for i, (kind, z, y) in enumerate(level.get("props", [])):
        objects.append(pieces.prop(look, kind, "%s%d" % (kind.capitalize(), i + 1), z, y))
    for i, (z, y) in enumerate(level.get("enemies", [])):
        objects.append(pieces.enemy("Enemy%d" % (i + 1), z, y))
    for i, (z, y, facing) in enumerate(level.get("melee", [])):
        objects.append(pieces.fighter("melee", "Melee%d" % (i + 1), z, y, facing))
    for i, (z, y) in enumerate(level.get("ranged", [])):
        objects.append(pieces.fighter("ranged", "Ranged%d" % (i + 1), z, y))
    for i, (z, y) in enumerate(level.get("chests", [])):
        objects.append(pieces.chest("Chest%d" % (i + 1), z, y))
    for i, p in enumerate(level.get("ledges", [])):
        objects.append(pieces.platform(look, "Ledge%d" % (i + 1), *p))
    for i, d in enumerate(level.get("deathZones", [])):
        objects.append(pieces.death_zone("DeathZone%d" % (i + 1), *d))
    objects.extend(scenery.scenery(number, level, look))
    objects.extend(scenery.pit(level, look))
    if level.get("tutorial"):
        z, y = level["enemies"][0]
        objects.append(pieces.sign("TargetSign", z, y + 2.9))
    objects.append(canvas(number, level, look))
    scene = kinds.DRESS[level["kind"]]({"name": level["name"], "objects": objects}, level, look)
    return sound.add_sound(scene, look.music)


def read_campaign(path=CAMPAIGN):
    """(levels, looks by world id), checked for the mistakes a hand-edited file invites."""
    with open(path, "rb") as f:
        campaign = tomllib.load(f)
    looks = {w["id"]: Look(w) for w in campaign["world"]}
    levels = campaign["level"]
    names = set()
    for i, level in enumerate(levels):
        where = "level %d (%s)" % (i + 1, level.get("name", "?"))
        missing = REQUIRED_KEYS - set(level)
        if missing:
            raise ValueError("%s: missing %s" % (where, sorted(missing)))
        unknown = set(level) - LEVEL_KEYS
        if unknown:
            raise ValueError("%s: unknown keys %s" % (where, sorted(unknown)))
        if level["kind"] not in KINDS:
            raise ValueError("%s: kind %r is none of %s" % (where, level["kind"], KINDS))
        if level["world"] not in looks:
            raise ValueError("%s: no world %r" % (where, level["world"]))
        if level["name"] in names:
            raise ValueError("%s: the name is taken" % where)
        names.add(level["name"])
        for key in {"bonus": ["timeLimit", "chests"], "chain": ["lunges"], "boss": ["boss"]}.get(level["kind"], []):
            if key not in level:
                raise ValueError("%s: a %s level needs %r" % (where, level["kind"], key))
    return levels, looks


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
    args = sys.argv[1:]
    campaign = CAMPAIGN
    if len(args) >= 2 and args[0] == "--campaign":
        campaign, args = args[1], args[2:]
    root = args[0] if args else "content"
    try:
        levels, looks = read_campaign(campaign)
    except (ValueError, KeyError, tomllib.TOMLDecodeError) as e:
        sys.exit("%s: %s" % (campaign, e))
    scenes = ["scenes/start.json"]
    write(root, scenes[0], start_scene())
    for number, level in enumerate(levels, start=1):
        scenes.append("scenes/level%d.json" % number)
        write(root, scenes[-1], level_scene(number, level, looks[level["world"]]))
    for look in looks.values():
        for rel, material in look.materials.items():
            write(root, rel, material)
    for rel, data in data_assets().items():
        write(root, rel, data)
    write(root, "build.json", {"scenes": scenes})


if __name__ == "__main__":
    main()

