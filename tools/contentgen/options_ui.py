#!/usr/bin/env python3
"""Writes the option screens' templates: UI/UI_Option and UI/UI_Controls.

Both are dark rounded boxes in the style of the other dialogs: near-white
text, the warm accent for switches that are on, slider fills and line
buttons. Object names are what the screens' code reacts to.

    python3 tools/contentgen/options_ui.py [CONTENT_DIR]
"""
import os

from common import content_root, write_json

TEXT = [0.94, 0.94, 0.92, 1]
DIM = [0.72, 0.74, 0.78, 1]
ACCENT = [0.96, 0.84, 0.58, 1]
BOX = [0.07, 0.08, 0.11, 1]


def obj(name, pos=None, components=(), children=()):
    o = {"name": name}
    if pos is not None:
        o["position"] = [pos[0], pos[1], 0]
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def label(text, size, width, height=50, align=1, color=TEXT, depth=1, pivot=None):
    c = {"type": "engine.Label", "text": text, "fontSize": size, "alignment": align, "overflow": 0,
         "width": width, "height": height, "color": color, "depth": depth}
    if pivot:
        c["pivot"] = pivot
    return c


def sprite(width, height, color, texture=None, depth=1, **extra):
    c = {"type": "engine.Sprite", "width": width, "height": height, "color": color, "depth": depth}
    if texture:
        c["texture"] = texture
    c.update(extra)
    return c


def widget(width, height):
    return {"type": "engine.Widget", "width": width, "height": height}


def button(path, keys=None, tween="Label"):
    c = {"type": "engine.Button", "tweenTarget": {"ref": path + "/" + tween}}
    if keys:
        c["keys"] = keys
    return c


def switch_row(path, name, key, x, y, width, on_name):
    """A plain button with its text on the left and a ring on the right
    whose inner disc (`on_name`) shows while the switch is on."""
    p = path + "/" + name
    return obj(name, (x, y), [widget(width, 56), button(p)], [
        obj("Label", (-width / 2 + 10, 0), [label(key, 28, width - 80, align=0, pivot=[0, 0.5])]),
        obj("Slot", (width / 2 - 28, 0), [sprite(40, 40, [1, 1, 1, 0.35], "UI/Textures/Ring", depth=2)]),
        obj(on_name, (width / 2 - 28, 0), [sprite(26, 26, ACCENT, "UI/Textures/Disc", depth=3)]),
    ])


def value_row(path, name, key, x, y, width, value=""):
    """A plain button: the text on the left, its current value (set by the
    screen, in "Value") on the right; a press picks the next value."""
    p = path + "/" + name
    return obj(name, (x, y), [widget(width, 56), button(p)], [
        obj("Label", (-width / 2 + 10, 0), [label(key, 28, width * 0.55, align=0, pivot=[0, 0.5])]),
        obj("Value", (width / 2 - 10, 0), [label(value, 28, width * 0.45, align=2, color=ACCENT, pivot=[1, 0.5])]),
    ])


def slider(path, name, x, y, width, key=None):
    p = path + "/" + name
    comps = [widget(width, 40), {"type": "engine.Slider", "value": 1, "steps": 10,
                                 "fill": {"ref": p + "/Fill"}, "thumb": {"ref": p + "/Thumb"}}]
    kids = [
        obj("Track", None, [sprite(width, 8, [1, 1, 1, 0.22], depth=2)]),
        obj("Fill", None, [sprite(width, 8, ACCENT, depth=3, spriteType=2, fillDirection=0, fillAmount=1)]),
        obj("Thumb", (width / 2, 0), [sprite(24, 24, ACCENT, "UI/Textures/Disc", depth=4)]),
    ]
    return obj(name, (x, y), comps, kids)


def line_button(path, name, key, x, y, keys=None):
    p = path + "/" + name
    return obj(name, (x, y), [widget(260, 64), button(p, keys), {"type": "orvane.indiegame.LineButton",
                                                                  "lineSprite": {"ref": p + "/Line"}}], [
        obj("Label", None, [label(key, 32, 260, 56)]),
        obj("Line", (0, -28), [sprite(156, 3, ACCENT, depth=2, spriteType=2, fillDirection=0, fillAmount=0)]),
    ])


def heading(name, key, x, y):
    return obj(name, (x, y), [label(key, 24, 420, 40, color=DIM)])


def screen(name, box_w, box_h, children, fields, depth=45):
    return {"name": name, "components": [
        {"type": "engine.Panel", "depth": depth, "alpha": 1},
        dict({"type": "orvane.indiegame." + name, "useBlackBottom": True, "blackBottomAlpha": 0.55}, **fields),
    ], "children": [obj("Box", (0, 0), [sprite(box_w, box_h, BOX, "UI/Textures/RoundRect", depth=0, spriteType=1,
                                              border=[16, 16, 16, 16], raycastTarget=True)], children)]}


