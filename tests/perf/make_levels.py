#!/usr/bin/env python3
"""Writes the heavy test levels into tests/perf/levels (a content root for
--content-extra), the scenes the benchmarks in bench/ measure:

    Level-4-2   overlook view; a chapter-4 name, so the level light casts
                full ground shadows as the chapter has them
    Level-4-3   the same room and items in the side view

One 44 x 44 room with a grid of pillars (shadow casters), an inner wall
across it with two doorways, 40 items cycling through every item kind
(each kind at least once) and 20 enemies in the north half (12 patrolling
chasers, 4 invisible ones, 4 area-attack ones). The girl starts in the
south half, out of the enemies' sight; the end point is in the far corner.

    python3 tests/perf/make_levels.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "contentgen"))

from common import write_json  # noqa: E402
from levels import DUSK, FLOOR_TEX, box, group, mood, vec, end_trigger, wall_x, wall_z  # noqa: E402

OUT = os.path.join(HERE, "levels")
H = 1.3
HALF = 22

# Every kind but the two points and the enemies, which have their own places.
KINDS = ["Wall", "NoBorderWall", "ColorBox", "WallSwitch", "ColorBoxSwitch", "SlatesSwitch", "StarSlates", "Star",
         "Star2", "StaffPoint", "Body", "Body2", "BodySwitch", "HideArea", "DynamicHideArea", "Eye", "EyeClosed",
         "Mirror", "Water", "MusicBody_Gu", "MusicBody_SanJiaoTie", "MusicBody_ShuiQin", "MusicBody_YuanHao",
         "EndPoint2", "CameraAnimation", "None"]


def scene(name):
    floors = [box("Floor", (-HALF, HALF, -0.5, 0, -HALF, HALF), DUSK["floor"], FLOOR_TEX, 4.0),
              box("Porch", (HALF, HALF + 18.4, -0.5, 0, -20.9, -17.1), DUSK["floor"], FLOOR_TEX, 4.0)]
    walls = [
        wall_x("Wall_West", -HALF - 0.4, -HALF, HALF, H),
        # A doorway at z -20.5..-17.5 onto the exit porch the end point at
        # (19, 0, -19) faces, so her walk-out stays on the level.
        wall_x("Wall_East_S", HALF, -HALF, -20.5, H),
        wall_x("Wall_East_N", HALF, -17.5, HALF, H),
        wall_z("Porch_South", -20.9, HALF + 0.4, HALF + 18.4, H),
        wall_z("Porch_North", -17.5, HALF + 0.4, HALF + 18.4, H),
        wall_x("Porch_End", HALF + 18.0, -20.9, -17.1, H),
        wall_z("Wall_South", -HALF - 0.4, -HALF, HALF, H),
        wall_z("Wall_North", HALF, -HALF, HALF, H),
        # Across the room at z 2..2.4, doorways at x -12..-9 and 9..12.
        wall_z("Wall_Inner_W", 2, -HALF, -12, H, dark=True),
        wall_z("Wall_Inner_M", 2, -9, 9, H, dark=True),
        wall_z("Wall_Inner_E", 2, 12, HALF, H, dark=True),
    ]
    pillars = []
    for i, x in enumerate(range(-18, 19, 6)):
        for j, z in enumerate((-18, -12, 8, 14, 20)):
            pillars.append(box("Pillar_%d_%d" % (i, j), (x - 0.4, x + 0.4, 0, 2.4, z - 0.4, z + 0.4),
                               DUSK["wood"]))
    geometry = group("StaticGeometry", [group("Floors", floors), group("Walls", walls + pillars, walkable=False)],
                     walkable=True)
    return {"name": name, "roots": [mood(30, 70), geometry]}


def item(type_, pos, yaw=0, **extra):
    d = {"type": type_, "position": vec(*pos), "rotation": vec(0, yaw, 0), "scale": vec(1, 1, 1),
         "parameters": extra.pop("parameters", [])}
    d.update(extra)
    return d


def items(mode):
    out = [item("StartPoint", (0, 0, -8), 90, simpleData=str(mode)),
           item("EndPoint", (19, 0, -19), 0, parameters=[end_trigger()])]
    # 40 items in the south half on a 3-unit grid, clear of her start.
    spots = [(x, z) for z in (-20, -16.5, -13, -4, -1) for x in range(-20, 21, 5)]
    for n in range(40):
        x, z = spots[n]
        kind = KINDS[n % len(KINDS)]
        data = {"simpleData": str(n)}
        if kind == "ColorBox":
            data["simpleData3"] = "0.9,0.35,0.3,1"
        if kind == "DynamicHideArea":
            data["simpleData"] = "1,2,2,0.5"  # begin, stay, hide, animation seconds
        # The second end point's walk-out goes west along its row, clear of
        # the pillars (at its own angle it would walk into one).
        yaw = 180 if kind == "EndPoint2" else (n * 45) % 360
        out.append(item(kind, (x, 0, z), yaw, **data))
    # 20 enemies north of the inner wall.
    for n in range(20):
        x = -18 + (n % 10) * 4
        z = 6 if n < 10 else 17
        ident = "h%d" % n
        if n < 12:
            out.append(item("Enemy", (x, 0, z), 90, simpleData3=ident, parameters=[{
                "paramType": "IIParam_Move", "moveMode": "Pingpong", "points": [vec(0, 0, 0), vec(0, 0, 3)],
                "pointParams": ["1", "1"]}]))
        elif n < 16:
            out.append(item("Enemy_Invisible", (x, 0, z), 270, simpleData="3", simpleData2="4", simpleData3=ident))
        else:
            out.append(item("Enemy_Aoe", (x, 0, z), 180, simpleData="3", simpleData2="4", simpleData3=ident))
    return out


def main():
    for name, mode in (("Level-4-2", 1), ("Level-4-3", 2)):
        write_json(os.path.join(OUT, "Scenes", name + ".json"), scene(name))
        write_json(os.path.join(OUT, "Resources", name + ".json"), items(mode), None)


if __name__ == "__main__":
    main()
