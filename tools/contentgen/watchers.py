#!/usr/bin/env python3
"""Writes the templates of the eyes, the water, the music bodies, the mirror
and the passive markers into content/Resources/Interact/, and the eye's
mesh into content/Resources/Models/Eye/:

- Eye: a stone post with a large eyeball on top ("EyeBall", the first mesh
  renderer, "Custom/Eye"; its "_eye" offset moves the pupil). The eyeball
  looks out along the item's -x, tilted 45 degrees up (towards the overhead
  camera when the item's -x faces it). Its UVs are projected along that
  gaze (u falls towards local +z, v rises towards the tilted +x), so the
  pupil offset the eye controller sets turns the pupil towards its target:
  sideways for targets to either side, down for targets in front of it.
- EyeClosed: the same eye with a lid ("EyeLid", "Custom/EyeLid": "_Frame"
  0 closed .. 7 open, "_Ani_Switch").
- Water: a shallow pool "WaterModel" (a flat box, top at 0.01, under the ripples) with the
  moving water surface, an empty engine.MeshCollider that the model's
  WaterHelpCtr fills from the model's own mesh and makes a convex trigger.
- MusicBody_Gu (drum), _SanJiaoTie (triangle), _ShuiQin (water harp),
  _YuanHao (horn): a trigger box on the item and the instrument as its first
  child, carrying an engine.Animation with the clip "Take 001".
- Mirror: a framed standing glass.
- CameraAnimation, None: markers with nothing to see.

    python3 tools/contentgen/watchers.py [CONTENT_DIR]
"""
import math
import os

from common import content_root, write_json


def part(name, pos, scale, material, mesh="Cube", rot=None, children=None, extra=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "engine.MeshFilter", "mesh": mesh},
                        {"type": "engine.MeshRenderer", "materials": [material]}]}
    if rot:
        o["rotation"] = rot
    if extra:
        o["components"].extend(extra)
    if children:
        o["children"] = children
    return o


def diffuse(r, g, b):
    return {"shader": "Diffuse", "_Color": [r, g, b]}


# ------------------------------------------------------------------ eyes ----
def eyeball_obj(rings=16, segments=32, radius=0.5):
    """A UV sphere whose UVs are projected from above: u = 0.5 - z, v = 0.5 + x
    (radius 0.5), so the whole upper half shows the 0..1 square. Faces wound
    clockwise seen from outside."""
    lines = ["# EyeBall: written by tools/contentgen/watchers.py", "g EyeBall"]
    verts = []
    for i in range(rings + 1):
        theta = math.pi * i / rings  # 0 at the top
        for j in range(segments + 1):
            phi = 2 * math.pi * j / segments
            x = radius * math.sin(theta) * math.cos(phi)
            y = radius * math.cos(theta)
            z = radius * math.sin(theta) * math.sin(phi)
            verts.append((x, y, z))
    for (x, y, z) in verts:
        lines.append("v %.5f %.5f %.5f" % (x, y, z))
    for (x, y, z) in verts:
        lines.append("vt %.5f %.5f" % (0.5 - z / (2 * radius), 0.5 + x / (2 * radius)))
    for (x, y, z) in verts:
        n = math.sqrt(x * x + y * y + z * z) or 1
        lines.append("vn %.5f %.5f %.5f" % (x / n, y / n, z / n))
    row = segments + 1
    for i in range(rings):
        for j in range(segments):
            a = i * row + j + 1
            b = a + 1
            c = a + row
            d = c + 1
            for (p, q, r) in ((a, b, c), (b, d, c)):
                lines.append("f %d/%d/%d %d/%d/%d %d/%d/%d" % (p, p, p, q, q, q, r, r, r))
    return "\n".join(lines) + "\n"


STONE = diffuse(0.46, 0.48, 0.52)
STONE_DARK = diffuse(0.3, 0.31, 0.35)


def eye_post():
    return [part("Post", [0, 0.55, 0], [0.55, 0.55, 0.55], STONE, mesh="Cylinder"),
            part("Socket", [0, 1.12, 0], [0.95, 0.16, 0.95], STONE_DARK, mesh="Cylinder")]


