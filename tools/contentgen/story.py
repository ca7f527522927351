#!/usr/bin/env python3
"""Writes the story content: the story camera "StroyCamera", the story
figures and effects under Resources/Story/, the story assets of the levels
that exist (Story-1-1, NoStory-1-1, Story-1-2), the test stories under
tests/storymaker/content/, and the talk lines of the whole arc into the four
localisation files (between the "story lines" markers).

Story assets are written in the form the game reads (SMAssets): one action
per line of the timeline below, times in seconds of story time.

    python3 tools/contentgen/story.py [CONTENT_DIR]
"""
import math
import os
import re

from common import content_root, write_json
from story_lines import LANGUAGES, LINES

# ------------------------------------------------------------- camera ----
# The rig sits on the floor (y 0) at what the camera looks at; the camera
# hangs 15.6 back along the rig's forward, so the rig's rotation is the view
# angle: the template's (45, 90, 0) is the overlook camera's angle, a
# Roate to (0, -90, 0) gives the side view. It draws over the follow camera.
CAMERA_DISTANCE = 15.6


def stroy_camera():
    return {
        "name": "StroyCamera",
        "rotation": [45, 90, 0],
        "components": [{"type": "pellum.storymaker.SMCameraCtr"}],
        "children": [{
            "name": "Camera",
            "position": [0, 0, -CAMERA_DISTANCE],
            "components": [{
                "type": "engine.Camera", "orthographic": True, "orthographicSize": 3.2, "fieldOfView": 45,
                "nearClipPlane": 0.3, "farClipPlane": 200, "depth": 1, "clearFlags": "SolidColor",
                "backgroundColor": [0.13, 0.15, 0.2, 1], "cullingMask": -1,
            }],
        }],
    }


# ------------------------------------------------------------ figures ----
def r4(v):
    v = round(v, 4)
    return 0.0 if v == 0 else v


def loop_curve(path, prop, T, fn, n=16):
    keys = []
    h = 1e-4
    for i in range(n + 1):
        t = T * i / n
        d = (fn((t + h) % T) - fn((t - h) % T)) / (2 * h)
        keys.append([r4(t), r4(fn(t % T)), r4(d), r4(d)])
    keys[-1][1] = keys[0][1]
    return {"path": path, "property": prop, "keys": keys}


def const(path, prop, v, T):
    return {"path": path, "property": prop, "keys": [[0, v, 0, 0], [T, v, 0, 0]]}


# Every eater clip drives the same channels, so cross-fades never leave one behind.
def eater_clip(name, T, bob=0.0, squash=0.0, lean=0.0, sway=0.0, tilt=0.0, eyes=1.0, low=0.0, rate=1):
    w = 2 * math.pi / T
    return {"name": name, "length": T, "wrapMode": 2, "curves": [
        loop_curve("Body", "localPosition.y", T, lambda t: low + bob * max(0.0, math.sin(w * t * rate))),
        loop_curve("Body", "localScale.y", T, lambda t: 1 + low * 1.2 + squash * math.sin(w * t * rate)),
        loop_curve("Body", "localScale.x", T, lambda t: 1 - low * 0.4 - squash * 0.6 * math.sin(w * t * rate)),
        loop_curve("Body", "localEulerAngles.x", T, lambda t: lean),
        loop_curve("Body", "localEulerAngles.z", T, lambda t: sway * math.sin(w * t) + tilt * math.sin(w * t * 0.5)),
        const("Body/Eyes", "localScale.y", eyes, T),
    ]}


def glow(color):
    return [{"shader": "Custom/Glow", "_TintColor": color}]


def sphere(name, pos, scale, materials):
    return {"name": name, "position": pos, "scale": scale,
            "components": [{"type": "engine.MeshFilter", "mesh": "Sphere"},
                           {"type": "engine.MeshRenderer", "materials": materials}]}


