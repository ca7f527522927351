#!/usr/bin/env python3
"""Writes the girl's model template (content/Resources/Player/Girl.json) and
her dress mesh (content/Resources/Models/Girl/Dress.obj).

The model is built from primitives on a small bone hierarchy named like the
usual biped rig (the footstep component looks up the toe bones by name).
Every clip animates the same set of bone channels, so a cross-fade between
any two clips never leaves a channel behind.

Clips are written as sampled scalar curves with explicit tangents: loops are
periodic functions sampled evenly (tangents from the function itself, so the
wrap is seamless); one-shot clips are key poses eased with zero tangents.

    python3 tools/contentgen/girl.py [CONTENT_DIR]
"""
import math
import os

from common import content_root, write_json

# ---------------------------------------------------------------- rig ----
SPINE = "Bip001/Bip001 Pelvis/Bip001 Spine"
HEAD = SPINE + "/Bip001 Neck/Bip001 Head"
ARM = {s: SPINE + "/Bip001 %s UpperArm" % s for s in "LR"}
FORE = {s: ARM[s] + "/Bip001 %s Forearm" % s for s in "LR"}
THIGH = {s: "Bip001/Bip001 Pelvis/Bip001 %s Thigh" % s for s in "LR"}
CALF = {s: THIGH[s] + "/Bip001 %s Calf" % s for s in "LR"}
FOOT = {s: CALF[s] + "/Bip001 %s Foot" % s for s in "LR"}

HIP_Y = 0.52  # rest height of the pelvis above the feet

# Rest values of every animated channel: (path, property) -> value.
REST = {
    ("Bip001", "localPosition.y"): HIP_Y,
    ("Bip001", "localPosition.z"): 0.0,
    ("Bip001", "localEulerAngles.x"): 0.0,
    ("Bip001", "localEulerAngles.z"): 0.0,
    ("Bip001/Bip001 Pelvis", "localEulerAngles.y"): 0.0,
    ("Bip001/Bip001 Pelvis", "localEulerAngles.z"): 0.0,
    (SPINE, "localEulerAngles.x"): 0.0,
    (SPINE, "localEulerAngles.y"): 0.0,
    (SPINE, "localEulerAngles.z"): 0.0,
    (HEAD, "localEulerAngles.x"): 0.0,
    (HEAD, "localEulerAngles.y"): 0.0,
    (HEAD, "localEulerAngles.z"): 0.0,
}
for s, out in (("L", -1), ("R", 1)):
    REST[(ARM[s], "localEulerAngles.x")] = 0.0
    REST[(ARM[s], "localEulerAngles.z")] = 7.0 * out
    REST[(FORE[s], "localEulerAngles.x")] = -8.0
    REST[(THIGH[s], "localEulerAngles.x")] = 0.0
    REST[(THIGH[s], "localEulerAngles.z")] = 2.0 * out
    REST[(CALF[s], "localEulerAngles.x")] = 0.0
    REST[(FOOT[s], "localEulerAngles.x")] = 0.0

CHANNELS = list(REST.keys())


class Pose(dict):
    """Channel values by short names; unset channels keep their rest value."""

    def full(self):
        out = dict(REST)
        out.update(self)
        return out


def ch(path, prop):
    return (path, prop)


def ex(path):
    return (path, "localEulerAngles.x")


def ey(path):
    return (path, "localEulerAngles.y")


def ez(path):
    return (path, "localEulerAngles.z")


HIPY = ("Bip001", "localPosition.y")
HIPZ = ("Bip001", "localPosition.z")
BODYX = ex("Bip001")
BODYZ = ez("Bip001")
PELY = ey("Bip001/Bip001 Pelvis")
PELZ = ez("Bip001/Bip001 Pelvis")


def bump(phase):
    """0..1 raised-cosine bump peaking at phase 0 (narrowed)."""
    return ((1 + math.cos(phase)) / 2) ** 2


