#!/usr/bin/env python3
"""Writes the enemy templates content/Resources/Interact/Enemy.json,
Enemy_Invisible.json and Enemy_Aoe.json, the area attack's ground effect
content/Resources/Effect/Enemy_RangeAttack_Yuan.json and its ring meshes
content/Resources/Models/Enemy/*.obj.

The enemies are soft blobs a little taller than the girl, with a wide dark
mouth ("Xiaoguai_jichu_ Zui") and two glowing eyes ("Xiaoguai_jichu_Eye")
on a body ("Xiaoguai_jichu") whose tint the game sets from the colour
level. All three hang under one pivot, "Xiaoguai", which the clips bob,
lean and squash; the attack clips also open the mouth. Every part is a
skinned mesh renderer, so the invisible enemy can switch them all off.
Every clip animates the same channels, so a cross-fade never leaves one
behind.

The area-attack enemy is heavier and darker; its ground effect lies in the
effect's local x-y plane (the game turns it flat and scales it so a ring of
local diameter 0.6 covers the damage range).

    python3 tools/contentgen/enemies.py [CONTENT_DIR]
"""
import math
import os

from common import content_root, write_json

PIVOT = "Xiaoguai"
MOUTH = PIVOT + "/Xiaoguai_jichu_ Zui"

# Rest values of every animated channel: (path, property) -> value.
REST = {
    (PIVOT, "localPosition.y"): 0.0,
    (PIVOT, "localPosition.z"): 0.0,
    (PIVOT, "localEulerAngles.x"): 0.0,
    (PIVOT, "localEulerAngles.z"): 0.0,
    (PIVOT, "localScale.x"): 1.0,
    (PIVOT, "localScale.y"): 1.0,
    (PIVOT, "localScale.z"): 1.0,
    (MOUTH, "localScale.y"): 1.0,
}
CHANNELS = list(REST.keys())

Y, Z, LEAN, SWAY, SX, SY, SZ, MOUTH_OPEN = CHANNELS


def r4(x):
    return round(x, 4)


def full(pose):
    out = dict(REST)
    out.update(pose)
    return out


def curve(path, prop, keys):
    if all(abs(k[1] - keys[0][1]) < 1e-4 for k in keys):
        keys = [[keys[0][0], keys[0][1], 0, 0], [keys[-1][0], keys[0][1], 0, 0]]
    return {"path": path, "property": prop, "keys": [[r4(x) for x in k] for k in keys]}


def loop_clip(name, T, fn, n=16):
    """A looping clip sampled from a periodic pose function of time."""
    curves = []
    h = 1e-4
    for c in CHANNELS:
        keys = []
        for i in range(n + 1):
            t = T * i / n
            v = full(fn(t % T))[c]
            d = (full(fn((t + h) % T))[c] - full(fn((t - h) % T))[c]) / (2 * h)
            keys.append([t, v, d, d])
        keys[-1][1] = keys[0][1]
        keys[-1][2] = keys[-1][3] = keys[0][2]
        curves.append(curve(c[0], c[1], keys))
    return {"name": name, "length": T, "wrapMode": 2, "curves": curves}


def once_clip(name, poses):
    """A clip played once: key poses eased with flat tangents."""
    curves = []
    for c in CHANNELS:
        keys = [[t, full(p)[c], 0, 0] for t, p in poses]
        curves.append(curve(c[0], c[1], keys))
    return {"name": name, "length": poses[-1][0], "wrapMode": 1, "curves": curves}


def mix(a, b):
    out = dict(a)
    out.update(b)
    return out


def squash(s):
    """Volume-keeping squash: taller by s, thinner to match."""
    w = 1 / math.sqrt(s)
    return {SX: w, SY: s, SZ: w}


def wave(t, T, phase=0.0):
    return math.sin(2 * math.pi * (t / T + phase))


# ------------------------------------------------------------ clips ----
def go(t):
    T = 1.0
    p = {Y: 0.04 * abs(wave(t, T)), SWAY: 4 * wave(t, T), LEAN: 4}
    p.update(squash(1 + 0.04 * wave(t, T / 2, 0.25)))
    return p