def eater():
    """A soft blob a little taller than the girl, with a wide mouth and two
    glowing eyes. Clips: Idle, Creep (its walk), Listen, Sleep."""
    body = {"name": "Body", "children": [
        sphere("Blob", [0, 0.75, 0], [1.1, 1.5, 1.1], [{"shader": "Custom/Enemy", "_Color": [0.4, 0.38, 0.52],
                                                        "_Alpha_Slider": 1}]),
        sphere("Mouth", [0, 0.8, 0.5], [0.6, 0.18, 0.12], glow([0.35, 0.05, 0.08, 0.9])),
        {"name": "Eyes", "position": [0, 1.15, 0.45], "children": [
            sphere("EyeL", [-0.2, 0, 0], [0.16, 0.16, 0.1], glow([1.0, 0.9, 0.5, 1.0])),
            sphere("EyeR", [0.2, 0, 0], [0.16, 0.16, 0.1], glow([1.0, 0.9, 0.5, 1.0])),
        ]},
    ]}
    clips = [
        eater_clip("Idle", 2.4, squash=0.03),
        eater_clip("Creep", 1.0, bob=0.07, squash=0.05, lean=8, sway=6, rate=2),
        eater_clip("Listen", 3.0, squash=0.02, lean=16, tilt=14, eyes=1.25),
        eater_clip("Sleep", 4.0, squash=0.04, eyes=0.12, low=-0.12),
    ]
    return {"name": "Eater", "components": [{"type": "engine.Animation", "clip": "Idle", "playAutomatically": True,
                                             "wrapMode": 2, "clips": clips}],
            "children": [body]}


def particles(name, fields, tint):
    ps = {"type": "engine.ParticleSystem", "playOnAwake": False, "loop": True, "worldSpace": True,
          "fadeOut": True}
    ps.update(fields)
    return {"name": name, "components": [ps, {"type": "engine.ParticleSystemRenderer",
                                              "materials": {"shader": "Particles/Additive", "_TintColor": tint}}]}


def dust():
    """Motes drifting in the lamp light of a still room."""
    return particles("Fx_Dust", {"duration": 4, "startLifetime": 3.5, "startSpeed": 0.08, "startSize": 0.07,
                                 "endSize": 0.05, "startColor": [1.0, 0.95, 0.85, 0.6], "maxParticles": 80,
                                 "emissionRate": 14, "shape": "Sphere", "shapeRadius": 1.8},
                     [0.6, 0.55, 0.45, 0.35])


def notes():
    """Warm sparks rising from her while she hums."""
    return particles("Fx_Hum", {"duration": 2, "startLifetime": 1.6, "startSpeed": 0.45, "startSize": 0.12,
                                "endSize": 0.03, "startColor": [1.0, 0.85, 0.55, 0.9], "maxParticles": 40,
                                "emissionRate": 9, "shape": "Cone", "shapeRadius": 0.15},
                     [0.8, 0.6, 0.3, 0.5])


# ------------------------------------------------------------ stories ----
# The chapter card of a chapter's first level covers the first seconds of
# its opening story: nothing is said before it has gone.
CARD_SECONDS = 7.0

GIRL = "Player/Girl"
EATER = "Story/Eater"
DUST = "Story/Fx_Dust"
HUM = "Story/Fx_Hum"


def act(kind, start, duration, **fields):
    a = {"type": kind, "startTime": start, "duration": duration}
    a.update(fields)
    return a


def talk(key, start, duration):
    return act("SATalk", start, duration, text=key)


def story(trigger, actions, length=None, **fields):
    s = {"triggerType": trigger, "GotoNextLevel": False, "triggerPos": [0, 0, 0], "triggerEuler": [0, 0, 0],
         "triggerSize": [1, 1, 1]}
    s.update(fields)
    s["length"] = length if length is not None else max(a["startTime"] + a["duration"] for a in actions)
    s["actionList"] = actions
    return s