# ------------------------------------------------------------ gaits ----
def gait(t, T, tR, thighAmp, calfBase, calfAmp, armAmp, foreBase, foreAmp, lean, bob, hipBase,
         twist=6.0, bobShift=0.0, thighAmpL=None, calfAmpL=None, dipL=0.0, rollL=0.0):
    """A walk-like cycle: the right foot lands at tR (right thigh furthest
    forward), the left half a cycle later."""
    w = 2 * math.pi / T
    phi = w * (t - tR)
    thighAmpL = thighAmp if thighAmpL is None else thighAmpL
    calfAmpL = calfAmp if calfAmpL is None else calfAmpL
    p = Pose()
    for s, ph, amp, camp in (("R", phi, thighAmp, calfAmp), ("L", phi + math.pi, thighAmpL, calfAmpL)):
        th = -amp * math.cos(ph) - lean
        cf = calfBase + camp * bump(ph - 1.5 * math.pi)
        p[ex(THIGH[s])] = th
        p[ex(CALF[s])] = cf
        # Keep the sole near level, with a little toe-off behind.
        p[ex(FOOT[s])] = -(th + lean) * 0.55 - cf * 0.6 + lean * 0.5
        a = armAmp * math.cos(ph)
        p[ex(ARM[s])] = a
        p[ex(FORE[s])] = foreBase - foreAmp * max(0.0, -math.cos(ph)) - foreAmp * 0.3
    p[BODYX] = lean
    p[HIPY] = hipBase - bob * math.cos(2 * phi - bobShift) - dipL * bump(phi - 1.5 * math.pi) ** 0.5 * 0
    if dipL:
        # The body sinks onto the weak (left) leg while it carries her.
        p[HIPY] -= dipL * bump(phi + math.pi - 0.5 * math.pi)
        p[BODYZ] = -rollL * bump(phi + math.pi - 0.5 * math.pi)
    p[PELY] = -twist * math.cos(phi)
    p[PELZ] = 2.0 * math.sin(phi)
    p[ey(SPINE)] = twist * 1.6 * math.cos(phi)
    p[ex(SPINE)] = lean * 0.3
    p[ex(HEAD)] = -lean * 0.8 + 1.5 * math.cos(2 * phi)
    return p


def clip_go(t):
    return gait(t, GO_T, 0.1524, thighAmp=24, calfBase=4, calfAmp=36, armAmp=20, foreBase=-10,
                foreAmp=14, lean=3, bob=0.018, hipBase=HIP_Y - 0.01)


def clip_run(t):
    return gait(t, RUN_T, 0.048, thighAmp=40, calfBase=10, calfAmp=70, armAmp=40, foreBase=-62,
                foreAmp=20, lean=12, bob=0.035, hipBase=HIP_Y - 0.02, twist=9, bobShift=0.7)


def clip_idle(t):
    w = 2 * math.pi / IDLE_T
    p = Pose()
    p[HIPY] = HIP_Y - 0.004 + 0.006 * math.sin(w * t)
    p[ex(SPINE)] = 1.5 * math.sin(w * t)
    p[ey(HEAD)] = 7 * math.sin(w * t * 0.5 * 2)
    p[ez(HEAD)] = 2.5 * math.sin(w * t + 1.0)
    p[ex(HEAD)] = 2 + 1.5 * math.sin(w * t * 2)
    for s, out in (("L", -1), ("R", 1)):
        p[ez(ARM[s])] = out * (7 + 1.5 * math.sin(w * t))
        p[ex(ARM[s])] = 3 * math.sin(w * t + 0.6)
        p[ex(FORE[s])] = -8 - 3 * math.sin(w * t + 0.9)
    return p


# The hurt girl of the last chapter: hunched, the right hand holding the
# left arm, the left leg favoured.
def hurt_upper(p, t, T):
    w = 2 * math.pi / T
    p[ex(SPINE)] = p.get(ex(SPINE), 0) + 9 + 2.5 * math.sin(w * t)
    p[ex(HEAD)] = 16 + 2 * math.sin(w * t + 0.4)
    p[ez(HEAD)] = -6
    p[ex(ARM["L"])] = 4
    p[ez(ARM["L"])] = -3
    p[ex(FORE["L"])] = -6
    p[ex(ARM["R"])] = -38
    p[ez(ARM["R"])] = -28
    p[ex(FORE["R"])] = -72
    return p