def eyeball(children=None):
    return part("EyeBall", [0, 1.55, 0], [0.9, 0.9, 0.9],
                {"shader": "Custom/Eye", "_Color": [0.95, 0.93, 0.88], "_PupilColor": [0.08, 0.09, 0.14, 1],
                 "_PupilSize": 0.14, "_eye_ST": [1, 1, 0, 0]},
                mesh="Models/Eye/EyeBall", rot=[0, 0, 45], children=children)


def eye():
    # The eyeball comes first: its renderer is the first one below the item.
    return {"name": "Eye", "children": [eyeball()] + eye_post()}


def eye_closed():
    lid = part("EyeLid", [0, 0, 0], [1.06, 1.06, 1.06],
               {"shader": "Custom/EyeLid", "_Color": [0.42, 0.38, 0.48], "_Frame": 0, "_FrameMax": 7,
                "_Ani_Switch": 0},
               mesh="Models/Eye/EyeBall")
    return {"name": "EyeClosed", "children": [eyeball([lid])] + eye_post()}


# ----------------------------------------------------------------- water ----
def water():
    surface = {"shader": "Custom/Water", "_Color": [0.36, 0.5, 0.56, 0.78],
               "_BumpMap_ST": [3, 3, 0, 0], "_BumpMap0_ST": [2, 2, 0, 0]}
    model = part("WaterModel", [0, -0.14, 0], [4, 0.3, 4], surface, extra=[
        {"type": "engine.MeshCollider", "isTrigger": True, "convex": True},
        {"type": "pellum.levelmaker.WaterHelpCtr"}])
    model["components"][1]["castShadows"] = False
    rim = diffuse(0.4, 0.44, 0.4)
    edges = [part("RimN", [0, 0.03, 2.05], [4.2, 0.06, 0.1], rim), part("RimS", [0, 0.03, -2.05], [4.2, 0.06, 0.1], rim),
             part("RimE", [2.05, 0.03, 0], [0.1, 0.06, 4.0], rim), part("RimW", [-2.05, 0.03, 0], [0.1, 0.06, 4.0], rim)]
    return {"name": "Water", "children": [model] + edges}


# ----------------------------------------------------------- music bodies ----
def clip(curves, length):
    return {"name": "Take 001", "length": length, "wrapMode": 1, "curves": curves}


def instrument(name, children, curves, length):
    return {"name": name, "components": [
        {"type": "engine.Animation", "playAutomatically": False, "clips": [clip(curves, length)]}],
        "children": children}


def turned(model):
    model["rotation"] = [0, 90, 0]
    return model


def music_body(item, model):
    return {"name": item,
            "components": [{"type": "engine.BoxCollider", "center": [0, 1, 0], "size": [2, 2, 2], "isTrigger": True}],
            "children": [model]}


def drum():
    wood = diffuse(0.62, 0.26, 0.18)
    skin = diffuse(0.9, 0.84, 0.7)
    brass = diffuse(0.78, 0.62, 0.28)
    legs = [part("Leg%d" % i, [0.42 * math.cos(a), 0.25, 0.42 * math.sin(a)], [0.06, 0.25, 0.06], STONE_DARK,
                 mesh="Cylinder") for i, a in enumerate([0.4, 2.5, 4.6])]
    body = part("Body", [0, 0.85, 0], [1.0, 0.35, 1.0], wood, mesh="Cylinder", children=[
        part("Band", [0, 0.85, 0], [1.02, 0.08, 1.02], brass, mesh="Cylinder"),
        part("BandLow", [0, -0.85, 0], [1.02, 0.08, 1.02], brass, mesh="Cylinder")])
    head = part("Skin", [0, 1.21, 0], [0.98, 0.02, 0.98], skin, mesh="Cylinder")
    # Two sticks lying crossed on the skin; they lift and strike.
    sticks = [part("StickL", [0, 1.27, -0.12], [0.045, 0.32, 0.045], wood, mesh="Cylinder", rot=[90, 35, 0]),
              part("StickR", [0, 1.27, 0.12], [0.045, 0.32, 0.045], wood, mesh="Cylinder", rot=[90, -35, 0])]
    curves = [
        {"path": "Skin", "property": "localScale", "keys": [[0, 0.98, 0.02, 0.98], [0.06, 1.02, 0.01, 1.02],
                                                            [0.18, 0.96, 0.025, 0.96], [0.4, 0.98, 0.02, 0.98]]},
        {"path": "Body", "property": "localScale", "keys": [[0, 1, 0.35, 1], [0.08, 1.05, 0.33, 1.05],
                                                            [0.25, 0.98, 0.36, 0.98], [0.5, 1, 0.35, 1]]},
        {"path": "StickL", "property": "localPosition.y", "keys": [[0, 1.27], [0.05, 1.5], [0.12, 1.27]]},
        {"path": "StickR", "property": "localPosition.y", "keys": [[0, 1.27], [0.12, 1.27], [0.18, 1.5], [0.26, 1.27]]},
    ]
    return instrument("Drum", legs + [body, head] + sticks, curves, 0.5)