def standby(t):
    T = 1.6
    p = {Y: 0.015 * (1 + wave(t, T))}
    p.update(squash(1 + 0.03 * wave(t, T)))
    return p


def run(t):
    T = 0.5
    p = {Y: 0.1 * abs(wave(t, T)), LEAN: 14 + 3 * wave(t, T / 2), SWAY: 5 * wave(t, T)}
    p.update(squash(1 + 0.08 * wave(t, T / 2, 0.25)))
    return p


def chew(t):
    # Attack02: eating, the mouth working, the body rocking.
    T = 0.6
    p = {LEAN: 10 + 6 * wave(t, T), MOUTH_OPEN: 1.35 + 0.45 * wave(t, T), Y: 0.02 * abs(wave(t, T))}
    p.update(squash(1 - 0.06 * wave(t, T)))
    return p


def lunge():
    # Attack01 (0.867 s): rear back with the mouth wide, then snap forward.
    return [
        (0.0, {}),
        (0.3, mix(squash(1.12), {LEAN: -14, MOUTH_OPEN: 2.4, Y: 0.08})),
        (0.55, mix(squash(0.85), {LEAN: 28, Z: 0.35, MOUTH_OPEN: 2.6})),
        (0.867, mix(squash(0.9), {LEAN: 22, Z: 0.25, MOUTH_OPEN: 1.6})),
    ]


def gulp():
    # Attack03 (0.433 s): the mouth shuts on her and the body swells.
    return [
        (0.0, mix(squash(0.9), {LEAN: 22, Z: 0.25, MOUTH_OPEN: 1.6})),
        (0.2, mix(squash(1.15), {LEAN: 6, Z: 0.1, MOUTH_OPEN: 0.5})),
        (0.433, mix(squash(1.0), {LEAN: 10, MOUTH_OPEN: 1.0})),
    ]


def rise():
    # FW_Action01 (0.9 s): rear up, tall and thin.
    return [(0.0, {}), (0.5, mix(squash(1.22), {Y: 0.2, LEAN: -10, MOUTH_OPEN: 1.8})),
            (0.9, mix(squash(1.28), {Y: 0.26, LEAN: -12, MOUTH_OPEN: 2.0}))]


def charge(t):
    # FW_Action02: held high, trembling.
    T = 0.2
    p = {Y: 0.26, LEAN: -12, SWAY: 3 * wave(t, T), MOUTH_OPEN: 2.0 + 0.2 * wave(t, T)}
    p.update(squash(1.28 + 0.03 * wave(t, T, 0.25)))
    return p


def slam():
    # FW_Action03 (0.6 s): crash down flat.
    return [(0.0, mix(squash(1.28), {Y: 0.26, LEAN: -12, MOUTH_OPEN: 2.0})),
            (0.25, mix(squash(0.62), {Y: 0.0, LEAN: 8, MOUTH_OPEN: 0.6})),
            (0.6, mix(squash(0.75), {LEAN: 4, MOUTH_OPEN: 0.8}))]


def pound(t):
    # FW_Action04: flattened, pulsing with the blast.
    T = 0.25
    p = {LEAN: 4, MOUTH_OPEN: 0.8}
    p.update(squash(0.75 + 0.05 * wave(t, T)))
    return p


def ease(t):
    # FW_ActionEase: getting its breath back.
    T = 1.2
    p = {Y: 0.01 * (1 + wave(t, T)), LEAN: 3 + 2 * wave(t, T), MOUTH_OPEN: 1.2 + 0.2 * wave(t, T)}
    p.update(squash(0.92 + 0.06 * wave(t, T)))
    return p


def common_clips():
    return [loop_clip("Go", 1.0, go), loop_clip("Standby", 1.6, standby), loop_clip("Run", 0.5, run)]


def chaser_clips():
    return common_clips() + [once_clip("Attack01", lunge()), loop_clip("Attack02", 0.6, chew),
                             once_clip("Attack03", gulp())]


def aoe_clips():
    return common_clips() + [once_clip("FW_Action01", rise()), loop_clip("FW_Action02", 0.2, charge),
                             once_clip("FW_Action03", slam()), loop_clip("FW_Action04", 0.25, pound),
                             loop_clip("FW_ActionEase", 1.2, ease)]


