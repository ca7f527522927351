#!/usr/bin/env python3
"""Writes the enemy test levels into tests/walkthroughs/enemies (a content
root for --content-extra): one scene (Scenes/NAME.json) and one item list
(Resources/NAME.json) per level, all on the same small room.

The room: floor x -2..18, z -8..7 (top at y 0); walls round it; an inner
wall along x at z -2.4..-2 with a doorway at x 2.2..3.8, so the south strip
(z -8..-2.4) is out of sight of anything in the north part. Every level
but Test-Level-EnemyLost starts the girl at (0, 0, 3) facing +x (overlook
view, up on screen) and has its end point at (16, 0, -5) in the south strip,
facing the doorway in the east wall onto the exit porch (x 18.4..36.4).

    python3 tests/walkthroughs/enemies/make_levels.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "contentgen"))

from common import write_json  # noqa: E402
from levels import DUSK, box, group, mood, vec, end_trigger, wall_x, wall_z  # noqa: E402

OUT = HERE
H = 1.3


# The exit: a doorway in the east wall at z -6.5..-3.5 and a porch beyond it
# (x 18.4..36.4), closed at its far end, for the walk out of the end point
# at (16, 0, -5), which faces +x: 3 units to the doorway, then 15 on.
def porch_floor():
    return [box("Porch", (18.0, 36.4, -0.5, 0, -6.9, -3.1), DUSK["floor"])]


def porch_walls():
    return [wall_z("Porch_South", -6.9, 18.4, 36.4, H), wall_z("Porch_North", -3.5, 18.4, 36.4, H),
            wall_x("Porch_End", 36.0, -6.9, -3.1, H)]


def scene(name):
    floors = [box("Floor", (-2.4, 18.4, -0.5, 0, -8.4, 7.4), DUSK["floor"])]
    walls = [
        wall_x("Wall_West", -2.4, -8.4, 7.4, H),
        wall_x("Wall_East_S", 18.0, -8.4, -6.5, H),
        wall_x("Wall_East_N", 18.0, -3.5, 7.4, H),
        wall_z("Wall_South", -8.4, -2.0, 18.0, H),
        wall_z("Wall_North", 7.0, -2.0, 18.0, H),
        wall_z("Wall_Inner_W", -2.4, -2.0, 2.2, H, dark=True),
        wall_z("Wall_Inner_E", -2.4, 3.8, 18.0, H, dark=True),
    ] + porch_walls()
    floors += porch_floor()
    geometry = group("StaticGeometry", [group("Floors", floors), group("Walls", walls, walkable=False)],
                     walkable=True)
    return {"name": name, "roots": [mood(20, 46), geometry]}


def item(type_, pos, yaw=0, **extra):
    d = {"type": type_, "position": vec(*pos), "rotation": vec(0, yaw, 0), "scale": vec(1, 1, 1),
         "parameters": extra.pop("parameters", [])}
    d.update(extra)
    return d


def start_and_end(start=(0, 0, 3), yaw=90):
    return [item("StartPoint", start, yaw, simpleData="1"),
            item("EndPoint", (16, 0, -5), 0, parameters=[end_trigger()])]


def look(type_, pos, yaw, ident, pause="100", turns="0"):
    # A look-around that keeps still for the length of a test.
    return item(type_, pos, yaw, simpleData=pause, simpleData2=turns, simpleData3=ident)


def patrol(type_, pos, yaw, ident, points, waits):
    return item(type_, pos, yaw, simpleData3=ident, parameters=[{
        "paramType": "IIParam_Move", "moveMode": "Pingpong", "points": [vec(*p) for p in points],
        "pointParams": waits}])


LEVELS = {
    # Patrols along x, 2 units north of her start and facing along its way:
    # she walks off behind it and out through the doorway.
    "Test-Level-EnemySneak": [patrol("Enemy", (4, 0, 5), 90, "p", [(0, 0, 0), (0, 0, 8)], ["1", "1"])],
    # Stands in her way, facing her.
    "Test-Level-EnemyEaten": [look("Enemy", (9, 0, 3), 270, "e1")],
    # Faces away from her, 6 units ahead.
    "Test-Level-EnemyHeard": [look("Enemy", (6, 0, 3), 90, "h")],
    # Faces her from 5.5 units north; she runs south through the doorway and
    # east behind the inner wall.
    "Test-Level-EnemyLost": [look("Enemy", (3, 0, 5), 180, "l")],
    # The area-attack enemy faces her from 4.5 units and comes to strike; a
    # chasing enemy stands where the blast will reach, facing away from her.
    "Test-Level-EnemyAoe": [look("Enemy_Aoe", (4.5, 0, 3), 270, "x"), look("Enemy", (1.8, 0, 4.8), 0, "n")],
    # The area-attack enemy faces away; she walks up and touches its back.
    "Test-Level-EnemyAoeTouch": [look("Enemy_Aoe", (5, 0, 3), 90, "t")],
    # Two enemies face the point (4, 3), one nearer than the other.
    "Test-Level-EnemyPair": [look("Enemy", (8, 0, 4.5), 250, "a"), look("Enemy", (9.5, 0, 2.5), 275, "b")],
}


# Levels whose start is not the usual one: (position, yaw).
STARTS = {"Test-Level-EnemyLost": ((3, 0, -0.5), 0)}


def main():
    for name, enemies in LEVELS.items():
        points = start_and_end(*STARTS.get(name, ()))
        write_json(os.path.join(OUT, "Scenes", name + ".json"), scene(name))
        write_json(os.path.join(OUT, "Resources", name + ".json"), points + enemies, None)


if __name__ == "__main__":
    main()