def clip_hurt_idle(t):
    w = 2 * math.pi / HURT_IDLE_T
    p = Pose()
    p[HIPY] = HIP_Y - 0.035 + 0.01 * math.sin(w * t)
    p[BODYX] = 8
    p[BODYZ] = -3
    for s in "LR":
        p[ex(THIGH[s])] = -16
        p[ex(CALF[s])] = 18 + 2 * math.sin(w * t)
        p[ex(FOOT[s])] = -2
    return hurt_upper(p, t, HURT_IDLE_T)


def clip_hurt_walk(t):
    p = gait(t, HURT_WALK_T, 0.2, thighAmp=20, calfBase=8, calfAmp=30, armAmp=0, foreBase=-8,
             foreAmp=0, lean=8, bob=0.012, hipBase=HIP_Y - 0.035, twist=4, thighAmpL=13, calfAmpL=8,
             dipL=0.035, rollL=5)
    return hurt_upper(p, t, HURT_WALK_T)


# Push pose: leaning into the box, arms out, the left foot forward.
def push_pose(legPhase=None, T=1.0):
    p = Pose()
    p[BODYX] = 18
    p[HIPY] = HIP_Y - 0.05
    p[ex(SPINE)] = 4
    p[ex(HEAD)] = -16
    for s, out in (("L", -1), ("R", 1)):
        p[ex(ARM[s])] = -82
        p[ez(ARM[s])] = out * 4
        p[ex(FORE[s])] = -18
    p[ex(THIGH["L"])] = -38
    p[ex(CALF["L"])] = 34
    p[ex(FOOT["L"])] = 2
    p[ex(THIGH["R"])] = -4
    p[ex(CALF["R"])] = 14
    p[ex(FOOT["R"])] = -22
    return p


def clip_push_cycle(t):
    w = 2 * math.pi / PUSH_CYCLE_T
    p = push_pose()
    # Short shuffling steps under the leaning body.
    p[ex(THIGH["L"])] += -12 * math.cos(w * t)
    p[ex(THIGH["R"])] += 12 * math.cos(w * t)
    p[ex(CALF["L"])] += 14 * bump(w * t - 1.5 * math.pi)
    p[ex(CALF["R"])] += 14 * bump(w * t - 0.5 * math.pi)
    p[HIPY] += -0.012 * math.cos(2 * w * t)
    for s, sg in (("L", 1), ("R", -1)):
        p[ex(ARM[s])] += 3 * sg * math.cos(w * t)
        p[ex(FORE[s])] += -4 * math.cos(2 * w * t)
    p[PELY] = -4 * math.cos(w * t)
    return p


def neutral():
    return clip_idle(0.0)


def crouch_reach():
    p = Pose()
    p[BODYX] = 8
    p[HIPY] = HIP_Y - 0.04
    p[ex(HEAD)] = -6
    for s, out in (("L", -1), ("R", 1)):
        p[ex(ARM[s])] = -55
        p[ez(ARM[s])] = out * 10
        p[ex(FORE[s])] = -40
        p[ex(THIGH[s])] = -14
        p[ex(CALF[s])] = 24
        p[ex(FOOT[s])] = -8
    return p


def pull_reach():
    p = Pose()
    p[BODYX] = 5
    p[HIPY] = HIP_Y + 0.01
    p[ex(HEAD)] = -12
    p[ex(ARM["R"])] = -118
    p[ez(ARM["R"])] = 4
    p[ex(FORE["R"])] = -10
    p[ex(ARM["L"])] = -24
    p[ex(FORE["L"])] = -20
    p[ex(THIGH["R"])] = -10
    p[ex(FOOT["R"])] = 6
    p[ex(THIGH["L"])] = 6
    p[ex(FOOT["L"])] = -4
    return p


