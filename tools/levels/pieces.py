"""The objects a level is built of, in the scene file format (see docs/content.md): blocks,
ramps, props, enemies, chests, hazards and the hero. A `look` (worlds.Look) gives the world's
materials for the ground and the props."""
import math

HERO_HAND = "Hero/Hero/Hips/Spine/RightUpperArm/RightLowerArm/RightHand/SwordPlace"
SLICE_LAYER = ["Enemy", "Sliceable", "Bullet"]
RAMP_DEPTH = 3.0
RAMP_THICKNESS = 0.6


def _dressed(o, material):
    """`o` with its renderer's material replaced, when the world has its own."""
    if material:
        o["components"] = [{"type": "MeshRenderer", "fields": {"materials": [material]}}]
    return o


def platform(look, name, z0, z1, top, depth=3.0, thickness=1.0):
    """A block whose top face is at `top`, spanning z0..z1 across the screen."""
    return _dressed({"template": "templates/platform.json", "name": name,
                     "transform": {"position": [0, top - thickness / 2, (z0 + z1) / 2],
                                   "scale": [depth, thickness, z1 - z0]}}, look.ground)


def ramp(look, name, z0, y0, z1, y1):
    """A tilted slab whose top runs from (z0, y0) up or down to (z1, y1)."""
    dz, dy = z1 - z0, y1 - y0
    length = math.hypot(dz, dy)
    angle = math.degrees(math.atan2(dy, dz))
    # The slab's centre sits half its thickness below the middle of the top line.
    nz, ny = -dy / length, dz / length  # the top face's normal in (z, y)
    cz = (z0 + z1) / 2 - nz * RAMP_THICKNESS / 2
    cy = (y0 + y1) / 2 - ny * RAMP_THICKNESS / 2
    return _dressed({"template": "templates/platform.json", "name": name,
                     "transform": {"position": [0, round(cy, 4), round(cz, 4)],
                                   "rotation": [round(-angle, 4), 0, 0],
                                   "scale": [RAMP_DEPTH, RAMP_THICKNESS, round(length + 0.3, 4)]}},
                    look.ground)


def prop(look, kind, name, z, y):
    return _dressed({"template": "templates/%s.json" % kind, "name": name,
                     "transform": {"position": [0, y, z]}}, look.props.get(kind))


def enemy(name, z, y, facing=180):
    return {"template": "templates/enemy.json", "name": name,
            "transform": {"position": [0, y, z], "rotation": [0, facing, 0]}}


def fighter(kind, name, z, y, facing=180):
    """A melee or ranged enemy: it fights back."""
    return {"template": "templates/%s_enemy.json" % kind, "name": name,
            "transform": {"position": [0, y, z], "rotation": [0, facing, 0]}}


def chest(name, z, y):
    # The model's lock faces +x, toward the camera.
    return {"template": "templates/chest.json", "name": name, "transform": {"position": [0, y, z]}}


def death_zone(name, z0, z1, y):
    return {"template": "templates/death_zone.json", "name": name,
            "transform": {"position": [0, y, (z0 + z1) / 2], "scale": [6, 1, z1 - z0]}}


def hero(look, z, y):
    components = [{"type": "PlayerInput", "fields": {"fakePostProcessing": {"ref": "Canvas/AimShade"},
                                                     "spinZone": {"ref": "SpinZone"}}},
                  {"type": "CameraZoom", "fields": {"cm_Virtual": {"ref": "Follow Camera"}}}]
    if look.cut_sounds:
        components.append({"type": "SliceController", "fields": {"cutSounds": look.cut_sounds}})
    return {"template": "templates/hero.json", "name": "Hero",
            "transform": {"position": [0, y, z], "rotation": [0, 0, 0]}, "components": components}


def sign(name, z, y):
    """A billboard arrow over a target: it always faces the camera."""
    return {"name": name, "transform": {"position": [0, y, z]},
            "components": [{"type": "LookAtCamera"}],
            "children": [{"name": "Face", "transform": {"rotation": [0, 180, 180], "scale": [0.7, 0.7, 0.7]},
                          "components": [{"type": "MeshFilter", "fields": {"mesh": "builtin:quad"}},
                                         {"type": "MeshRenderer", "fields": {
                                             "materials": ["materials/sign_arrow.json"], "castShadows": False}}]}]}