def triangle():
    steel = {"shader": "Diffuse", "_Color": [0.82, 0.84, 0.88]}
    wood = diffuse(0.45, 0.34, 0.26)
    s = 0.9  # side of the triangle
    h = s * math.sqrt(3) / 2
    bars = [part("BarL", [-s / 4, -h / 2, 0], [0.07, s / 2, 0.07], steel, mesh="Cylinder", rot=[0, 0, -30]),
            part("BarR", [s / 4, -h / 2, 0], [0.07, s / 2, 0.07], steel, mesh="Cylinder", rot=[0, 0, 30]),
            part("BarB", [0, -h, 0], [0.07, s / 2, 0.07], steel, mesh="Cylinder", rot=[0, 0, 90])]
    hang = {"name": "Hanger", "position": [0, 1.55, 0], "children": [
        part("Cord", [0, -0.06, 0], [0.015, 0.06, 0.015], diffuse(0.85, 0.8, 0.7), mesh="Cylinder"),
        {"name": "Triangle", "position": [0, -0.12, 0], "children": bars}]}
    stand = [part("Pole", [0.55, 0.8, 0], [0.06, 0.8, 0.06], wood, mesh="Cylinder"),
             part("Arm", [0.27, 1.6, 0], [0.6, 0.05, 0.05], wood),
             part("Foot", [0.55, 0.03, 0], [0.5, 0.06, 0.5], wood)]
    beater = part("Beater", [-0.35, 1.2, 0], [0.02, 0.2, 0.02], steel, mesh="Cylinder", rot=[0, 0, 50])
    curves = [
        {"path": "Hanger", "property": "localEulerAngles.z", "keys": [[0, 0], [0.1, 9], [0.35, -6], [0.65, 3], [1.0, 0]]},
        {"path": "Hanger", "property": "localEulerAngles.x", "keys": [[0, 0], [0.2, 5], [0.55, -3], [1.0, 0]]},
        {"path": "Beater", "property": "localEulerAngles.z", "keys": [[0, 50], [0.05, 20], [0.3, 50]]},
    ]
    # Turned so the triangle and the harp face the overhead camera (-x).
    return turned(instrument("SanJiaoTie", stand + [hang, beater], curves, 1.0))


def water_harp():
    wood = diffuse(0.5, 0.38, 0.3)
    water_mat = {"shader": "Custom/Water", "_Color": [0.4, 0.58, 0.66, 0.8]}
    strings = [part("String%d" % i, [-0.36 + 0.12 * i, 0.95, 0], [0.025, 0.55, 0.025],
                    {"shader": "Diffuse", "_Color": [0.85, 0.9, 0.95]}, mesh="Cylinder") for i in range(7)]
    frame = [part("Basin", [0, 0.18, 0], [1.0, 0.36, 0.5], wood),
             part("BasinWater", [0, 0.37, 0], [0.9, 0.02, 0.4], water_mat),
             part("ColL", [-0.5, 0.95, 0], [0.08, 1.2, 0.08], wood),
             part("ColR", [0.5, 0.95, 0], [0.08, 1.2, 0.08], wood),
             part("Top", [0, 1.55, 0], [1.08, 0.1, 0.12], wood)]
    curves = []
    for i in range(7):
        t0 = 0.04 * i
        curves.append({"path": "String%d" % i, "property": "localScale.x",
                       "keys": [[0, 0.025], [t0 + 0.05, 0.06], [t0 + 0.12, 0.025], [t0 + 0.2, 0.045], [t0 + 0.4, 0.025]]})
    curves.append({"path": "BasinWater", "property": "localPosition.y",
                   "keys": [[0, 0.37], [0.15, 0.4], [0.35, 0.36], [0.7, 0.37]]})
    return turned(instrument("ShuiQin", frame + strings, curves, 0.75))