def story_1_1():
    """The opening. She lies asleep where she will stand (the start point,
    facing the door) while the chapter card shows; wakes, looks round, hums;
    an eater creeps to the doorway, listens, and goes. The camera ends where
    the follow camera begins, so the level takes over without a jump."""
    start = [-3, 0, 0]
    handover = [-2.08, 0, -1.1]  # what the follow camera looks at when she stands at the start point
    d = CARD_SECONDS
    T = d + 18.0
    return story("LevelBegin", [
        act("SACameraFocus", 0, T, cameraType="Postion", pos=start),
        act("SACameraMove", d, 9, cameraType="Zoom", size=6),
        act("SABorn", 0, T, obj=GIRL, pos=start, euler=[0, 90, 0], anim="Idel"),
        act("SAAnimation", 0, d + 1.6, obj=GIRL, anim="Story_Sleep", loopType="Restart"),
        act("SABorn", 0, T, obj=DUST, pos=[-2, 0.6, 0]),
        act("SAParticle", 0, T, obj=DUST),
        act("SAAudio", d + 0.3, 3.6, clip="Audio/story/wake"),
        act("SAAnimation", d + 1.6, 3.2, obj=GIRL, anim="Story_WakeUp"),
        talk("#Story_1_1_a", d + 2.4, 2.4),
        act("SAAnimation", d + 5.0, 3.6, obj=GIRL, anim="Story_LookAround", loopType="Restart"),
        talk("#Story_1_1_b", d + 5.2, 2.4),
        talk("#Story_1_1_c", d + 7.8, 2.6),
        act("SAAnimation", d + 9.0, 4.0, obj=GIRL, anim="Story_Hum", loopType="Restart"),
        act("SABorn", d + 9.0, 4.0, obj=HUM, pos=[-2.95, 1.25, 0], euler=[-90, 0, 0]),
        act("SAParticle", d + 9.0, 4.0, obj=HUM),
        act("SAAudio", d + 9.0, 4.0, clip="Audio/story/hum"),
        act("SACameraMove", d + 10.6, 2.2, cameraType="Move", points=[start, [1.0, 0, 0]]),
        act("SABorn", d + 10.6, T - d - 10.6, obj=EATER, pos=[13, 0, 0], euler=[0, -90, 0], anim="Idle"),
        act("SAMove", d + 10.6, 3.2, obj=EATER, anim="Creep", points=[[13, 0, 0], [7.0, 0, 0]]),
        talk("#Story_1_1_d", d + 12.6, 2.2),
        act("SAAnimation", d + 13.8, 2.0, obj=EATER, anim="Listen", loopType="Restart"),
        talk("#Story_1_1_e", d + 15.0, 2.6),
        act("SARotate", d + 15.8, 0.8, obj=EATER, euler=[0, 180, 0], anim="Creep"),
        act("SAMove", d + 16.6, 1.4, obj=EATER, anim="Creep", points=[[7.0, 0, 0], [10.4, 0, 0]]),
        act("SACameraMove", d + 15.4, 2.4, cameraType="Move", points=[[1.0, 0, 0], handover]),
    ], length=T)


def nostory_1_1():
    """Played at the level's start once the opening was seen: a reminder."""
    return story("LevelBegin", [talk("#NoStory_1_1", 1.2, 2.6)])


def story_1_2():
    """The end of the side-view corridor. Side-view end points play no
    level-end story, so this one is a Position story that ends the level:
    as she comes into the last room the camera holds on an eater asleep by
    the crates; she tiptoes past it and out, and the screen fades to black."""
    T = 9.6
    box = {"triggerPos": [0, 0, 35.0], "triggerEuler": [0, 0, 0], "triggerSize": [1.6, 1.6, 1.6]}
    return story("Position", [
        act("SACameraMove", 0, 0, cameraType="Roate", euler=[0, -90, 0]),
        act("SACameraMove", 0, T, cameraType="Move", points=[[0, 1.3, 33.0], [0, 1.3, 36.5]]),
        act("SACameraMove", 0, 4.0, cameraType="Zoom", size=4.2),
        act("SABorn", 0, T, obj=EATER, pos=[-3.0, 0, 34.6], euler=[0, 90, 0], anim="Sleep"),
        act("SABorn", 0, T, obj=GIRL, pos=[0, 0, 32.4], euler=[0, 0, 0], anim="Idel"),
        act("SABorn", 0, T, obj=DUST, pos=[-1.5, 1.6, 34.5]),
        act("SAParticle", 0, T, obj=DUST),
        act("SAMove", 0, 2.2, obj=GIRL, anim="Go", points=[[0, 0, 32.4], [0, 0, 33.6]]),
        act("SAAnimation", 2.2, 2.6, obj=GIRL, anim="Story_LookAround", loopType="Restart"),
        talk("#Story_1_2_a", 0.6, 2.4),
        talk("#Story_1_2_b", 3.2, 2.4),
        talk("#Story_1_2_c", 5.8, 2.6),
        act("SAMove", 4.8, 4.8, obj=GIRL, anim="Go", points=[[0, 0, 33.6], [0, 0, 41.0]]),
    ], GotoNextLevel=True, length=T, **box)


# Test stories (tests/storymaker/content/<case>/Resources/Story-1-1.json),
# read with --content-extra over the shipped Level-1-1 (an overlook level,
# so its end point plays a level-end story).
BOX = {"triggerPos": [11, 0, 0], "triggerEuler": [0, 0, 0], "triggerSize": [1.6, 1.6, 1.6]}


def story_box(next_level):
    """Walking into corridor 1 (a box reaching 2.56 from x 11): an eater
    crosses room B while she is away."""
    return story("Position", [
        act("SACameraFocus", 0, 4.0, cameraType="Postion", pos=[20, 0, 1]),
        act("SABorn", 0, 4.0, obj=EATER, pos=[18, 0, 4], euler=[0, 90, 0], anim="Idle"),
        act("SAMove", 0.2, 3.4, obj=EATER, anim="Creep", points=[[18, 0, 4], [22, 0, 4], [24, 0, 0]]),
        talk("#Story_Test_Next" if next_level else "#Story_Test_Box", 0.4, 3.0),
    ], GotoNextLevel=next_level, **BOX)


