#!/usr/bin/env python3
"""Writes the templates of the bodies, the body switch and the hiding areas
into content/Resources/Interact/:

- Body: a lifeless girl slumped where she sits, pale and grey, her legs out
  in front; Body2: one lying on her side. A faint glow on the floor under
  each says the soul can go there.
- BodySwitch: a stone pedestal with a glowing orb, a soft ring on the floor
  around it, and the floating hint "AButton".
- HideArea: a clump of tall grass.
- DynamicHideArea: a round curtain of folds ("_TintColor", faded by the
  area's cycle; the first renderer is a fold, as the cycle follows the first
  material) and a faint mark on the floor that stays when it is gone.

Every template keeps a 1-unit trigger volume (a level's record sets its own).

    python3 tools/contentgen/bodies.py [CONTENT_DIR]
"""
import math
import os

from common import content_root, write_json


def part(name, mesh, pos, scale, material, rot=None):
    o = {"name": name, "position": [round(v, 4) for v in pos], "scale": [round(v, 4) for v in scale],
         "components": [{"type": "engine.MeshFilter", "mesh": mesh},
                        {"type": "engine.MeshRenderer", "materials": [material]}]}
    if rot:
        o["rotation"] = [round(v, 3) for v in rot]
    return o


def diffuse(r, g, b):
    return {"shader": "Diffuse", "_Color": [r, g, b]}


def glow(r, g, b, a):
    return {"shader": "Custom/Glow", "_TintColor": [r, g, b, a]}


def tint(r, g, b, a):
    # A soft coloured film on the floor (additive glow washes out on the pale floors).
    return {"shader": "Transparent/Diffuse", "_Color": [r, g, b, a]}


def trigger(center, size):
    return {"type": "engine.BoxCollider", "center": center, "size": size, "isTrigger": True}


SKIN = diffuse(0.8, 0.78, 0.78)
HAIR = diffuse(0.27, 0.26, 0.3)


def sitting_body(name, dress):
    # Slumped forward, head hanging, hands in her lap, legs out in front (+z).
    figure = [
        part("Skirt", "Cylinder", (0, 0.1, 0.02), (0.56, 0.1, 0.56), dress),
        part("Torso", "Capsule", (0, 0.42, -0.02), (0.3, 0.25, 0.24), dress, rot=(18, 0, 0)),
        part("Head", "Sphere", (0, 0.7, 0.12), (0.34, 0.34, 0.34), SKIN),
        part("Hair", "Sphere", (0, 0.75, 0.06), (0.37, 0.33, 0.35), HAIR, rot=(25, 0, 0)),
        part("ArmL", "Capsule", (-0.19, 0.34, 0.1), (0.07, 0.14, 0.07), SKIN, rot=(40, 0, 12)),
        part("ArmR", "Capsule", (0.19, 0.34, 0.1), (0.07, 0.14, 0.07), SKIN, rot=(40, 0, -12)),
        part("LegL", "Capsule", (-0.1, 0.06, 0.38), (0.08, 0.17, 0.08), SKIN, rot=(90, 0, 4)),
        part("LegR", "Capsule", (0.1, 0.06, 0.38), (0.08, 0.17, 0.08), SKIN, rot=(90, 0, -6)),
        part("Rest", "Cylinder", (0, 0.005, 0.1), (1.0, 0.005, 1.0), tint(0.55, 0.55, 0.85, 0.22)),
    ]
    return {"name": name, "components": [trigger([0, 0.5, 0], [1.2, 1.0, 1.2])], "children": figure}


def lying_body(name, dress):
    # On her side along x, head at +x, knees drawn up a little.
    figure = [
        part("Torso", "Capsule", (0.05, 0.17, 0), (0.3, 0.3, 0.24), dress, rot=(0, 0, 90)),
        part("Skirt", "Capsule", (-0.3, 0.15, 0.05), (0.3, 0.22, 0.34), dress, rot=(0, 10, 90)),
        part("Head", "Sphere", (0.5, 0.17, 0.02), (0.33, 0.33, 0.33), SKIN),
        part("Hair", "Sphere", (0.55, 0.2, -0.04), (0.35, 0.33, 0.33), HAIR),
        part("ArmTop", "Capsule", (0.12, 0.3, 0.12), (0.07, 0.16, 0.07), SKIN, rot=(0, 30, 80)),
        part("LegL", "Capsule", (-0.62, 0.08, 0.14), (0.08, 0.17, 0.08), SKIN, rot=(0, 35, 90)),
        part("LegR", "Capsule", (-0.66, 0.1, 0.02), (0.08, 0.17, 0.08), SKIN, rot=(0, 15, 90)),
        part("Rest", "Cylinder", (0, 0.005, 0), (1.5, 0.005, 1.0), tint(0.45, 0.7, 0.6, 0.22)),
    ]
    return {"name": name, "components": [trigger([0, 0.5, 0], [1.6, 1.0, 1.2])], "children": figure}