# ------------------------------------------------------------ model ----
def skinned(name, pos, scale, material, mesh="Sphere", rot=None):
    n = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "engine.SkinnedMeshRenderer", "mesh": mesh, "materials": material}]}
    if rot:
        n["rotation"] = rot
    return n


def eye_material():
    return {"shader": "Custom/Glow", "_TintColor": [1.0, 0.86, 0.42, 1.0]}


def creature(name, body_material, size, mouth_tint, extra=None):
    """size: (width, height) of the body; the mouth and eyes sit on its front."""
    w, hgt = size
    r = w / 2
    eye_y = hgt * 0.84
    eye_z = r * 0.62
    parts = [
        skinned("Xiaoguai_jichu", [0, hgt / 2, 0], [w, hgt, w], body_material),
        # A wide mouth across the lower front, under a pivot of scale 1 that
        # the clips stretch to open it.
        {"name": "Xiaoguai_jichu_ Zui", "position": [0, hgt * 0.5, r * 0.9], "children": [
            skinned("Mouth", [0, 0, 0], [w * 0.7, hgt * 0.2, 0.2], rot=[-20, 0, 0], material=
                    {"shader": "Particles/Alpha Blended", "_TintColor": mouth_tint}),
        ]},
        {"name": "Xiaoguai_jichu_Eye", "position": [0, eye_y, eye_z], "children": [
            skinned("EyeL", [-w * 0.19, 0, 0], [0.2, 0.14, 0.24], eye_material(), rot=[-35, 0, 0]),
            skinned("EyeR", [w * 0.19, 0, 0], [0.2, 0.14, 0.24], eye_material(), rot=[-35, 0, 0]),
        ]},
    ]
    if extra:
        parts += extra
    return {
        "name": name,
        "components": [
            # The eat trigger: she is caught when she touches the body.
            {"type": "engine.BoxCollider", "center": [0, hgt / 2, 0], "size": [w * 0.9, hgt, w * 0.9],
             "isTrigger": True},
        ],
        "children": [{"name": PIVOT, "children": parts}],
    }


def with_clips(node, clips):
    node["components"].append({"type": "engine.Animation", "clip": "Standby", "playAutomatically": True,
                               "wrapMode": 2, "clips": clips})
    return node


def enemy():
    mat = {"shader": "Custom/Enemy", "_Color": [0.67, 0.7, 0.85], "_Alpha_Slider": 1}
    return with_clips(creature("Enemy", mat, (1.0, 1.3), [0.16, 0.03, 0.06, 0.48]), chaser_clips())


def enemy_invisible():
    mat = {"shader": "Custom/Fresnel", "_Color": [0.78, 0.86, 0.98, 0.85], "_RimColor": [0.6, 0.85, 1.0, 1],
           "_Fresnel_Mul": 1, "_Alpha_Slider": 1}
    return with_clips(creature("Enemy_Invisible", mat, (1.0, 1.3), [0.1, 0.05, 0.16, 0.45]), chaser_clips())


def enemy_aoe():
    mat = {"shader": "Custom/Enemy", "_Color": [0.36, 0.3, 0.42], "_Alpha_Slider": 1}
    dark = {"shader": "Diffuse", "_Color": [0.22, 0.18, 0.26]}
    horns = [skinned("HornL", [-0.32, 1.38, 0.05], [0.16, 0.34, 0.16], dark, rot=[0, 0, 24]),
             skinned("HornR", [0.32, 1.38, 0.05], [0.16, 0.34, 0.16], dark, rot=[0, 0, -24])]
    return with_clips(creature("Enemy_Aoe", mat, (1.35, 1.45), [0.3, 0.05, 0.02, 0.48], horns), aoe_clips())