def pull_down():
    p = Pose()
    p[BODYX] = -6
    p[HIPY] = HIP_Y - 0.045
    p[ex(HEAD)] = 6
    p[ex(ARM["R"])] = -42
    p[ez(ARM["R"])] = 6
    p[ex(FORE["R"])] = -34
    p[ex(ARM["L"])] = 10
    p[ez(ARM["L"])] = -16
    for s in "LR":
        p[ex(THIGH[s])] = -14 + (6 if s == "L" else 0)
        p[ex(CALF[s])] = 24
        p[ex(FOOT[s])] = -6
    return p


def fall_buckle():
    p = Pose()
    p[HIPY] = HIP_Y - 0.07
    p[BODYX] = 6
    p[ex(HEAD)] = 16
    for s, out in (("L", -1), ("R", 1)):
        p[ex(THIGH[s])] = -28
        p[ex(CALF[s])] = 48
        p[ex(FOOT[s])] = -14
        p[ex(ARM[s])] = -34
        p[ez(ARM[s])] = out * 18
        p[ex(FORE[s])] = -50
    return p


def fall_mid():
    p = Pose()
    p[HIPY] = 0.41
    p[HIPZ] = 0.12
    p[BODYX] = 62
    p[ex(HEAD)] = -18
    for s, out in (("L", -1), ("R", 1)):
        p[ex(THIGH[s])] = -30
        p[ex(CALF[s])] = 34
        p[ex(FOOT[s])] = 10
        p[ex(ARM[s])] = -115
        p[ez(ARM[s])] = out * 22
        p[ex(FORE[s])] = -20
    return p


def lying(bounce=0.0):
    """Face down on the floor, cheek turned, arms spread past the head."""
    p = Pose()
    p[HIPY] = 0.27 + bounce
    p[HIPZ] = 0.2
    p[BODYX] = 88
    p[BODYZ] = 0
    p[ex(HEAD)] = -28
    p[ey(HEAD)] = 62
    p[ex(SPINE)] = -4
    for s, out in (("L", -1), ("R", 1)):
        p[ex(THIGH[s])] = -26
        p[ez(THIGH[s])] = out * 7
        p[ex(CALF[s])] = 14 + (10 if s == "R" else 0)
        p[ex(FOOT[s])] = 30
        p[ex(ARM[s])] = -150
        p[ez(ARM[s])] = out * 32
        p[ex(FORE[s])] = -14
    return p


def clip_foraging(t):
    w = 2 * math.pi / FORAGE_T
    p = lying()
    # Weak struggling while she is dragged: limbs twitch, body tugged.
    p[HIPZ] = 0.2 - 0.03 * (1 - math.cos(w * t)) / 2
    p[HIPY] = 0.27 + 0.012 * max(0.0, math.sin(w * t * 2))
    p[BODYZ] = 4 * math.sin(w * t)
    p[ex(HEAD)] = -28 + 6 * math.sin(w * t * 2 + 0.5)
    for s, sg in (("L", 1), ("R", -1)):
        p[ex(ARM[s])] = -150 + 12 * math.sin(w * t * 2 + (0 if s == "L" else 1.7))
        p[ex(FORE[s])] = -14 - 16 * max(0.0, math.sin(w * t * 2 + (0.8 if s == "L" else 2.4)))
        p[ex(THIGH[s])] = -26 + 7 * math.sin(w * t + (0 if s == "L" else math.pi))
        p[ex(CALF[s])] = 18 + 20 * max(0.0, math.sin(w * t + (0.3 if s == "L" else 0.3 + math.pi)))
    return p



# ------------------------------------------------------- story clips ----
# Played only by story scenes: asleep on the floor, waking up, looking
# round the room, humming to herself.
SLEEP_T = 4.0
LOOK_T = 5.0
HUM_T = 3.0


def clip_sleep(t):
    p = lying()
    w = 2 * math.pi / SLEEP_T
    p[HIPY] = 0.27 + 0.006 * (1 - math.cos(w * t)) / 2
    p[ex(SPINE)] = -4 + 1.5 * math.sin(w * t)
    return p


