"""The sound of the levels: the sound fields of the game's components, a music loop per world
(named in campaign.toml) and the start panel's mute switches. Clips are made by tools/synth into content/audio/."""

from ui import button, call, rect

# Sound fields set on every component of a type found in a level scene.
FIELDS = {
    "ResultMaster": {"winSound": "audio/win.wav", "lostSound": "audio/loss.wav"},
    "RankMaster": {"rankUpSound": {"clip": "audio/rank_up.wav", "volume": 0.7}},
    "Shop": {"coinSound": {"clip": "audio/coin.wav", "volume": 0.35, "pitchVariance": 0.04}},
    "Button": {"clickSound": {"clip": "audio/ui_click.wav", "volume": 0.8}},
}


def music(clip):
    return {"name": "Music", "components": [{"type": "AudioSource", "fields": {
        "clip": clip, "bus": "music", "loop": True, "playOnAwake": True,
        "volume": 0.55, "fadeInSeconds": 1.0, "fadeOutSeconds": 0.4}}]}


def _set_fields(obj):
    for c in obj.get("components", []):
        for name, value in FIELDS.get(c.get("type"), {}).items():
            c.setdefault("fields", {}).setdefault(name, value)
    for child in obj.get("children", []):
        _set_fields(child)


def add_sound(scene, clip):
    """Sets the sound fields in a level scene and adds its world's music loop."""
    for obj in scene["objects"]:
        _set_fields(obj)
    scene["objects"].append(music(clip))
    return scene


def mute_switches():
    """Two small buttons on the start panel: music and effects on or off."""
    def switch(name, channel, caption, x):
        path = "Canvas/StartPanel/" + name
        o = button(name, rect((x, 0.12), size=(126, 64)), caption + " on",
                   [call(path, "MuteToggle", "Toggle")], color=(0.15, 0.17, 0.25, 0.85), size=20)
        o["components"].append({"type": "MuteToggle", "fields": {
            "channel": channel, "label": caption, "caption": {"ref": path + "/Caption"}}})
        return o
    return [switch("MusicSwitch", "music", "Music", 0.135),
            switch("SoundSwitch", "effects", "Sound", 0.865)]