# ----------------------------------------------------------- effect ----
def annulus_obj(name, inner, outer, n=48):
    """A flat ring (or disc, inner 0) in the x-y plane, drawn from both sides."""
    lines = ["# %s: written by tools/contentgen/enemies.py" % name, "g " + name]
    for i in range(n):
        a = 2 * math.pi * i / n
        lines.append("v %.4f %.4f 0" % (outer * math.cos(a), outer * math.sin(a)))
        lines.append("v %.4f %.4f 0" % (inner * math.cos(a), inner * math.sin(a)))
    for i in range(n):
        o0, i0 = 2 * i + 1, 2 * i + 2
        o1, i1 = 2 * ((i + 1) % n) + 1, 2 * ((i + 1) % n) + 2
        for a, b, c in ((o0, i0, o1), (i0, i1, o1)):
            lines.append("f %d %d %d" % (a, b, c))
            lines.append("f %d %d %d" % (a, c, b))
    return "\n".join(lines) + "\n"


def range_attack():
    # Ring diameter 0.6 in local units = the damage range once scaled.
    # Blended, not added: added light washes out to white on the pale floors
    # of the early chapters and the ring loses its warning colour.
    ring = {"name": "Ring", "position": [0, 0, 0.005], "children": [
        {"name": "Edge", "components": [
            {"type": "engine.MeshFilter", "mesh": "Models/Enemy/RingEdge"},
            {"type": "engine.MeshRenderer", "castShadows": False, "receiveShadows": False,
             "materials": {"shader": "Unlit/Transparent", "_Color": [1.0, 0.38, 0.16, 0.85]}}]},
        {"name": "Zone", "position": [0, 0, 0.001], "components": [
            {"type": "engine.MeshFilter", "mesh": "Models/Enemy/RingZone"},
            {"type": "engine.MeshRenderer", "castShadows": False, "receiveShadows": False,
             "materials": {"shader": "Unlit/Transparent", "_Color": [0.95, 0.32, 0.14, 0.22]}}]},
    ]}
    blast = {"name": "Blast", "components": [
        {"type": "engine.ParticleSystem", "duration": 0.4, "loop": False, "playOnAwake": False,
         "startLifetime": 0.6, "startSpeed": 0.6, "startSize": 0.14, "startColor": [1.0, 0.55, 0.25, 0.9],
         "maxParticles": 120, "emissionRate": 120, "burstCount": 40, "shape": "Cone", "shapeRadius": 0.28,
         "shapeAngle": 12, "endSize": 0.3, "fadeOut": True, "worldSpace": False},
        {"type": "engine.ParticleSystemRenderer",
         "materials": {"shader": "Particles/Additive", "_TintColor": [1.0, 0.45, 0.2, 0.5]}}],
        "children": [{"name": "Dust", "components": [
            {"type": "engine.ParticleSystem", "duration": 0.4, "loop": False, "playOnAwake": False,
             "startLifetime": 0.9, "startSpeed": 0.15, "startSize": 0.2, "startColor": [0.62, 0.52, 0.5, 0.6],
             "maxParticles": 40, "emissionRate": 0, "burstCount": 30, "shape": "Sphere", "shapeRadius": 0.2,
             "endSize": 0.25, "fadeOut": True, "worldSpace": False},
            {"type": "engine.ParticleSystemRenderer",
             "materials": {"shader": "Particles/Alpha Blended", "_TintColor": [0.5, 0.45, 0.45, 0.4]}}]}]}
    return {"name": "Enemy_RangeAttack_Yuan",
            "components": [{"type": "pellum.levelmaker.EnemyAoeEffectCtr", "range": {"ref": "Ring"},
                            "effect": {"ref": "Blast"}}],
            "children": [ring, blast]}


def main():
    content = content_root()
    res = os.path.join(content, "Resources")
    write_json(os.path.join(res, "Interact", "Enemy.json"), enemy())
    write_json(os.path.join(res, "Interact", "Enemy_Invisible.json"), enemy_invisible())
    write_json(os.path.join(res, "Interact", "Enemy_Aoe.json"), enemy_aoe())
    write_json(os.path.join(res, "Effect", "Enemy_RangeAttack_Yuan.json"), range_attack())
    models = os.path.join(res, "Models", "Enemy")
    os.makedirs(models, exist_ok=True)
    with open(os.path.join(models, "RingEdge.obj"), "w") as f:
        f.write(annulus_obj("RingEdge", 0.26, 0.3))
    with open(os.path.join(models, "RingZone.obj"), "w") as f:
        f.write(annulus_obj("RingZone", 0.0, 0.26))


if __name__ == "__main__":
    main()
