#!/usr/bin/env python3
"""Writes puzzle item templates into content/Resources/Interact/:

- WallSwitch, ColorBoxSwitch, SlatesSwitch: a base plate, a lever on a pivot
  ("S02_Box01_Switch", an engine.Animator on real time whose state
  "S02_Box01_Switch_AniOpen" flips the lever from back to front), a lit knob
  whose tint tells the kinds apart, and the floating hint "AButton". For
  players who cannot tell the tints apart, "AidMark" (the lever gives it a
  ColourAidMark) lays a
  light symbol on a dark plate on the floor behind the lever while the
  colour-blind aid is on: a bar for walls, a hollow square for boxes, a
  diamond for slates.
- ColorBox: a 1.4-unit cube "S03_Box01" (main colour, its own solid box
  collider), its edge line "S03_Box01_Line" ("_Line"), an inner glow
  "S03_Box01_Light" ("_TintColor") and the hint "AButton". The trigger volume
  reaches 1.2 from the centre: the pushing girl stands 1.1 away (the box's
  push controller has radius 0.8, hers 0.3), inside it.
- StarSlates: a stone floor tile "FloorSwitch" with a glowing inlay "FloorSwitchLight".
- Star, Star2 (warm and cool): a floating light "Network_Point", its flashing
  mirror point "Network_Point_Mirror" and the faint line "Network_Line"
  joining them.

    python3 tools/contentgen/puzzles.py [CONTENT_DIR]
"""
import os

from common import content_root, write_json


def cube(name, pos, scale, material, mesh="Cube", rot=None, children=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "engine.MeshFilter", "mesh": mesh},
                        {"type": "engine.MeshRenderer", "materials": [material]}]}
    if rot:
        o["rotation"] = rot
    if children:
        o["children"] = children
    return o


INK = {"shader": "Unlit/Color", "_Color": [0.96, 0.94, 0.86, 1]}
PLATE = {"shader": "Unlit/Color", "_Color": [0.09, 0.09, 0.11, 1]}


def aid_mark(kind):
    """The lever's symbol: flat pieces 0.01 above a dark plate on the floor."""
    y = 0.03
    if kind == "wall":
        pieces = [cube("Bar", [0, y, 0], [0.4, 0.01, 0.11], INK)]
    elif kind == "box":
        pieces = [cube("Top", [0, y, 0.16], [0.4, 0.01, 0.08], INK),
                  cube("Bottom", [0, y, -0.16], [0.4, 0.01, 0.08], INK),
                  cube("Left", [-0.16, y, 0], [0.08, 0.01, 0.4], INK),
                  cube("Right", [0.16, y, 0], [0.08, 0.01, 0.4], INK)]
    else:
        pieces = [cube("Diamond", [0, y, 0], [0.3, 0.01, 0.3], INK, rot=[0, 45, 0])]
    return {"name": "AidMark", "position": [0, 0, 0.62], "components": [],
            "children": [{"name": "Shape", "active": False,
                          "children": [cube("Plate", [0, 0.012, 0], [0.56, 0.02, 0.56], PLATE)] + pieces}]}


def lever(name, knob_tint, mark):
    wood = {"shader": "Diffuse", "_Color": [0.42, 0.36, 0.32]}
    stone = {"shader": "Diffuse", "_Color": [0.5, 0.55, 0.6]}
    metal = {"shader": "Diffuse", "_Color": [0.72, 0.7, 0.66]}
    knob = {"shader": "Custom/Glow", "_TintColor": knob_tint}
    open_clip = {
        "name": "S02_Box01_Switch_AniOpen", "length": 0.6, "wrapMode": 1,
        "curves": [{"path": "Lever", "property": "localEulerAngles.x",
                    "keys": [[0, -35], [0.45, 40], [0.6, 35]]}]}
    pivot = {
        "name": "S02_Box01_Switch", "position": [0, 0.18, 0],
        "components": [{"type": "engine.Animator", "clips": [open_clip],
                        "states": [{"name": "S02_Box01_Switch_AniOpen", "clip": "", "speed": 1, "loop": False}],
                        "updateMode": 2}],
        "children": [{
            "name": "Lever", "rotation": [-35, 0, 0],
            "children": [
                cube("Stick", [0, 0.36, 0], [0.07, 0.36, 0.07], metal, mesh="Cylinder"),
                cube("Knob", [0, 0.74, 0], [0.2, 0.2, 0.2], knob, mesh="Sphere"),
                cube("KnobCore", [0, 0.74, 0], [0.12, 0.12, 0.12], {"shader": "Diffuse", "_Color": knob_tint[:3]},
                     mesh="Sphere"),
            ]}]}
    return {
        "name": name,
        "components": [{"type": "engine.BoxCollider", "center": [0, 1, 0], "size": [2, 2, 2], "isTrigger": True}],
        "children": [
            cube("Base", [0, 0.08, 0], [0.8, 0.16, 0.55], stone),
            cube("Slot", [0, 0.17, 0], [0.14, 0.03, 0.4], wood),
            pivot,
            aid_mark(mark),
            {"name": "AButton", "active": False, "position": [0, 1.9, 0], "scale": [0.32, 0.32, 0.32],
             "components": [{"type": "engine.MeshFilter", "mesh": "Sphere"},
                            {"type": "engine.MeshRenderer",
                             "materials": [{"shader": "Custom/Glow", "_TintColor": [1.0, 0.95, 0.7, 0.85]}]}]},
        ]}


