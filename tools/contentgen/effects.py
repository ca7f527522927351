#!/usr/bin/env python3
"""Writes the effect templates under content/Resources/Effect and the
preload list Effect/PreloadList.json.

Footprints and ripples are one flat quad on the ground whose material is a
4 x 4 sprite sheet ("Custom/SpriteSheet", frame "_Frame" 0..15, stepped by
the footstep code). The effect's root is placed with its origin on the
ground; the quad sits 2 cm above it so it never fights with the floor.

    python3 tools/contentgen/effects.py [CONTENT_DIR]
"""
import json
import os

from common import content_root, write_json


def sprite_effect(name, texture, tint, size):
    return {
        "name": name,
        "children": [{
            "name": "Sprite",
            "position": [0, 0.02, 0],
            "rotation": [90, 0, 0],
            "scale": [size, size, 1],
            "components": [
                {"type": "engine.MeshFilter", "mesh": "Quad"},
                {"type": "engine.MeshRenderer", "castShadows": False, "receiveShadows": False,
                 "materials": {"shader": "Custom/SpriteSheet", "_MainTex": texture, "_TintColor": tint,
                               "_Frame": 0, "_Cols": 4, "_Rows": 4}},
            ],
        }],
    }


def particles(name, fields, material, children=None, position=None):
    n = {"name": name,
         "components": [dict({"type": "engine.ParticleSystem"}, **fields),
                        {"type": "engine.ParticleSystemRenderer", "materials": material}]}
    if children:
        n["children"] = children
    if position:
        n["position"] = position
    return n


FOG = "Textures/Effect/FogSpread"
RIPPLE = "Textures/Effect/WaterRipple"

# Walking prints, and the larger ones of running ("_R1.5": one and a half
# times the size). Chapter 1 mist is cool white, chapter 2 mossy.
SPRITES = [
    ("S01_FogSpread", FOG, [0.86, 0.9, 1.0, 0.6], 0.6),
    ("S01_FogSpread_R1.5", FOG, [0.86, 0.9, 1.0, 0.6], 0.9),
    ("S02_FogSpread", FOG, [0.78, 0.92, 0.8, 0.55], 0.6),
    ("S02_FogSpread_R1.5", FOG, [0.78, 0.92, 0.8, 0.55], 0.9),
    ("S02_WaterRipple_R", RIPPLE, [0.92, 0.98, 1.0, 0.95], 0.8),
    ("S02_WaterRipple_R1.5", RIPPLE, [0.92, 0.98, 1.0, 0.95], 1.2),
]


def soul():
    # A small drifting light: the girl's soul on its way to a body.
    return particles("S04_Soul", {
        "duration": 1, "loop": True, "startLifetime": 0.7, "startSpeed": 0.25, "startSize": 0.35,
        "startColor": [0.75, 0.85, 1.0, 0.8], "maxParticles": 60, "emissionRate": 40, "shape": "Sphere",
        "shapeRadius": 0.12, "endSize": 0.2, "fadeOut": True, "worldSpace": True},
        {"shader": "Particles/Additive", "_TintColor": [0.5, 0.6, 0.9, 0.35]},
        children=[{"name": "Core", "scale": [0.25, 0.25, 0.25], "components": [
            {"type": "engine.MeshFilter", "mesh": "Sphere"},
            {"type": "engine.MeshRenderer", "castShadows": False,
             "materials": {"shader": "Custom/Glow", "_TintColor": [0.7, 0.82, 1.0, 0.55]}}]}])


def probe():
    # A flat ring of light on the floor; the game scales it up to 5.
    return {"name": "S04_ProbeEffect", "children": [{
        "name": "Ring", "position": [0, 0.02, 0], "rotation": [90, 0, 0], "scale": [1, 1, 1],
        "components": [
            {"type": "engine.MeshFilter", "mesh": "Quad"},
            {"type": "engine.MeshRenderer", "castShadows": False, "receiveShadows": False,
             "materials": {"shader": "Custom/SpriteSheet", "_MainTex": RIPPLE,
                           "_TintColor": [0.7, 0.85, 1.0, 0.8], "_Frame": 9, "_Cols": 4, "_Rows": 4}}]}]}


def lens_drop(i):
    # Water drops running down the lens of the side camera (child of the
    # camera, a little in front of it).
    x, y, s = [(-0.25, 0.15, 0.09), (0.3, -0.05, 0.07), (0.05, 0.25, 0.11)][i - 1]
    return particles("jingtoushuidi_%d" % i, {
        "duration": 1.5, "loop": False, "startLifetime": 1.4, "startSpeed": 0.05, "startSize": s,
        "startColor": [0.85, 0.92, 1.0, 0.5], "gravityModifier": 0.02, "maxParticles": 4,
        "emissionRate": 0, "burstCount": 2, "shape": "Sphere", "shapeRadius": 0.05, "endSize": 0.9,
        "fadeOut": True, "worldSpace": False},
        {"shader": "Particles/Alpha Blended", "_TintColor": [0.8, 0.9, 1.0, 0.5]},
        position=[x, y, 0.6])


# Every effect name the game asks for; names without a template here are
# authored with their game components elsewhere.
PRELOAD = [s[0] for s in SPRITES] + ["Enemy_RangeAttack_Yuan", "S04_Soul", "S04_ProbeEffect",
                                     "jingtoushuidi_1", "jingtoushuidi_2", "jingtoushuidi_3"]


def main():
    content = content_root()
    eff = os.path.join(content, "Resources", "Effect")
    for s in SPRITES:
        write_json(os.path.join(eff, s[0] + ".json"), sprite_effect(*s))
    write_json(os.path.join(eff, "S04_Soul.json"), soul())
    write_json(os.path.join(eff, "S04_ProbeEffect.json"), probe())
    for i in (1, 2, 3):
        write_json(os.path.join(eff, "jingtoushuidi_%d.json" % i), lens_drop(i))
    write_json(os.path.join(eff, "PreloadList.json"), PRELOAD)


if __name__ == "__main__":
    main()