def body_switch():
    stone = diffuse(0.74, 0.72, 0.7)
    children = [
        part("Ring", "Cylinder", (0, 0.005, 0), (1.7, 0.005, 1.7), tint(0.58, 0.5, 0.9, 0.2)),
        part("Foot", "Cylinder", (0, 0.05, 0), (0.56, 0.05, 0.56), stone),
        part("Pedestal", "Cylinder", (0, 0.38, 0), (0.3, 0.32, 0.3), stone),
        part("Cap", "Cylinder", (0, 0.72, 0), (0.44, 0.03, 0.44), diffuse(0.62, 0.6, 0.62)),
        part("Button", "Sphere", (0, 0.86, 0), (0.26, 0.26, 0.26), glow(0.8, 0.72, 1.0, 0.85)),
        dict(part("AButton", "Sphere", (0, 2.2, 0), (0.35, 0.35, 0.35), glow(1.0, 0.95, 0.7, 0.8)), active=False),
    ]
    return {"name": "BodySwitch", "components": [trigger([0, 1, 0], [2, 2, 2])], "children": children}


def hide_area():
    # Blades spread on a sunflower spiral over a 0.5 radius, taller in the
    # middle, each leaning outwards.
    greens = [diffuse(0.36, 0.5, 0.34), diffuse(0.42, 0.56, 0.36), diffuse(0.3, 0.44, 0.32)]
    blades = [part("Tuft", "Sphere", (0, 0.02, 0), (1.05, 0.1, 1.05), diffuse(0.28, 0.38, 0.27))]
    n = 22
    for i in range(n):
        r = 0.48 * math.sqrt((i + 0.5) / n)
        a = i * 2.39996
        x, z = r * math.cos(a), r * math.sin(a)
        h = 1.9 - 0.7 * (r / 0.48) + 0.15 * math.sin(i * 1.7)
        lean = 6 + 14 * (r / 0.48)
        yaw = math.degrees(-a)
        rot = (0, yaw, -lean)
        # The blade leans about its own z after the yaw: its top moves out.
        cy = h / 2 * math.cos(math.radians(lean))
        blades.append(part("Blade%d" % i, "Cube", (x, cy, z), (0.05, h, 0.1), greens[i % 3], rot=rot))
    return {"name": "HideArea", "components": [trigger([0, 0.5, 0], [1, 1, 1])], "children": blades}


def dynamic_hide_area():
    # A round hanging curtain, its folds leaning in at the top like a small
    # tent, so that it reads from the overhead camera as a ring of cloth with
    # the girl visible in the middle. A faint mark on the floor stays when it
    # is gone.
    cloth = {"shader": "Particles/Alpha Blended", "_TintColor": [0.5, 0.42, 0.72, 0.5]}
    folds = []
    n = 12
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 0.47 + (0.03 if i % 2 else -0.03)
        folds.append(part("Fold%d" % i, "Cube", (r * math.cos(a), 0.98, r * math.sin(a)), (0.27, 1.95, 0.02),
                          cloth, rot=(-10, 90 - math.degrees(a), 0)))
    mark = [part("Mark", "Cylinder", (0, 0.005, 0), (1.25, 0.005, 1.25), tint(0.5, 0.42, 0.72, 0.16))]
    return {"name": "DynamicHideArea", "components": [trigger([0, 0.5, 0], [1, 1, 1])], "children": folds + mark}


def main():
    root = os.path.join(content_root(), "Resources", "Interact")
    write_json(os.path.join(root, "Body.json"), sitting_body("Body", diffuse(0.62, 0.6, 0.68)), indent=2)
    write_json(os.path.join(root, "Body2.json"), lying_body("Body2", diffuse(0.58, 0.64, 0.6)), indent=2)
    write_json(os.path.join(root, "BodySwitch.json"), body_switch(), indent=2)
    write_json(os.path.join(root, "HideArea.json"), hide_area(), indent=2)
    write_json(os.path.join(root, "DynamicHideArea.json"), dynamic_hide_area(), indent=2)


if __name__ == "__main__":
    main()