def color_box():
    def part(name, pos, scale, material, extra=None):
        o = cube(name, pos, scale, material)
        if extra:
            o["components"].append(extra)
        return o
    return {
        "name": "ColorBox",
        "components": [{"type": "engine.BoxCollider", "center": [0, 0.7, 0], "size": [2.4, 1.4, 2.4], "isTrigger": True}],
        "children": [
            part("S03_Box01", [0, 0.7, 0], [1.4, 1.4, 1.4], {"shader": "Transparent/Diffuse", "_Color": [1, 1, 1, 0.5]},
                 {"type": "engine.BoxCollider", "center": [0, 0, 0], "size": [1, 1, 1], "isTrigger": False}),
            part("S03_Box01_Line", [0, 0.7, 0], [1.44, 1.44, 1.44],
                 {"shader": "Custom/LineOnly", "_Line": 1, "_LineWidth": 0.045, "_LineColor": [1, 0.98, 0.92, 1]}),
            part("S03_Box01_Light", [0, 0.7, 0], [0.9, 0.9, 0.9], {"shader": "Custom/Glow", "_TintColor": [1, 1, 1, 0.6]}),
            {"name": "AButton", "active": False, "position": [0, 2.1, 0], "scale": [0.32, 0.32, 0.32],
             "components": [{"type": "engine.MeshFilter", "mesh": "Sphere"},
                            {"type": "engine.MeshRenderer",
                             "materials": [{"shader": "Custom/Glow", "_TintColor": [1.0, 0.95, 0.7, 0.85]}]}]},
        ]}


def star_slates():
    # A blue-grey stone tile, darker than the paper floors, raised a little,
    # with a cool glowing inlay; the inlay is a child of the tile so it bobs
    # with it.
    return {
        "name": "StarSlates",
        "components": [{"type": "engine.BoxCollider", "center": [0, 0.25, 0], "size": [1.1, 0.5, 1.1], "isTrigger": True}],
        "children": [
            cube("FloorSwitch", [0, 0.06, 0], [1.05, 0.12, 1.05], {"shader": "Diffuse", "_Color": [0.5, 0.55, 0.66]},
                 children=[cube("FloorSwitchLight", [0, 0.52, 0], [0.74, 0.1, 0.74],
                                {"shader": "Custom/Glow", "_TintColor": [0.7, 0.9, 1.0, 0.8]})]),
        ]}


def star(name, tint):
    """A small floating light ("Network_Point", placed at the level's height),
    its flashing mirror point ("Network_Point_Mirror") and the faint line
    joining them ("Network_Line", stretched between the two at build)."""
    # The glows add light, which shows little on the paper floors: each light
    # sits in a dusky translucent shell, so it reads on bright rooms too and
    # its flash (the glow fading out and back) is plain.
    shell = {"shader": "Unlit/Transparent", "_Color": [0.2, 0.24, 0.4, 0.45]}
    def light(n, pos, size):
        return cube(n, pos, [size] * 3, {"shader": "Custom/Glow", "_TintColor": tint}, mesh="Sphere",
                    children=[cube("Shell", [0, 0, 0], [1.7, 1.7, 1.7], shell, mesh="Sphere")])
    return {
        "name": name,
        "components": [{"type": "engine.BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1], "isTrigger": True}],
        "children": [
            light("Network_Point", [0, 0.8, 0], 0.22),
            light("Network_Point_Mirror", [0, -0.8, 0], 0.3),
            cube("Network_Line", [0, 0, 0], [0.015, 0.8, 0.015],
                 {"shader": "Unlit/Transparent", "_Color": [0.3, 0.34, 0.5, 0.35]}, mesh="Cylinder"),
        ]}


def main():
    root = os.path.join(content_root(), "Resources", "Interact")
    write_json(os.path.join(root, "WallSwitch.json"), lever("WallSwitch", [0.75, 0.85, 1.0, 0.9], "wall"), indent=2)
    write_json(os.path.join(root, "ColorBoxSwitch.json"), lever("ColorBoxSwitch", [1.0, 0.55, 0.5, 0.9], "box"), indent=2)
    write_json(os.path.join(root, "SlatesSwitch.json"), lever("SlatesSwitch", [0.6, 1.0, 0.75, 0.9], "slates"), indent=2)
    write_json(os.path.join(root, "ColorBox.json"), color_box(), indent=2)
    write_json(os.path.join(root, "StarSlates.json"), star_slates(), indent=2)
    write_json(os.path.join(root, "Star.json"), star("Star", [1.0, 0.93, 0.66, 0.9]), indent=2)
    write_json(os.path.join(root, "Star2.json"), star("Star2", [0.72, 0.88, 1.0, 0.9]), indent=2)


if __name__ == "__main__":
    main()