def horn():
    brass = {"shader": "Diffuse", "_Color": [0.84, 0.66, 0.3]}
    dark = diffuse(0.35, 0.28, 0.2)
    tube = {"name": "Tube", "position": [0, 1.0, 0], "rotation": [0, 0, 70], "children": [
        part("Pipe", [0, 0, 0], [0.12, 0.6, 0.12], brass, mesh="Cylinder"),
        part("Mouth", [0, -0.62, 0], [0.08, 0.06, 0.08], dark, mesh="Cylinder"),
        part("Bell", [0, 0.7, 0], [0.5, 0.18, 0.5], brass, mesh="Cylinder"),
        part("BellRim", [0, 0.82, 0], [0.56, 0.03, 0.56], dark, mesh="Cylinder")]}
    stand = [part("Prop", [0, 0.45, 0], [0.06, 0.45, 0.06], dark, mesh="Cylinder"),
             part("Base", [0, 0.03, 0], [0.6, 0.06, 0.6], dark, mesh="Cylinder")]
    curves = [
        {"path": "Tube/Bell", "property": "localScale", "keys": [[0, 0.5, 0.18, 0.5], [0.1, 0.58, 0.2, 0.58],
                                                                 [0.5, 0.54, 0.19, 0.54], [0.9, 0.5, 0.18, 0.5]]},
        {"path": "Tube", "property": "localEulerAngles.z", "keys": [[0, 70], [0.15, 66], [0.6, 72], [0.9, 70]]},
    ]
    return instrument("YuanHao", stand + [tube], curves, 0.9)


# ---------------------------------------------------------------- others ----
def mirror():
    wood = diffuse(0.5, 0.42, 0.34)
    glass = {"shader": "Transparent/Diffuse", "_Color": [0.78, 0.86, 0.95, 0.5]}
    return {"name": "Mirror", "children": [
        part("Glass", [0, 1.1, 0], [1.1, 1.8, 0.04], glass),
        part("FrameL", [-0.6, 1.1, 0], [0.1, 2.0, 0.12], wood),
        part("FrameR", [0.6, 1.1, 0], [0.1, 2.0, 0.12], wood),
        part("FrameT", [0, 2.05, 0], [1.3, 0.1, 0.12], wood),
        part("FrameB", [0, 0.15, 0], [1.3, 0.1, 0.12], wood),
        part("FootL", [-0.55, 0.05, 0], [0.2, 0.1, 0.6], wood),
        part("FootR", [0.55, 0.05, 0], [0.2, 0.1, 0.6], wood)]}


def main():
    content = content_root()
    res = os.path.join(content, "Resources")
    inter = os.path.join(res, "Interact")
    write_json(os.path.join(inter, "Eye.json"), eye(), indent=2)
    write_json(os.path.join(inter, "EyeClosed.json"), eye_closed(), indent=2)
    write_json(os.path.join(inter, "Water.json"), water(), indent=2)
    write_json(os.path.join(inter, "MusicBody_Gu.json"), music_body("MusicBody_Gu", drum()), indent=2)
    write_json(os.path.join(inter, "MusicBody_SanJiaoTie.json"), music_body("MusicBody_SanJiaoTie", triangle()), indent=2)
    write_json(os.path.join(inter, "MusicBody_ShuiQin.json"), music_body("MusicBody_ShuiQin", water_harp()), indent=2)
    write_json(os.path.join(inter, "MusicBody_YuanHao.json"), music_body("MusicBody_YuanHao", horn()), indent=2)
    write_json(os.path.join(inter, "Mirror.json"), mirror(), indent=2)
    write_json(os.path.join(inter, "CameraAnimation.json"),
               {"name": "CameraAnimation", "components": [
                   {"type": "engine.BoxCollider", "center": [0, 1, 0], "size": [2, 2, 2], "isTrigger": True}]}, indent=2)
    write_json(os.path.join(inter, "None.json"), {"name": "None"}, indent=2)
    models = os.path.join(res, "Models", "Eye")
    os.makedirs(models, exist_ok=True)
    with open(os.path.join(models, "EyeBall.obj"), "w") as f:
        f.write(eyeball_obj())


if __name__ == "__main__":
    main()