def kneel_up():
    """On her knees, hands on the floor, head raised."""
    p = Pose()
    p[HIPY] = 0.3
    p[HIPZ] = 0.05
    p[BODYX] = 38
    p[ex(HEAD)] = -30
    p[ex(SPINE)] = 4
    for s, out in (("L", -1), ("R", 1)):
        p[ex(THIGH[s])] = -48
        p[ex(CALF[s])] = 120
        p[ex(FOOT[s])] = 20
        p[ex(ARM[s])] = -62
        p[ez(ARM[s])] = out * 8
        p[ex(FORE[s])] = -6
    return p


def kneel_sit():
    """Sitting back on her heels, looking up."""
    p = Pose()
    p[HIPY] = 0.24
    p[HIPZ] = -0.04
    p[BODYX] = 6
    p[ex(HEAD)] = -8
    for s, out in (("L", -1), ("R", 1)):
        p[ex(THIGH[s])] = -80
        p[ex(CALF[s])] = 150
        p[ex(FOOT[s])] = 40
        p[ex(ARM[s])] = -20
        p[ez(ARM[s])] = out * 10
        p[ex(FORE[s])] = -40
    return p


def clip_look_around(t):
    p = clip_idle(t % IDLE_T)
    w = 2 * math.pi / LOOK_T
    p[ey(HEAD)] = 42 * math.sin(w * t)
    p[ey(SPINE)] = 12 * math.sin(w * t - 0.4)
    p[ex(HEAD)] = 4 + 3 * math.sin(2 * w * t)
    return p


def clip_hum(t):
    p = clip_idle(t % IDLE_T)
    w = 2 * math.pi / HUM_T
    p[ez(HEAD)] = 9 * math.sin(w * t)
    p[ez(SPINE)] = 3 * math.sin(w * t - 0.5)
    p[ex(HEAD)] = 8
    for s, out in (("L", -1), ("R", 1)):
        p[ex(ARM[s])] = -24
        p[ez(ARM[s])] = out * -10
        p[ex(FORE[s])] = -70
    return p


# ------------------------------------------------------- foot contact ----
# Forward kinematics of the legs (same offsets as the model below), used to
# keep planted feet on the floor: bent-knee poses lower the hips to match.
def _rot(x, y, z):
    def rx(a):
        c, s = math.cos(a), math.sin(a)
        return [[1, 0, 0], [0, c, -s], [0, s, c]]

    def ry(a):
        c, s = math.cos(a), math.sin(a)
        return [[c, 0, s], [0, 1, 0], [-s, 0, c]]

    def rz(a):
        c, s = math.cos(a), math.sin(a)
        return [[c, -s, 0], [s, c, 0], [0, 0, 1]]

    return _mm(ry(math.radians(y)), _mm(rx(math.radians(x)), rz(math.radians(z))))


