"""The look of each world of the campaign: sky, fog, sun, the colour of the ground and of the
props, and the style of the scenery behind the play plane (scenery.py). A world other than the first gets materials of its own (materials/worlds/<id>/), and
the hero's cut sounds learn them, so a cut still sounds like what was cut."""
import copy
import json
import os

from scenery import STYLES

HERO_TEMPLATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content",
                             "templates", "hero.json")
PROP_KINDS = ("crate", "barrel", "pillar", "crystal")


def _material(colour):
    return {"type": "Material", "baseColor": list(colour) + [1]}


def _base_cut_sounds():
    with open(HERO_TEMPLATE) as f:
        hero = json.load(f)
    for c in hero["components"]:
        if c["type"] == "SliceController":
            return c["fields"]["cutSounds"]
    raise KeyError("SliceController in " + HERO_TEMPLATE)


class Look:
    def __init__(self, world):
        self.id = world["id"]
        self.title = world["title"]
        self.music = world["music"]
        self.name_colour = world["nameColour"] + [1]
        self.sky = world["sky"]
        self.fog = world["fog"]
        self.sun = world["sun"]
        self.materials = {}  # id -> material asset
        self.ground = None
        if world["ground"]:
            self.ground = "materials/worlds/%s/platform.json" % self.id
            self.materials[self.ground] = _material(world["ground"])
        self.props = {}
        for kind, colour in world["props"].items():
            if kind not in PROP_KINDS:
                raise ValueError("world %s: unknown prop kind %r" % (self.id, kind))
            self.props[kind] = "materials/worlds/%s/%s.json" % (self.id, kind)
            self.materials[self.props[kind]] = _material(colour)
        style = world["scenery"]
        if style["style"] not in STYLES:
            raise ValueError("world %s: scenery style %r is none of %s" % (self.id, style["style"], STYLES))
        self.scenery_style = style["style"]
        self.scenery_material = "materials/worlds/%s/scenery.json" % self.id
        self.scenery_accent = "materials/worlds/%s/scenery_accent.json" % self.id
        self.materials[self.scenery_material] = _material(style["colour"])
        self.materials[self.scenery_accent] = _material(style["accent"])
        # The pit's dark: the scenery's colour deep in shadow, so each world falls into its own.
        self.pit = "materials/worlds/%s/pit.json" % self.id
        self.materials[self.pit] = {"type": "Material", "baseColor": [round(c * 0.12, 3) for c in style["colour"]] + [1],
                                    "texture": "sprites/pit_fade.png", "blend": "transparent", "flatShaded": False}
        self.cut_sounds = None
        if self.props:
            sounds = copy.deepcopy(_base_cut_sounds())
            by_material = sounds["byMaterial"]
            for kind, material in self.props.items():
                by_material[material] = by_material["materials/%s.json" % kind]
            self.cut_sounds = sounds

    def camera(self):
        return {"fieldOfView": 60, "nearClip": 0.3, "farClip": 200,
                "skyTopColor": self.sky["top"], "skyHorizonColor": self.sky["horizon"],
                "skyBottomColor": self.sky["bottom"], "fog": True,
                "fogStart": self.fog["start"], "fogEnd": self.fog["end"]}

    def light(self):
        return {"color": self.sun["color"], "intensity": self.sun["intensity"], "shadows": True,
                "shadowStrength": 0.6, "shadowDistance": 40, "ambientSky": self.sun["ambientSky"],
                "ambientGround": self.sun["ambientGround"]}