def story_level_end():
    """At the end point: the camera stays on the porch while an eater comes
    out of the corridor behind her; the screen fades to black over the last
    blackScreenTime and the next level starts."""
    return story("LevelEnd", [
        act("SACameraFocus", 0, 6.0, cameraType="Postion", pos=[22, 0, 24]),
        act("SABorn", 0, 6.0, obj=EATER, pos=[22, 0, 14], euler=[0, 0, 0], anim="Idle"),
        act("SAMove", 0.4, 4.0, obj=EATER, anim="Creep", points=[[22, 0, 14], [22, 0, 22]]),
        act("SAAnimation", 4.4, 1.6, obj=EATER, anim="Listen", loopType="Restart"),
        talk("#Story_1_1_e", 1.0, 2.6),
    ])


def story_every_action():
    """One action of every kind (and every camera kind), for the run that
    checks they all play: LevelBegin on Level-1-1."""
    start = [-3, 0, 0]
    return story("LevelBegin", [
        act("SABorn", 0, 6, obj=GIRL, pos=start, euler=[0, 90, 0], anim="Idel"),
        act("SABorn", 0, 6, obj=DUST, pos=[-3, 0.6, 0]),
        act("SABorn", 0.5, 5.5, obj=EATER, pos=[2, 0, 2], euler=[0, -90, 0], anim="Idle", dontDestroy=True),
        act("SAAnimation", 0.2, 1.5, obj=GIRL, anim="Story_Hum", loopType="Pingpong"),
        act("SAMove", 1.0, 2.0, obj=EATER, anim="Creep", points=[[2, 0, 2], [0, 0, 2], [0, 0, 0.8]]),
        act("SARotate", 3.0, 1.0, obj=EATER, euler=[0, 90, 0]),
        act("SAAudio", 0.2, 2.0, clip="Audio/story/hum"),
        act("SACameraFocus", 0, 2.0, cameraType="Target", obj=GIRL),
        act("SACameraFocus", 2.0, 0.5, cameraType="Postion", pos=[-1, 0, 1]),
        act("SACameraMove", 2.5, 1.5, cameraType="Move", points=[[-1, 0, 1], [-2, 0, 0]]),
        act("SACameraMove", 2.5, 1.5, cameraType="Roate", euler=[45, 60, 0]),
        act("SACameraMove", 0, 4.0, cameraType="Zoom", size=5),
        act("SAParticle", 0.5, 4.0, obj=DUST),
        talk("#Story_1_1_b", 0.5, 2.0),
        act("SATalk", 3.0, 2.0, text="#Story_1_1_d", layout="Center", enable=True),
        act("SATalk", 0, 30, text="#Story_1_1_e", enable=False),
    ])


# ------------------------------------------------------- localisation ----
BEGIN = "  <!-- story lines: written by tools/contentgen/story.py -->\n"
END = "  <!-- end of story lines -->\n"


def xml_escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def write_lines(content):
    for i, lang in enumerate(LANGUAGES, 1):
        path = os.path.join(content, "Package", "Localization", lang, "UI.xml")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        text = re.sub(re.escape(BEGIN) + ".*?" + re.escape(END), "", text, flags=re.S)
        block = BEGIN + "".join('  <text id="%s">%s</text>\n' % (row[0], xml_escape(row[i])) for row in LINES) + END
        text = text.replace("</texts>", block + "</texts>")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def main():
    content = content_root()
    res = os.path.join(content, "Resources")
    write_json(os.path.join(res, "StroyCamera.json"), stroy_camera())
    write_json(os.path.join(res, "Story", "Eater.json"), eater())
    write_json(os.path.join(res, "Story", "Fx_Dust.json"), dust())
    write_json(os.path.join(res, "Story", "Fx_Hum.json"), notes())
    write_json(os.path.join(res, "Story-1-1.json"), story_1_1())
    write_json(os.path.join(res, "NoStory-1-1.json"), nostory_1_1())
    write_json(os.path.join(res, "Story-1-2.json"), story_1_2())
    tests = os.path.join(content, "..", "tests", "storymaker", "content")
    for case, s in (("position", story_box(False)), ("position-next", story_box(True)),
                    ("level-end", story_level_end()), ("every-action", story_every_action())):
        write_json(os.path.join(tests, case, "Resources", "Story-1-1.json"), s)
    write_lines(content)


if __name__ == "__main__":
    main()