def _mm(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def _mv(a, v):
    return [sum(a[i][k] * v[k] for k in range(3)) for i in range(3)]


def _add(a, b):
    return [a[i] + b[i] for i in range(3)]


def lowest_sole(p):
    """Height of the lowest point of either shoe sole."""
    f = p.full()
    low = 9.0
    for s, out in (("L", -1), ("R", 1)):
        r = _rot(f[BODYX], 0, f[BODYZ])
        pos = [0, f[HIPY], f[HIPZ]]
        r = _mm(r, _rot(0, f[PELY], f[PELZ]))
        pos = _add(pos, _mv(r, [0.072 * out, -0.02, 0]))
        r = _mm(r, _rot(f[ex(THIGH[s])], 0, f[ez(THIGH[s])]))
        pos = _add(pos, _mv(r, [0, -0.24, 0]))
        r = _mm(r, _rot(f[ex(CALF[s])], 0, 0))
        pos = _add(pos, _mv(r, [0, -0.215, 0]))
        r = _mm(r, _rot(f[ex(FOOT[s])], 0, 0))
        for z in (-0.04, 0.1):
            low = min(low, _add(pos, _mv(r, [0, -0.043, z]))[1])
    return low


def planted(p):
    """The pose with the hips moved so the lowest sole touches the floor."""
    p[HIPY] = p.get(HIPY, REST[HIPY]) - lowest_sole(p)
    return p


def planted_loop(fn, T, samples=48):
    """A loop whose hips are raised or lowered by one constant so that its
    lowest sole stays on the floor on average over the cycle."""
    lows = [lowest_sole(fn(T * i / samples)) for i in range(samples)]
    offset = -(min(lows) + max(lows)) / 2

    def shifted(t):
        p = fn(t)
        p[HIPY] = p.get(HIPY, REST[HIPY]) + offset
        return p

    return shifted


# ------------------------------------------------------------ clips ----
GO_T = 1.1304       # right step at 0.1524, left at 0.7176 (half a cycle later)
RUN_T = 0.832       # right step at 0.048, left at 0.464
IDLE_T = 3.2
HURT_IDLE_T = 3.0
HURT_WALK_T = 1.4
PUSH_CYCLE_T = 1.2
FORAGE_T = 1.0

LOOPS = [
    ("Idel", IDLE_T, clip_idle, 16),
    ("Go", GO_T, clip_go, 16),
    ("Run", RUN_T, clip_run, 16),
    ("GirlPlot_ShouShangIdle", HURT_IDLE_T, planted_loop(clip_hurt_idle, HURT_IDLE_T), 12),
    ("GirlPlot_ShouShangZou", HURT_WALK_T, planted_loop(clip_hurt_walk, HURT_WALK_T), 16),
    ("PushCycle", PUSH_CYCLE_T, planted_loop(clip_push_cycle, PUSH_CYCLE_T), 12),
    ("DeadForaging", FORAGE_T, clip_foraging, 12),
    ("Story_Sleep", SLEEP_T, clip_sleep, 8),
    ("Story_LookAround", LOOK_T, clip_look_around, 20),
    ("Story_Hum", HUM_T, clip_hum, 12),
]

# One-shot clips: (name, wrapMode, [(time, pose), ...]); eased between poses.
KEYED = [
    ("Dead", 8, [(0.0, neutral()), (0.22, planted(fall_buckle())), (0.62, fall_mid()), (0.86, lying()),
                 (0.98, lying(0.025)), (1.15, lying())]),
    ("PushStart", 1, [(0.0, neutral()), (0.55, planted(crouch_reach())), (1.667, planted(push_pose()))]),
    ("PushEnd", 1, [(0.0, planted(push_pose())), (0.7, planted(crouch_reach())), (1.6, neutral())]),
    ("Story_WakeUp", 8, [(0.0, lying()), (0.9, kneel_up()), (1.7, kneel_sit()), (2.5, planted(crouch_reach())),
                         (3.2, neutral())]),
    ("Open", 1, [(0.0, neutral()), (0.32, planted(pull_reach())), (0.62, planted(pull_down())),
                 (0.85, planted(pull_down())), (1.25, neutral())]),
]


def r4(v):
    v = round(v, 4)
    return 0.0 if v == 0 else v


def curve_json(path, prop, keys):
    if all(abs(k[1] - keys[0][1]) < 1e-4 for k in keys):
        keys = [[keys[0][0], keys[0][1], 0, 0], [keys[-1][0], keys[0][1], 0, 0]]
    return {"path": path, "property": prop, "keys": [[r4(x) for x in k] for k in keys]}


def loop_clip(name, T, fn, n):
    curves = []
    h = 1e-4
    for c in CHANNELS:
        keys = []
        for i in range(n + 1):
            t = T * i / n
            v = fn(t % T).full()[c]
            d = (fn((t + h) % T).full()[c] - fn((t - h) % T).full()[c]) / (2 * h)
            keys.append([t, v, d, d])
        keys[-1][1] = keys[0][1]  # exact wrap
        keys[-1][2] = keys[-1][3] = keys[0][2]
        curves.append(curve_json(c[0], c[1], keys))
    return {"name": name, "length": T, "wrapMode": 2, "curves": curves}


def keyed_clip(name, wrap, poses):
    curves = []
    for c in CHANNELS:
        keys = [[t, p.full()[c], 0, 0] for t, p in poses]
        curves.append(curve_json(c[0], c[1], keys))
    return {"name": name, "length": poses[-1][0], "wrapMode": wrap, "curves": curves}


# ------------------------------------------------------------ model ----
SKIN = [1.0, 0.8, 0.68]
HAIR = [0.13, 0.1, 0.11]
DRESS = [0.93, 0.2, 0.22]
COLLAR = [0.97, 0.95, 0.9]
SHOE = [0.24, 0.17, 0.17]
EYE = [0.08, 0.07, 0.09]


def mat(color):
    return {"shader": "Diffuse", "_Color": color}


def part(name, mesh, pos, scale, color, rot=None):
    n = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "engine.MeshFilter", "mesh": mesh},
                        {"type": "engine.MeshRenderer", "materials": mat(color)}]}
    if rot:
        n["rotation"] = rot
    return n