def option_screen():
    b = "Box"
    lx, rx, w = -240, 240, 420
    row = 58
    y0 = 170
    left = [
        heading("SoundHeading", "#OptionsSound", lx, y0 + 44),
        switch_row(b, "MusicBtn", "#Music", lx - 80, y0, 260, "MusicOn"),
        slider(b, "MusicVolume", lx + 130, y0, 150),
        switch_row(b, "SoundBtn", "#Sound", lx - 80, y0 - row, 260, "SoundOn"),
        slider(b, "EffectsVolume", lx + 130, y0 - row, 150),
        heading("DisplayHeading", "#OptionsDisplay", lx, y0 - 2 * row - 8),
        value_row(b, "LanguageBtn", "#Language", lx, y0 - 3 * row, w),
        switch_row(b, "FullScreenBtn", "#FullScreen", lx, y0 - 4 * row, w, "FullScreenOn"),
        switch_row(b, "VsyncBtn", "#Vsync", lx, y0 - 5 * row, w, "VsyncOn"),
        value_row(b, "FrameCapBtn", "#FrameCap", lx, y0 - 6 * row, w),
    ]
    right = [
        heading("PlayHeading", "#OptionsPlay", rx, y0 + 44),
        value_row(b, "ControlsBtn", "#Controls", rx, y0, w, "\u203a"),
        switch_row(b, "SubtitlesBtn", "#LargeSubtitles", rx, y0 - row, w, "SubtitlesOn"),
        switch_row(b, "SightBtn", "#ShowSight", rx, y0 - 2 * row, w, "SightOn"),
        switch_row(b, "GentleBtn", "#GentleCatch", rx, y0 - 3 * row, w, "GentleOn"),
        switch_row(b, "MotionBtn", "#ReducedMotion", rx, y0 - 4 * row, w, "MotionOn"),
        switch_row(b, "ColourBtn", "#ColourPatterns", rx, y0 - 5 * row, w, "ColourOn"),
    ]
    kids = [obj("Title", (0, 262), [label("#Options", 40, 400, 60)])] + left + right + [
        line_button(b, "BackBtn", "#Back", 0, -262, ["Escape", "pad:b"])]
    fields = {r: {"ref": "Box/" + p} for r, p in [
        ("musicToggle", "MusicBtn/MusicOn"), ("soundToggle", "SoundBtn/SoundOn"),
        ("musicVolume", "MusicVolume"), ("effectsVolume", "EffectsVolume"),
        ("languageValue", "LanguageBtn/Value"), ("fullScreenToggle", "FullScreenBtn/FullScreenOn"),
        ("vsyncToggle", "VsyncBtn/VsyncOn"), ("frameCapValue", "FrameCapBtn/Value"),
        ("subtitlesToggle", "SubtitlesBtn/SubtitlesOn"), ("sightToggle", "SightBtn/SightOn"),
        ("gentleToggle", "GentleBtn/GentleOn"), ("motionToggle", "MotionBtn/MotionOn"),
        ("colourToggle", "ColourBtn/ColourOn")]}
    return screen("UI_Option", 1000, 620, kids, fields)


ACTIONS = [("up", "#ActionUp"), ("down", "#ActionDown"), ("left", "#ActionLeft"), ("right", "#ActionRight"),
           ("walk", "#ActionWalk"), ("act", "#ActionAct"), ("pause", "#ActionPause"), ("back", "#ActionBack")]


def controls_screen():
    b = "Box"
    row = 42
    y0 = 196
    kids = [obj("Title", (0, 262), [label("#Controls", 40, 400, 60)]),
            obj("HeadAction", (-400, y0 + 36), [label("#ControlsAction", 22, 200, 36, align=0, color=DIM,
                                                       pivot=[0, 0.5])]),
            obj("HeadKeyboard", (-60, y0 + 36), [label("#ControlsKeyboard", 22, 240, 36, color=DIM)]),
            obj("HeadPad", (240, y0 + 36), [label("#ControlsPad", 22, 240, 36, color=DIM)])]
    for i, (action, key) in enumerate(ACTIONS):
        y = y0 - i * row
        kids.append(obj("Name-" + action, (-400, y), [label(key, 26, 260, 40, align=0, pivot=[0, 0.5])]))
        if action == "back":
            kids.append(obj("Key-" + action, (-60, y), [label("", 26, 240, 40, color=DIM)]))
        else:
            p = b + "/Key-" + action
            kids.append(obj("Key-" + action, (-60, y), [widget(240, 40), button(p)], [
                obj("Frame", None, [sprite(240, 40, [1, 1, 1, 0.08], "UI/Textures/RoundRect", depth=1, spriteType=1,
                                           border=[16, 16, 16, 16])]),
                obj("Label", None, [label("", 26, 230, 40, depth=2)])]))
        kids.append(obj("Pad-" + action, (240, y), [label("", 26, 240, 40, color=ACCENT)]))
    y = y0 - len(ACTIONS) * row - 8
    kids += [
        value_row(b, "WalkModeBtn", "#WalkMode", -200, y, 420),
        obj("DeadZoneLabel", (50, y), [label("#DeadZone", 26, 250, 40, align=0, pivot=[0, 0.5])]),
        slider(b, "DeadZone", 390, y, 150),
        obj("Message", (0, y - 46), [label("", 24, 900, 36, color=ACCENT)]),
        line_button(b, "ResetBtn", "#ResetControls", -160, -266),
        line_button(b, "BackBtn", "#Back", 160, -266, ["Escape", "pad:b"]),
    ]
    fields = {"walkModeValue": {"ref": "Box/WalkModeBtn/Value"}, "deadZone": {"ref": "Box/DeadZone"},
              "message": {"ref": "Box/Message"}}
    return screen("UI_Controls", 1000, 620, kids, fields, depth=47)


def main():
    root = content_root()
    write_json(os.path.join(root, "Resources", "UI", "UI_Option.json"), option_screen())
    write_json(os.path.join(root, "Resources", "UI", "UI_Controls.json"), controls_screen())


if __name__ == "__main__":
    main()
