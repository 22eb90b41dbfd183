"""Interface pieces shared by the level scenes: builders of object dictionaries in the scene
file format (see docs/content.md)."""

FONT = "fonts/DejaVuSans-Bold.ttf"
WHITE = [1, 1, 1, 1]


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def stretch(inset=0):
    return rect((0, 0), (1, 1), pos=(0, 0), size=(-2 * inset, -2 * inset))


def image(color=WHITE, sprite="", raycast=True, **extra):
    fields = {"color": color, "sprite": sprite, "raycastTarget": raycast}
    fields.update(extra)
    return {"type": "Image", "fields": fields}


# Under the HUD's light labels that stand on the sky: they read on the frost world's white too.
HUD_SHADOW = [0.02, 0.04, 0.12, 0.55]


def text(value, size=40, color=WHITE, align=4, raycast=False, shadow=None):
    fields = {"text": value, "font": FONT, "fontSize": size, "color": color, "alignment": align,
              "raycastTarget": raycast}
    if shadow:
        fields.update({"shadowColor": shadow, "shadowDistance": 2})
    return {"type": "Text", "fields": fields}


def element(name, layout, *components, children=(), tag=None, active=True):
    o = {"name": name, "components": [layout, *components]}
    if children:
        o["children"] = list(children)
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    return o


def label(name, layout, value, size=40, color=WHITE, align=4, shadow=None):
    return element(name, layout, text(value, size, color, align, shadow=shadow))


def button(name, layout, caption, calls, color=(0.2, 0.55, 0.95, 1), size=40, active=True):
    return element(name, layout, image(list(color), "sprites/rounded.png"),
                   {"type": "Button", "fields": {"onClick": calls}},
                   children=[label("Caption", stretch(), caption, size)], active=active)


def call(target, component, method, argument=None):
    c = {"target": {"ref": target}, "component": component, "method": method}
    if argument:
        c["argument"] = {"ref": argument}
    return c