def bone(name, pos, children, rot=None):
    n = {"name": name, "position": pos, "children": children}
    if rot:
        n["rotation"] = rot
    return n


def arm(side):
    out = -1 if side == "L" else 1
    return bone("Bip001 %s UpperArm" % side, [0.115 * out, 0.075, 0], [
        part("Sleeve", "Sphere", [0, -0.01, 0], [0.11, 0.1, 0.1], DRESS),
        part("UpperArmMesh", "Capsule", [0, -0.075, 0], [0.058, 0.085, 0.058], SKIN),
        bone("Bip001 %s Forearm" % side, [0, -0.15, 0], [
            part("ForearmMesh", "Capsule", [0, -0.07, 0], [0.052, 0.08, 0.052], SKIN),
            part("Bip001 %s Hand" % side, "Sphere", [0, -0.155, 0.005], [0.075, 0.08, 0.07], SKIN),
        ]),
    ])


def leg(side):
    out = -1 if side == "L" else 1
    return bone("Bip001 %s Thigh" % side, [0.072 * out, -0.02, 0], [
        part("ThighMesh", "Capsule", [0, -0.12, 0], [0.075, 0.13, 0.075], SKIN),
        bone("Bip001 %s Calf" % side, [0, -0.24, 0], [
            part("CalfMesh", "Capsule", [0, -0.11, 0], [0.066, 0.12, 0.066], SKIN),
            part("Sock", "Cylinder", [0, -0.17, 0], [0.072, 0.035, 0.072], COLLAR),
            bone("Bip001 %s Foot" % side, [0, -0.215, 0], [
                part("Shoe", "Sphere", [0, -0.008, 0.03], [0.09, 0.07, 0.16], SHOE),
                bone("Bip001 %s Toe0" % side, [0, -0.035, 0.095], []),
            ]),
        ]),
    ])


def model():
    head = bone("Bip001 Head", [0, 0.02, 0], [
        part("HeadMesh", "Sphere", [0, 0.165, 0.0], [0.36, 0.35, 0.35], SKIN),
        part("Hair", "Sphere", [0, 0.19, -0.03], [0.39, 0.37, 0.37], HAIR),
        part("Fringe", "Sphere", [0, 0.27, 0.07], [0.33, 0.16, 0.22], HAIR, rot=[-18, 0, 0]),
        part("Bun L", "Sphere", [-0.19, 0.2, -0.06], [0.14, 0.14, 0.14], HAIR),
        part("Bun R", "Sphere", [0.19, 0.2, -0.06], [0.14, 0.14, 0.14], HAIR),
        part("Ribbon L", "Cube", [-0.16, 0.27, -0.05], [0.07, 0.04, 0.07], DRESS, rot=[0, 45, 20]),
        part("Ribbon R", "Cube", [0.16, 0.27, -0.05], [0.07, 0.04, 0.07], DRESS, rot=[0, 45, -20]),
        part("Eye L", "Sphere", [-0.065, 0.15, 0.165], [0.04, 0.055, 0.03], EYE),
        part("Eye R", "Sphere", [0.065, 0.15, 0.165], [0.04, 0.055, 0.03], EYE),
    ])
    spine = bone("Bip001 Spine", [0, 0.2, 0], [
        part("Collar", "Cylinder", [0, 0.095, 0], [0.13, 0.012, 0.13], COLLAR),
        bone("Bip001 Neck", [0, 0.1, 0], [
            part("NeckMesh", "Cylinder", [0, 0.02, 0], [0.06, 0.03, 0.06], SKIN),
            head,
        ]),
        arm("L"),
        arm("R"),
    ])
    pelvis = bone("Bip001 Pelvis", [0, 0, 0], [
        {"name": "Dress", "components": [
            {"type": "engine.SkinnedMeshRenderer", "mesh": "Models/Girl/Dress", "materials": mat(DRESS)}]},
        spine,
        leg("L"),
        leg("R"),
    ])
    clips = [loop_clip(*c) for c in LOOPS] + [keyed_clip(*c) for c in KEYED]
    return {
        "name": "Girl",
        "components": [{"type": "engine.Animation", "clip": "Idel", "playAutomatically": True,
                        "wrapMode": 2, "clips": clips}],
        "children": [bone("Bip001", [0, HIP_Y, 0], [pelvis])],
    }


def dress_obj():
    """A flared dress from the armpits (y 0.3 above the pelvis) to the hem
    (y -0.19), with a small cap on top. Faces clockwise seen from outside."""
    prof = [(-0.19, 0.265), (-0.12, 0.235), (-0.02, 0.185), (0.1, 0.135), (0.22, 0.1), (0.3, 0.085)]
    n = 20
    lines = ["# The girl's dress: written by tools/contentgen/girl.py", "g Dress"]
    verts = []
    for y, r in prof:
        for i in range(n):
            a = 2 * math.pi * i / n
            # A soft wave along the hem.
            rr = r * (1 + (0.05 * math.cos(a * 6) if y < -0.1 else 0))
            verts.append((rr * math.sin(a), y, rr * math.cos(a)))
    top = len(verts)
    verts.append((0, 0.32, 0))
    for v in verts:
        lines.append("v %.4f %.4f %.4f" % v)
    faces = []
    for j in range(len(prof) - 1):
        for i in range(n):
            a0 = j * n + i
            a1 = j * n + (i + 1) % n
            b0 = a0 + n
            b1 = a1 + n
            faces.append((a0, b0, b1))
            faces.append((a0, b1, a1))
    last = (len(prof) - 1) * n
    for i in range(n):
        faces.append((last + i, top, last + (i + 1) % n))
    # Orientation check: the first side face must face outwards.
    fixed = []
    for f in faces:
        a, b, c = (verts[k] for k in f)
        ab = [b[k] - a[k] for k in range(3)]
        ac = [c[k] - a[k] for k in range(3)]
        nrm = [ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2], ab[0] * ac[1] - ab[1] * ac[0]]
        centre = [(a[k] + b[k] + c[k]) / 3 for k in range(3)]
        outward = nrm[0] * centre[0] + nrm[2] * centre[2] + nrm[1] * (centre[1] - 0.0) * (1 if f[1] == top else 0)
        fixed.append(f if outward > 0 else (f[0], f[2], f[1]))
    for f in fixed:
        lines.append("f %d %d %d" % (f[0] + 1, f[1] + 1, f[2] + 1))
    return "\n".join(lines) + "\n"


def main():
    content = content_root()
    res = os.path.join(content, "Resources")
    write_json(os.path.join(res, "Player", "Girl.json"), model())
    os.makedirs(os.path.join(res, "Models", "Girl"), exist_ok=True)
    with open(os.path.join(res, "Models", "Girl", "Dress.obj"), "w") as f:
        f.write(dress_obj())


if __name__ == "__main__":
    main()
